// Search, replace and go-to of the editor control.
#include "ui/editor/TextEditor.h"

#include "common/Cp1252.h"
#include "editor/TextSearch.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/editor/EditorTexts.h"
#include "ui/editor/LongRun.h"
#include "ui/widgets/TranslateAll.h"

#include <QCheckBox>
#include <QLineEdit>

#include <limits>
#include <memory>

namespace {

// The byte budget handed to each step call of a search or replace walk, 1 MiB.
constexpr qint64 kStepBytes = 1 << 20;

int permille(qint64 done, qint64 total)
{
    // Progress in thousandths, capped at 1000: 250 of 1000 bytes gives 250, and a total of 0 gives
    // 0.
    return total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0;
}

// The step and progress of a walk through the document as a long run.
template <class Walk>
std::function<bool()> stepOf(std::shared_ptr<Walk> walk)
{
    // Both lambdas and the finish handler hold the same walk through the shared pointer, so it
    // lives until the last of them is gone.
    return [walk] { return walk->step(kStepBytes); };
}
template <class Walk>
std::function<int()> progressOf(std::shared_ptr<Walk> walk)
{
    return [walk] { return permille(walk->done(), walk->total()); };
}

template <class Dialog>
void openUnlessBusy(const TextEditor& editor, Dialog* dialog, const Translator& translate)
{
    // Nothing opens during a long run; the texts are translated again before each opening.
    if (editor.isBusy())
        return;
    dialog->retranslate(translate);
    dialog->open();
}

// Runs the last settings again, or asks for them when there are none yet.
void repeatLast(TextEditor& editor, bool has, EditorSearchSettings last, void (TextEditor::*ask)(),
                void (TextEditor::*run)(EditorSearchSettings&))
{
    // last is a copy, so run may clear its fromStart without touching the stored settings.
    if (has)
        (editor.*run)(last);
    else
        (editor.*ask)();
}

QString invalidHexMessage(const TextEditor& editor, const QString& what)
{
    return editor.text(kTextInvalidHex) + QStringLiteral(" \"") + what + QStringLiteral("\" (")
           + editor.text(kTextHexAllowed) + QStringLiteral(")");
}

} // namespace

void TextEditor::CreateTextEditorSearchForms()
{
    // The three dialogs are built once, as children of the control; later calls return at once.
    if (searchDialog_)
        return;
    searchDialog_ = new EditorSearchDialog(false, this);
    replaceDialog_ = new EditorSearchDialog(true, this);
    gotoDialog_ = new EditorGotoDialog(this);
    // Their texts come through the control's own translation.
    for (QDialog* dialog : {static_cast<QDialog*>(searchDialog_), static_cast<QDialog*>(replaceDialog_),
                            static_cast<QDialog*>(gotoDialog_)}) {
        keepUntranslated(dialog);
        keepUntranslated(dialog->findChild<QLineEdit*>());
    }
    // The repeat goes on from the caret, however the dialog started.
    auto remember = [this](EditorSearchDialog* dialog, EditorSearchSettings& last, bool& has,
                           void (TextEditor::*run)(EditorSearchSettings&)) {
        // last and has are members of the control, so capturing them by reference stays valid for
        // as long as the dialog connection lives.
        connect(dialog, &QDialog::accepted, this, [this, dialog, &last, &has, run] {
            EditorSearchSettings s = dialog->settings();
            last = s;
            last.fromStart = false;
            has = true;
            (this->*run)(s);
            // searchPattern clears s.fromStart after moving the caret to 0, unless the control was
            // busy, so the dialog's from-start box is unchecked after a run that used it.
            dialog->setFromStart(s.fromStart);
        });
    };
    remember(searchDialog_, lastSearch_, hasLastSearch_, &TextEditor::runSearch);
    remember(replaceDialog_, lastReplace_, hasLastReplace_, &TextEditor::runReplace);
    connect(gotoDialog_, &QDialog::accepted, this, [this] {
        // The dialog's text and hex box are read only when it is accepted.
        gotoPosition(gotoDialog_->positionEdit()->text(), gotoDialog_->hexBox()->isChecked());
    });
}

void TextEditor::Suchen()
{
    CreateTextEditorSearchForms();
    openUnlessBusy(*this, searchDialog_, onNeedTranslation_);
}

void TextEditor::Weitersuchen()
{
    // With no earlier search the search dialog opens instead.
    repeatLast(*this, hasLastSearch_, lastSearch_, &TextEditor::Suchen, &TextEditor::runSearch);
}

void TextEditor::SuchenundErsetzen()
{
    CreateTextEditorSearchForms();
    openUnlessBusy(*this, replaceDialog_, onNeedTranslation_);
}

void TextEditor::WeiterSuchenundErsetzen()
{
    repeatLast(*this, hasLastReplace_, lastReplace_, &TextEditor::SuchenundErsetzen, &TextEditor::runReplace);
}

void TextEditor::AnPositionspringen()
{
    CreateTextEditorSearchForms();
    openUnlessBusy(*this, gotoDialog_, onNeedTranslation_);
}

bool TextEditor::isBusy() const
{
    // run_ is set in startRun and cleared in the run's finish callback.
    return run_ && run_->isRunning();
}

bool TextEditor::patternBytes(const QString& text, bool hex, QByteArray* out)
{
    // Text mode converts to CP1252 and always succeeds; in hex mode the first invalid part is
    // named in an error, whatever bytes were parsed are still stored, and false is returned.
    if (!hex) {
        *out = toCp1252(text);
        return true;
    }
    const HexBytes parsed = parseHexBytes(text);
    if (!parsed.valid)
        showError(QString(), invalidHexMessage(*this, parsed.firstInvalid));
    *out = parsed.bytes;
    return parsed.valid;
}

