/*
 * Tests the translation table editor window against a fixture text table of eight rows: three
 * German-only rows, the second also translated, and then five of the window's own messages copied
 * from the table the fixture loaded. The tests cover delayed and on-close saving, deleting rows
 * through the button and the Delete key, case-insensitive search that stops on a "No" answer, and
 * fixing the first grid column. Each entry in prompts.shown is a title and a text joined by '|',
 * and prompts.answers is consumed one answer per prompt.
 */
#include "FrameFixture.h"

#include "texttable/MessageLists.h"
#include "texttable/TextTableFile.h"
#include "ui/texttable/FrozenColumnView.h"
#include "ui/texttable/TranslationEditor.h"

#include <QFile>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

namespace {

class TranslateFormTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        TextRecords records;
        // Column 0 holds the German text that the lookup and deletion prompts key on.
        for (const char* german : {"Eins", "Zwei", "Drei"}) {
            TextRecord r;
            r.columns[0] = german;
            records.push_back(r);
        }
        // Only the second row gets a translation, so the first row's column 1 starts empty and the
        // edit below fills it.
        records[1].columns[1] = "Two";
        // The window's own messages, in English, after the rows under test.
        for (int n : {1, 2, 36, 37, 38})
            records.push_back(texts.records()[texts.findRecord(mainMessageText(n).trimmed())]);
        // The window looks up its own captions in this table, so the copied messages keep its
        // labels and prompts readable after the table is replaced.
        texts.setRecords(records);
    }

    TextRecords saved() { return parseTextTable(testsupport::readFile(dataFile("translate.dat"))).records; }
};

} // namespace

TEST_F(TranslateFormTest, EditingSavesAfterTheDelayOrOnClose)
{
    TranslationEditor form(*context);
    form.show();
    QAbstractItemModel* model = form.grid()->model();
    // The three German rows plus the five copied messages give the eight rows.
    ASSERT_EQ(model->rowCount(), 8);
    ASSERT_EQ(model->columnCount(), 30);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "German");
    EXPECT_EQ(model->headerData(29, Qt::Horizontal).toString(), "language29");

    // The edit alone must not write the file; only the pending-save timer or closing the form
    // does.
    model->setData(model->index(0, 1), "One");
    EXPECT_TRUE(form.savePending());
    EXPECT_FALSE(QFile::exists(dataFile("translate.dat")));
    EXPECT_EQ(texts.Translate("Eins"), "One") << "the lookup sees the edit at once";
    // Waits up to three seconds for the delayed save to fire, then checks the file that it wrote.
    QTRY_VERIFY_WITH_TIMEOUT(!form.savePending(), 3000);
    EXPECT_EQ(saved()[0].columns[1], "One");

    model->setData(model->index(2, 0), "Vier");
    // Closing with an unsaved edit saves at once rather than waiting, and then asks for a restart.
    form.close();
    EXPECT_FALSE(form.savePending());
    EXPECT_EQ(saved()[2].columns[0], "Vier");
    // The renamed German text is found at its row straight away, so the lookup index is rebuilt
    // with the edit.
    EXPECT_EQ(texts.findRecord(u"Vier"), 2);
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown.back().section(QLatin1Char('|'), 1), "Please close the program and start it again!");
}

TEST_F(TranslateFormTest, DeletingARowAsksWithItsGermanText)
{
    TranslationEditor form(*context);
    form.show();
    // The first deletion is refused and the second accepted.
    prompts.answers = {QMessageBox::No, QMessageBox::Yes};
    form.deleteRow(1);
    EXPECT_EQ(texts.records().size(), 8u);
    EXPECT_EQ(prompts.shown.back().section(QLatin1Char('|'), 0, 0), "Do you want to delete this row?");
    EXPECT_EQ(prompts.shown.back().section(QLatin1Char('|'), 1), "Zwei");
    EXPECT_EQ(saved().size(), 8u) << "the table is saved whatever the answer";

    form.deleteRow(1);
    ASSERT_EQ(texts.records().size(), 7u);
    EXPECT_EQ(texts.records()[1].columns[0], "Drei");
    EXPECT_EQ(saved().size(), 7u);
    // After row 1 goes, "Drei" moves up into row 1, and the selection stays on that row number.
    EXPECT_EQ(form.grid()->currentIndex().row(), 1) << "the same row is selected again";
    EXPECT_EQ(texts.findRecord(u"Zwei"), -1);
}

TEST_F(TranslateFormTest, DeleteKeyDeletesTheCurrentRow)
{
    TranslationEditor form(*context);
    form.show();
    // The current cell is in column 3, not column 0, so the key deletes by the current row
    // whatever the column.
    form.grid()->setCurrentIndex(form.grid()->model()->index(0, 3));
    prompts.answers = {QMessageBox::Yes};
    QTest::keyClick(form.grid(), Qt::Key_Delete);
    EXPECT_EQ(texts.records().size(), 7u);
    EXPECT_EQ(texts.records()[0].columns[0], "Zwei");
}

TEST_F(TranslateFormTest, SearchStopsWhenTheUserSaysNo)
{
    TranslationEditor form(*context);
    form.show();
    // Mixed case on purpose: "Zwei" in row 1 and both cells set below must all match it.
    form.findChild<QLineEdit*>()->setText("zWeI");
    texts.setCell(2, 3, "zwei");
    texts.setCell(2, 5, "ZWEI");
    prompts.answers = {QMessageBox::Yes, QMessageBox::No};
    form.search();
    // Row 1 and then row 2 column 3 match, in any case; the second answer
    // ends the search before column 5.
    EXPECT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(form.grid()->currentIndex().row(), 2);
    EXPECT_EQ(form.grid()->currentIndex().column(), 3);
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 0, 0), "Search");
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 1), "Continue searching?");
}

TEST_F(TranslateFormTest, FirstColumnCanBeFixed)
{
    TranslationEditor form(*context);
    form.show();
    auto* fix = form.findChild<QCheckBox*>();
    fix->setChecked(true);
    EXPECT_TRUE(form.grid()->firstColumnFixed());
    fix->setChecked(false);
    EXPECT_FALSE(form.grid()->firstColumnFixed());
}
