#pragma once

#include "textops/FormatRun.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class LineNumberDialog;
class LongRun;
class QAction;
class QMenu;
class RenumberDialog;
class TextEditor;
class TextTable;

// The "Formatieren" menu and "Zur Zeilennummer springen..." of the CNC
// editor: each command walks the editor's lines in pieces from a timer, with
// progress and "Abbrechen", and is one undo step. A cancelled command takes
// back what it had changed, so the text is as it was.
class FormatMenu : public QObject {
    Q_OBJECT
public:
    // comments: the comment brackets the interpreter uses now.
    FormatMenu(QMenu* menu, TextEditor* editor, TextTable& texts, std::function<CommentStyle()> comments,
               QObject* parent = nullptr);
    ~FormatMenu() override;

    // The jump item, for the edit menu.
    QAction* jumpItem() const { return jump_; }

    // "Blöcke neu numerieren": the dialog, then the command.
    void renumber();
    void run(FormatCommand command, const RenumberSettings& settings = {});
    void jumpToLineNumber();
    // Goes to block number n (searching "N…") or editor line n (from 1).
    void jumpTo(qint64 n, bool blockNumbers);
    bool isBusy() const;

    RenumberDialog* renumberDialog();
    LineNumberDialog* lineNumberDialog();

    // Cancels a command that is running (the progress dialog's button).
    void cancel();

signals:
    // A command changed the text.
    void changed();

private:
    void start(const QString& title, std::function<bool()> step, std::function<int()> progress,
               std::function<void(bool cancelled)> finish);

    TextEditor* editor_;
    TextTable& texts_;
    std::function<CommentStyle()> comments_;
    QAction* jump_ = nullptr;
    QPointer<RenumberDialog> renumberDialog_;
    QPointer<LineNumberDialog> lineDialog_;
    QPointer<LongRun> run_;
};
