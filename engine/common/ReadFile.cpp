#include "common/ReadFile.h"

#include <QFile>

#include <algorithm>

ReadStatus readWholeFile(QFile& file, qint64 limit, QByteArray& bytes)
{
    bytes.clear();
    if (!file.isSequential()) {
        if (file.size() > limit)
            return ReadStatus::TooLarge;
        bytes = file.readAll();
        return file.error() == QFileDevice::NoError ? ReadStatus::Read : ReadStatus::Failed;
    }
    constexpr qint64 kPiece = qint64(1) << 20;
    for (;;) {
        const qint64 want = std::min(kPiece, limit + 1 - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + qsizetype(want));
        const qint64 got = file.read(bytes.data() + had, want);
        if (got < 0) {
            bytes.clear();
            return ReadStatus::Failed;
        }
        bytes.resize(had + qsizetype(got));
        if (bytes.size() > limit) {
            bytes.clear();
            return ReadStatus::TooLarge;
        }
        if (got == 0) // a file's read waits for data: nothing is its end
            return ReadStatus::Read;
    }
}
