/*
 * Wires the format menu's items and the jump item to commands that walk the editor's text in timed
 * pieces. start() wraps every command: it locks the program, hands step and progress callbacks to
 * a LongRun, and when the run ends it releases the lock, refocuses the editor and calls the
 * command's finish callback. run() drives a FormatRun and takes its edits back when cancelled.
 * jumpTo() either walks editor lines or runs a BlockLineSearch, falling back to a line walk when
 * no block matches. Each entry point returns at once while isBusy() is true.
 */
#include "ui/cnc/FormatMenu.h"

#include "texttable/TextTable.h"
#include "ui/cnc/FormatDialogs.h"
#include "ui/cnc/ProgramLock.h"
#include "ui/editor/LongRun.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/TranslateAll.h"

#include <QAction>
#include <QMenu>

namespace {

// Lines handled between two looks at the clock.
constexpr qint64 kLinesPerStep = 2000;

// Pairs a German caption with its command; the caption is both the menu text and the key
// translated for the progress title.
struct Item {
    const char16_t* german;
    FormatCommand command;
};

const Item kItems[] = {
    {u"Blocknumierung entfernen", FormatCommand::RemoveNumbers},
    {u"Leerzeichen hinzufügen", FormatCommand::AddSpaces},
    {u"Leerzeichen entfernen", FormatCommand::RemoveSpaces},
    {u"Leerzeichen am Zeilenanfang entfernen", FormatCommand::RemoveLeadingSpaces},
    {u"Leerzeichen am Zeilenende entfernen", FormatCommand::RemoveTrailingSpaces},
    {u"Leere Zeilen entfernen", FormatCommand::RemoveEmptyLines},
    {u"Kommentare entfernen", FormatCommand::RemoveComments},
    {u"Alles in Grossbuchstaben umwandeln", FormatCommand::UpperCase},
};

// The German caption is stored as the action's data too, so the untranslated text stays on the
// action even if its visible text is replaced later.
QAction* addItem(QMenu* menu, const char16_t* german)
{
    QAction* action = menu->addAction(QString::fromUtf16(german));
    action->setData(QString::fromUtf16(german));
    return action;
}

} // namespace

FormatMenu::FormatMenu(QMenu* menu, TextEditor* editor, TextTable& texts, std::function<CommentStyle()> comments,
                       QObject* parent)
    : QObject(parent), editor_(editor), texts_(texts), comments_(std::move(comments))
{
    // Renumbering gets its own item because it shows the dialog first; every other command runs
    // directly. The lambda copies command so each action triggers its own command.
    connect(addItem(menu, u"Blöcke neu numerieren"), &QAction::triggered, this, &FormatMenu::renumber);
    for (const Item& item : kItems) {
        const FormatCommand command = item.command;
        connect(addItem(menu, item.german), &QAction::triggered, this, [this, command] { run(command); });
    }
    // The jump action is parented to the menu but not added to it; jumpItem() hands it to the edit
    // menu.
    jump_ = new QAction(QStringLiteral("Zur Zeilennummer springen..."), menu);
    jump_->setData(jump_->text());
    jump_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_J));
    connect(jump_, &QAction::triggered, this, &FormatMenu::jumpToLineNumber);
}

FormatMenu::~FormatMenu() = default;

bool FormatMenu::isBusy() const
{
    // run_ is a QPointer, so it reads null once its LongRun object is destroyed; the editor can
    // also report work of its own.
    return (run_ && run_->isRunning()) || editor_->isBusy();
}

RenumberDialog* FormatMenu::renumberDialog()
{
    // Created on first use, parented to the editor's window and translated once; the QPointer goes
    // null if that dialog is destroyed, so the next call builds a new one.
    if (!renumberDialog_) {
        renumberDialog_ = new RenumberDialog(editor_->window());
        TranslateAll(texts_, renumberDialog_);
    }
    return renumberDialog_;
}

LineNumberDialog* FormatMenu::lineNumberDialog()
{
    if (!lineDialog_) {
        lineDialog_ = new LineNumberDialog(editor_->window());
        TranslateAll(texts_, lineDialog_);
    }
    return lineDialog_;
}

void FormatMenu::renumber()
{
    if (isBusy())
        return;
    if (renumberDialog()->exec() == QDialog::Accepted)
        run(FormatCommand::Renumber, renumberDialog_->settings());
}

