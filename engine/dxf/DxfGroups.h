#pragma once

#include "dxf/DxfNumbers.h"

#include <QByteArrayView>

#include <cstddef>

// Tables of groups that are read into fields of a record, for records whose
// codes map to their fields one to one.

template <class Record>
struct DxfRealGroup {
    int code;
    double Record::*value;
};

// An integer the editor later rewrites in place: the line it stands on and
// that the record has it are noted with the value.
template <class Record>
struct DxfPlacedIntGroup {
    int code;
    int Record::*value;
    int Record::*line;
    bool Record::*present;
};

// Each reads the group into the field of the table entry with its code; false
// when no entry has it. A value that does not convert leaves its field as it
// was.
template <class Record, std::size_t N>
bool dxfReadGroup(const DxfRealGroup<Record> (&table)[N], int code, QByteArrayView value, Record& record)
{
    for (const DxfRealGroup<Record>& g : table) {
        if (g.code == code) {
            dxfParseReal(value, record.*g.value);
            return true;
        }
    }
    return false;
}

template <class Record, std::size_t N>
bool dxfReadGroup(const DxfPlacedIntGroup<Record> (&table)[N], int code, QByteArrayView value, int valueLine,
                  Record& record)
{
    for (const DxfPlacedIntGroup<Record>& g : table) {
        if (g.code == code) {
            dxfParseInt(value, record.*g.value);
            record.*g.line = valueLine;
            record.*g.present = true;
            return true;
        }
    }
    return false;
}
