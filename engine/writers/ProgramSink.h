#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace writers {

// Where a program writer hands its lines, one at a time.
class ProgramSink {
public:
    virtual ~ProgramSink() = default;
    virtual void line(const QString& text) = 0;
};

// A program written straight into a file, as the CNC editor saves it
// (Windows-1252, CR LF after every line), optionally without blanks
// outside comments; the file is replaced only when commit() succeeds.
class ProgramFileSink : public ProgramSink {
public:
    ProgramFileSink(const QString& path, bool removeBlanks);

    bool open(QString* error);
    void line(const QString& text) override;
    bool commit(QString* error);

private:
    void flush();

    QSaveFile file_;
    bool removeBlanks_ = false;
    bool failed_ = false;
    QByteArray pending_;
};

} // namespace writers
