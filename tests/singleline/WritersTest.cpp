// The page's four writer buttons, driven as a user would, dialogs answered
// by the test.

#include "../writers/WriterRig.h"
#include "Ezdxf.h"
#include "PageRig.h"
#include "singleline/SingleLineFiles.h"
#include "texttable/MessageLists.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/cnc/CNCForm.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/singleline/SingleLineWriters.h"
#include "ui/textpage/KreisForm.h"
#include "ui/writers/EssiForm.h"
#include "ui/writers/GCodeForm.h"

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
        context.prompts = &prompts;
        windows = std::make_unique<WindowSet>(context);
        page = std::make_unique<SingleLinePage>(context);
        circleForm = std::make_unique<KreisForm>(context);
        page->setCircleDialog(circleForm.get());
        page->startUp();
        writers = new AnsweredWriters<SingleLineWriters>(context, *page, windows->writerLinks());
        page->Memo4->setPlainText("Lettrax .\n2. Zeile");
    }
    void TearDown() override
    {
        page.reset();
        circleForm.reset();
        windows.reset();
    }

    void click(QPushButton* button) { clickAndWait(*writers, button); }
    SingleLineText pageText() const
    {
        SingleLineText text;
        text.settings = page->settings();
        text.lines = page->textLines();
        return text;
    }
    QStringList handedOver() const { return handedProgram(folders.data); }
    CNCForm& cnc() { return *windows->get<CNCForm>("TCNCForm"); }

    FolderRig folders;
    TextTable texts;
    SettingsStore store{folders.dir.filePath("settings.ini")};
    AnsweringPrompts prompts;
    AppContext context{folders.folders(), texts, store};
    std::unique_ptr<WindowSet> windows;
    std::unique_ptr<SingleLinePage> page;
    std::unique_ptr<KreisForm> circleForm;
    AnsweredWriters<SingleLineWriters>* writers = nullptr;
};

} // namespace

TEST_F(PageWriters, DxfUsesTheHeightOfThePageAndThePolylineOption)
{
    for (QPushButton* b : {page->SaveAsDXFtheMLF, page->SaveAsSplineDXF, page->SaveMidLineAsGCode,
                           page->ESSICodeMidLineBtn})
        EXPECT_TRUE(b->isEnabled());
    page->FontHeight2Ed->setValue(4);
    page->CreateLinesForPointsCheck->setChecked(true);
    windows->mainWindow().noClosedPolylinesAction()->setChecked(true);
    writers->file = folders.dir.filePath("page.dxf");
    click(page->SaveAsDXFtheMLF);
    EXPECT_EQ(writers->outdivisor(), 250);
    EXPECT_EQ(testsupport::readFile(writers->file), savefileas4(page->fonts().store(), pageText(), true));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PageWriters, SplineDxfIsReadByEzdxf)
{
    page->arcscheck2->setChecked(false);
    writers->file = folders.dir.filePath("spline.dxf");
    click(page->SaveAsSplineDXF);
    EXPECT_TRUE(prompts.shown.empty());
    const QJsonObject read = readWithEzdxf({writers->file}, folders.dir.path())[writers->file].toObject();
    EXPECT_TRUE(read["errors"].toArray().isEmpty());
    EXPECT_GT(countType(read, "LWPOLYLINE"), 30);
}

TEST_F(PageWriters, FilesThatCannotBeCreatedAreReported)
{
    writers->file = folders.dir.filePath("no/such/folder/x.dxf");
    page->SaveAsDXFtheMLF->click();
    page->SaveAsSplineDXF->click();
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, MainMessage(texts, 8));
    EXPECT_EQ(prompts.shown[1].text, MainMessage(texts, 8));
    EXPECT_FALSE(writers->busy());
}

TEST_F(PageWriters, GCodeAndEssiGoToTheCncEditor)
{
    auto* form = windows->get<GCodeForm>("TGCodeForm");
    form->Hoch->setValue(10);
    click(page->SaveMidLineAsGCode);
    EXPECT_EQ(writers->shownDialogs, 1);
    const SingleLineText text = pageText();
    const FontStore& font = page->fonts().store();
    const writers::ProgramResult gcode = singleLineGCode(font, text, form->settings(), measureSingleLine(font, text));
    ASSERT_TRUE(gcode.ok());
    EXPECT_EQ(handedOver(), gcode.lines);
    EXPECT_TRUE(cnc().isVisible());
    cnc().hide();

    auto* essiForm = windows->get<EssiForm>("TESSIForm");
    click(page->ESSICodeMidLineBtn);
    const writers::ProgramResult essi =
        singleLineEssi(font, text, essiForm->settings(), measureSingleLine(font, text));
    EXPECT_EQ(handedOver(), essi.lines);
    EXPECT_EQ(handedOver().first(), "5");
    cnc().hide();

    writers->answer = QDialog::Rejected;
    QFile::remove(folders.data + "/tempout.cnc");
    click(page->SaveMidLineAsGCode);
    EXPECT_FALSE(QFile::exists(folders.data + "/tempout.cnc"));
    EXPECT_TRUE(prompts.shown.empty());
}
