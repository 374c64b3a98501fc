/*
 * Implements both sinks. The list makes one item per line and reads the ASCII bytes as Latin-1.
 * The file writer appends each line plus CR LF to a single buffer, passing user texts through
 * toCp1252. It hands the buffer to the device once it reaches 1 MiB, and whenever flush is called.
 */
#include "dxfgcode/GcodeLineSink.h"

#include "common/Cp1252.h"

#include <QIODevice>

namespace {

constexpr qsizetype kBlock = qsizetype(1) << 20;

} // namespace

void GcodeLineList::ascii(std::string_view line)
{
    lines.append(QString::fromLatin1(line.data(), qsizetype(line.size())));
}

GcodeFileWriter::GcodeFileWriter(QIODevice& device) : device_(device) { buffer_.reserve(kBlock + 4096); }

GcodeFileWriter::~GcodeFileWriter() = default;

void GcodeFileWriter::ascii(std::string_view line)
{
    buffer_.append(line.data(), qsizetype(line.size()));
    buffer_.append("\r\n", 2);
    spill();
}

void GcodeFileWriter::text(const QString& line)
{
    buffer_.append(toCp1252(line));
    buffer_.append("\r\n", 2);
    spill();
}

void GcodeFileWriter::spill()
{
    if (buffer_.size() >= kBlock)
        flush();
}

bool GcodeFileWriter::flush()
{
    // After one short write, failed_ stays set, so later flushes drop the buffer without writing
    // and keep returning false.
    if (!buffer_.isEmpty() && !failed_)
        failed_ = device_.write(buffer_) != buffer_.size();
    buffer_.clear();
    return !failed_;
}