void FormatMenu::start(const QString& title, std::function<bool()> step, std::function<int()> progress,
                       std::function<void(bool)> finish)
{
    // An edit while a command walks the text would move the lines under it.
    auto lock = std::make_shared<ProgramLock>(editor_);
    // The lock is shared into the finish lambda so it lives until the run ends. It is released
    // before finish() runs, so the program is already unlocked when finish starts a follow-up run,
    // as jumpTo's fallback does.
    auto* run = new LongRun(editor_, title, std::move(step), std::move(progress),
                            [this, lock, finish = std::move(finish)](bool cancelled) {
                                lock->release();
                                editor_->setFocus();
                                finish(cancelled);
                            });
    run_ = run;
    run->start();
}

void FormatMenu::cancel()
{
    if (run_)
        run_->cancel();
}

void FormatMenu::run(FormatCommand command, const RenumberSettings& settings)
{
    if (isBusy())
        return;
    QString title;
    // The title is the translated caption: Renumber has its own, every other command is looked up
    // in kItems; a command in neither leaves the title empty.
    if (command == FormatCommand::Renumber)
        title = texts_.Translate(u"Blöcke neu numerieren");
    for (const Item& item : kItems)
        if (item.command == command)
            title = texts_.Translate(item.german);
    // The FormatRun is shared by the step, progress and finish lambdas and lives until the last of
    // them is gone. It receives the comment style and document size as they are at the start.
    auto format = std::make_shared<FormatRun>(*editor_, command, comments_(), settings, editor_->document().size());
    start(
        title, [format] { return format->step(kLinesPerStep); }, [format] { return format->progress(); },
        [this, format](bool cancelled) {
            format->finish();
            // With no changed lines there is nothing to undo and no changed() signal. When
            // cancelled after changes, one Undo takes back the whole command and discardRedo keeps
            // it from being redone.
            if (format->changedLines() == 0)
                return;
            if (cancelled) {
                editor_->Undo();
                editor_->document().discardRedo();
            }
            emit changed();
        });
}

void FormatMenu::jumpToLineNumber()
{
    if (isBusy())
        return;
    if (lineNumberDialog()->exec() == QDialog::Accepted)
        jumpTo(lineDialog_->number(), lineDialog_->searchBlockNumbers());
}

void FormatMenu::jumpTo(qint64 n, bool blockNumbers)
{
    if (isBusy())
        return;
    // size is at least 1 so the progress division never divides by zero. Example: lpos 250 in a
    // document of size 1000 gives 250 of 1000; the result is capped at 1000.
    const qint64 size = std::max<qint64>(1, editor_->document().size());
    auto progress = [this, size] { return int(std::min<qint64>(1000, editor_->lpos() * 1000 / size)); };
    // Editor line n (from 1), walked to in pieces.
    auto walkTo = [this](qint64 line) {
        // at keeps (lpos, alinenr) reached by the previous step, starting at (0, -1).
        auto at = std::make_shared<std::pair<qint64, qint64>>(0, -1);
        return [this, line, at] {
            // Each step resumes from the saved position, advances up to kLinesPerStep lines, stops
            // when alinenr reaches line or NextLine fails at the end of the text, then saves the
            // new position.
            editor_->resumeAt(at->first, at->second);
            bool done = false;
            for (qint64 k = 0; k < kLinesPerStep && !done; ++k)
                done = editor_->alinenr() >= line || !editor_->NextLine();
            *at = {editor_->lpos(), editor_->alinenr()};
            return done;
        };
    };
    // Marks only when the walk really stopped on that line; a text too short ends elsewhere and
    // nothing is marked, and a negative line (n = 0) never marks.
    auto markIfThere = [this](qint64 line) {
        if (line >= 0 && editor_->alinenr() == line)
            editor_->MarkLine();
    };
    const QString title = texts_.Translate(u"Zur Zeilennummer springen");
    if (!blockNumbers) {
        editor_->FirstLine();
        // alinenr is compared with n - 1, so n = 1 means the line where alinenr is 0.
        start(title, walkTo(n - 1), progress, [markIfThere, n](bool cancelled) {
            if (!cancelled)
                markIfThere(n - 1);
        });
        return;
    }
    // BlockLineSearch looks for block number n using the current comment style; result() >= 0
    // means it was found and the editor stands on that line, which is then marked.
    auto search = std::make_shared<BlockLineSearch>(*editor_, n, comments_());
    start(title, [search] { return search->step(kLinesPerStep); }, progress,
          [this, search, n, title, walkTo, progress, markIfThere](bool cancelled) {
              if (cancelled)
                  return;
              if (search->result() >= 0) {
                  editor_->MarkLine();
                  return;
              }
              // No such block number: the editor's line n instead.
              editor_->FirstLine();
              // A second run started from inside the first run's finish callback, reusing the same
              // title, progress and helpers.
              start(title, walkTo(n - 1), progress, [markIfThere, n](bool stopped) {
                  if (!stopped)
                      markIfThere(n - 1);
              });
          });
}
