#pragma once

#include <QByteArray>
#include <QtGlobal>

// Line-by-line access to a program text, independent of any caret. The
// interpreter and the program text operations read and change programs only
// through this, so they run the same on the editor control and on a plain
// text in memory.
//
// Lines end with CR LF, LF or a lone CR; line() holds the bytes of the current
// line without CR, LF or NUL bytes. olpos() is the byte position where the
// current line starts and lpos() the position after its line end.
class LineSource {
public:
    virtual ~LineSource() = default;

    // Puts the iterator before the first line: lpos = olpos = 0, empty line,
    // alinenr = -1.
    virtual void FirstLine() = 0;
    // Steps to the next line; false at the end of the text.
    virtual bool NextLine() = 0;
    // Steps back one line; false before the first line.
    virtual bool PrevLine() = 0;
    // Iterates from the first line until alinenr() == n; false if the text
    // has fewer lines.
    virtual bool GetLinenr(qint64 n);
    // Puts the iterator where an earlier walk stopped, so that the next
    // NextLine() reads from pos as line number line + 1. Walks that take
    // turns with others (a text command beside the interpreter) resume so.
    virtual void resumeAt(qint64 pos, qint64 line);

    virtual const QByteArray& line() const = 0;
    virtual qint64 alinenr() const = 0;
    virtual qint64 olpos() const = 0;
    virtual qint64 lpos() const = 0;

    // Replaces the current line (olpos … lpos) by text + CR LF; lpos moves
    // after it.
    virtual void ReplaceLine(const QByteArray& text) = 0;
    // Deletes olpos … lpos.
    virtual void DeleteLine() = 0;
    // Selects the current line and shows it; nothing to do without a view.
    virtual void MarkLine() {}
    // Brackets a series of changes that undo takes back as one step.
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
};

// A program text held in memory: for batch runs, tests and subprogram files
// that are not shown.
class TextLineSource : public LineSource {
public:
    explicit TextLineSource(QByteArray text = {});

    const QByteArray& text() const { return text_; }
    void setText(QByteArray text);

    void FirstLine() override;
    bool NextLine() override;
    bool PrevLine() override;
    void resumeAt(qint64 pos, qint64 line) override;

    const QByteArray& line() const override { return line_; }
    qint64 alinenr() const override { return alinenr_; }
    qint64 olpos() const override { return olpos_; }
    qint64 lpos() const override { return lpos_; }

    void ReplaceLine(const QByteArray& newText) override;
    void DeleteLine() override;

private:
    void collectLine(qint64 from, qint64 to);

    QByteArray text_;
    QByteArray line_;
    qint64 alinenr_ = -1;
    qint64 olpos_ = 0;
    qint64 lpos_ = 0;
};
