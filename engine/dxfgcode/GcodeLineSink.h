#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <string_view>

class QIODevice;

// Where a converted program goes, line by line, in order.
class GcodeLineSink {
public:
    virtual ~GcodeLineSink() = default;
    // A line the conversion made (ASCII).
    virtual void ascii(std::string_view line) = 0;
    // A text of the user's: laser commands, the texts at the beginning and
    // the end.
    virtual void text(const QString& line) = 0;
};

// Collects the lines, one item each.
class GcodeLineList : public GcodeLineSink {
public:
    void ascii(std::string_view line) override;
    void text(const QString& line) override { lines.append(line); }
    QStringList lines;
};

// Writes the lines to a device as the hand-off file holds them: Windows-1252
// with CR LF, in large blocks. The device's errors are left to the caller
// (a QSaveFile keeps them until its commit).
class GcodeFileWriter : public GcodeLineSink {
public:
    explicit GcodeFileWriter(QIODevice& device);
    ~GcodeFileWriter() override;
    void ascii(std::string_view line) override;
    void text(const QString& line) override;
    // Writes what is buffered; false when the device refused it.
    bool flush();

private:
    void spill();

    QIODevice& device_;
    QByteArray buffer_;
    bool failed_ = false;
};
