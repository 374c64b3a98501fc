/*
 * Reads and writes MLF fonts, a little-endian layout made of an optional mark, then for each code
 * a count followed by that many 104-byte segment records, then two tables with one double per
 * code, then an optional length-prefixed Cp1252 name. Reader is a cursor over the bytes whose
 * int32 and float64 fail without moving when too few bytes remain, while record and bytes rely on
 * checks made by readMlf. OpenMLFontFile limits the file size, reads into a separate FontStore and
 * hands it over only on Loaded or Truncated. SaveMLFontFile refuses fonts whose file would exceed
 * the read limit and writes atomically.
 */
#include "singleline/MlfFile.h"

#include "common/Cp1252.h"
#include "common/SaveFile.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <limits>

namespace singleline {

namespace {

// Larger files are refused unread: a font with every code drawn in detail
// stays far below this.
constexpr qint64 kReadLimit = qint64(256) << 20;

class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}

    qsizetype remaining() const { return data_.size() - pos_; }
    qsizetype size() const { return data_.size(); }
    void seek(qsizetype pos) { pos_ = pos; }

    bool int32(qint32& v)
    {
        if (remaining() < 4)
            return false;
        v = qFromLittleEndian<qint32>(data_.data() + pos_);
        pos_ += 4;
        return true;
    }
    bool float64(double& v)
    {
        if (remaining() < 8)
            return false;
        const quint64 bits = qFromLittleEndian<quint64>(data_.data() + pos_);
        std::memcpy(&v, &bits, sizeof v);
        pos_ += 8;
        return true;
    }
    // A record whose 104 bytes are known to be there.
    void record(TSeg& s)
    {
        const char* p = data_.data() + pos_;
        auto f = [p](int offset) {
            const quint64 bits = qFromLittleEndian<quint64>(p + offset);
            double v;
            std::memcpy(&v, &bits, sizeof v);
            return v;
        };
        // Offsets 0–47 hold the six coordinates, 48 the kind, 52 and 53 the two selection bytes,
        // and 56–103 the backed-up coordinates; bytes 54–55 are not read.
        s.x1 = f(0);
        s.y1 = f(8);
        s.x2 = f(16);
        s.y2 = f(24);
        s.cx = f(32);
        s.cy = f(40);
        s.kind = qFromLittleEndian<qint32>(p + 48);
        s.sel1 = p[52] != 0;
        s.sel2 = p[53] != 0;
        // The file keeps no flag for the third point, so it is always unselected after loading.
        s.selc = false;
        s.bx1 = f(56);
        s.by1 = f(64);
        s.bx2 = f(72);
        s.by2 = f(80);
        s.bcx = f(88);
        s.bcy = f(96);
        pos_ += kMlfRecordSize;
    }
    QByteArrayView bytes(qsizetype n)
    {
        const QByteArrayView v = data_.sliced(pos_, n);
        pos_ += n;
        return v;
    }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

class Writer {
public:
    explicit Writer(QByteArray& out) : out_(out) {}
    void int32(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        out_.append(b, 4);
    }
    void float64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        char b[8];
        qToLittleEndian(bits, b);
        out_.append(b, 8);
    }
    void byte(char v) { out_.append(v); }

private:
    QByteArray& out_;
};

} // namespace

MlfReadResult readMlf(QByteArrayView data, FontStore& font, const QString& unknownName)
{
    MlfReadResult result;
    // The store is cleared and given unknownName first, so a file that ends before its name still
    // leaves a named font.
    font.clear();
    font.setBuchstabenbreite(unknownName);
    Reader in(data);

    qint32 mark = 0;
    const bool marked = in.int32(mark) && quint32(mark) == kMlfMark;
    if (!marked)
        in.seek(0);
    result.olderFormat = !marked;
    const int lastCode = marked ? FontStore::kLastCode : kMlfOlderLastCode;

    for (int code = FontStore::kFirstCode; code <= lastCode; ++code) {
        qint32 n = 0;
        if (!in.int32(n)) {
            // Not even one count: nothing here is a font.
            result.status = code == FontStore::kFirstCode ? MlfStatus::NotAFont : MlfStatus::Truncated;
            return result;
        }
        // A count whose records could not fit in the whole data is taken as garbage, which also
        // keeps resize from allocating for it. For example, with 1000 bytes, n = 10 needs 1040 and
        // is refused.
        if (n < 0 || qint64(n) * kMlfRecordSize > in.size()) {
            result.status = MlfStatus::NotAFont;
            return result;
        }
        // Only whole records are read. For example, with n = 5 and 300 bytes left, two records
        // (208 bytes) are read, the status becomes Truncated and the rest is skipped.
        const qint64 whole = std::min<qint64>(n, in.remaining() / kMlfRecordSize);
        if (whole > 0) {
            FontStore::Glyph& glyph = font.buchstaben(code);
            glyph.resize(std::size_t(whole));
            for (TSeg& s : glyph)
                in.record(s);
        }
        if (whole < n) {
            result.status = MlfStatus::Truncated;
            return result;
        }
    }

    // The first pass sets buchstabenbreitea for every code and the second sets buchstabenbreitebc,
    // matching the order in which writeMlf writes them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int code = FontStore::kFirstCode; code <= lastCode; ++code) {
            double w = 0;
            if (!in.float64(w)) {
                result.status = MlfStatus::Truncated;
                return result;
            }
            if (pass == 0)
                font.setBuchstabenbreitea(code, w);
            else
                font.setBuchstabenbreitebc(code, w);
        }
    }

    // Data that ends right after the tables is a complete font with no name, and nameRead stays
    // false.
    if (in.remaining() == 0)
        return result;
    qint32 m = 0;
    // A negative length, or one longer than the remaining bytes, is treated as truncation, which
    // keeps bytes() within the data.
    if (!in.int32(m) || m < 0 || m > in.remaining()) {
        result.status = MlfStatus::Truncated;
        return result;
    }
    font.setBuchstabenbreite(fromCp1252(in.bytes(m)));
    result.nameRead = true;
    return result;
}

