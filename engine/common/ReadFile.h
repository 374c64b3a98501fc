#pragma once

#include <QByteArray>

class QFile;

enum class ReadStatus { Read, TooLarge, Failed };

// Reads the rest of an opened file, at most limit bytes. A device or a pipe
// reports no size (or 0) in advance, so what it gives is counted while it is
// read: /dev/zero ends as TooLarge, not as an allocation failure.
ReadStatus readWholeFile(QFile& file, qint64 limit, QByteArray& bytes);
