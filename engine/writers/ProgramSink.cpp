/*
 * Collects encoded program lines in a memory buffer and writes it to the save file in pieces of
 * about one megabyte. The calls run open() first, then line() for each line, then commit().
 */
#include "writers/ProgramSink.h"

#include "cnc/RemoveBlanks.h"
#include "writers/TrueTypeOutput.h"

namespace writers {

namespace {

constexpr qsizetype kFilePiece = qsizetype(1) << 20;

} // namespace

ProgramFileSink::ProgramFileSink(const QString& path, bool removeBlanks) : file_(path), removeBlanks_(removeBlanks)
{
    pending_.reserve(kFilePiece + 4096);
}

bool ProgramFileSink::open(QString* error)
{
    if (file_.open(QIODevice::WriteOnly))
        return true;
    if (error)
        *error = file_.errorString();
    return false;
}

void ProgramFileSink::line(const QString& text)
{
    appendProgramLine(pending_, removeBlanks_ ? removeBlanks(text) : text);
    if (pending_.size() >= kFilePiece)
        flush();
}

void ProgramFileSink::flush()
{
    // A short write is only recorded here, so commit() later cancels the file rather than
    // replacing the old one.
    if (!pending_.isEmpty() && file_.write(pending_) != pending_.size())
        failed_ = true;
    pending_.resize(0);
}

bool ProgramFileSink::commit(QString* error)
{
    flush();
    if (!failed_ && file_.commit())
        return true;
    if (error)
        *error = file_.errorString();
    file_.cancelWriting();
    return false;
}

} // namespace writers
