#pragma once

#include "common/LineSource.h"

#include <vector>

// A program held in memory with the start of every line indexed, for batch
// runs: stepping copies a line once, and going to a line number (jumps,
// returns from subprograms) costs nothing. Read only: changing the text is
// the editor's business.
class ProgramBuffer : public LineSource {
public:
    explicit ProgramBuffer(QByteArray text = {});

    void FirstLine() override;
    bool NextLine() override;
    bool PrevLine() override;
    bool GetLinenr(qint64 n) override;

    const QByteArray& line() const override { return line_; }
    qint64 alinenr() const override { return current_; }
    qint64 olpos() const override { return current_ < 0 ? 0 : starts_[std::size_t(current_)]; }
    qint64 lpos() const override { return current_ < 0 ? 0 : starts_[std::size_t(current_) + 1]; }

    void ReplaceLine(const QByteArray&) override {}
    void DeleteLine() override {}

private:
    void load(qint64 n);

    QByteArray text_;
    std::vector<qint64> starts_; // start of each line, then the end of the text
    QByteArray line_;
    qint64 current_ = -1;
};
