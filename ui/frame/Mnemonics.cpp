/*
 * Gives menu texts keyboard mnemonics ("&" markers) so that no two items of one menu share a key,
 * compared without case. assign first keeps existing markers that are letters or digits and do not
 * clash, and strips the others. It then marks the best-scoring free character in each unmarked
 * text. A Keeper event filter on the application runs assign again for a menu or menu bar after
 * its actions change, batched to the next event-loop turn, and immediately when a menu is shown.
 */
#include "ui/frame/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <vector>

namespace mnemonics {

namespace {

// The index of the marked character in text, or -1. Qt takes the first '&'
// that is not part of "&&".
qsizetype markedIndex(const QString& text)
{
    // The loop needs a character after the '&'. In "Save && &Exit" the pair "&&" is skipped and
    // the index of 'E' is returned, while a trailing lone '&' gives -1.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i + 1;
    }
    return -1;
}

// Where the caption ends: Qt shows what follows a tab as shortcut text.
qsizetype captionEnd(const QString& text)
{
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    return tab < 0 ? text.size() : tab;
}

QChar keyOf(QChar c) { return c.toLower(); }

int score(const QString& text, qsizetype i)
{
    const QChar c = text[i];
    // A letter scores 10 and ASCII adds 2. A first character adds 100, one after a space that is
    // not a tab adds 50, and one after other punctuation adds 20. In "Save As", 'S' scores 112 and
    // 'A' scores 62.
    int value = c.isLetter() ? 10 : 0;
    if (c.unicode() < 128)
        value += 2;
    if (i == 0 || (text[i - 1].isSpace() && text[i - 1] != QLatin1Char('\t')))
        value += i == 0 ? 100 : 50;
    else if (!text[i - 1].isLetterOrNumber() && text[i - 1] != QLatin1Char('&'))
        value += 20;
    return value;
}

// The best free character of a text without a marker, or -1.
qsizetype bestFree(const QString& text, const QSet<QChar>& used)
{
    qsizetype best = -1;
    int bestScore = -1;
    const qsizetype end = captionEnd(text);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        // These texts carry no marker, so any '&' here starts a literal "&&" and both characters
        // are skipped.
        if (c == QLatin1Char('&')) {
            ++i; // a literal "&&"
            continue;
        }
        if (!c.isLetterOrNumber() || used.contains(keyOf(c)))
            continue;
        const int s = score(text, i);
        // The strict comparison keeps the earliest character when scores tie.
        if (s > bestScore) {
            best = i;
            bestScore = s;
        }
    }
    return best;
}

} // namespace

QChar of(const QString& text)
{
    const qsizetype i = markedIndex(text);
    return i < 0 ? QChar() : text[i];
}

QString stripped(const QString& text)
{
    const qsizetype i = markedIndex(text);
    if (i < 0)
        return text;
    QString plain = text;
    // The marker sits just before the marked character.
    plain.remove(i - 1, 1);
    return plain;
}

QStringList assign(const QStringList& texts)
{
    QStringList result = texts;
    QSet<QChar> used;
    // done marks the texts whose own marker was kept, so the second pass leaves them alone.
    std::vector<bool> done(std::size_t(texts.size()), false);
    // Marks the texts already carry are kept where they do not clash.
    for (qsizetype n = 0; n < result.size(); ++n) {
        const qsizetype i = markedIndex(result[n]);
        if (i < 0)
            continue;
        const QChar key = keyOf(result[n][i]);
        // Keys are lowercased, so '&S' and '&s' clash.
        if (result[n][i].isLetterOrNumber() && !used.contains(key)) {
            used.insert(key);
            done[std::size_t(n)] = true;
        } else {
            // A text whose marker clashes, or marks a non-alphanumeric character, is stripped and
            // competes again in the second pass.
            result[n] = stripped(result[n]);
        }
    }
    for (qsizetype n = 0; n < result.size(); ++n) {
        if (done[std::size_t(n)] || result[n].isEmpty())
            continue;
        const qsizetype i = bestFree(result[n], used);
        // When every letter and digit is taken, the text stays unmarked.
        if (i < 0)
            continue;
        used.insert(keyOf(result[n][i]));
        result[n].insert(i, QLatin1Char('&'));
    }
    return result;
}

void assign(const QList<QAction*>& actions)
{
    QList<QAction*> items;
    QStringList texts;
    for (QAction* action : actions) {
        // Separators and empty texts are left out, so marked[n] lines up with items[n].
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        items.append(action);
        texts.append(action->text());
    }
    const QStringList marked = assign(texts);
    for (qsizetype n = 0; n < items.size(); ++n) {
        if (items[n]->text() != marked[n])
            items[n]->setText(marked[n]);
    }
}

void assign(QMenu* menu) { assign(menu->actions()); }
void assign(QMenuBar* bar) { assign(bar->actions()); }

namespace {

class Keeper : public QObject {
public:
    explicit Keeper(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events caused by the keeper's own text changes are ignored, which stops it from
        // triggering itself.
        if (busy_)
            return false;
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            // Only menus and menu bars are handled. The filter never consumes an event.
            if (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched))
                later(static_cast<QWidget*>(watched));
            break;
        case QEvent::Show:
            // Marking on Show makes the texts right at the moment the menu opens, without waiting
            // for the timer.
            if (auto* menu = qobject_cast<QMenu*>(watched))
                now(menu);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void later(QWidget* menu)
    {
        pending_.append(menu);
        if (!scheduled_) {
            scheduled_ = true;
            // A single zero-delay timer gathers many action events, such as a menu being filled,
            // into one pass.
            QTimer::singleShot(0, this, [this] { flush(); });
        }
    }

    void flush()
    {
        scheduled_ = false;
        // QPointer entries become null when their menu is deleted before the flush, and seen makes
        // each menu run once.
        const QList<QPointer<QWidget>> pending = std::move(pending_);
        pending_.clear();
        QSet<QWidget*> seen;
        for (const QPointer<QWidget>& menu : pending) {
            if (menu && !seen.contains(menu.data())) {
                seen.insert(menu.data());
                now(menu.data());
            }
        }
    }

    void now(QWidget* menu)
    {
        // The texts set here report back as changes; they need no new pass.
        busy_ = true;
        assign(menu->actions());
        busy_ = false;
    }

    QList<QPointer<QWidget>> pending_;
    bool scheduled_ = false;
    bool busy_ = false;
};

} // namespace

QObject* installKeeper()
{
    if (!qApp)
        return nullptr;
    // The application gets only one keeper, found again as a direct child of qApp. It is deleted
    // together with the application.
    if (auto* keeper = qApp->findChild<Keeper*>(QString(), Qt::FindDirectChildrenOnly))
        return keeper;
    auto* keeper = new Keeper(qApp);
    qApp->installEventFilter(keeper);
    return keeper;
}

} // namespace mnemonics
