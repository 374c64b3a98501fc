// The dialogs, the TrueType page's three buttons and the hand-off to the CNC
// editor, driven as a user would (dialogs answered by the test).

#include "../frame/FrameFixture.h"
#include "TestFonts.h"
#include "WriterRig.h"
#include "platform/font/FontEngine.h"
#include "texttable/MessageLists.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/cnc/CNCForm.h"
#include "ui/editor/TextEditorLF.h"
#include "ui/textpage/KreisForm.h"
#include "ui/truetype/TrueTypePage.h"
#include "ui/truetype/TrueTypeWriters.h"
#include "ui/writers/EssiForm.h"
#include "ui/writers/GCodeForm.h"
#include "ui/writers/WriterRun.h"
#include "writers/StoredSettings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QProgressDialog>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

using namespace writers;

namespace {

void expectSame(const GCodeSettings& a, const GCodeSettings& b)
{
    EXPECT_EQ(a.inch, b.inch);
    EXPECT_EQ(a.unitLine, b.unitLine);
    EXPECT_EQ(a.zMoves, b.zMoves);
    EXPECT_EQ(a.blanks, b.blanks);
    EXPECT_EQ(a.round, b.round);
    EXPECT_EQ(a.decimals, b.decimals);
    EXPECT_EQ(a.safeZ, b.safeZ);
    EXPECT_EQ(a.depthZ, b.depthZ);
    EXPECT_EQ(a.startX, b.startX);
    EXPECT_EQ(a.startY, b.startY);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.maxSpindle, b.maxSpindle);
    EXPECT_EQ(a.cuttingSpeed, b.cuttingSpeed);
    EXPECT_EQ(a.feedPerRev, b.feedPerRev);
    EXPECT_EQ(a.coolant, b.coolant);
    EXPECT_EQ(a.spindleM04, b.spindleM04);
    EXPECT_EQ(a.absoluteArcCentres, b.absoluteArcCentres);
    EXPECT_EQ(a.startText, b.startText);
    EXPECT_EQ(a.endText, b.endText);
    EXPECT_EQ(a.mirror, b.mirror);
    EXPECT_EQ(a.swapYZ, b.swapYZ);
    EXPECT_EQ(a.customAxes, b.customAxes);
    EXPECT_EQ(a.xAxis, b.xAxis);
    EXPECT_EQ(a.yAxis, b.yAxis);
    EXPECT_EQ(a.zAxis, b.zAxis);
    EXPECT_EQ(a.feed, b.feed);
    EXPECT_EQ(a.feedPerMinute, b.feedPerMinute);
    EXPECT_EQ(a.plungeFeed, b.plungeFeed);
}

class WriterDialogs : public FrameFixture {};

} // namespace

TEST_F(WriterDialogs, GCodeFormStartsWithTheDefaultsAndKeepsEveryValue)
{
    GCodeSettings changed;
    {
        GCodeForm form(*context);
        expectSame(form.settings(), GCodeSettings{});
        form.Zollcheck->setChecked(true);
        form.G20output->setChecked(false);
        form.zkoord->setChecked(false);
        form.spacees->setChecked(false);
        form.runden->setChecked(true);
        form.rundened->setValue(3);
        form.SicherZ->setValue(12.5);
        form.TiefeZ->setValue(-0.25);
        form.StartX->setValue(7);
        form.StartY->setValue(-8);
        form.HochBreitUnabCheck->setChecked(true);
        form.Hoch->setValue(33);
        form.Breit->setValue(44);
        form.maxspindel->setValue(1500);
        form.schnittgeschwindigkeit->setValue(80);
        form.Vorschub->setValue(0.2);
        form.coolant->setChecked(false);
        form.Werkzeugeinausistm04->setChecked(true);
        form.absolutecheck->setChecked(true);
        form.anfang->setPlainText("%\nO0001");
        form.ende->setPlainText("M30");
        form.MirrorCheck->setChecked(true);
        form.VertauscheYZCheck->setChecked(true);
        form.UseZCXKoordCheck->setChecked(true);
        form.XAchseEd->setText("A");
        form.YAchseEd->setText("B");
        form.ZAchseEd->setText("C");
        form.TwoDifferentFeedratesCheck->setChecked(true);
        form.Vorschub3Ed->setValue(1000);
        form.EinfahrEd->setValue(100);
        changed = form.settings();
        EXPECT_EQ(changed.feed, FeedStyle::PerMinute);
        EXPECT_EQ(changed.size, SizeRule::Independent);
        form.reject(); // closing keeps the values, whatever the button
    }
    expectSame(readGCodeSettings(*settings), changed);
    GCodeForm again(*context);
    expectSame(again.settings(), changed);
    EXPECT_TRUE(again.XAchseEd->isEnabled());
    EXPECT_TRUE(again.rundened->isEnabled());
}

