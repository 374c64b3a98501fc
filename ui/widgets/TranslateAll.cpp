#include "ui/widgets/TranslateAll.h"

#include "texttable/TextTable.h"
#include "ui/widgets/Mnemonics.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QQueue>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr char kKeepProperty[] = "lettraxKeepUntranslated";

bool kept(const QObject* object) { return object->property(kKeepProperty).toBool(); }

QString translated(TextTable& table, const QString& text)
{
    return text.isEmpty() ? text : table.Translate(text);
}

void translateToolTip(TextTable& table, QWidget* widget)
{
    widget->setToolTip(translated(table, widget->toolTip()));
}

void translateAction(TextTable& table, QAction* action)
{
    // A submenu's own action carries its title, which the menu translates.
    if (auto* menu = qobject_cast<QMenu*>(action->parent()); menu && menu->menuAction() == action)
        return;
    if (action->isSeparator())
        return;
    // Qt reports the caption, without '&' and a trailing ellipsis, as hint
    // when none was set; only a hint of its own is looked up.
    QString plain = action->text();
    plain.remove(QLatin1Char('&'));
    if (plain.endsWith(QLatin1String("...")))
        plain.chop(3);
    else if (plain.endsWith(QChar(0x2026)))
        plain.chop(1);
    const QString hint = action->toolTip();
    // Mnemonics are chosen after translation; a pass over texts that already
    // have them looks up the plain text.
    action->setText(translated(table, mnemonics::stripped(action->text())));
    if (!hint.isEmpty() && hint != plain)
        action->setToolTip(translated(table, hint));
}

void translateLines(TextTable& table, QPlainTextEdit* edit)
{
    QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = translated(table, line);
    edit->setPlainText(lines.join(QLatin1Char('\n')));
}

void translateLines(TextTable& table, QTextEdit* edit)
{
    QStringList lines = edit->toPlainText().split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = translated(table, line);
    edit->setPlainText(lines.join(QLatin1Char('\n')));
}

// Parts of composite controls (the line edit inside a spin or combo box,
// the tab bar of a tab widget) are translated through their owner.
bool isInnerPart(const QObject* object)
{
    const QObject* parent = object->parent();
    return qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent);
}

void translateOne(TextTable& table, QObject* object)
{
    if (auto* action = qobject_cast<QAction*>(object)) {
        translateAction(table, action);
        return;
    }
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget || isInnerPart(widget))
        return;
    // A tool button of an action shows the action's texts, translated there.
    if (auto* tool = qobject_cast<QToolButton*>(widget); tool && tool->defaultAction())
        return;
    if (widget->isWindow())
        widget->setWindowTitle(translated(table, widget->windowTitle()));

    // Qt draws the blanks that pad check box captions, so the caption stays
    // as translated; the lookup strips blanks either way.
    if (auto* box = qobject_cast<QCheckBox*>(widget)) {
        box->setText(translated(table, box->text()));
    } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        radio->setText(translated(table, radio->text()));
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(translated(table, label->text()));
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(translated(table, button->text()));
        translateToolTip(table, button);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(translated(table, group->title()));
        translateToolTip(table, group);
    } else if (auto* menu = qobject_cast<QMenu*>(widget)) {
        menu->setTitle(translated(table, mnemonics::stripped(menu->title())));
    } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, translated(table, tabs->tabText(i)));
    } else if (qobject_cast<QAbstractSpinBox*>(widget)) {
        translateToolTip(table, widget);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        if (!qobject_cast<QFontComboBox*>(combo)) {
            const int selected = combo->currentIndex();
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, translated(table, combo->itemText(i)));
            combo->setCurrentIndex(selected);
        }
    } else if (auto* grid = qobject_cast<QTableWidget*>(widget)) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (QTableWidgetItem* header = grid->horizontalHeaderItem(c))
                header->setText(translated(table, header->text()));
        }
    } else if (auto* tree = qobject_cast<QTreeWidget*>(widget)) {
        QTreeWidgetItem* header = tree->headerItem();
        for (int c = 0; c < tree->columnCount(); ++c)
            header->setText(c, translated(table, header->text(c)));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) {
        translateLines(table, plain);
    } else if (auto* rich = qobject_cast<QTextEdit*>(widget)) {
        translateLines(table, rich);
    } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        line->setText(translated(table, line->text()));
    }
}

} // namespace

void keepUntranslated(QObject* object) { object->setProperty(kKeepProperty, true); }

void TranslateAll(TextTable& table, QWidget* root)
{
    // A window that builds its texts already translated is left alone whole.
    if (!root || kept(root))
        return;
    if (root->isWindow())
        root->setWindowTitle(translated(table, root->windowTitle()));
    QQueue<QObject*> owners;
    owners.enqueue(root);
    while (!owners.isEmpty()) {
        const QObjectList children = owners.dequeue()->children();
        for (auto it = children.crbegin(); it != children.crend(); ++it) {
            QObject* child = *it;
            if (kept(child))
                continue;
            owners.enqueue(child);
            // A window owned by another window is translated as a window
            // too, caption included.
            translateOne(table, child);
        }
    }
}
