// The page's four writer buttons, driven as a user would, dialogs answered
// by the test.

#include "../writers/WriterRig.h"
#include "Ezdxf.h"
#include "PageRig.h"
#include "singleline/SingleLineFiles.h"
#include "texttable/MessageLists.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/singleline/SingleLineWriters.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/writers/EssiDialog.h"
#include "ui/writers/GCodeDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

class PageWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window set and page are built from this context, so any message they
        // raise is recorded in prompts.shown; the tests read that list to prove either no prompt
        // or the expected one appeared.
        context.prompts = &prompts;
        windows = std::make_unique<WindowSet>(context);
        page = std::make_unique<SingleLinePage>(context);
        circleForm = std::make_unique<CircleLayoutDialog>(context);
        page->setCircleDialog(circleForm.get());
        page->startUp();
        // The writers are bound to the started page and to the window set's writer links; the
        // tests set its file and answer fields to choose the save path and the dialog result.
        writers = new AnsweredWriters<SingleLineWriters>(context, *page, windows->writerLinks());
        // Every test starts from these two lines; expected outputs are computed from the same text
        // through pageText().
        page->textBox->setPlainText("Lettrax .\n2. Zeile");
    }
    // The page is reset first because it was handed a raw pointer to circleForm; the dialog and
    // then the window set are destroyed after it.
    void TearDown() override
    {
        page.reset();
        circleForm.reset();
        windows.reset();
    }

    // Goes through clickAndWait with the writers, so the checks that follow see the button's
    // finished work; where only prompts matter, the tests call click() on the button directly.
    void click(QPushButton* button) { clickAndWait(*writers, button); }
    // Rebuilds the page's settings and lines, so an expected output can be computed by calling a
    // writer function directly.
    SingleLineText pageText() const
    {
        SingleLineText text;
        text.settings = page->settings();
        text.lines = page->textLines();
        return text;
    }
    // The program lines handed over to the CNC editor, read from the data folder.
    QStringList handedOver() const { return handedProgram(folders.data); }
    // Looked up by window name and dereferenced as is, so the set must hold this window.
    CncEditorWindow& cnc() { return *windows->get<CncEditorWindow>("TCNCForm"); }

    FolderRig folders;
    TextTable texts;
    SettingsStore store{folders.dir.filePath("settings.ini")};
    AnsweringPrompts prompts;
    // Members are initialised in declaration order, so folders, texts and store must stay above
    // context, which takes them; store also reads folders.dir.
    AppContext context{folders.folders(), texts, store};
    std::unique_ptr<WindowSet> windows;
    std::unique_ptr<SingleLinePage> page;
    std::unique_ptr<CircleLayoutDialog> circleForm;
    AnsweredWriters<SingleLineWriters>* writers = nullptr;
};

} // namespace

TEST_F(PageWriters, DxfUsesTheHeightOfThePageAndThePolylineOption)
{
    // All four writer buttons must be enabled after startUp.
    for (QPushButton* b : {page->saveDxfButton, page->saveSplineDxfButton, page->gcodeButton,
                           page->essiButton})
        EXPECT_TRUE(b->isEnabled());
    page->fontHeightSpin->setValue(4);
    page->pointsAsLinesCheck->setChecked(true);
    windows->mainWindow().noClosedPolylinesAction()->setChecked(true);
    writers->file = folders.dir.filePath("page.dxf");
    click(page->saveDxfButton);
    EXPECT_EQ(writers->outdivisor(), 250);
    // The written file must equal savefileas4 called directly on the same font store and page
    // text.
    EXPECT_EQ(testsupport::readFile(writers->file), savefileas4(page->fonts().store(), pageText(), true));
    // An empty list means the save raised no error message.
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PageWriters, SplineDxfIsReadByEzdxf)
{
    // With arcs off, ezdxf must read the file without audit errors and find more than 30
    // LWPOLYLINE entities.
    page->arcsCheck->setChecked(false);
    writers->file = folders.dir.filePath("spline.dxf");
    click(page->saveSplineDxfButton);
    EXPECT_TRUE(prompts.shown.empty());
    const QJsonObject read = readWithEzdxf({writers->file}, folders.dir.path())[writers->file].toObject();
    EXPECT_TRUE(read["errors"].toArray().isEmpty());
    EXPECT_GT(countType(read, "LWPOLYLINE"), 30);
}

// The folders in this path do not exist, so neither export can create its file; each must report
// message 8, and the writers must not stay busy afterwards.
TEST_F(PageWriters, FilesThatCannotBeCreatedAreReported)
{
    writers->file = folders.dir.filePath("no/such/folder/x.dxf");
    page->saveDxfButton->click();
    page->saveSplineDxfButton->click();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, MainMessage(texts, 8));
    EXPECT_EQ(prompts.shown[1].text, MainMessage(texts, 8));
    EXPECT_FALSE(writers->busy());
}

TEST_F(PageWriters, GCodeAndEssiGoToTheCncEditor)
{
    auto* form = windows->get<GCodeDialog>("TGCodeForm");
    form->heightSpin->setValue(10);
    click(page->gcodeButton);
    // The G-code options dialog is shown exactly once and answered by the writers.
    EXPECT_EQ(writers->shownDialogs, 1);
    const SingleLineText text = pageText();
    const FontStore& font = page->fonts().store();
    // Expected program from the same function, fed the form's settings and a fresh measurement of
    // the page text.
    const writers::ProgramResult gcode = singleLineGCode(font, text, form->settings(), measureSingleLine(font, text));
    ASSERT_TRUE(gcode.ok());
    EXPECT_EQ(handedOver(), gcode.lines);
    EXPECT_TRUE(cnc().isVisible());
    cnc().hide();

    auto* essiForm = windows->get<EssiDialog>("TESSIForm");
    click(page->essiButton);
    const writers::ProgramResult essi =
        singleLineEssi(font, text, essiForm->settings(), measureSingleLine(font, text));
    EXPECT_EQ(handedOver(), essi.lines);
    // The ESSI program's first line is also checked literally.
    EXPECT_EQ(handedOver().first(), "5");
    cnc().hide();

    // After a rejected dialog, no temporary program may appear and no message may be shown.
    writers->answer = QDialog::Rejected;
    // Removed first, so a file left by the earlier run cannot pass the check below.
    QFile::remove(folders.data + "/tempout.cnc");
    click(page->gcodeButton);
    EXPECT_FALSE(QFile::exists(folders.data + "/tempout.cnc"));
    EXPECT_TRUE(prompts.shown.empty());
}
