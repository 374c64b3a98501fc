/*
 * Turns a BackplotPath into DXF text and into tool path figures. writeBackplotDxf streams a fixed
 * table header, then one POLYLINE per drawn chain with a VERTEX per model point, through DxfSink,
 * which collects lines into a 64 KiB string before each write. DXFExport wraps that in a
 * QSaveFile, so the target changes only on success. computeToolpathStats walks the same records
 * through forEachPiece, taking arcs as summaries, to add up lengths, extents and times, and
 * formatDuration renders such a time.
 */
#include "cnc/BackplotDxf.h"

#include "cnc/MacroNumber.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

const char* const kHeader[] = {
    " 0", "SECTION", "  2", "TABLES", " 0", "TABLE", " 2", "LTYPE", "70", "1", "0", "LTYPE", "2",
    "AUSGEZOGEN", "70", "0", "3", "Ausgezogenen Linie", "72", "65", "73", "0", "40", "0.0", "0", "ENDTAB",
    " 0", "TABLE", " 2", "LAYER", "70", "1", "0", "LAYER", "2", "0", "70", "0", "62", "7", "6", "AUSGEZOGEN",
    " 0", "ENDTAB", " 0", "ENDSEC", " 0", "SECTION", "  2", "ENTITIES"};

// Collects lines ending in CR LF and writes them in chunks; after the first short write ok_ stays
// false and later chunks are thrown away, so finish() reports whether every byte reached the
// device.
class DxfSink {
public:
    explicit DxfSink(QIODevice& out) : out_(out) { buffer_.reserve(1 << 16); }
    void line(const char* text)
    {
        buffer_ += text;
        buffer_ += "\r\n";
        flushIfFull();
    }
    void number(double v)
    {
        appendMacroNumber(buffer_, v);
        buffer_ += "\r\n";
        flushIfFull();
    }
    bool finish()
    {
        flush();
        return ok_;
    }

private:
    void flushIfFull()
    {
        if (buffer_.size() >= (1 << 16))
            flush();
    }
    void flush()
    {
        if (ok_ && !buffer_.empty())
            ok_ = out_.write(buffer_.data(), qint64(buffer_.size())) == qint64(buffer_.size());
        buffer_.clear();
    }
    QIODevice& out_;
    std::string buffer_;
    bool ok_ = true;
};

void vertex(DxfSink& sink, const double p[3])
{
    for (const char* t : {"0", "VERTEX", "8", "0", "70", "32", "10"})
        sink.line(t);
    sink.number(p[0]);
    sink.line("20");
    sink.number(p[1]);
    sink.line("30");
    sink.number(p[2]);
}

} // namespace

bool writeBackplotDxf(const BackplotPath& path, QIODevice& out)
{
    DxfSink sink(out);
    for (const char* t : kHeader)
        sink.line(t);
    // open means a POLYLINE has been started and not yet closed with SEQEND; remembered is the
    // model point of the last record that was not skipped, and the origin before any.
    bool open = false;
    double remembered[3] = {0, 0, 0};
    path.forEach([&](const BackplotSegment& s) {
        // Records without a block position (the axes) are dropped entirely and do not move
        // remembered.
        if (s.textStart < 0)
            return;
        double p[3];
        modelPoint(s, p[0], p[1], p[2]);
        if (!s.visible) {
            if (open) {
                sink.line("0");
                sink.line("SEQEND");
                open = false;
            }
        } else {
            // A new chain starts at the remembered point, where the first drawn line leaves from:
            // a pen-up record at (1,0,0) followed by drawn records at (2,0,0) and (3,0,0) gives
            // the vertices (1,0,0), (2,0,0), (3,0,0).
            if (!open) {
                for (const char* t : {"0", "POLYLINE", "8", "0", "70", "8", "66", "1"})
                    sink.line(t);
                open = true;
                vertex(sink, remembered);
            }
            vertex(sink, p);
        }
        remembered[0] = p[0];
        remembered[1] = p[1];
        remembered[2] = p[2];
    });
    if (open) {
        sink.line("0");
        sink.line("SEQEND");
    }
    for (const char* t : {"  0", "ENDSEC", "  0", "EOF"})
        sink.line(t);
    return sink.finish();
}