namespace {

qint64 mlfSize(const FontStore& font)
{
    // Adds 4 for the mark, 4 for each code's count plus 16 for its two table doubles, 104 bytes
    // per segment, 4 for the name length and the Cp1252 name bytes, which is the layout writeMlf
    // produces.
    return qint64(4 + FontStore::kCodeCount * (4 + 16) + font.segmentCount() * kMlfRecordSize + 4
                  + toCp1252(font.buchstabenbreite()).size());
}

} // namespace

QByteArray writeMlf(const FontStore& font)
{
    QByteArray out;
    out.reserve(qsizetype(mlfSize(font)));
    Writer w(out);
    // The mark and the full kFirstCode…kLastCode range are always written, so a saved file is
    // always read back as the newer format.
    w.int32(qint32(kMlfMark));
    for (int code = FontStore::kFirstCode; code <= FontStore::kLastCode; ++code) {
        const FontStore::Glyph& glyph = font.buchstaben(code);
        w.int32(qint32(glyph.size()));
        for (const TSeg& s : glyph) {
            for (double v : {s.x1, s.y1, s.x2, s.y2, s.cx, s.cy})
                w.float64(v);
            w.int32(s.kind);
            w.byte(s.sel1 ? 1 : 0);
            w.byte(s.sel2 ? 1 : 0);
            // Two zero bytes pad the record to 104 bytes; selc is not written.
            w.byte(0);
            w.byte(0);
            for (double v : {s.bx1, s.by1, s.bx2, s.by2, s.bcx, s.bcy})
                w.float64(v);
        }
    }
    for (int code = FontStore::kFirstCode; code <= FontStore::kLastCode; ++code)
        w.float64(font.buchstabenbreitea(code));
    for (int code = FontStore::kFirstCode; code <= FontStore::kLastCode; ++code)
        w.float64(font.buchstabenbreitebc(code));
    const QByteArray name = toCp1252(font.buchstabenbreite());
    w.int32(qint32(name.size()));
    out.append(name);
    return out;
}

MlfReadResult OpenMLFontFile(const QString& path, FontStore& store, const QString& unknownName)
{
    MlfReadResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = MlfStatus::CannotOpen;
        return result;
    }
    // The size is checked before reading, and read takes at most one byte more than the limit, so
    // a file that grew after the check is still refused.
    if (file.size() > kReadLimit) {
        result.status = MlfStatus::NotAFont;
        return result;
    }
    const QByteArray data = file.read(kReadLimit + 1);
    if (data.size() > kReadLimit) {
        result.status = MlfStatus::NotAFont;
        return result;
    }
    FontStore loaded;
    result = readMlf(data, loaded, unknownName);
    // On CannotOpen or NotAFont the caller's store is left untouched.
    if (result.status == MlfStatus::Loaded || result.status == MlfStatus::Truncated)
        store = std::move(loaded);
    return result;
}

bool SaveMLFontFile(const QString& path, const FontStore& store, QString* error)
{
    // The same limit as on reading is used, so any file saved here can be opened again.
    if (mlfSize(store) > kReadLimit) {
        if (error)
            *error = QStringLiteral("The font would make a file of more than %1 MiB.").arg(kReadLimit >> 20);
        return false;
    }
    return saveFileAtomically(path, writeMlf(store), error);
}

} // namespace singleline
