#pragma once

#include "outline/OutlineSink.h"
#include "writers/NumberFormat.h"
#include "writers/ProgramSink.h"
#include "writers/ProgramSettings.h"
#include "writers/TextBounds.h"

#include <QStringList>
#include <cstdint>

namespace writers {

// Text geometry as a numbered G-code program for a mill (or, with the
// lathe-style speed lines, a lathe), scaled into the size the dialog asks
// for. The program is kept as lines, one entry per line of the program.
//
// A run: writeStart(), setScale() with the bounds of a bounds pass, the
// writing pass through segment()/arc(), writeEnd(). The single-line writer
// emits its segments and arcs through the same calls.
class GCodeWriter : public outline::OutlineSink {
public:
    // Without a sink the lines are kept (lines(), takeLines()).
    explicit GCodeWriter(const GCodeSettings& settings, ProgramSink* sink = nullptr);

    const GCodeSettings& settings() const { return settings_; }

    // "Am Anfang einfügen:", the unit line and coolant on.
    void writeStart();
    // The transform of the writing pass. Nothing is written when it reports
    // a problem.
    ScaleProblem setScale(const TextBounds& bounds);
    // Retract, speed lines, spindle and coolant off, M00, "Am Ende einfügen:".
    void writeEnd();

    // The next segment or arc starts with an approach.
    void setNewMove() { newmove_ = true; }

    void segment(const outline::PointD& from, const outline::PointD& to) override;
    void adjustArcPoints(outline::PointD& s, outline::PointD& p, outline::PointD& e) override;
    bool adjustsArcPoints() const override { return scale_.stretchx != 1; }
    void arc(const outline::ArcGeometry& arc) override;

    const QStringList& lines() const { return lines_; }
    QStringList takeLines() { return std::move(lines_); }

    const ProgramScale& scale() const { return scale_; }
    // Axis letters as written: X, Y, Z; X, Z, Y with the axes swapped; or
    // the user's own.
    const QString& xLetter() const { return x_; }
    const QString& yLetter() const { return y_; }
    const QString& zLetter() const { return z_; }

private:
    // A program line is begun with its number, filled and added.
    QString& begin();
    void add(QString& line);
    void add(QLatin1StringView text);
    void addText(const QString& text);
    void number(QString& line, double value) const;
    void feedSuffix(QString& line, bool plunge);
    void speedLines();
    void approach(double x, double y);
    double toX(double x) const { return settings_.startX + (x - bounds_.minx) * scale_.scalex; }
    double toY(double y) const { return settings_.startY + (y - bounds_.miny) * scale_.scaley; }
    double stretched(double programX) const
    {
        return settings_.startX + (programX - settings_.startX) * scale_.stretchx;
    }
    bool startsElsewhere(double x, double y) const;

    GCodeSettings settings_;
    GCodeNumberFormat number_;
    QString x_;
    QString y_;
    QString z_;
    ProgramSink* sink_ = nullptr;
    QStringList lines_;
    QString line_;
    std::int64_t counter_ = 0;
    bool mustWriteFeed_ = true;
    int lastFeed_ = 0;
    bool newmove_ = true;
    double lastoutx_ = 0;
    double lastouty_ = 0;
    TextBounds bounds_;
    ProgramScale scale_;
};

// The lines of a multi-line text box placed into a program as one entry
// whose every line ends in a line break: its lines, then an empty line.
QStringList insertedTextLines(const QString& text);

} // namespace writers