TEST_F(WriterDialogs, HeightAndWidthFollowEachOtherByTheTextsProportion)
{
    GCodeForm form(*context);
    form.setTextSize(400, 100);
    form.Hoch->setValue(30);
    EXPECT_DOUBLE_EQ(form.Breit->value(), 120);
    form.Breit->setValue(10);
    EXPECT_DOUBLE_EQ(form.Hoch->value(), 30) << "the width is computed while the height is given";

    form.BreitSet->setChecked(true);
    form.Breit->setValue(200);
    EXPECT_DOUBLE_EQ(form.Hoch->value(), 50);

    form.HochBreitUnabCheck->setChecked(true);
    form.Hoch->setValue(5);
    form.Breit->setValue(6);
    EXPECT_DOUBLE_EQ(form.Hoch->value(), 5);
    EXPECT_DOUBLE_EQ(form.Breit->value(), 6);

    form.Hochset->setChecked(true);
    form.setTextSize(400, 0);
    form.Hoch->setValue(9);
    EXPECT_DOUBLE_EQ(form.Breit->value(), 6) << "no proportion without a text height";
}

// The dialog opens with the width of this text, whatever an earlier text
// left in the field.
TEST_F(WriterDialogs, ComputedSizeIsForTheCurrentTextWhenTheDialogOpens)
{
    GCodeForm form(*context);
    form.setTextSize(400, 100);
    form.Hoch->setValue(20);
    EXPECT_DOUBLE_EQ(form.Breit->value(), 80);
    form.setTextSize(100, 100); // another text
    EXPECT_DOUBLE_EQ(form.Breit->value(), 20);
    EXPECT_DOUBLE_EQ(form.Hoch->value(), 20);

    form.BreitSet->setChecked(true);
    form.Breit->setValue(50);
    form.setTextSize(100, 50);
    EXPECT_DOUBLE_EQ(form.Hoch->value(), 25);
    EXPECT_DOUBLE_EQ(form.Breit->value(), 50);

    form.HochBreitUnabCheck->setChecked(true);
    form.setTextSize(1, 9);
    EXPECT_DOUBLE_EQ(form.Hoch->value(), 25) << "independent values stay";
    EXPECT_DOUBLE_EQ(form.Breit->value(), 50);
}

TEST_F(WriterDialogs, EssiFormKeepsSizesButNotTheStart)
{
    {
        EssiForm form(*context);
        EXPECT_EQ(form.settings().height, 1000);
        EXPECT_EQ(form.settings().width, 1000);
        EXPECT_EQ(form.settings().size, SizeRule::Height);
        form.BreitSet->setChecked(true);
        form.Breit->setValue(2500);
        form.StartX->setValue(4);
        form.accept();
    }
    EssiForm again(*context);
    EXPECT_EQ(again.settings().size, SizeRule::Width);
    EXPECT_EQ(again.settings().width, 2500);
    EXPECT_EQ(again.settings().startX, 0);
    EXPECT_EQ(readEssiSettings(*settings).width, 2500);
}

namespace {

class PageWriters : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        windows = std::make_unique<WindowSet>(*context);
        page = std::make_unique<TrueTypePage>(*context);
        circleForm = std::make_unique<KreisForm>(*context);
        page->setCircleDialog(circleForm.get());
        writers = new AnsweredWriters<TrueTypeWriters>(*context, *page, windows->writerLinks());
        page->Memo2->setPlainText("Lx");
        page->FontBox->setCurrentText("Liberation Sans");
    }
    void TearDown() override
    {
        page.reset();
        circleForm.reset();
        windows.reset();
    }

    void click(QPushButton* button) { clickAndWait(*writers, button); }
    CNCForm& cnc() { return *windows->get<CNCForm>("TCNCForm"); }
    QStringList cncLines() { return handedProgram(data.path()); }
    TrueTypeText pageText() const
    {
        TrueTypeText text;
        text.settings = page->settings();
        text.lines = page->textLines();
        return text;
    }

    std::unique_ptr<WindowSet> windows;
    std::unique_ptr<TrueTypePage> page;
    std::unique_ptr<KreisForm> circleForm;
    AnsweredWriters<TrueTypeWriters>* writers = nullptr;
    platform::FontEngine fonts;
};

} // namespace

