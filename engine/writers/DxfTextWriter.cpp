/*
 * Writes text outlines as DXF: a fixed header, then POLYLINE entities whose VERTEX records come
 * from line segments and from arcs given as bulges, then the trailer. Output collects in out_;
 * without a device it stays there until takeData, and with one it is written out in pieces of 1
 * MiB. The flags iaminpolyline_, newpolyline_ and polylinejustbegun_, together with the last end
 * point, decide whether a segment continues the open polyline or starts a new one. WriteVertexPair
 * also tracks the bounds of the points it writes. The expected order is header, contours,
 * EndPolyline or endOpenPolyline, then the trailer.
 */
#include "writers/DxfTextWriter.h"

#include "writers/ArcDirection.h"
#include "writers/NumberFormat.h"

#include <QIODevice>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace writers {

namespace {

// The tables section with one line type and one layer, then the start of
// the entities. The blanks in front of some group codes belong to the format
// readers of these files have always seen.
constexpr std::array<const char*, 50> kHeader{
    " 0",  "SECTION", "  2", "TABLES",     " 0",  "TABLE",   " 2",  "LTYPE",  "70", "1",
    "0",   "LTYPE",   "2",   "AUSGEZOGEN", "70",  "0",       "3",   "Ausgezogenen Linie", "72", "65",
    "73",  "0",       "40",  "0.0",        "0",   "ENDTAB",  " 0",  "TABLE",  " 2", "LAYER",
    "70",  "1",       "0",   "LAYER",      "2",   "0",       "70",  "0",      "62", "7",
    "6",   "AUSGEZOGEN", " 0", "ENDTAB",   " 0",  "ENDSEC",  " 0",  "SECTION", "  2", "ENTITIES"};

} // namespace

double dxfOutdivisor(int outputResolution, double fontHeight)
{
    // Example: resolution 1000 with font height 50 gives 20, and height 0 gives 500. vertex
    // divides every coordinate by this value.
    return fontHeight != 0 ? outputResolution / fontHeight : outputResolution / 2.0;
}

DxfTextWriter::DxfTextWriter(const DxfTextOptions& options) : options_(options) { out_.reserve(1 << 16); }

QByteArray DxfTextWriter::takeData()
{
    // The bytes are copied, then the buffer is emptied so the writer can carry on.
    QByteArray data(out_.data(), qsizetype(out_.size()));
    out_.clear();
    return data;
}

namespace {

constexpr std::size_t kDevicePiece = std::size_t(1) << 20;

} // namespace

bool DxfTextWriter::flush()
{
    if (device_ && !out_.empty()) {
        // A short write sets writeFailed_, which stays set. The buffer is dropped anyway, so later
        // flushes keep returning false.
        if (device_->write(out_.data(), qint64(out_.size())) != qint64(out_.size()))
            writeFailed_ = true;
        out_.clear();
    }
    return !writeFailed_;
}

void DxfTextWriter::append(const char* text, std::size_t length)
{
    out_.append(text, length);
    // Without a device nothing is flushed here, and everything waits for takeData.
    if (device_ && out_.size() >= kDevicePiece)
        flush();
}

void DxfTextWriter::line(const char* text)
{
    append(text, std::strlen(text));
    append("\r\n", 2);
}

// A number line.
void DxfTextWriter::number(double value)
{
    // Two bytes beyond the number's room for CR LF.
    char buf[kNumberBufferSize + 2];
    std::size_t length = std::size_t(formatDxfNumber(value, buf));
    buf[length++] = '\r';
    buf[length++] = '\n';
    append(buf, length);
}

void DxfTextWriter::WriteDxfHeader()
{
    for (const char* text : kHeader)
        line(text);
}

void DxfTextWriter::WriteDxfTrailer()
{
    line("  0");
    line("ENDSEC");
    line("  0");
    line("EOF");
}

void DxfTextWriter::BeginPolyline()
{
    // An open polyline is closed first, so each call starts a new one, except right after
    // beginContourPolyline, whose polyline is reused for its first segment.
    if (iaminpolyline_ && !polylinejustbegun_)
        EndPolyline();
    polylinejustbegun_ = false;
    if (!iaminpolyline_) {
        iaminpolyline_ = true;
        newpolyline_ = true;
        line("0");
        line("POLYLINE");
        line("8");
        line("0");
        line("66");
        line("1");
        // Group 70 with value 1 marks the polyline closed unless the options say otherwise.
        if (!options_.isnotclosed) {
            line("70");
            line("1");
        }
    }
}

