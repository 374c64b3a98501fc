/*
 * Converts the CNC window options between the struct and its 64-byte little-endian layout.
 * readBytes takes whatever fields the bytes hold and toBytes writes all of them. read and write
 * tie these to a file, and write saves atomically.
 */
#include "cncoptions/CncWindowOptions.h"

#include "common/SaveFile.h"

#include <QFile>
#include <QtEndian>
#include <bit>
#include <cmath>

namespace {

constexpr qsizetype kReservedOffset = 20;
constexpr qsizetype kValuesOffset = 24;

// A short file stops the field loops here instead of reading past its end.
bool holds(QByteArrayView data, qsizetype offset, qsizetype size) { return data.size() >= offset + size; }

qint32 int32At(QByteArrayView data, qsizetype offset) { return qFromLittleEndian<qint32>(data.data() + offset); }

double doubleAt(QByteArrayView data, qsizetype offset)
{
    // The eight bytes are read as an integer and reinterpreted bit for bit, so the double is the
    // same on any host byte order.
    return std::bit_cast<double>(qFromLittleEndian<quint64>(data.data() + offset));
}

void putInt32(QByteArray& out, qint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putDouble(QByteArray& out, double value)
{
    char bytes[8];
    qToLittleEndian(std::bit_cast<quint64>(value), bytes);
    out.append(bytes, 8);
}

} // namespace

void CncWindowOptions::readBytes(QByteArrayView data)
{
    for (int i = 0; i < PortChoices; ++i) {
        if (holds(data, 4 * i, 4))
            portIndexes[size_t(i)] = int32At(data, 4 * i);
    }
    // The reserved int32 directly follows the five indexes.
    static_assert(kReservedOffset == 4 * PortChoices);
    double* const values[] = {&sicher, &tiefe, &vorschub, &langschn, &langschnkreis};
    for (int i = 0; i < 5; ++i) {
        const qsizetype offset = kValuesOffset + 8 * i;
        // With 40 bytes, only the fields at offsets 24 and 32 are read; the rest keep their
        // values.
        if (!holds(data, offset, 8))
            break;
        const double value = doubleAt(data, offset);
        if (std::isfinite(value))
            *values[i] = value;
    }
}

QByteArray CncWindowOptions::toBytes() const
{
    QByteArray out;
    out.reserve(kFileSize);
    for (int index : portIndexes)
        putInt32(out, index);
    // The reserved field makes 20 + 4 + 40 = 64 bytes.
    putInt32(out, 0);
    for (double value : {sicher, tiefe, vorschub, langschn, langschnkreis})
        putDouble(out, value);
    return out;
}

bool CncWindowOptions::read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    readBytes(file.read(kFileSize));
    return true;
}

bool CncWindowOptions::write(const QString& path) const { return saveFileAtomically(path, toBytes()); }
