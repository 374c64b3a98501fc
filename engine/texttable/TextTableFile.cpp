/*
 * Reads and writes translate.dat. Reader walks a byte view with a position and returns nullopt
 * instead of reading past the end. parseTextTable uses it to fill records until a string cannot be
 * read, and serializeTextTable writes the same layout back with all 30 columns.
 */
#include "texttable/TextTableFile.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

class Reader {
public:
    explicit Reader(QByteArrayView data) : data_(data) {}

    qsizetype remaining() const { return data_.size() - pos_; }

    std::optional<qint32> int32()
    {
        // With fewer than four bytes left nothing is read and the position stays.
        if (remaining() < 4)
            return std::nullopt;
        const qint32 value = qFromLittleEndian<qint32>(data_.data() + pos_);
        pos_ += 4;
        return value;
    }

    // A string, or nullopt when the length is negative or runs past the end.
    std::optional<QString> string()
    {
        const auto length = int32();
        // The product is computed in 64 bits so a length near the int32 maximum cannot overflow.
        // Example: length 5 needs 10 bytes left.
        if (!length || *length < 0 || qint64(*length) * 2 > remaining())
            return std::nullopt;
        QString text(*length, Qt::Uninitialized);
        for (qint32 i = 0; i < *length; ++i) {
            // Each code unit is taken as it stands, so unpaired surrogates are kept.
            text[i] = QChar(qFromLittleEndian<quint16>(data_.data() + pos_));
            pos_ += 2;
        }
        return text;
    }

private:
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

void appendInt32(QByteArray& out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

TextTableParse parseTextTable(QByteArrayView data)
{
    TextTableParse result;
    Reader reader(data);
    const auto columnCount = reader.int32();
    const auto recordCount = reader.int32();
    if (!columnCount || !recordCount || *columnCount <= 0 || *recordCount < 0) {
        // An empty file counts as a complete, empty table; a short or invalid header counts as
        // damage. Zero records with a positive column count is valid.
        result.complete = data.isEmpty();
        return result;
    }
    // Every column takes at least its 4-byte length, which bounds how many
    // records the data can really hold.
    const qint64 fitting = reader.remaining() / (qint64(*columnCount) * 4);
    result.records.reserve(std::size_t(std::min<qint64>(*recordCount, fitting)));
    for (qint32 r = 0; r < *recordCount; ++r) {
        TextRecord record;
        for (qint32 c = 0; c < *columnCount; ++c) {
            auto text = reader.string();
            // Records read so far are kept; the record in progress is dropped.
            if (!text) {
                result.complete = false;
                return result;
            }
            // Columns past 30 are still read, so the reader stays aligned on the next one.
            if (c < TextRecord::kColumns)
                record.columns[c] = std::move(*text);
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

QByteArray serializeTextTable(const TextRecords& records)
{
    QByteArray out;
    appendInt32(out, TextRecord::kColumns);
    appendInt32(out, qint32(records.size()));
    for (const TextRecord& record : records) {
        for (const QString& text : record.columns) {
            // The length is in UTF-16 code units, as string() reads it; an absent text is written
            // as length 0.
            appendInt32(out, qint32(text.size()));
            for (QChar c : text) {
                char bytes[2];
                qToLittleEndian<quint16>(c.unicode(), bytes);
                out.append(bytes, 2);
            }
        }
    }
    return out;
}
