// The dialogs, the TrueType page's three buttons and the hand-off to the CNC
// editor, driven as a user would (dialogs answered by the test).

#include "../frame/FrameFixture.h"
#include "TestFonts.h"
#include "WriterRig.h"
#include "platform/font/FontEngine.h"
#include "texttable/MessageLists.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/editor/TextEditor.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/truetype/TrueTypePage.h"
#include "ui/truetype/TrueTypeWriters.h"
#include "ui/writers/EssiDialog.h"
#include "ui/writers/GCodeDialog.h"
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

// Compares field by field, so a failure names the one setting lost between the form, the stored
// settings and a newly built form.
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

// Moves every control away from its default, then checks that the stored settings and a second
// form both return exactly these values.
TEST_F(WriterDialogs, GCodeFormStartsWithTheDefaultsAndKeepsEveryValue)
{
    GCodeSettings changed;
    {
        GCodeDialog form(*context);
        expectSame(form.settings(), GCodeSettings{});
        form.inchRadio->setChecked(true);
        form.writeUnitsCheck->setChecked(false);
        form.zOutputCheck->setChecked(false);
        form.spacesCheck->setChecked(false);
        form.roundCheck->setChecked(true);
        form.roundDecimalsSpin->setValue(3);
        form.safeZSpin->setValue(12.5);
        form.depthZSpin->setValue(-0.25);
        form.StartX->setValue(7);
        form.StartY->setValue(-8);
        form.heightAndWidthRadio->setChecked(true);
        form.heightSpin->setValue(33);
        form.widthSpin->setValue(44);
        form.maxSpindleSpin->setValue(1500);
        form.cuttingSpeedSpin->setValue(80);
        form.feedSpin->setValue(0.2);
        form.coolant->setChecked(false);
        form.toolOnOffIsM04Check->setChecked(true);
        form.absoluteCentresCheck->setChecked(true);
        form.headerEdit->setPlainText("%\nO0001");
        form.trailerEdit->setPlainText("M30");
        form.MirrorCheck->setChecked(true);
        form.swapYZCheck->setChecked(true);
        form.latheXZCheck->setChecked(true);
        form.xAxisEdit->setText("A");
        form.yAxisEdit->setText("B");
        form.zAxisEdit->setText("C");
        form.TwoDifferentFeedratesCheck->setChecked(true);
        form.plungeFeedSpin->setValue(1000);
        form.plungeDistanceSpin->setValue(100);
        // Two separate feed rates read back as FeedStyle::PerMinute, and the height-and-width
        // choice reads back as SizeRule::Independent.
        changed = form.settings();
        EXPECT_EQ(changed.feed, FeedStyle::PerMinute);
        EXPECT_EQ(changed.size, SizeRule::Independent);
        form.reject(); // closing keeps the values, whatever the button
    }
    // The form was destroyed at the closing brace, so its values must by now stand in the stored
    // settings even though it was rejected.
    expectSame(readGCodeSettings(*settings), changed);
    GCodeDialog again(*context);
    expectSame(again.settings(), changed);
    // Fields that hang on a check box must come back enabled when the loaded settings turn that
    // box on.
    EXPECT_TRUE(again.xAxisEdit->isEnabled());
    EXPECT_TRUE(again.roundDecimalsSpin->isEnabled());
}

// With a text of 400 by 100 the width is four times the height: a height of 30 gives a width of
// 120, and in width mode a width of 200 gives a height of 50.
TEST_F(WriterDialogs, HeightAndWidthFollowEachOtherByTheTextsProportion)
{
    GCodeDialog form(*context);
    form.setTextSize(400, 100);
    form.heightSpin->setValue(30);
    EXPECT_DOUBLE_EQ(form.widthSpin->value(), 120);
    form.widthSpin->setValue(10);
    EXPECT_DOUBLE_EQ(form.heightSpin->value(), 30) << "the width is computed while the height is given";

    form.widthRadio->setChecked(true);
    form.widthSpin->setValue(200);
    EXPECT_DOUBLE_EQ(form.heightSpin->value(), 50);

    // In independent mode neither field drives the other, so 5 and 6 stay as typed.
    form.heightAndWidthRadio->setChecked(true);
    form.heightSpin->setValue(5);
    form.widthSpin->setValue(6);
    EXPECT_DOUBLE_EQ(form.heightSpin->value(), 5);
    EXPECT_DOUBLE_EQ(form.widthSpin->value(), 6);

    form.heightRadio->setChecked(true);
    // A text height of 0 gives no proportion, so the width keeps the 6 it had.
    form.setTextSize(400, 0);
    form.heightSpin->setValue(9);
    EXPECT_DOUBLE_EQ(form.widthSpin->value(), 6) << "no proportion without a text height";
}