void TextEditor::startRun(const QString& title, std::function<bool()> step, std::function<int()> progress,
                             std::function<void(bool)> finish)
{
    auto* run = new LongRun(this, title, std::move(step), std::move(progress),
                            [this, finish = std::move(finish)](bool cancelled) {
                                // run_ is cleared before finish runs, so the finish code sees
                                // isBusy false and may start another run.
                                run_ = nullptr;
                                finish(cancelled);
                            });
    run_ = run;
    run->start();
}

void TextEditor::notFound()
{
    showError(text(kTextSearch), text(kTextNotFound));
}

void TextEditor::showMatch(qint64 start, qint64 end)
{
    ensureLayout();
    int row = 0;
    int col = 0;
    // The view scrolls to start's row only when start or the match's last byte has no cell on
    // screen; a match ending at the document's end counts as shown at its end, and an empty match
    // checks start twice.
    const bool startShown = layout_.cellOf(start, &row, &col);
    const bool endShown = layout_.cellOf(std::max(start, end - 1), &row, &col) || end >= doc_.size();
    if (!startShown || !endShown)
        showRowOf(start);
    UpdateCaretPos();
}

bool TextEditor::searchPattern(EditorSearchSettings& settings, QByteArray* pattern)
{
    // Returns false without effect while busy; fromStart puts the caret at 0 before the pattern is
    // built.
    if (isBusy())
        return false;
    if (settings.fromStart) {
        settings.fromStart = false;
        doc_.setCaret(0);
    }
    patternBytes(settings.text, settings.hex, pattern);
    // An empty pattern, including one from invalid hex, stops the search.
    return !pattern->isEmpty();
}

void TextEditor::findThen(const QString& title, const QByteArray& pattern, qint64 from, bool caseSensitive,
                             bool backward, std::function<void(qint64)> found)
{
    auto search = std::make_shared<SearchRun>(doc_.mem(), pattern, from, caseSensitive, backward);
    startRun(title, stepOf(search), progressOf(search), [this, search, found = std::move(found)](bool cancelled) {
        // found runs only for a run that was not cancelled and gave a result of 0 or more; a
        // negative result reports not found.
        if (cancelled)
            return;
        const qint64 at = search->result();
        if (at < 0)
            notFound();
        else
            found(at);
    });
}

void TextEditor::runSearch(EditorSearchSettings& settings)
{
    QByteArray pattern;
    if (!searchPattern(settings, &pattern))
        return;
    const bool backward = settings.backward;
    const qint64 length = pattern.size();
    // A backward search starts at the selection's start, so the match it selected last time is not
    // found again; a forward search starts at the caret.
    findThen(text(kTextSearch), pattern, backward ? doc_.selStart() : doc_.curx(), settings.caseSensitive, backward,
             [this, length, backward](qint64 at) {
                 if (backward)
                     doc_.setSelection(at + length, at);
                 else
                     doc_.setSelection(at, at + length);
                 showMatch(at, at + length);
             });
}

void TextEditor::runReplace(EditorSearchSettings& settings)
{
    QByteArray pattern;
    if (!searchPattern(settings, &pattern))
        return;
    QByteArray replacement;
    // The replacement uses the same hex setting as the pattern.
    patternBytes(settings.replacement, settings.hex, &replacement);
    const QString title = translate(QStringLiteral("Suchen und Ersetzen"));
    if (settings.replaceAll) {
        // Replace all walks the whole document as a long run; finish is called even after a
        // cancel, and a count of 0 reports not found.
        auto run = std::make_shared<ReplaceAllRun>(doc_, pattern, replacement, settings.caseSensitive);
        startRun(title, stepOf(run), progressOf(run), [this, run](bool) {
            run->finish();
            if (run->count() == 0)
                notFound();
        });
        return;
    }
    const qint64 length = pattern.size();
    // A single replace takes the next match forward from the caret, replaces it and shows the span
    // the replacement covers.
    findThen(title, pattern, doc_.curx(), settings.caseSensitive, false, [this, length, replacement](qint64 at) {
        doc_.replaceAt(at, length, replacement);
        showMatch(at, at + replacement.size());
    });
}

bool TextEditor::gotoPosition(const QString& number, bool hex)
{
    const QString digits = number.trimmed();
    qint64 value = 0;
    // Empty input is reported and nothing moves.
    if (digits.isEmpty()) {
        showError(QString(), text(kTextNoNumber));
        return false;
    }
    if (hex) {
        bool reported = false;
        for (const QChar c : digits) {
            // Only ASCII digits count, since isDigit also accepts digits of other scripts.
            const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                              ? c.toUpper().unicode() - 'A' + 10
                              : -1;
            // Each invalid character counts as digit 0 and only the first is reported, yet the
            // caret still moves: "1G2" gives 1, then 16, then 258.
            if (d < 0 && !reported) {
                reported = true;
                showError(QString(), invalidHexMessage(*this, c));
            }
            // Once value is past max >> 4 another digit would overflow, so it is held at the
            // qint64 maximum.
            if (value > (std::numeric_limits<qint64>::max() >> 4))
                value = std::numeric_limits<qint64>::max();
            else
                value = value * 16 + std::max(0, d);
        }
    } else {
        bool ok = false;
        value = digits.toLongLong(&ok);
        if (!ok) {
            showError(QString(), text(kTextNoNumber));
            return false;
        }
    }
    // Negative numbers go to 0, and numbers past the end go to doc_.size().
    value = std::clamp<qint64>(value, 0, doc_.size());
    doc_.setCaret(value);
    showRowOf(value);
    UpdateCaretPos();
    return true;
}