TEST_F(PageWriters, ButtonsAreEnabledAndDxfUsesTheHeightOfThePage)
{
    for (QPushButton* b : {page->SaveASDXF, page->SaveAsGCodeBtn, page->ESSI1Btn})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(writers->outdivisor(), 72);

    page->FontHeight1Ed->setValue(4);
    windows->mainWindow().noClosedPolylinesAction()->setChecked(true);
    writers->file = dataFile("page.dxf");
    click(page->SaveASDXF);
    EXPECT_EQ(writers->outdivisor(), 250);
    DxfTextOptions options;
    options.outdivisor = 250;
    options.noClosedPolylines = true;
    EXPECT_EQ(testsupport::readFile(writers->file), trueTypeDxf(fonts, pageText(), options));

    // The exit-time DXF keeps the divisor the button set.
    ASSERT_TRUE(writers->savefileas(dataFile("exit.dxf")));
    EXPECT_EQ(testsupport::readFile(dataFile("exit.dxf")), testsupport::readFile(writers->file));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(PageWriters, DxfThatCannotBeCreatedIsReportedAndNothingRuns)
{
    writers->file = dataFile("no/such/folder/x.dxf");
    page->SaveASDXF->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 1), MainMessage(texts, 8));
    EXPECT_FALSE(writers->busy());
    EXPECT_FALSE(writers->savefileas(dataFile("no/such/folder/y.dxf")));
}

TEST_F(PageWriters, GCodeGoesToTheCncEditorShownModally)
{
    auto* form = windows->get<GCodeForm>("TGCodeForm");
    form->Hoch->setValue(10);
    click(page->SaveAsGCodeBtn);
    EXPECT_EQ(writers->shownDialogs, 1);
    const TrueTypeText text = pageText();
    GCodeSettings settings = form->settings();
    const ProgramResult expected = trueTypeGCode(fonts, text, settings, measureTrueType(fonts, text));
    EXPECT_EQ(cncLines(), expected.lines);
    TTextEditorLF& editor = *cnc().editor();
    QStringList shown;
    editor.FirstLine();
    while (editor.NextLine())
        shown.append(QString::fromLatin1(editor.line()));
    EXPECT_EQ(shown.mid(0, expected.lines.size()), expected.lines);
    EXPECT_TRUE(cnc().isVisible());
    EXPECT_EQ(cnc().windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(cnc().fileName().isEmpty()) << "saving must ask for a name";
    cnc().hide();
    EXPECT_EQ(cnc().windowModality(), Qt::NonModal);
    // The dialog got the text size of the bounds pass for its coupling.
    const TextBounds bounds = measureTrueType(fonts, text);
    form->Hoch->setValue(20);
    EXPECT_NEAR(form->Breit->value(), 20 * bounds.width() / bounds.height(), 1e-4);
}

TEST_F(PageWriters, CancelledDialogLeavesTheEditorAlone)
{
    writers->answer = QDialog::Rejected;
    click(page->SaveAsGCodeBtn);
    click(page->ESSI1Btn);
    EXPECT_EQ(writers->shownDialogs, 2);
    EXPECT_FALSE(QFile::exists(dataFile("tempout.cnc")));
    EXPECT_FALSE(cnc().isVisible());
}

TEST_F(PageWriters, EssiGoesToTheCncEditor)
{
    auto* form = windows->get<EssiForm>("TESSIForm");
    form->Hoch->setValue(500);
    click(page->ESSI1Btn);
    const TrueTypeText text = pageText();
    const ProgramResult expected = trueTypeEssi(fonts, text, form->settings(), measureTrueType(fonts, text));
    ASSERT_FALSE(expected.lines.isEmpty());
    EXPECT_EQ(cncLines(), expected.lines);
    EXPECT_EQ(cncLines().first(), "5");
    EXPECT_TRUE(cnc().isVisible());
    cnc().hide();
}

TEST_F(PageWriters, SizeThatGivesNoScaleIsReportedAndNothingIsHandedOver)
{
    auto* form = windows->get<GCodeForm>("TGCodeForm");
    form->HochBreitUnabCheck->setChecked(true);
    form->Hoch->setValue(0);
    click(page->SaveAsGCodeBtn);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 1),
              texts.Translate(u"Mit dieser Höhe und Breite lässt sich der Text nicht skalieren. Es wurde nichts ausgegeben."));
    EXPECT_FALSE(QFile::exists(dataFile("tempout.cnc")));
    EXPECT_FALSE(cnc().isVisible());
}

