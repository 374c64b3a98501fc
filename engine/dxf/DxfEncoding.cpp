/*
 * Turns a drawing's text values into QString and back. The code page comes from the format version
 * or from the $DWGCODEPAGE value mapped by dxfCodepageName, with Windows-1252 as the fallback.
 * decode reads pure-ASCII bytes directly and uses the local Cp1252 helpers for Windows-1252.
 * encode works one character at a time and replaces any character that does not come back
 * unchanged with a \U+XXXX escape.
 */
#include "dxf/DxfEncoding.h"

#include "common/Cp1252.h"

#include <QStringDecoder>
#include <QList>
#include <QStringEncoder>

namespace {

bool isCp1252(const QByteArray& name) { return name == "windows-1252"; }

} // namespace

// Trimmed and upper-cased first, so " ansi_1251" gives "windows-1251", "DOS850" gives "IBM850" and
// "ISO8859-1" gives "ISO-8859-1". "ANSI_125" fails the four-digit test and gives empty.
QByteArray dxfCodepageName(QByteArrayView value)
{
    const QByteArray v = value.toByteArray().trimmed().toUpper();
    if (v.startsWith("ANSI_")) {
        const QByteArray n = v.mid(5);
        if (n == "932")
            return "Shift_JIS";
        if (n == "936")
            return "GBK";
        if (n == "949")
            return "windows-949";
        if (n == "950")
            return "Big5";
        if (n == "874" || (n.size() == 4 && n.startsWith("125")))
            return "windows-" + n;
        return {};
    }
    if (v.startsWith("DOS")) {
        const QByteArray n = v.mid(3);
        static const char* const kDos[] = {"437", "850", "852", "855", "857", "860", "861",
                                           "863", "864", "865", "866", "869"};
        for (const char* d : kDos) {
            if (n == d)
                return "IBM" + n;
        }
        if (n == "932")
            return "Shift_JIS";
        return {};
    }
    if (v.startsWith("ISO8859-") && v.size() > 8)
        return "ISO-8859-" + v.mid(8);
    if (v == "UTF8" || v == "UTF-8")
        return "UTF-8";
    return {};
}

DxfCodec::DxfCodec() : name_("windows-1252") {}

DxfCodec::DxfCodec(int cadver, QByteArrayView dwgcodepage)
{
    // From version 1021 on the text is UTF-8 whatever $DWGCODEPAGE says.
    if (cadver >= 1021) {
        utf8_ = true;
        name_ = "UTF-8";
        return;
    }
    name_ = dxfCodepageName(dwgcodepage);
    if (name_ == "UTF-8") {
        utf8_ = true;
        return;
    }
    // A name unknown to Qt's decoders falls back to Windows-1252 as well, so decode and encode
    // always have a codec.
    if (name_.isEmpty() || !QStringDecoder(name_.constData()).isValid())
        name_ = "windows-1252";
}

DxfCodec::~DxfCodec() = default;
DxfCodec::DxfCodec(const DxfCodec& other) = default;
DxfCodec& DxfCodec::operator=(const DxfCodec& other) = default;

QString DxfCodec::decode(QByteArrayView bytes) const
{
    if (utf8_)
        return QString::fromUtf8(bytes);
    // Bytes below 0x80 are read one to one as Latin-1; the decoder is only built when a higher
    // byte occurs.
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    if (isCp1252(name_))
        return fromCp1252(bytes);
    QStringDecoder decoder(name_.constData());
    return decoder.decode(bytes);
}

QByteArray DxfCodec::encode(QStringView text) const
{
    if (utf8_)
        return text.toUtf8();
    QByteArray out;
    QStringEncoder encoder(name_.constData());
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is handled as one character so it can be escaped as a single code
        // point.
        const qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
        const QStringView one = text.mid(i, len);
        i += len;
        if (one.size() == 1 && one[0].unicode() < 0x80) {
            out.append(char(one[0].unicode()));
            continue;
        }
        QByteArray bytes = isCp1252(name_) ? toCp1252(one) : QByteArray(encoder.encode(one));
        // A character that does not survive the way back is not in the code page.
        if (decode(bytes) != one) {
            const char32_t cp = QStringView(one).toUcs4().value(0);
            bytes = "\\U+" + QByteArray::number(uint(cp), 16).toUpper().rightJustified(4, '0');
        }
        out.append(bytes);
    }
    return out;
}
