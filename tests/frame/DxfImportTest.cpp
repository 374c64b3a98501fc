/*
 * Checks the CNC window's import of drawings through the DXF editor of a window set. The fixture
 * gets both windows by their form names and types "G1 X1" into the CNC editor, so an unsaved
 * program is already there. A test opens a drawing with opentheDXFnow or from the file page, then
 * leaves the editor by a named action. It compares the CNC editor's bytes and the tempout.cnc
 * hand-off file with the expected program.
 */
#include "FrameFixture.h"
#include "dxfgcode/DxfToGcode.h"
#include "ui/app/WindowSet.h"
#include "ui/cnc/BackplotPage.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/cnc/FileBrowserPage.h"
#include "ui/dxfeditor/DxfEditorWindow.h"
#include "ui/editor/TextEditor.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QTabWidget>

// The CNC window's import through the DXF editor of the window set.

namespace {

// Two LINE entities, from (0,0) to (10,0) and from (10,0) to (10,10). These give the G1X10 and
// G1Y10 moves expected below.
const char* const kSquare = "0\nSECTION\n2\nENTITIES\n"
                            "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n10\n21\n0\n"
                            "0\nLINE\n8\n0\n10\n10\n20\n0\n11\n10\n21\n10\n"
                            "0\nENDSEC\n0\nEOF\n";
// A single TEXT entity with no geometry, so there is nothing to cut.
const char* const kOnlyText = "0\nSECTION\n2\nENTITIES\n"
                              "0\nTEXT\n8\n0\n10\n1\n20\n1\n40\n2.5\n1\nSchild\n"
                              "0\nENDSEC\n0\nEOF\n";

class DxfImportTest : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        windows = std::make_unique<WindowSet>(*context);
        cnc = windows->get<CncEditorWindow>(QStringLiteral("TCNCForm"));
        dxf = windows->get<DxfEditorWindow>(QStringLiteral("TDXFMainForm"));
        ASSERT_TRUE(cnc && dxf);
        cnc->show();
        cnc->editor()->insertText("G1 X1");
    }
    void TearDown() override
    {
        // Any question asked while the windows close is answered No.
        prompts.answer = QMessageBox::No;
        dxf->close();
        cnc->close();
    }

    QString drawing(const char* name, const char* contents)
    {
        const QString path = dataFile(QString::fromLatin1(name));
        testsupport::writeFile(path, contents);
        return path;
    }
    QByteArray program() const
    {
        auto& doc = cnc->editor()->document();
        // Returns the editor's whole document as raw bytes, line endings included.
        return doc.mem().getdata(0, doc.size());
    }
    // Leaves the DXF editor by the item of that name; the import follows.
    void leaveEditor(const char* item)
    {
        QAction* a = dxf->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_TRUE(a);
        a->trigger();
        // Events are processed after the trigger, so the import that follows the action has run
        // before the test checks.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::unique_ptr<WindowSet> windows;
    CncEditorWindow* cnc = nullptr;
    DxfEditorWindow* dxf = nullptr;
};

} // namespace

TEST_F(DxfImportTest, OkInTheDxfEditorLoadsTheProgramThroughTheHandOffFile)
{
    prompts.answer = QMessageBox::No; // the old program need not be kept
    ASSERT_TRUE(cnc->opentheDXFnow(drawing("square.dxf", kSquare)));
    EXPECT_TRUE(dxf->isVisible());
    EXPECT_EQ(dxf->windowModality(), Qt::ApplicationModal);
    leaveEditor("OkGcodeBtn");
    EXPECT_FALSE(dxf->isVisible());

    // The program has CRLF line endings. It begins with G90, a feed and a rapid to Z-1, then cuts
    // the two lines in the order the drawing lists them.
    const QByteArray expected = "G90\r\nF0.5\r\nG0Z-1\r\nG0X0.0000Y0.0000\r\nG1Z1\r\nG1X10.0000\r\nG1Y10.0000\r\n";
    QFile handed(dataFile(QStringLiteral("tempout.cnc")));
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    EXPECT_EQ(handed.readAll(), expected);
    EXPECT_EQ(program(), expected);
    // After the import, the CNC window shows its backplot page.
    EXPECT_EQ(cnc->pages()->currentWidget(), cnc->backplot());
    // The program has no file: saving must ask for a name.
    EXPECT_TRUE(cnc->fileName().isEmpty());
}

TEST_F(DxfImportTest, ADrawingChosenOnTheFilePageIsImportedToo)
{
    prompts.answer = QMessageBox::No;
    FileBrowserPage* page = cnc->dxfFilesPage();
    EXPECT_TRUE(cnc->pages()->isTabVisible(cnc->pages()->indexOf(page)));
    page->activateFile(drawing("square.dxf", kSquare));
    EXPECT_TRUE(dxf->isVisible());
    // ZurueckGCode1 imports the drawing just as OkGcodeBtn does.
    leaveEditor("ZurueckGCode1");
    EXPECT_TRUE(program().startsWith("G90\r\n"));
}

TEST_F(DxfImportTest, LeavingWithoutOkOrAFailedImportKeepsTheProgramText)
{
    const QByteArray before = program();
    ASSERT_TRUE(cnc->opentheDXFnow(drawing("square.dxf", kSquare)));
    // ZurueckOhne1 leaves without importing: the program stays, and no hand-off file is written.
    leaveEditor("ZurueckOhne1");
    EXPECT_EQ(program(), before);
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("tempout.cnc"))));

    // A drawing that gives no program: said so, nothing replaced.
    ASSERT_TRUE(cnc->opentheDXFnow(drawing("text.dxf", kOnlyText)));
    leaveEditor("OkGcodeBtn");
    EXPECT_EQ(program(), before);
    ASSERT_FALSE(prompts.shown.isEmpty());
    // The last message ends with the translated text saying there is nothing to cut.
    EXPECT_TRUE(prompts.shown.last().endsWith(texts.Translate(dxfgcodetexts::kNothingToCut)));

    // Not a drawing at all: the DXF editor says so and does not show.
    prompts.shown.clear();
    // opentheDXFnow returns false, and exactly one message is shown.
    EXPECT_FALSE(cnc->opentheDXFnow(drawing("notes.dxf", "just some notes\n")));
    EXPECT_FALSE(dxf->isVisible());
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(program(), before);

    // Keeping the unsaved program when asked cancels the import.
    ASSERT_TRUE(cnc->opentheDXFnow(drawing("square.dxf", kSquare)));
    prompts.answer = QMessageBox::Cancel;
    leaveEditor("OkGcodeBtn");
    EXPECT_EQ(program(), before);
}