void DxfTextWriter::beginContourPolyline()
{
    if (!iaminpolyline_) {
        // Marking it just begun lets the first segment's BeginPolyline keep this polyline instead
        // of closing it while still empty.
        BeginPolyline();
        polylinejustbegun_ = true;
    }
    // Forces the next segment to write its start vertex.
    newpolyline_ = true;
}

void DxfTextWriter::EndPolyline()
{
    line("0");
    line("SEQEND");
    // Writes SEQEND even with no polyline open; endOpenPolyline checks first.
    iaminpolyline_ = false;
}

void DxfTextWriter::endOpenPolyline()
{
    if (iaminpolyline_)
        EndPolyline();
}

void DxfTextWriter::vertex(double x, double y)
{
    // Every vertex is on layer 0. Example: x 720 with divisor 72 is written as 10.
    static constexpr char kVertex[] = "0\r\nVERTEX\r\n8\r\n0\r\n10\r\n";
    append(kVertex, sizeof kVertex - 1);
    number(x / options_.outdivisor);
    append("20\r\n", 4);
    number(y / options_.outdivisor);
}

// Without an open polyline the start vertex is written as well, so a piece
// that happens to begin where the last closed polyline ended keeps its start.
bool DxfTextWriter::startsNewPolyline(double x, double y) const
{
    // A new polyline starts when the start point differs exactly from the last end point, when a
    // new one was asked for, when closed polylines are turned off, or when none is open.
    return x != lastvx_ || y != lastvy_ || newpolyline_ || options_.noClosedPolylines || !iaminpolyline_;
}

void DxfTextWriter::extendBounds(double x, double y)
{
    fsminx_ = std::min(fsminx_, x);
    fsminy_ = std::min(fsminy_, y);
    fsmaxx_ = std::max(fsmaxx_, x);
    fsmaxy_ = std::max(fsmaxy_, y);
}

void DxfTextWriter::WriteVertexPair(double x1, double y1, double x2, double y2)
{
    // Example: (0,0)-(1,0) followed by (1,0)-(1,1) writes the start vertex once, then only (1,1)
    // for the second pair.
    if (startsNewPolyline(x1, y1)) {
        BeginPolyline();
        vertex(x1, y1);
    }
    lastvx_ = x2;
    lastvy_ = y2;
    newpolyline_ = false;
    if (!iaminpolyline_)
        BeginPolyline();
    vertex(x2, y2);

    // The first point seeds the bounds, so they never start from the members' initial values.
    if (firstseekminmax_) {
        fsminx_ = fsmaxx_ = x1;
        fsminy_ = fsmaxy_ = y1;
        firstseekminmax_ = false;
    } else {
        extendBounds(x1, y1);
    }
    extendBounds(x2, y2);
}

void DxfTextWriter::WriteArcVertices(const outline::ArcGeometry& arc)
{
    const double dx = arc.e.x - arc.s.x;
    const double dy = arc.e.y - arc.s.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    // Rounding may put the half chord a hair beyond the radius.
    const double half = arc.r > 0 ? std::min(chord / (2 * arc.r), 1.0) : 0.0;
    // asin(half) is half the central angle of the short arc, so this is tan of a quarter of that
    // angle. Example: a half circle gives half 1 and bulge 1, and a quarter circle of radius 1
    // gives half √2/2 and bulge tan(π/8) ≈ 0.414.
    double bulge = std::tan(std::asin(half) / 2);
    // A negative bulge turns clockwise; a half circle, with turn 0, also gets the negative sign.
    if (!shortArcCounterClockwise(arc))
        bulge = -bulge;

    if (startsNewPolyline(arc.s.x, arc.s.y)) {
        BeginPolyline();
        vertex(arc.s.x, arc.s.y);
    }
    // Group 42 follows the vertex just written, either the start vertex or the previous end point,
    // and bends the segment from it to the arc's end.
    append("42\r\n", 4);
    number(bulge);
    if (!iaminpolyline_)
        BeginPolyline();
    vertex(arc.e.x, arc.e.y);
    newpolyline_ = false;
    lastvx_ = arc.e.x;
    lastvy_ = arc.e.y;
}

} // namespace writers
