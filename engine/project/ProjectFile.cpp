/*
 * Encodes a ProjectState as the project byte stream and decodes it again, and wraps both in file
 * load and save. Two tables of member pointers fix the field order once: one for the page state
 * and one for each designer object. Writer and Reader walk the same table with std::visit, so
 * encoding and decoding stay in the same order. decodeProject reads into a scratch state and
 * checks lengths, flag bytes, the object count and trailing bytes before it moves the result into
 * the caller's state. joinLines and splitLines convert multi-line box contents to and from the
 * single stored text.
 */
#include "project/ProjectFile.h"

#include "common/SaveFile.h"

#include <QFile>
#include <QStringList>
#include <QtEndian>
#include <cstring>
#include <span>
#include <type_traits>
#include <variant>

namespace project {
namespace {

// Reserved flag: written as 0, any value skipped on reading.
struct Reserved {};

// Each entry names one member of Owner, or Reserved for a byte with no member; the variant
// alternative picks the put/get overload, so the member's C++ type decides its encoding.
template <class Owner>
using FieldRef = std::variant<QString Owner::*, bool Owner::*, std::int32_t Owner::*, double Owner::*, Reserved>;

using S = ProjectState;
// This is the file order: moving, adding or removing an entry changes the byte layout for writing
// and reading alike, so files written before the change would be misread.
const FieldRef<S> kPageFields[] = {
    &S::trueTypeText, &S::singleLineText, &S::stencilText,
    &S::trueTypeBold, &S::trueTypeItalic, &S::trueTypeLeft, &S::trueTypeCentre, &S::trueTypeRight,
    &S::trueTypeFont, &S::trueTypeSubdivision, &S::trueTypeLineSpacing, &S::fillEveryNthLine,
    &S::trueTypeCharSpacing, &S::trueTypeScreenResolution, &S::trueTypeDxfHeight,
    &S::trueTypeOutputResolution, &S::trueTypeArcs, &S::fillWithLines, Reserved{}, &S::rightToLeft,
    &S::circular, &S::circleRadius, &S::circleXScale, &S::circleXShift,
    &S::singleLineLeft, &S::singleLineCentre, &S::singleLineRight, &S::singleLineFont,
    &S::singleLineSubdivision, &S::singleLineLineSpacing, &S::singleLineStrokeWidth,
    &S::singleLineCharSpacing, &S::singleLineScreenResolution, &S::singleLineOutputResolution,
    &S::singleLineDxfHeight, &S::singleLineArcs, &S::pointsAsShortLines,
    &S::stencilLeft, &S::stencilCentre, &S::stencilRight, &S::stencilBold, &S::stencilItalic,
    &S::stencilFont, &S::stencilSubdivision, &S::stencilLineSpacing, &S::stencilBridgeShift,
    &S::stencilCharSpacing, &S::stencilScreenResolution, &S::stencilOutputResolution,
    &S::stencilBridgeWidth, &S::stencilNoBridgesAt, &S::stencilBridgesOnlyWhereNeeded,
    &S::stencilDxfHeight,
};

using O = designer::DesignerObject;
// Field order of one object, repeated for every object after the object count.
const FieldRef<O> kObjectFields[] = {
    &O::width, &O::res, &O::fontheight, &O::x, &O::y, &O::kind,
    &O::selected, &O::bold, &O::italic, &O::fontname, &O::text,
};

// The smallest record: five reals, an int, three flags, two empty texts.
constexpr qsizetype kMinimumObjectBytes = 5 * 8 + 4 + 3 + 2 * 4;

// Appends each value to bytes in little-endian order; encodeProject needs only fields() plus one
// put for the object count.
class Writer {
public:
    void put(const QString& v)
    {
        // The length counts UTF-16 units, not characters, so a surrogate pair counts as 2 and is
        // written as two units.
        putInt(static_cast<std::int32_t>(v.size()));
        for (QChar c : v) {
            const char16_t u = c.unicode();
            // Low byte first: 'A' (0x0041) is written as 41 00.
            bytes.append(static_cast<char>(u & 0xff));
            bytes.append(static_cast<char>(u >> 8));
        }
    }
    // A flag is exactly one byte, 0 or 1, which Reader::get(bool) insists on.
    void put(bool v) { bytes.append(static_cast<char>(v ? 1 : 0)); }
    void put(std::int32_t v) { putInt(v); }
    void put(double v)
    {
        // memcpy keeps the IEEE bit pattern unchanged; qToLittleEndian then fixes the byte order
        // whatever the host order is.
        std::uint64_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        char raw[8];
        qToLittleEndian(bits, raw);
        bytes.append(raw, 8);
    }
    void put(Reserved) { bytes.append('\0'); }

    template <class Owner>
    void fields(const Owner& owner, const auto& table)
    {
        // Reserved entries write one zero byte; every other entry reads the member through its
        // pointer on owner.
        for (const FieldRef<Owner>& field : table)
            std::visit(
                [&](auto ref) {
                    if constexpr (std::is_same_v<decltype(ref), Reserved>)
                        put(ref);
                    else
                        put(owner.*ref);
                },
                field);
    }

    QByteArray bytes;

private:
    void putInt(std::int32_t v)
    {
        char raw[4];
        qToLittleEndian(v, raw);
        bytes.append(raw, 4);
    }
};

// bytes_ is held by reference, so the array must outlive the Reader; pos_ only advances after a
// value has passed its bounds check.
class Reader {
public:
    explicit Reader(const QByteArray& b) : bytes_(b) {}

