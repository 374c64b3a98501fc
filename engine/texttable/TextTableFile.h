#pragma once

#include "texttable/TextRecord.h"

#include <QByteArray>
#include <QByteArrayView>

// translate.dat: little-endian int32 column count (written as 30), int32
// record count, then every record's columns as length-prefixed UTF-16LE
// strings (length in code units, 0 for an absent text).
struct TextTableParse {
    TextRecords records;
    bool complete = true; // false when the data ended early or was not a table
};

// Reads as many whole records as the data holds. Columns past 30 are dropped,
// missing ones stay absent. A lying count never allocates more than the data
// could hold.
TextTableParse parseTextTable(QByteArrayView data);

QByteArray serializeTextTable(const TextRecords& records);