// The dialog opens with the width of this text, whatever an earlier text
// left in the field.
TEST_F(WriterDialogs, ComputedSizeIsForTheCurrentTextWhenTheDialogOpens)
{
    // setTextSize recomputes the dependent field at once: a height of 20 over a 400 by 100 text
    // gives a width of 80, and a 100 by 100 text then gives 20.
    GCodeDialog form(*context);
    form.setTextSize(400, 100);
    form.heightSpin->setValue(20);
    EXPECT_DOUBLE_EQ(form.widthSpin->value(), 80);
    form.setTextSize(100, 100); // another text
    EXPECT_DOUBLE_EQ(form.widthSpin->value(), 20);
    EXPECT_DOUBLE_EQ(form.heightSpin->value(), 20);

    form.widthRadio->setChecked(true);
    form.widthSpin->setValue(50);
    // In width mode the height follows instead: a width of 50 across a text of 100 by 50 gives a
    // height of 25.
    form.setTextSize(100, 50);
    EXPECT_DOUBLE_EQ(form.heightSpin->value(), 25);
    EXPECT_DOUBLE_EQ(form.widthSpin->value(), 50);

    form.heightAndWidthRadio->setChecked(true);
    form.setTextSize(1, 9);
    EXPECT_DOUBLE_EQ(form.heightSpin->value(), 25) << "independent values stay";
    EXPECT_DOUBLE_EQ(form.widthSpin->value(), 50);
}

// The ESSI form starts at 1000 by 1000 sized by height. After accept, a new form has the size rule
// and width back, but its start X is 0 again.
TEST_F(WriterDialogs, EssiFormKeepsSizesButNotTheStart)
{
    {
        EssiDialog form(*context);
        EXPECT_EQ(form.settings().height, 1000);
        EXPECT_EQ(form.settings().width, 1000);
        EXPECT_EQ(form.settings().size, SizeRule::Height);
        form.widthRadio->setChecked(true);
        form.widthSpin->setValue(2500);
        form.StartX->setValue(4);
        form.accept();
    }
    EssiDialog again(*context);
    EXPECT_EQ(again.settings().size, SizeRule::Width);
    EXPECT_EQ(again.settings().width, 2500);
    EXPECT_EQ(again.settings().startX, 0);
    EXPECT_EQ(readEssiSettings(*settings).width, 2500);
}

namespace {

// Builds the TrueType page with its circle dialog, and writers whose file and dialog answers are
// set by each test. The page text "Lx" in Liberation Sans is what every test writes out.
class PageWriters : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        windows = std::make_unique<WindowSet>(*context);
        page = std::make_unique<TrueTypePage>(*context);
        circleForm = std::make_unique<CircleLayoutDialog>(*context);
        page->setCircleDialog(circleForm.get());
        writers = new AnsweredWriters<TrueTypeWriters>(*context, *page, windows->writerLinks());
        page->textBox->setPlainText("Lx");
        page->fontCombo->setCurrentText("Liberation Sans");
    }
    void TearDown() override
    {
        // The page is released before the circle dialog that SetUp handed it.
        page.reset();
        circleForm.reset();
        windows.reset();
    }

    void click(QPushButton* button) { clickAndWait(*writers, button); }
    CncEditorWindow& cnc() { return *windows->get<CncEditorWindow>("TCNCForm"); }
    QStringList cncLines() { return handedProgram(data.path()); }
    // Rebuilds the page's text as the writers read it, so each expected output comes from the same
    // library call the button drives.
    TrueTypeText pageText() const
    {
        TrueTypeText text;
        text.settings = page->settings();
        text.lines = page->textLines();
        return text;
    }

    std::unique_ptr<WindowSet> windows;
    std::unique_ptr<TrueTypePage> page;
    std::unique_ptr<CircleLayoutDialog> circleForm;
    AnsweredWriters<TrueTypeWriters>* writers = nullptr;
    platform::FontEngine fonts;
};

} // namespace