    bool get(QString& v)
    {
        std::int32_t length = 0;
        if (!getInt(length))
            return false;
        // No writer produces a negative length, so the file is called foreign rather than short.
        if (length < 0)
            return fail(ProjectError::kForeign);
        // Checked before allocating: with 7 bytes left, a length of 4 needs 8 bytes (4 > 7/2 = 3)
        // and fails, so a damaged length never reaches QString's size.
        if (length > remaining() / 2)
            return fail(ProjectError::kTruncated);
        v = QString(length, Qt::Uninitialized);
        const auto* p = reinterpret_cast<const uchar*>(bytes_.constData() + pos_);
        for (std::int32_t i = 0; i < length; ++i)
            v[i] = QChar(static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8)));
        pos_ += 2 * qsizetype(length);
        return true;
    }
    bool get(bool& v)
    {
        if (remaining() < 1)
            return fail(ProjectError::kTruncated);
        const auto b = static_cast<uchar>(bytes_[pos_++]);
        // A flag of any other value is no file we or our peers write.
        if (b > 1)
            return fail(ProjectError::kForeign);
        v = b == 1;
        return true;
    }
    bool get(std::int32_t& v) { return getInt(v); }
    bool get(double& v)
    {
        if (remaining() < 8)
            return fail(ProjectError::kTruncated);
        // The inverse of Writer::put(double).
        const std::uint64_t bits = qFromLittleEndian<std::uint64_t>(bytes_.constData() + pos_);
        std::memcpy(&v, &bits, sizeof v);
        pos_ += 8;
        return true;
    }
    bool get(Reserved)
    {
        if (remaining() < 1)
            return fail(ProjectError::kTruncated);
        // The byte's value is ignored, unlike a real flag byte.
        ++pos_;
        return true;
    }

    template <class Owner>
    bool fields(Owner& owner, const auto& table)
    {
        // Stops at the first field that fails and leaves error holding that field's message; owner
        // may then be partly filled.
        for (const FieldRef<Owner>& field : table) {
            const bool ok = std::visit(
                [&](auto ref) {
                    if constexpr (std::is_same_v<decltype(ref), Reserved>)
                        return get(ref);
                    else
                        return get(owner.*ref);
                },
                field);
            if (!ok)
                return false;
        }
        return true;
    }

    qsizetype remaining() const { return bytes_.size() - pos_; }
    bool fail(const char* message)
    {
        error = message;
        return false;
    }
    // Stays null until fail() is called; every false return passes through fail(), so
    // decodeProject finds it set.
    const char* error = nullptr;

private:
    bool getInt(std::int32_t& v)
    {
        if (remaining() < 4)
            return fail(ProjectError::kTruncated);
        v = qFromLittleEndian<std::int32_t>(bytes_.constData() + pos_);
        pos_ += 4;
        return true;
    }

    const QByteArray& bytes_;
    qsizetype pos_ = 0;
};

} // namespace

// Page fields first, then the object count as an int32, then each object's fields.
QByteArray encodeProject(const ProjectState& state)
{
    Writer out;
    out.fields(state, kPageFields);
    out.put(static_cast<std::int32_t>(state.objects.size()));
    for (const designer::DesignerObject& object : state.objects)
        out.fields(object, kObjectFields);
    return out.bytes;
}

bool decodeProject(const QByteArray& bytes, ProjectState& state, QString* error)
{
    auto failWith = [&](const char* message) {
        if (error)
            *error = QString::fromUtf8(message);
        return false;
    };
    if (bytes.isEmpty())
        return failWith(ProjectError::kEmpty);
    Reader in(bytes);
    // Everything goes into read, and state is assigned only at the end, so any failure leaves the
    // caller's state as it was.
    ProjectState read;
    std::int32_t count = 0;
    // A file whose very first text does not fit is no project file at all
    // (a DXF file starts with a blank, a zero and a line break).
    if (!in.get(read.trueTypeText))
        return failWith(ProjectError::kForeign);
    // The first page field has already been read, so the table resumes at its second entry.
    if (!in.fields(read, std::span(kPageFields).subspan(1)) || !in.get(count))
        return failWith(in.error);
    // The smallest object takes 5×8 + 4 + 3 + 2×4 = 55 bytes, so 120 bytes left allow at most 2
    // objects; a larger or negative count is refused before resize can allocate for it.
    if (count < 0 || count > in.remaining() / kMinimumObjectBytes)
        return failWith(ProjectError::kObjectCount);
    read.objects.resize(static_cast<std::size_t>(count));
    for (designer::DesignerObject& object : read.objects)
        if (!in.fields(object, kObjectFields))
            return failWith(in.error);
    // Bytes after the last object mean the stream does not have this layout.
    if (in.remaining() != 0)
        return failWith(ProjectError::kForeign);
    state = std::move(read);
    return true;
}

bool saveProject(const QString& path, const ProjectState& state, QString* error)
{
    return saveFileAtomically(path, encodeProject(state), error);
}

bool loadProject(const QString& path, ProjectState& state, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got even after an error, so the device's error state is checked
    // separately.
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return decodeProject(bytes, state, error);
}

QString joinLines(const QStringList& lines)
{
    // Every line gets CR LF, the last one too: {"a","b"} gives "a\r\nb\r\n", and an empty list
    // gives an empty text.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList splitLines(const QString& text)
{
    // An empty text means no lines, not one empty line.
    if (text.isEmpty())
        return {};
    QString body = text;
    // Only one final CR LF is dropped, which undoes joinLines: "a\r\n\r\n" gives {"a", ""}.
    if (body.endsWith(QStringLiteral("\r\n")))
        body.chop(2);
    return body.split(QStringLiteral("\r\n"));
}

} // namespace project
