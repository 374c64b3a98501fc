#pragma once

#include "outline/Fixed.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace singleline {

// The DXF of text in the built-in font, straight from its table: y up, one
// polyline per stroke (a pen lift starts the next), at least one polyline
// per character, a blank too. Characters outside 32…126 take the glyph of
// "@". Each line lies lineStep table units below the one before (the
// built-in page's "Zeilenabstand:", default 28); coordinates are divided by
// the divisor in force (72 until another DXF writer set it).
QByteArray builtInFontDxf(const QStringList& lines, int lineStep, double outdivisor);

// The polylines of that drawing in table units (y up), in the order they
// are written: a character's first stroke opens one, every pen lift the
// next; a blank's polyline has no points.
std::vector<std::vector<outline::PointD>> builtInFontPolylines(const QStringList& lines, int lineStep);

inline constexpr int kBuiltInLineStep = 28;

// savefileas2: writes that DXF to path; false (error set) when the file
// cannot be written.
bool savefileas2(const QString& path, const QStringList& lines, int lineStep, double outdivisor,
                 QString* error = nullptr);

} // namespace singleline