// Before any DXF the divisor is 72. Saving with a page height of 4 sets it to 250. The file must
// then match trueTypeDxf byte for byte with that divisor and the main window's no-closed-polylines
// choice.
TEST_F(PageWriters, ButtonsAreEnabledAndDxfUsesTheHeightOfThePage)
{
    for (QPushButton* b : {page->saveDxfButton, page->gcodeButton, page->essiButton})
        EXPECT_TRUE(b->isEnabled());
    EXPECT_EQ(writers->outdivisor(), 72);

    page->fontHeightSpin->setValue(4);
    windows->mainWindow().noClosedPolylinesAction()->setChecked(true);
    writers->file = dataFile("page.dxf");
    click(page->saveDxfButton);
    EXPECT_EQ(writers->outdivisor(), 250);
    DxfTextOptions options;
    options.outdivisor = 250;
    options.noClosedPolylines = true;
    EXPECT_EQ(testsupport::readFile(writers->file), trueTypeDxf(fonts, pageText(), options));

    // The exit-time DXF keeps the divisor the button set.
    ASSERT_TRUE(writers->savefileas(dataFile("exit.dxf")));
    EXPECT_EQ(testsupport::readFile(dataFile("exit.dxf")), testsupport::readFile(writers->file));
    // Neither save may have shown a prompt.
    EXPECT_TRUE(prompts.shown.empty());
}

// For a folder that does not exist, the click shows one prompt, whose text after the first '|' is
// main message 8, and starts no run; savefileas fails the same way.
TEST_F(PageWriters, DxfThatCannotBeCreatedIsReportedAndNothingRuns)
{
    writers->file = dataFile("no/such/folder/x.dxf");
    page->saveDxfButton->click();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 1), MainMessage(texts, 8));
    EXPECT_FALSE(writers->busy());
    EXPECT_FALSE(writers->savefileas(dataFile("no/such/folder/y.dxf")));
}

// The G-code button shows its form once, hands the program to the CNC editor through tempout.cnc,
// and shows the editor modally.
TEST_F(PageWriters, GCodeGoesToTheCncEditorShownModally)
{
    auto* form = windows->get<GCodeDialog>("TGCodeForm");
    form->heightSpin->setValue(10);
    click(page->gcodeButton);
    EXPECT_EQ(writers->shownDialogs, 1);
    const TrueTypeText text = pageText();
    GCodeSettings settings = form->settings();
    // The expected program comes from the same calls, fed with the form's settings and the
    // measured bounds of the page text.
    const ProgramResult expected = trueTypeGCode(fonts, text, settings, measureTrueType(fonts, text));
    EXPECT_EQ(cncLines(), expected.lines);
    TextEditor& editor = *cnc().editor();
    QStringList shown;
    editor.FirstLine();
    while (editor.NextLine())
        shown.append(QString::fromLatin1(editor.line()));
    // Only the leading lines are compared, since the editor may hold more lines than the program.
    EXPECT_EQ(shown.mid(0, expected.lines.size()), expected.lines);
    EXPECT_TRUE(cnc().isVisible());
    EXPECT_EQ(cnc().windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(cnc().fileName().isEmpty()) << "saving must ask for a name";
    // Hiding the editor must drop its application modality.
    cnc().hide();
    EXPECT_EQ(cnc().windowModality(), Qt::NonModal);
    // The dialog got the text size of the bounds pass for its coupling.
    const TextBounds bounds = measureTrueType(fonts, text);
    form->heightSpin->setValue(20);
    // After the run, the form couples sizes by the bounds' width over height: a height of 20 must
    // give 20 times that ratio.
    EXPECT_NEAR(form->widthSpin->value(), 20 * bounds.width() / bounds.height(), 1e-4);
}

// Rejecting both forms still counts two dialogs, but writes no tempout.cnc and leaves the CNC
// editor hidden.
TEST_F(PageWriters, CancelledDialogLeavesTheEditorAlone)
{
    writers->answer = QDialog::Rejected;
    click(page->gcodeButton);
    click(page->essiButton);
    EXPECT_EQ(writers->shownDialogs, 2);
    EXPECT_FALSE(QFile::exists(dataFile("tempout.cnc")));
    EXPECT_FALSE(cnc().isVisible());
}

TEST_F(PageWriters, EssiGoesToTheCncEditor)
{
    auto* form = windows->get<EssiDialog>("TESSIForm");
    form->heightSpin->setValue(500);
    click(page->essiButton);
    const TrueTypeText text = pageText();
    // The expected ESSI program comes from the same calls and must not be empty, so two empty
    // lists cannot pass the comparison.
    const ProgramResult expected = trueTypeEssi(fonts, text, form->settings(), measureTrueType(fonts, text));
    ASSERT_FALSE(expected.lines.isEmpty());
    EXPECT_EQ(cncLines(), expected.lines);
    EXPECT_EQ(cncLines().first(), "5");
    EXPECT_TRUE(cnc().isVisible());
    cnc().hide();
}

// With height and width independent and a height of 0, no scale exists: the single prompt carries
// that message and nothing reaches tempout.cnc or the editor.
TEST_F(PageWriters, SizeThatGivesNoScaleIsReportedAndNothingIsHandedOver)
{
    auto* form = windows->get<GCodeDialog>("TGCodeForm");
    form->heightAndWidthRadio->setChecked(true);
    form->heightSpin->setValue(0);
    click(page->gcodeButton);
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].section(QLatin1Char('|'), 1),
              texts.Translate(u"Mit dieser Höhe und Breite lässt sich der Text nicht skalieren. Es wurde nichts ausgegeben."));
    EXPECT_FALSE(QFile::exists(dataFile("tempout.cnc")));
    EXPECT_FALSE(cnc().isVisible());
}

