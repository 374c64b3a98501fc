#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QStringView>

#include <functional>

class TMemory;

// Called now and then with the bytes looked at so far; false cancels.
using SearchProgress = std::function<bool(qint64 done, qint64 total)>;

// Upper case of a Windows-1252 byte (a–z, the accented letters, š œ ž ÿ).
unsigned char upperCp1252(unsigned char c);

// A search text in hexadecimal: pairs of digits 0-9, A-F, a-f, one byte per
// pair (a lone last digit is a byte of its own). An invalid digit counts as
// 0; the first one is reported so the user can be told.
struct HexBytes {
    QByteArray bytes;
    bool valid = true;
    QChar firstInvalid;
};
HexBytes parseHexBytes(QStringView text);

// First match starting at or after from; -1 when there is none (or the
// search was cancelled, which sets cancelled).
qint64 searchForward(TMemory& mem, QByteArrayView pattern, qint64 from, bool caseSensitive,
                     const SearchProgress& progress = {}, bool* cancelled = nullptr);

// Last match that ends at or before `before`; -1 when there is none.
qint64 searchBackward(TMemory& mem, QByteArrayView pattern, qint64 before, bool caseSensitive,
                      const SearchProgress& progress = {}, bool* cancelled = nullptr);
