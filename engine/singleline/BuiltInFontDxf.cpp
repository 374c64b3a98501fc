/*
 * Writes text in the built-in font as a DXF drawing of polylines. builtInFontPolylines lays out
 * the rows line by line in raw table units. builtInFontDxf puts the DxfTextWriter header first,
 * divides every coordinate by outdivisor, ends every line with CR LF and closes with ENDSEC and
 * EOF.
 */
#include "singleline/BuiltInFontDxf.h"

#include "common/SaveFile.h"
#include "singleline/HersheySimplex.h"
#include "writers/DxfTextWriter.h"
#include "writers/NumberFormat.h"

namespace singleline {

namespace {

// Appends DXF group lines, each ending in CR LF, to the caller's array.
class Out {
public:
    explicit Out(QByteArray& data) : data_(data) {}
    void line(const char* text)
    {
        data_.append(text);
        data_.append("\r\n", 2);
    }
    void number(double v)
    {
        writers::appendDxfNumber(data_, v);
        data_.append("\r\n", 2);
    }
    // Puts the polyline on layer 0; group 66 with value 1 announces that VERTEX records follow
    // until SEQEND.
    void openPolyline()
    {
        for (const char* t : {"0", "POLYLINE", "8", "0", "66", "1"})
            line(t);
    }
    void endPolyline()
    {
        line("0");
        line("SEQEND");
    }

private:
    QByteArray& data_;
};

} // namespace

std::vector<std::vector<outline::PointD>> builtInFontPolylines(const QStringList& lines, int lineStep)
{
    std::vector<std::vector<outline::PointD>> polylines;
    double ly = 0;
    for (const QString& text : lines) {
        double px = 0;
        for (const QChar ch : text) {
            const std::int32_t* row = hersheyRow(ch.unicode());
            // Each character starts a new polyline and each pen lift starts another, so a polyline
            // can be empty or hold one point; unlike the font store, y is not flipped and x is not
            // scaled.
            polylines.emplace_back();
            for (int i = 0; i < row[0]; ++i) {
                const int x = row[2 + 2 * i];
                const int y = row[3 + 2 * i];
                if (x == -1 && y == -1)
                    polylines.emplace_back();
                else
                    polylines.back().push_back({px + x, ly + y});
            }
            // The next character starts row[1] table units further right.
            px += row[1];
        }
        // Lines step downward: with lineStep 40, the second line's baseline is at y = −40.
        ly -= lineStep;
    }
    return polylines;
}

QByteArray builtInFontDxf(const QStringList& lines, int lineStep, double outdivisor)
{
    writers::DxfTextWriter header(writers::DxfTextOptions{});
    header.WriteDxfHeader();
    QByteArray data = header.takeData();
    Out out(data);
    for (const auto& polyline : builtInFontPolylines(lines, lineStep)) {
        out.openPolyline();
        for (const outline::PointD& p : polyline) {
            for (const char* t : {"0", "VERTEX", "8", "0", "10"})
                out.line(t);
            // With outdivisor 30, a table x of 15 is written as 0.5.
            out.number(p.x / outdivisor);
            out.line("20");
            out.number(p.y / outdivisor);
        }
        out.endPolyline();
    }
    for (const char* t : {"  0", "ENDSEC", "  0", "EOF"})
        out.line(t);
    return data;
}

bool savefileas2(const QString& path, const QStringList& lines, int lineStep, double outdivisor, QString* error)
{
    return saveFileAtomically(path, builtInFontDxf(lines, lineStep, outdivisor), error);
}

} // namespace singleline
