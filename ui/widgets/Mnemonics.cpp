#include "ui/widgets/Mnemonics.h"

#include "ui/widgets/AppEventFilter.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace mnemonics {

namespace {

// The index of the marked character in text, or -1. Qt takes the first '&'
// that is not part of "&&".
qsizetype markedIndex(const QString& text)
{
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
    int value = c.isLetter() ? 10 : 0;
    if (c.unicode() < 128)
        value += 2;
    if (i == 0 || (text[i - 1].isSpace() && text[i - 1] != QLatin1Char('\t')))
        value += i == 0 ? 100 : 50;
    else if (!text[i - 1].isLetterOrNumber() && text[i - 1] != QLatin1Char('&'))
        value += 20;
    return value;
}

struct Candidate {
    QChar key;
    qsizetype index; // in the text without its marker
    int score;
};

// The letters and digits of a caption that could be its mnemonic, one per
// key, best first.
std::vector<Candidate> candidates(const QString& text, qsizetype marked)
{
    std::vector<Candidate> all;
    const qsizetype end = captionEnd(text);
    for (qsizetype i = 0; i < end; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('&')) {
            ++i; // a literal "&&"
            continue;
        }
        if (!c.isLetterOrNumber())
            continue;
        // The text's own mark comes first.
        all.push_back({keyOf(c), i, i == marked ? 1000 : score(text, i)});
    }
    std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    std::vector<Candidate> result;
    for (const Candidate& c : all) {
        if (std::none_of(result.begin(), result.end(), [&](const Candidate& r) { return r.key == c.key; }))
            result.push_back(c);
    }
    return result;
}

// Chooses one key per item, no key twice: the best-scored choices of all
// items are taken first (a first letter before a later word's), in menu
// order among equals; then an item left without one takes a key from an
// item that can move to another (augmenting paths), so as many items as
// possible get a mnemonic.
class KeyChoice {
public:
    explicit KeyChoice(std::vector<std::vector<Candidate>> options) : options_(std::move(options))
    {
        chosen_.assign(options_.size(), -1);
        struct Option {
            std::size_t item;
            std::size_t k;
        };
        std::vector<Option> all;
        for (std::size_t n = 0; n < options_.size(); ++n)
            for (std::size_t k = 0; k < options_[n].size(); ++k)
                all.push_back({n, k});
        std::stable_sort(all.begin(), all.end(), [this](const Option& a, const Option& b) {
            return options_[a.item][a.k].score > options_[b.item][b.k].score;
        });
        for (const Option& o : all) {
            if (chosen_[o.item] < 0 && !owner_.contains(options_[o.item][o.k].key))
                take(o.item, o.k);
        }
        for (std::size_t n = 0; n < options_.size(); ++n) {
            if (chosen_[n] < 0) {
                QSet<QChar> visited;
                reassign(n, visited);
            }
        }
    }

    // The index of the chosen character in item n's text, or -1.
    qsizetype index(std::size_t n) const
    {
        return chosen_[n] < 0 ? -1 : options_[n][std::size_t(chosen_[n])].index;
    }

private:
    void take(std::size_t n, std::size_t k)
    {
        chosen_[n] = int(k);
        owner_.insert(options_[n][k].key, n);
    }

    bool reassign(std::size_t n, QSet<QChar>& visited)
    {
        for (std::size_t k = 0; k < options_[n].size(); ++k) {
            const QChar key = options_[n][k].key;
            if (visited.contains(key))
                continue;
            visited.insert(key);
            const auto holder = owner_.find(key);
            if (holder == owner_.end() || reassign(holder.value(), visited)) {
                take(n, k);
                return true;
            }
        }
        return false;
    }

    std::vector<std::vector<Candidate>> options_;
    std::vector<int> chosen_;
    QHash<QChar, std::size_t> owner_;
};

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
    plain.remove(i - 1, 1);
    return plain;
}

QStringList assign(const QStringList& texts)
{
    QStringList result;
    std::vector<std::vector<Candidate>> options;
    for (const QString& text : texts) {
        const qsizetype marked = markedIndex(text);
        result.append(stripped(text));
        // A mark of the text's own is claimed before any other choice.
        options.push_back(candidates(result.back(), marked < 0 ? -1 : marked - 1));
    }
    const KeyChoice choice(std::move(options));
    for (qsizetype n = 0; n < result.size(); ++n) {
        const qsizetype at = choice.index(std::size_t(n));
        if (at >= 0)
            result[n].insert(at, QLatin1Char('&'));
    }
    return result;
}

void assign(const QList<QAction*>& actions)
{
    QList<QAction*> items;
    QStringList texts;
    for (QAction* action : actions) {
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
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (busy_)
            return false;
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            if (qobject_cast<QMenu*>(watched) || qobject_cast<QMenuBar*>(watched))
                later(static_cast<QWidget*>(watched));
            break;
        case QEvent::Show:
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
            QTimer::singleShot(0, this, [this] { flush(); });
        }
    }

    void flush()
    {
        scheduled_ = false;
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

QObject* installKeeper() { return installAppEventFilter<Keeper>(); }

} // namespace mnemonics
