// Search, replace and go-to of the editor control.
#include "ui/editor/TextEditorLF.h"

#include "common/Cp1252.h"
#include "editor/TextSearch.h"
#include "ui/editor/EditorDialogs.h"
#include "ui/editor/EditorTexts.h"
#include "ui/editor/LongRun.h"
#include "ui/frame/TranslateAll.h"

#include <QCheckBox>
#include <QLineEdit>

#include <limits>
#include <memory>

namespace {

constexpr qint64 kStepBytes = 1 << 20;

int permille(qint64 done, qint64 total)
{
    return total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 0;
}

} // namespace

void TTextEditorLF::CreateTextEditorSearchForms()
{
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
    connect(searchDialog_, &QDialog::accepted, this, [this] {
        EditorSearchSettings s = searchDialog_->settings();
        lastSearch_ = s;
        lastSearch_.fromStart = false;
        hasLastSearch_ = true;
        runSearch(s);
        searchDialog_->setFromStart(s.fromStart);
    });
    connect(replaceDialog_, &QDialog::accepted, this, [this] {
        EditorSearchSettings s = replaceDialog_->settings();
        lastReplace_ = s;
        lastReplace_.fromStart = false;
        hasLastReplace_ = true;
        runReplace(s);
        replaceDialog_->setFromStart(s.fromStart);
    });
    connect(gotoDialog_, &QDialog::accepted, this, [this] {
        gotoPosition(gotoDialog_->positionEdit()->text(), gotoDialog_->hexBox()->isChecked());
    });
}

void TTextEditorLF::Suchen()
{
    CreateTextEditorSearchForms();
    if (isBusy())
        return;
    searchDialog_->retranslate(onNeedTranslation_);
    searchDialog_->open();
}

void TTextEditorLF::Weitersuchen()
{
    if (!hasLastSearch_) {
        Suchen();
        return;
    }
    EditorSearchSettings s = lastSearch_;
    runSearch(s);
}

void TTextEditorLF::SuchenundErsetzen()
{
    CreateTextEditorSearchForms();
    if (isBusy())
        return;
    replaceDialog_->retranslate(onNeedTranslation_);
    replaceDialog_->open();
}

void TTextEditorLF::WeiterSuchenundErsetzen()
{
    if (!hasLastReplace_) {
        SuchenundErsetzen();
        return;
    }
    EditorSearchSettings s = lastReplace_;
    runReplace(s);
}

void TTextEditorLF::AnPositionspringen()
{
    CreateTextEditorSearchForms();
    if (isBusy())
        return;
    gotoDialog_->retranslate(onNeedTranslation_);
    gotoDialog_->open();
}

bool TTextEditorLF::isBusy() const
{
    return run_ && run_->isRunning();
}

bool TTextEditorLF::patternBytes(const QString& text, bool hex, QByteArray* out)
{
    if (!hex) {
        *out = toCp1252(text);
        return true;
    }
    const HexBytes parsed = parseHexBytes(text);
    if (!parsed.valid) {
        showError(QString(), this->text(kTextInvalidHex) + QStringLiteral(" \"") + parsed.firstInvalid
                                 + QStringLiteral("\" (") + this->text(kTextHexAllowed) + QStringLiteral(")"));
    }
    *out = parsed.bytes;
    return parsed.valid;
}

void TTextEditorLF::startRun(const QString& title, std::function<bool()> step, std::function<int()> progress,
                             std::function<void(bool)> finish)
{
    auto* run = new LongRun(this, title, std::move(step), std::move(progress),
                            [this, finish = std::move(finish)](bool cancelled) {
                                run_ = nullptr;
                                finish(cancelled);
                            });
    run_ = run;
    run->start();
}

void TTextEditorLF::notFound()
{
    showError(text(kTextSearch), text(kTextNotFound));
}

void TTextEditorLF::showMatch(qint64 start, qint64 end)
{
    ensureLayout();
    int row = 0;
    int col = 0;
    const bool startShown = layout_.cellOf(start, &row, &col);
    const bool endShown = layout_.cellOf(std::max(start, end - 1), &row, &col) || end >= doc_.size();
    if (!startShown || !endShown)
        showRowOf(start);
    UpdateCaretPos();
}

void TTextEditorLF::runSearch(EditorSearchSettings& settings)
{
    if (isBusy())
        return;
    if (settings.fromStart) {
        settings.fromStart = false;
        doc_.setCaret(0);
    }
    QByteArray pattern;
    patternBytes(settings.text, settings.hex, &pattern);
    if (pattern.isEmpty())
        return;
    const bool backward = settings.backward;
    const qint64 from = backward ? doc_.selStart() : doc_.curx();
    auto search = std::make_shared<SearchRun>(doc_.mem(), pattern, from, settings.caseSensitive, backward);
    const qint64 length = pattern.size();
    startRun(
        text(kTextSearch), [search] { return search->step(kStepBytes); },
        [search] { return permille(search->done(), search->total()); },
        [this, search, length, backward](bool cancelled) {
            if (cancelled)
                return;
            const qint64 at = search->result();
            if (at < 0) {
                notFound();
                return;
            }
            if (backward)
                doc_.setSelection(at + length, at);
            else
                doc_.setSelection(at, at + length);
            showMatch(at, at + length);
        });
}

void TTextEditorLF::runReplace(EditorSearchSettings& settings)
{
    if (isBusy())
        return;
    if (settings.fromStart) {
        settings.fromStart = false;
        doc_.setCaret(0);
    }
    QByteArray pattern;
    QByteArray replacement;
    patternBytes(settings.text, settings.hex, &pattern);
    if (pattern.isEmpty())
        return;
    patternBytes(settings.replacement, settings.hex, &replacement);
    const QString title = translate(QStringLiteral("Suchen und Ersetzen"));
    if (settings.replaceAll) {
        auto run = std::make_shared<ReplaceAllRun>(doc_, pattern, replacement, settings.caseSensitive);
        startRun(
            title, [run] { return run->step(kStepBytes); }, [run] { return permille(run->done(), run->total()); },
            [this, run](bool) {
                run->finish();
                if (run->count() == 0)
                    notFound();
            });
        return;
    }
    auto search = std::make_shared<SearchRun>(doc_.mem(), pattern, doc_.curx(), settings.caseSensitive, false);
    const qint64 length = pattern.size();
    startRun(
        title, [search] { return search->step(kStepBytes); },
        [search] { return permille(search->done(), search->total()); },
        [this, search, length, replacement](bool cancelled) {
            if (cancelled)
                return;
            const qint64 at = search->result();
            if (at < 0) {
                notFound();
                return;
            }
            doc_.replaceAt(at, length, replacement);
            showMatch(at, at + replacement.size());
        });
}

bool TTextEditorLF::gotoPosition(const QString& number, bool hex)
{
    const QString digits = number.trimmed();
    qint64 value = 0;
    if (digits.isEmpty()) {
        showError(QString(), text(kTextNoNumber));
        return false;
    }
    if (hex) {
        bool reported = false;
        for (const QChar c : digits) {
            const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : (c.toUpper() >= QLatin1Char('A') && c.toUpper() <= QLatin1Char('F'))
                              ? c.toUpper().unicode() - 'A' + 10
                              : -1;
            if (d < 0 && !reported) {
                reported = true;
                showError(QString(), text(kTextInvalidHex) + QStringLiteral(" \"") + c + QStringLiteral("\" (")
                                         + text(kTextHexAllowed) + QStringLiteral(")"));
            }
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
    value = std::clamp<qint64>(value, 0, doc_.size());
    doc_.setCaret(value);
    showRowOf(value);
    UpdateCaretPos();
    return true;
}
