#pragma once

#include "TestSupport.h"
#include "ui/writers/EssiDialog.h"
#include "ui/writers/GCodeDialog.h"
#include "ui/writers/TextWriters.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <gtest/gtest.h>

// A text page's writers with their dialogs answered by the test.
template <class Writers> class AnsweredWriters : public Writers {
public:
    using Writers::Writers;
    QString file;
    int answer = QDialog::Accepted;
    int shownDialogs = 0;

protected:
    QString chooseDxfFile() override { return file; }
    int execGCodeForm(GCodeDialog&) override { return ++shownDialogs, answer; }
    int execEssiForm(EssiDialog&) override { return ++shownDialogs, answer; }
};

// Clicks a writer button and waits until its run has ended.
inline void clickAndWait(TextWriters& writers, QPushButton* button)
{
    QSignalSpy ended(&writers, &TextWriters::runEnded);
    button->click();
    ASSERT_TRUE(ended.wait(60000));
    EXPECT_FALSE(writers.busy());
}

// The program handed to the CNC editor, as it stands in tempout.cnc of the
// data folder.
inline QStringList handedProgram(const QString& dataFolder)
{
    QStringList lines = QString::fromLatin1(testsupport::readFile(dataFolder + "/tempout.cnc")).split("\r\n");
    lines.removeLast();
    return lines;
}
