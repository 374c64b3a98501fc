#pragma once

#include <QByteArray>

class LargeBytes;
class QFile;

enum class ReadStatus { Read, TooLarge, Failed };

// Reads the rest of an opened file, at most limit bytes. A device or a pipe
// reports no size (or 0) in advance, so what it gives is counted while it is
// read: /dev/zero ends as TooLarge, not as an allocation failure. Nothing is
// kept unless the whole file was read.
ReadStatus readWholeFile(QFile& file, qint64 limit, QByteArray& bytes);
// The same into large memory, for files of many megabytes.
ReadStatus readWholeFile(QFile& file, qint64 limit, LargeBytes& bytes);
