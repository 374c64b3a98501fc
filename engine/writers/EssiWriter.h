#pragma once

#include "outline/OutlineSink.h"
#include "writers/ProgramSettings.h"
#include "writers/TextBounds.h"

#include <QStringList>

namespace writers {

// Text geometry as ESSI code for a cutting machine: control codes ("5"
// rapid on, "6" rapid off, "7" cutting on, "8" cutting off) and relative
// moves of signed integers, arcs with their centre offset and direction.
// The position kept is the exact transformed point, so truncation does not
// add up.
class EssiWriter : public outline::OutlineSink {
public:
    explicit EssiWriter(const EssiSettings& settings);

    ScaleProblem setScale(const TextBounds& bounds);
    // Cutting off at the end, when it is on.
    void finish();

    void setNewMove() { newmove_ = true; }

    void segment(const outline::PointD& from, const outline::PointD& to) override;
    void arc(const outline::ArcGeometry& arc) override;

    const QStringList& lines() const { return lines_; }
    QStringList takeLines() { return std::move(lines_); }
    const ProgramScale& scale() const { return scale_; }

private:
    double toX(double x) const { return settings_.startX + (x - bounds_.minx) * scale_.scalex; }
    double toY(double y) const { return settings_.startY + (y - bounds_.miny) * scale_.scaley; }
    void approach(double x, double y);
    void cuttingOn();

    EssiSettings settings_;
    QStringList lines_;
    bool cutting_ = false;
    bool newmove_ = true;
    double essix_ = 0;
    double essiy_ = 0;
    double lastoutx_ = 0;
    double lastouty_ = 0;
    TextBounds bounds_;
    ProgramScale scale_;
};

} // namespace writers