bool DXFExport(const BackplotPath& path, const QString& fileName, QString* error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // On a failed write cancelWriting discards the temporary file, so the existing file stays as
    // it was.
    if (!writeBackplotDxf(path, file)) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

ToolpathStats computeToolpathStats(const BackplotPath& path, const TimeBasis& basis)
{
    ToolpathStats st;
    st.dwellTime = basis.dwellSeconds;
    double last[3] = {0, 0, 0};
    auto extend = [&st](const double p[3]) {
        for (int i = 0; i < 3; ++i) {
            if (!st.hasExtents || p[i] < st.min[i])
                st.min[i] = p[i];
            if (!st.hasExtents || p[i] > st.max[i])
                st.max[i] = p[i];
        }
        st.hasExtents = true;
    };
    auto distanceFromLast = [&last](const double p[3]) {
        return std::sqrt((p[0] - last[0]) * (p[0] - last[0]) + (p[1] - last[1]) * (p[1] - last[1])
                         + (p[2] - last[2]) * (p[2] - last[2]));
    };
    // One move of a block (a record or an arc) of length len; the machine
    // goes the distance moved.
    auto addLength = [&](const BackplotSegment& s, std::size_t run, double len, double moved) {
        st.drawnLength += len;
        if (s.penStyle == PenStyle::Dotted) {
            st.rapidLength += len;
            // rapidRate is per minute, so the seconds are 60 · moved / rate: 100 units at 5000 per
            // minute take 1.2 s.
            if (basis.rapidRate > 0)
                st.rapidTime += 60 * moved / basis.rapidRate;
            return;
        }
        st.feedLength += len;
        const BackplotPath::Attributes& a = path.runAttributes(run);
        // With inverseTime each move takes 60 / feed seconds whatever its length; a feed of 0 or
        // below leaves the distance untimed.
        if (a.feed <= 0)
            st.untimedLength += moved;
        else
            st.feedTime += 60 * (a.inverseTime ? 1.0 : moved) / a.feed;
    };
    // The same points as the export: the axes are left out, and a chain
    // starts at the last pen-up point (at first the origin).
    std::size_t run = 0;
    auto onPoint = [&](const BackplotSegment& s) {
        // run is advanced even for skipped items, so it stays equal to the item index, which
        // runAttributes() takes as the run.
        const std::size_t here = run++;
        if (s.textStart < 0)
            return;
        double p[3];
        modelPoint(s, p[0], p[1], p[2]);
        ++st.segments;
        if (s.visible) {
            const double len = distanceFromLast(p);
            addLength(s, here, len, len);
            extend(last);
            extend(p);
        }
        std::copy(p, p + 3, last);
    };
    // Every record of an arc shares the attributes of its first one, so that record decides
    // whether the arc is skipped or drawn; lead is the line from the previous point to the arc's
    // first record, added both to the chord sum and to the true arc length.
    auto onArc = [&](const BackplotPath::ArcSummary& arc) {
        const std::size_t here = run++;
        const BackplotSegment& s = arc.first;
        if (s.textStart < 0)
            return;
        st.segments += arc.count;
        if (s.visible) {
            double p[3];
            modelPoint(s, p[0], p[1], p[2]);
            const double lead = distanceFromLast(p);
            addLength(s, here, lead + arc.length, lead + arc.pathLength);
            extend(last);
            // arc.min and arc.max hold real extents here because the predicate passed below asks
            // for them exactly for visible arcs with a block position.
            extend(arc.min);
            extend(arc.max);
        }
        modelPoint(arc.last, last[0], last[1], last[2]);
    };
    path.forEachPiece(onPoint, onArc,
                      [](const BackplotPath::Attributes& a) { return a.textStart >= 0 && a.visible; });
    return st;
}

QString formatDuration(double seconds)
{
    // Negative and NaN inputs become 0, which gives "0:00".
    if (!(seconds > 0))
        seconds = 0;
    // Beyond a hundred years a count of seconds says nothing more.
    const qint64 whole = qint64(std::llround(std::min(seconds, 3.2e9)));
    const qint64 h = whole / 3600;
    const qint64 m = whole / 60 % 60;
    const qint64 s = whole % 60;
    // Minutes get two digits only after hours: 3725 s gives 1:02:05, and 65 s gives 1:05.
    const QString mmss = QStringLiteral("%1:%2").arg(m, h > 0 ? 2 : 1, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
    return h > 0 ? QStringLiteral("%1:").arg(h) + mmss : mmss;
}
