/*
 * Drives the macro variables window and the expression calculator dialog through their widgets and
 * checks the lines they list. A Windows fixture gives each test its own temporary settings file
 * and application context.
 */
#include "cnc/MacroVariables.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "ui/macro/ExpressionCalculatorDialog.h"
#include "ui/macro/VariablesWindow.h"
#include "ui/widgets/AppContext.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Windows {
    // Members are built in declaration order: dir exists before store takes a path inside it, and
    // context is built after the texts and store it refers to.
    Windows() : store(dir.filePath("settings.ini")), context{AppFolders{dir.path(), dir.path()}, texts, store}
    {
        context.commandLine = true; // no message boxes in tests
    }
    QTemporaryDir dir;
    TextTable texts;
    SettingsStore store;
    AppContext context;
};

QStringList items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

TEST(MacroWindows, VariablesShowsWhatIsNotZeroBeforeTheLastBlock)
{
    Windows w;
    MacroVariables vars;
    vars.setVa(1, 2.5);
    vars.setVa(1000, 7); // beyond the window's range
    vars.commitBlock();
    vars.assign(3, 4);
    vars.commitBlock(); // #3 was 0 before this block: ova shows it as 0
    VariablesWindow form(w.context);
    form.setVariables(vars);
    // The header is followed only by #1. #1000 lies outside 1 to 999, and #3 was still 0 before
    // the last block.
    EXPECT_EQ(items(form.list()), (QStringList{"Alle Variablen 1-999, die nicht 0 sind:", "1: 2.5"}));
    form.appendAssignment(3, 4);
    // The appended assignment becomes a new line after the two lines already listed.
    EXPECT_EQ(form.list()->item(2)->text(), QStringLiteral("3: 4"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(MacroWindows, CalculatorUsesTheVariablesOfTheLastRun)
{
    Windows w;
    MacroVariables vars;
    vars.setVa(1, 3);
    ExpressionCalculatorDialog form(w.context);
    form.setVariables(vars);
    // Typed text, including the comment in round brackets, stays in the edit exactly as typed;
    // each button then appends its token.
    QTest::keyClicks(form.expressionEdit(), "#1 * 2 (comment) + ");
    QTest::mouseClick(form.button("SQR"), Qt::LeftButton);
    QTest::mouseClick(form.button("["), Qt::LeftButton);
    QTest::mouseClick(form.button("1"), Qt::LeftButton);
    QTest::mouseClick(form.button("6"), Qt::LeftButton);
    QTest::mouseClick(form.button("]"), Qt::LeftButton);
    EXPECT_EQ(form.expressionEdit()->text(), QStringLiteral("#1 * 2 (comment) + SQR[16]"));
    QTest::mouseClick(form.button("Berechnen"), Qt::LeftButton);
    // 3 * 2 + SQR[16] gives 10, so the bracketed comment adds nothing to the result. The list
    // shows the expression followed by " =", then the value.
    EXPECT_EQ(items(form.resultList()), (QStringList{"#1 * 2 (comment) + SQR[16] =", "10"}));

    form.expressionEdit()->setText("SQRT[-1]");
    QTest::mouseClick(form.button("="), Qt::LeftButton);
    // A math error adds the expression line but no result line.
    EXPECT_EQ(form.resultList()->count(), 3); // the line, no result
    form.expressionEdit()->clear();
    QTest::mouseClick(form.button("PI"), Qt::LeftButton);
    // PI inserts pi written with fifteen significant digits.
    EXPECT_EQ(form.expressionEdit()->text(), QStringLiteral("3.14159265358979"));
}

} // namespace