TEST_F(PageWriters, CircularArrangementAppliesToFilesWithTheDivisorInForce)
{
    KreisForm& circle = *circleForm;
    circle.KreisTextCheck->setChecked(true);
    circle.RadiusEd->setValue(20);
    writers->file = dataFile("circle.dxf");
    click(page->SaveASDXF);
    TrueTypeText text = pageText();
    text.circle = circle.arrangement(writers->outdivisor());
    DxfTextOptions options;
    options.outdivisor = writers->outdivisor();
    const QByteArray arranged = trueTypeDxf(fonts, text, options);
    EXPECT_EQ(testsupport::readFile(writers->file), arranged);
    text.circle.enabled = false;
    EXPECT_NE(arranged, trueTypeDxf(fonts, text, options));
}

namespace {

// Writers whose dialogs stay open a while, as when a user fills them in, and
// note every progress window shown meanwhile. The wait is an event loop of
// its own, as a modal dialog's is.
class SlowlyAnsweredWriters : public AnsweredWriters<TrueTypeWriters> {
public:
    using AnsweredWriters::AnsweredWriters;
    QStringList progressOverDialog;

protected:
    int execGCodeForm(GCodeForm& form) override { return fillIn(), AnsweredWriters::execGCodeForm(form); }
    int execEssiForm(EssiForm& form) override { return fillIn(), AnsweredWriters::execEssiForm(form); }

private:
    void fillIn()
    {
        QEventLoop loop;
        QTimer::singleShot(900, &loop, &QEventLoop::quit);
        loop.exec();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible())
                progressOverDialog << progress->labelText();
        }
    }
};

} // namespace

TEST_F(PageWriters, NoProgressWindowStandsOverTheDialogsWhileTheyAreFilledIn)
{
    delete writers;
    writers = nullptr;
    auto* slow = new SlowlyAnsweredWriters(*context, *page, *windows);
    for (QPushButton* button : {page->SaveAsGCodeBtn, page->ESSI1Btn}) {
        clickAndWait(*slow, button);
        EXPECT_TRUE(slow->progressOverDialog.isEmpty()) << slow->progressOverDialog.join(", ").toStdString();
        // The output is still made after OK.
        EXPECT_TRUE(cnc().isVisible());
        cnc().hide();
    }
    EXPECT_EQ(slow->shownDialogs, 2);
}

TEST(WriterRunTest, CancelStopsTheWorkAndReportsItIncomplete)
{
    bool done = false;
    bool completedResult = true;
    std::atomic<bool> started{false};
    WriterRun* run = WriterRun::start(
        nullptr, "…", "Abbrechen", 100,
        [&](outline::FontEngineInterface&, RunProgress& progress) {
            started = true;
            while (true) {
                if (progress.cancel)
                    throw RunCancelled{};
                QThread::msleep(1);
            }
        },
        [&](bool completed) {
            done = true;
            completedResult = completed;
        });
    QTRY_VERIFY(started.load());
    run->progressDialog()->cancel();
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    EXPECT_FALSE(completedResult);
}

// A quick run is over before its progress dialog's delay; the dialog a
// finished run opens next (the G-code settings, shown modally) must not get
// the progress dialog popping up over it and blocking it.
TEST(WriterRunTest, AQuickRunShowsNoProgressOverTheDialogThatFollows)
{
    bool done = false;
    bool progressShown = false;
    WriterRun::start(
        nullptr, "…", "Abbrechen", 1, [](outline::FontEngineInterface&, RunProgress&) {},
        [&](bool) {
            QEventLoop dialog;
            QTimer::singleShot(800, &dialog, &QEventLoop::quit);
            dialog.exec();
            for (QWidget* window : QApplication::topLevelWidgets())
                progressShown = progressShown || (window->objectName() == "WriterProgress" && window->isVisible());
            done = true;
        });
    QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
    EXPECT_FALSE(progressShown);
}

TEST_F(WriterDialogs, ExitDxfWritesThePagesTextWithTheDivisorInForce)
{
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    ASSERT_NE(main.trueTypePage(), nullptr);
    main.trueTypePage()->Memo2->setPlainText("Ende\nzwei");
    const QString file = dataFile("exit.dxf");
    ASSERT_TRUE(writeExitDxf(*main.trueTypePage(), file));

    TrueTypeText text;
    text.settings = main.trueTypePage()->settings();
    text.lines = main.trueTypePage()->textLines();
    platform::FontEngine fonts;
    EXPECT_EQ(testsupport::readFile(file), trueTypeDxf(fonts, text, DxfTextOptions{})) << "divisor 72";

    EXPECT_FALSE(writeExitDxf(*main.trueTypePage(), dataFile("missing/exit.dxf")));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 1), MainMessage(texts, 8));
}
