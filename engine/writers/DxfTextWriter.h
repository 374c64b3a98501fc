#pragma once

#include "outline/OutlineSink.h"

#include <QByteArray>

class QIODevice;
#include <string>

namespace writers {

struct DxfTextOptions {
    // Output pixels per drawing unit (outdivisor).
    double outdivisor = 72;
    // Menu option "Keine geschlossenen Polylines erzeugen, sondern einzelne
    // Linien": every segment its own polyline.
    bool noClosedPolylines = false;
    // Polylines without the closed flag (single-line and stencil writers).
    bool isnotclosed = false;
};

// The DXF file of text geometry: a fixed tables section, one POLYLINE per
// contour whose arcs are vertex bulges, and the end-of-file marker. Lines end
// in CR LF. The single-line, stencil and designer writers call the same
// pieces.
class DxfTextWriter : public outline::OutlineSink {
public:
    explicit DxfTextWriter(const DxfTextOptions& options);

    void WriteDxfHeader();
    // Between objects of one drawing (the designer page): each object has
    // its own scale and its own kind of polyline.
    void setOutdivisor(double outdivisor) { options_.outdivisor = outdivisor; }
    void setNotClosed(bool isnotclosed) { options_.isnotclosed = isnotclosed; }
    void WriteDxfTrailer();

    // Ends the open polyline unless it was just begun; opens one when none
    // is open.
    void BeginPolyline();
    // The polyline a contour starts with: opened unless one is open, and the
    // first segment of the contour then starts its vertices.
    void beginContourPolyline();
    void EndPolyline();

    // A segment in output pixels: its start vertex where it does not
    // continue the last one, then its end vertex.
    void WriteVertexPair(double x1, double y1, double x2, double y2);
    // An arc as a bulge on its start vertex and its end vertex.
    void WriteArcVertices(const outline::ArcGeometry& arc);

    // The text written so far (without a device: the whole file).
    QByteArray data() const { return QByteArray(out_.data(), qsizetype(out_.size())); }
    QByteArray takeData();

    // Streams the text to a device in large pieces instead of keeping it.
    void setDevice(QIODevice* device) { device_ = device; }
    // Writes what is pending to the device; false when any write failed.
    bool flush();

    // The box of all vertices written by WriteVertexPair, in output pixels.
    bool hasBounds() const { return !firstseekminmax_; }
    double fsminx() const { return fsminx_; }
    double fsminy() const { return fsminy_; }
    double fsmaxx() const { return fsmaxx_; }
    double fsmaxy() const { return fsmaxy_; }

    bool iaminpolyline() const { return iaminpolyline_; }

    // The outline walk in DXF mode.
    void beginContour() override { beginContourPolyline(); }
    void endContour() override { endOpenPolyline(); }
    void endFillLines() override { endOpenPolyline(); }
    void segment(const outline::PointD& from, const outline::PointD& to) override
    {
        WriteVertexPair(from.x, from.y, to.x, to.y);
    }
    void arc(const outline::ArcGeometry& arc) override { WriteArcVertices(arc); }

private:
    void line(const char* text);
    void append(const char* text, std::size_t length);
    void number(double value);
    void vertex(double x, double y);
    void endOpenPolyline();
    bool startsNewPolyline(double x, double y) const;
    void extendBounds(double x, double y);

    DxfTextOptions options_;
    std::string out_;
    QIODevice* device_ = nullptr;
    bool writeFailed_ = false;
    bool iaminpolyline_ = false;
    bool newpolyline_ = false;
    bool polylinejustbegun_ = false;
    double lastvx_ = 0;
    double lastvy_ = 0;
    bool firstseekminmax_ = true;
    double fsminx_ = 0;
    double fsminy_ = 0;
    double fsmaxx_ = 0;
    double fsmaxy_ = 0;
};

// Output pixels per drawing unit for "Als DXF speichern...": the output
// resolution over "Schrifthöhe in der DXF Datei:", or over 2 when that is 0.
double dxfOutdivisor(int outputResolution, double fontHeight);

} // namespace writers