// The circle arrangement is built with the divisor the DXF button left in force. A second file
// with the circle switched off must differ, which shows the first match really applied the
// arrangement.
TEST_F(PageWriters, CircularArrangementAppliesToFilesWithTheDivisorInForce)
{
    CircleLayoutDialog& circle = *circleForm;
    circle.circleTextCheck->setChecked(true);
    circle.radiusSpin->setValue(20);
    writers->file = dataFile("circle.dxf");
    click(page->saveDxfButton);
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
    // Label text of each progress dialog found visible while a form was open.
    QStringList progressOverDialog;

protected:
    // The comma operator runs fillIn first, then the base answer, which also counts the dialog.
    int execGCodeForm(GCodeDialog& form) override { return fillIn(), AnsweredWriters::execGCodeForm(form); }
    int execEssiForm(EssiDialog& form) override { return fillIn(), AnsweredWriters::execEssiForm(form); }

private:
    // Spins a nested event loop for 900 ms, as a modal dialog would, so pending timers of the run
    // get their chance to show a progress window. It then records each visible QProgressDialog
    // among the top-level windows.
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

// The fixture's writers are deleted and replaced by ones whose forms stay open a while, then both
// buttons are run in turn.
TEST_F(PageWriters, NoProgressWindowStandsOverTheDialogsWhileTheyAreFilledIn)
{
    delete writers;
    writers = nullptr;
    auto* slow = new SlowlyAnsweredWriters(*context, *page, windows->writerLinks());
    for (QPushButton* button : {page->gcodeButton, page->essiButton}) {
        clickAndWait(*slow, button);
        EXPECT_TRUE(slow->progressOverDialog.isEmpty()) << slow->progressOverDialog.join(", ").toStdString();
        // The output is still made after OK.
        EXPECT_TRUE(cnc().isVisible());
        cnc().hide();
    }
    EXPECT_EQ(slow->shownDialogs, 2);
}

// The work loops until the progress cancel flag is set and then throws RunCancelled; the finish
// callback must then receive false.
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
    // Waiting for started makes the cancel reach work already running.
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
    // The empty work ends at once. The finish callback behaves like a modal dialog with an 800 ms
    // nested event loop, then looks for a visible top-level window named "WriterProgress".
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

// Writes the exit DXF from the main window's TrueType page. With default DxfTextOptions the file
// must equal trueTypeDxf's output, and a path in a missing folder must return false with main
// message 8.
TEST_F(WriterDialogs, ExitDxfWritesThePagesTextWithTheDivisorInForce)
{
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    ASSERT_NE(main.trueTypePage(), nullptr);
    main.trueTypePage()->textBox->setPlainText("Ende\nzwei");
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
