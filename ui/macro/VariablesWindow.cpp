/*
 * Shows macro variables as "number: value" lines in a monospaced list inside a tool window that
 * stays on top. setVariables empties the list and refills it: a heading, then every variable from
 * 1 to 999 whose ova value is not 0. appendAssignment adds lines after that, so assignments arrive
 * in order below the listed values until the next setVariables clears them.
 */
#include "ui/macro/VariablesWindow.h"

#include "cnc/MacroNumber.h"
#include "cnc/MacroVariables.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TranslateAll.h"

#include <QFont>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// For number 12 and value 2.5 this gives "12: " followed by whatever formatMacroNumber makes of
// 2.5.
QString variableLine(int number, double value)
{
    return QString::number(number) + QStringLiteral(": ") + QString::fromStdString(formatMacroNumber(value));
}

} // namespace

VariablesWindow::VariablesWindow(AppContext& context, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), context_(context), list_(new QListWidget(this))
{
    setObjectName(QStringLiteral("TShowVariablesForm"));
    setWindowTitle(context_.texts.Translate(u"Variablen anzeigen"));
    // Its texts are made in the current language here, and the calculator's
    // keys are the evaluator's own words.
    keepUntranslated(this);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(13);
    list_->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    resize(320, 420);
}

void VariablesWindow::setVariables(const MacroVariables& variables)
{
    // Cleared first, so repeated calls never stack old lists.
    list_->clear();
    const QString heading = EditorMessage(context_.texts, 7);
    list_->addItem(heading);
    // Wide enough for the heading in every language.
    const int needed = list_->fontMetrics().horizontalAdvance(heading) + 2 * list_->frameWidth()
                       + list_->verticalScrollBar()->sizeHint().width() + 16;
    // The window only ever grows here; a width the user chose that is already wide enough is kept.
    if (width() < needed)
        resize(needed, height());
    for (int n = 1; n <= 999; ++n) {
        const double value = variables.ova(n);
        // A variable equal to 0 is left out, so a run with no non-zero variables shows only the
        // heading.
        if (value != 0)
            list_->addItem(variableLine(n, value));
    }
}

void VariablesWindow::appendAssignment(int number, double value)
{
    list_->addItem(variableLine(number, value));
    // Keeps the newest assignment in view.
    list_->scrollToBottom();
}
