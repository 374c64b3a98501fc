/*
 * Builds the benchmark drawing as DXF text in one memory buffer and writes it to disk once. Out
 * appends group-code and value pairs, each line ended by CR LF, and writes entity headers, leaving
 * out the release-2000 owner and subclass lines when writing release 12. benchDrawing writes the
 * header, a four-layer table and the entities in that order, then saves the buffer in a single
 * write. The seed of 42 makes the entity sequence repeat on each generation with the same standard
 * library.
 */
#include "DxfBenchFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <random>

namespace {

class Out {
public:
    // 80 << 20 is 83,886,080 bytes, reserved so that appending some 300,000 entities does not keep
    // regrowing the buffer.
    explicit Out(bool r12) : r12_(r12) { buf_.reserve(80 << 20); }

    void pair(const char* code, const char* value)
    {
        buf_.append(code);
        buf_.append("\r\n");
        buf_.append(value);
        buf_.append("\r\n");
    }
    void real(const char* code, double v)
    {
        char s[40];
        // %.15g keeps 15 significant digits and drops trailing zeros, so 2.5 is written as "2.5"
        // and not "2.500000".
        std::snprintf(s, sizeof s, "%.15g", v);
        pair(code, s);
    }
    void integer(const char* code, long long v) { pair(code, QByteArray::number(v).constData()); }
    // A point's groups: x at code, y at code + 10, z at code + 20.
    void point(int code, double x, double y, double z)
    {
        const double values[] = {x, y, z};
        for (int axis = 0; axis < 3; ++axis) {
            char c[8];
            // %3d right-aligns the code in three columns: code 10 gives " 10", " 20", " 30", and
            // code 11 gives " 11", " 21", " 31".
            std::snprintf(c, sizeof c, "%3d", code + 10 * axis);
            real(c, values[axis]);
        }
    }
    void section(const char* name)
    {
        pair("  0", "SECTION");
        pair("  2", name);
    }
    void handle()
    {
        char s[24];
        // The counter is incremented first, so the first handle written is 0x101, in upper-case
        // hex as "101".
        std::snprintf(s, sizeof s, "%llX", ++handle_);
        pair("  5", s);
    }
    // Type, handle, owner, layer and subclass as release 2000 writes them.
    void head(const char* type, const char* layer, const char* subclass)
    {
        pair("  0", type);
        handle();
        if (!r12_) {
            pair("330", "1F");
            pair("100", "AcDbEntity");
        }
        pair("  8", layer);
        if (!r12_ && subclass)
            pair("100", subclass);
    }

    QByteArray buf_;
    bool r12_;
    unsigned long long handle_ = 0x100;
};

} // namespace

QString benchDrawing(const QString& folder, bool release12, int entities)
{
    const QString name = folder + (release12 ? QStringLiteral("/bench_r12.dxf") : QStringLiteral("/bench_r2000.dxf"));
    // A non-empty file from an earlier call is reused as it is, whatever entities asks for; a
    // missing or empty file is generated again.
    if (QFileInfo(name).size() > 0)
        return name;
    Out o(release12);
    o.section("HEADER");
    o.pair("  9", "$ACADVER");
    o.pair("  1", release12 ? "AC1009" : "AC1015");
    o.pair("  9", "$HANDSEED");
    o.pair("  5", "FFFFFF");
    o.pair("  0", "ENDSEC");
    o.section("TABLES");
    o.pair("  0", "TABLE");
    o.pair("  2", "LAYER");
    for (const char* layer : {"0", "Kontur", "Bohrung", "Text"}) {
        o.pair("  0", "LAYER");
        o.pair("  2", layer);
        o.pair(" 70", "0");
        o.pair(" 62", "7");
        o.pair("  6", "CONTINUOUS");
    }
    o.pair("  0", "ENDTAB");
    o.pair("  0", "ENDSEC");
    o.section("ENTITIES");

    std::mt19937 rng(42);
    std::uniform_real_distribution<double> coord(0, 10000), small(1, 50), angle(0, 360), bulge(-1, 1);
    // i % 5 cycles through the five kinds, so 300,000 entities give 60,000 of each.
    for (int i = 0; i < entities; ++i) {
        const double x = coord(rng), y = coord(rng);
        switch (i % 5) {
        case 0: {
            o.head("LINE", "Kontur", "AcDbLine");
            o.point(10, x, y, 0);
            const double dx = small(rng);
            const double dy = small(rng);
            o.point(11, x + dx, y + dy, 0);
            break;
        }
        case 1:
            o.head("ARC", "Kontur", "AcDbCircle");
            o.point(10, x, y, 0);
            o.real(" 40", small(rng));
            if (!release12)
                o.pair("100", "AcDbArc");
            o.real(" 50", angle(rng));
            o.real(" 51", angle(rng));
            break;
        case 2: {
            const int n = 4;
            if (release12) {
                o.head("POLYLINE", "Kontur", nullptr);
                // Group 66 = 1 says vertices follow up to the SEQEND, and 70 = 1 closes the
                // polyline.
                o.pair(" 66", "1");
                o.pair(" 70", "1");
                for (int k = 0; k < n; ++k) {
                    o.head("VERTEX", "Kontur", nullptr);
                    // The vertices zigzag: for k = 0..3, x steps by 3 (x, x+3, x+6, x+9) and y
                    // alternates between y and y+4.
                    o.point(10, x + k * 3, y + (k % 2) * 4, 0);
                    o.real(" 42", bulge(rng));
                }
                o.head("SEQEND", "Kontur", nullptr);
            } else {
                o.head("LWPOLYLINE", "Kontur", "AcDbPolyline");
                o.integer(" 90", n);
                o.pair(" 70", "1");
                o.real(" 43", 0);
                for (int k = 0; k < n; ++k) {
                    o.real(" 10", x + k * 3);
                    o.real(" 20", y + (k % 2) * 4);
                    o.real(" 42", bulge(rng));
                }
            }
            break;
        }
        case 3:
            o.head("CIRCLE", "Bohrung", "AcDbCircle");
            o.point(10, x, y, 0);
            o.real(" 40", small(rng));
            break;
        default:
            o.head("TEXT", "Text", "AcDbText");
            o.point(10, x, y, 0);
            o.real(" 40", 2.5);
            o.pair("  1", "Lettrax Benchmark Text");
            if (!release12)
                o.pair("100", "AcDbText");
            break;
        }
    }
    o.pair("  0", "ENDSEC");
    o.pair("  0", "EOF");
    QFile f(name);
    // If the open fails or the write is short, an empty QString is returned instead of the name.
    if (!f.open(QIODevice::WriteOnly) || f.write(o.buf_) != o.buf_.size())
        return {};
    return name;
}
