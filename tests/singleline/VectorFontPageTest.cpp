// The ".fon Vektor Schriften" page driven as a user would: its font list,
// controls, preview and writers.

#include "../writers/WriterRig.h"
#include "Ezdxf.h"
#include "FonBuilder.h"
#include "PageRig.h"
#include "singleline/FontMessages.h"
#include "singleline/SingleLineFiles.h"
#include "texttable/MessageLists.h"
#include "ui/app/WindowSet.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLineWriters.h"
#include "ui/singleline/VectorFontPage.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/TrueTypePreviewBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

using namespace singleline;

namespace {

// Builds a shown, resized VectorFontPage over temporary folders. Member order matters: the
// settings store and context use folders, and context needs texts and store, so they are declared
// after them.
struct Rig {
    FolderRig folders;
    TextTable texts;
    SettingsStore store{folders.dir.filePath("settings.ini")};
    AnsweringPrompts prompts;
    QueuedDialogs dialogs;
    AppContext context{folders.folders(), texts, store};
    std::unique_ptr<SingleLineFonts> fonts;
    std::unique_ptr<VectorFontPage> page;

    explicit Rig(bool withFonts = true)
    {
        // The fonts are written before SingleLineFonts and the page exist, so the page lists them
        // when it is built.
        if (withFonts) {
            testsupport::writeFile(folders.program + "/hershey.fon", buildFon(hersheyFont()));
            testsupport::writeFile(folders.program + "/modern.fon", buildFon(twoGlyphFont()));
        }
        // Prompts are attached before construction, so messages shown while the page starts up are
        // recorded too.
        context.prompts = &prompts;
        fonts = std::make_unique<SingleLineFonts>(context);
        page = std::make_unique<VectorFontPage>(context, *fonts);
        page->setFileDialogs(&dialogs);
        page->resize(1000, 600);
        page->show();
        // Lets the page lay out and paint once, so the tests start from a drawn preview.
        QApplication::processEvents();
    }
    // Destroys the page first, while the fonts, context and folders it refers to still exist.
    ~Rig() { page.reset(); }

    QStringList listed() const { return comboItems(*page->fontCombo); }
    // Forwards to the shared repaints helper with this page's preview box.
    bool repaints(const std::function<void()>& change) { return ::repaints(*page->previewBox(), change); }

    QImage preview() const { return page->previewBox()->grab().toImage(); }
};

} // namespace

TEST(VectorFontPage, ListsTheVectorFontsConvertsTheFirstAndHasTheControlsDefaults)
{
    Rig rig;
    VectorFontPage& p = *rig.page;
    // Both fonts come from the program folder and are listed by face name, not by file name.
    EXPECT_EQ(rig.listed(), QStringList({"Hershey Vector", "Test Vector"}));
    EXPECT_EQ(p.fontCombo->currentIndex(), 0);
    EXPECT_TRUE(p.hasFont());
    // The page converts the first listed font into its own store at start-up, without the user
    // picking it.
    EXPECT_EQ(p.fontStore().buchstaben('A').size(), 3u) << "Hershey's A, converted from the file";
    EXPECT_FALSE(p.noFontsLabel->isVisible());
    EXPECT_TRUE(rig.prompts.shown.empty());
    // The page's vector font is separate from the single-line page's font in rig.fonts.
    EXPECT_TRUE(rig.fonts->store().buchstaben('A').empty()) << "the single-line font is not touched";

    EXPECT_TRUE(p.alignLeftButton->isChecked());
    EXPECT_EQ(p.lineSpacingSpin->value(), 90);
    EXPECT_EQ(p.charSpacingSpin->value(), 0);
    EXPECT_EQ(p.screenResolutionSpin->value(), 100);
    EXPECT_EQ(p.screenResolutionSpin->minimum(), 10);
    EXPECT_EQ(p.screenResolutionSpin->maximum(), 10000);
    EXPECT_EQ(p.lineWidthSpin->value(), 1);
    EXPECT_EQ(p.lineWidthSpin->maximum(), 100);
    EXPECT_EQ(p.outputResolution->value(), 1000);
    EXPECT_EQ(p.outputResolution->minimum(), 100);
    EXPECT_EQ(p.outputResolution->maximum(), 32000);
    EXPECT_DOUBLE_EQ(p.fontHeightSpin->value(), 2);
    EXPECT_FALSE(p.pointsAsLinesCheck->isChecked());
    EXPECT_EQ(p.previewFrame()->horizontalBar()->objectName(), QStringLiteral("ScrollBar9"));
    EXPECT_EQ(p.previewFrame()->verticalBar()->objectName(), QStringLiteral("ScrollBar10"));
    EXPECT_EQ(p.previewFrame()->horizontalBar()->value(), 0);
    EXPECT_EQ(p.previewFrame()->verticalBar()->value(), 0);
    EXPECT_EQ(p.previewFrame()->horizontalBar()->singleStep(), 10);
    EXPECT_EQ(p.previewFrame()->horizontalBar()->pageStep(), 40);
    // No SingleLineWriters has been built for this rig, so every writer button stays disabled.
    for (QPushButton* b : p.writerButtons())
        EXPECT_FALSE(b->isEnabled()) << "no writers attached yet";
}

TEST(VectorFontPage, TypedTextShowsAtOnceAndEveryControlRepaints)
{
    Rig rig;
    VectorFontPage& p = *rig.page;
    // An empty text box draws no ink.
    EXPECT_EQ(inkPixels(rig.preview()), 0);
    EXPECT_TRUE(rig.repaints([&] { p.textBox->setPlainText("AV"); }));
    const QImage first = rig.preview();
    ASSERT_GT(inkPixels(first), 50) << "the first line stands inside the preview at scroll 0";

    // Each entry changes one control away from its current value; a change that does not repaint
    // fails with its name.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"font", [&] { p.fontCombo->setCurrentIndex(1); }},
        {"line spacing", [&] { p.lineSpacingSpin->setValue(150); }},
        {"char spacing", [&] { p.charSpacingSpin->setValue(20); }},
        {"resolution", [&] { p.screenResolutionSpin->setValue(200); }},
        {"pen", [&] { p.lineWidthSpin->setValue(3); }},
        {"centre", [&] { p.alignCentreButton->click(); }},
        {"right", [&] { p.alignRightButton->click(); }},
        {"scroll", [&] { p.previewFrame()->horizontalBar()->setValue(-50); }},
    };
    for (const auto& [name, change] : changes)
        EXPECT_TRUE(rig.repaints(change)) << name;
    // The "font" entry switched to the second list item, so the page now holds Test Vector's
    // two-stroke 'A'.
    EXPECT_EQ(p.fontStore().buchstaben('A').size(), 2u) << "Test Vector's A";
    EXPECT_NE(rig.preview(), first);
    // selectFont looks a face up by name; an unknown name returns false.
    EXPECT_TRUE(p.selectFont("Hershey Vector"));
    EXPECT_EQ(p.fontStore().buchstaben('A').size(), 3u);
    EXPECT_FALSE(p.selectFont("No Such Face"));
}

TEST(VectorFontPage, AFontThatCannotBeReadIsNamedAndTheFontShownStays)
{
    Rig rig;
    VectorFontPage& p = *rig.page;
    // The file is removed after the list was built, so the list still offers the font but opening
    // it fails.
    ASSERT_TRUE(QFile::remove(rig.folders.program + "/modern.fon"));
    p.fontCombo->setCurrentIndex(1);
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    // The message is main message 6 followed by the full path in parentheses.
    EXPECT_EQ(rig.prompts.shown[0].text,
              MainMessage(rig.texts, 6) + " (" + rig.folders.program + "/modern.fon)");
    // After a failed choice the combo goes back to the font still shown, and that font's glyphs
    // stay in the store.
    EXPECT_EQ(p.fontCombo->currentIndex(), 0);
    EXPECT_EQ(p.fontStore().buchstaben('A').size(), 3u);

    // A file that turned into something else is refused with its own text.
    testsupport::writeFile(rig.folders.program + "/modern.fon", "MZ but nothing more");
    p.fontCombo->setCurrentIndex(1);
    ASSERT_EQ(rig.prompts.shown.size(), 2u);
    EXPECT_EQ(rig.prompts.shown[1].kind, "error");
    EXPECT_TRUE(rig.prompts.shown[1].text.endsWith("/modern.fon)"));
    EXPECT_EQ(p.fontCombo->currentIndex(), 0);
    EXPECT_TRUE(p.hasFont());
}

TEST(VectorFontPage, WithoutVectorFontsAFileCanBeLoadedFromAnywhere)
{
    // No fonts are written to the program folder, so the list can only be empty if the system
    // offers none.
    Rig rig(false);
    VectorFontPage& p = *rig.page;
    if (!p.listed().empty())
        GTEST_SKIP() << "this system has vector fonts of its own";
    WindowSet windows(rig.context);
    // With writers attached, their buttons still stay disabled while the page has no font.
    SingleLineWriters writers(rig.context, p, windows.writerLinks());
    p.textBox->setPlainText("AV");
    QApplication::processEvents();
    EXPECT_TRUE(p.noFontsLabel->isVisible());
    EXPECT_FALSE(p.fontCombo->isEnabled());
    EXPECT_FALSE(p.hasFont());
    for (QPushButton* b : p.writerButtons())
        EXPECT_FALSE(b->isEnabled()) << "nothing to write with";
    EXPECT_EQ(inkPixels(rig.preview()), 0);

    const QString elsewhere = rig.folders.dir.filePath("elsewhere");
    QDir().mkpath(elsewhere);
    testsupport::writeFile(elsewhere + "/junk.fon", "not a font");
    testsupport::writeFile(elsewhere + "/simplex.fon", buildFon(hersheyFont()));
    // Answered in order by the three clicks: a file that is not a font, a cancelled dialog (empty
    // answer) and a real font.
    rig.dialogs.answers = {elsewhere + "/junk.fon", "", elsewhere + "/simplex.fon"};
    for (int i = 0; i < 3; ++i)
        p.openFontButton->click();
    // The filter of the first dialog shows the file types offered.
    EXPECT_EQ(rig.dialogs.filters.front(), QStringLiteral("Vektorschriftart (*.fon *.FON)"));
    ASSERT_EQ(rig.prompts.shown.size(), 1u) << "the junk file, the cancelled dialog says nothing";
    EXPECT_EQ(rig.prompts.shown[0].kind, "error");
    EXPECT_TRUE(rig.prompts.shown[0].text.endsWith("junk.fon)"));

    // The loaded file is listed by its face name, not by "simplex".
    EXPECT_EQ(rig.listed(), QStringList({"Hershey Vector"}));
    EXPECT_TRUE(p.hasFont());
    EXPECT_TRUE(p.fontCombo->isEnabled());
    EXPECT_FALSE(p.noFontsLabel->isVisible());
    for (QPushButton* b : p.writerButtons())
        EXPECT_TRUE(b->isEnabled());
    EXPECT_GT(inkPixels(rig.preview()), 50);
    // The last dialog opened in the folder the loaded font came from.
    EXPECT_EQ(rig.dialogs.folders.back(), elsewhere) << "the next dialog starts where the font was";

    // The list made again (a font saved on the single-line page) keeps the
    // loaded file and the font shown.
    ASSERT_TRUE(rig.fonts->saveTo(rig.folders.data + "/Saved.mlf", &p));
    EXPECT_EQ(rig.listed(), QStringList({"Hershey Vector"}));
    EXPECT_EQ(p.fontCombo->currentIndex(), 0);
    EXPECT_TRUE(p.hasFont());
}

namespace {

// A fixture with the Hershey font in the program folder and writers attached, for checking outputs
// against the writer functions called directly.
class VectorFontWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::writeFile(folders.program + "/hershey.fon", buildFon(hersheyFont()));
        context.prompts = &prompts;
        // The window set is built before the writers, which take its writer links.
        windows = std::make_unique<WindowSet>(context);
        fonts = std::make_unique<SingleLineFonts>(context);
        page = std::make_unique<VectorFontPage>(context, *fonts);
        circleForm = std::make_unique<CircleLayoutDialog>(context);
        // The circle dialog is attached before startUp.
        page->setCircleDialog(circleForm.get());
        page->startUp();
        writers = new AnsweredWriters<SingleLineWriters>(context, *page, windows->writerLinks());
        // Two lines of text, one with a dot and one starting with a digit.
        page->textBox->setPlainText("Lettrax .\n2. Zeile");
    }
    void TearDown() override
    {
        // The page goes first, before the circle dialog it was given and the windows.
        page.reset();
        circleForm.reset();
        windows.reset();
    }

    // Builds the same input the page hands its writers, so expected outputs can be computed
    // directly.
    SingleLineText pageText() const
    {
        SingleLineText text;
        text.settings = page->settings();
        text.lines = page->textLines();
        return text;
    }

    FolderRig folders;
    TextTable texts;
    SettingsStore store{folders.dir.filePath("settings.ini")};
    AnsweringPrompts prompts;
    AppContext context{folders.folders(), texts, store};
    std::unique_ptr<WindowSet> windows;
    std::unique_ptr<SingleLineFonts> fonts;
    std::unique_ptr<VectorFontPage> page;
    std::unique_ptr<CircleLayoutDialog> circleForm;
    AnsweredWriters<SingleLineWriters>* writers = nullptr;
};

} // namespace

TEST_F(VectorFontWriters, DxfOfThePageIsReadByEzdxfWithoutAuditErrors)
{
    ASSERT_TRUE(page->hasFont());
    for (QPushButton* b : page->writerButtons())
        EXPECT_TRUE(b->isEnabled());
    page->fontHeightSpin->setValue(10);
    page->pointsAsLinesCheck->setChecked(true);
    // The writer saves to this path.
    writers->file = folders.dir.filePath("fon.dxf");
    clickAndWait(*writers, page->saveDxfButton);
    EXPECT_TRUE(prompts.shown.empty());
    // The file on disk must equal, byte for byte, what savefileas4 makes from the page's font and
    // text with its last argument false.
    EXPECT_EQ(testsupport::readFile(writers->file), savefileas4(page->fontStore(), pageText(), false));

    writers->file = folders.dir.filePath("fon-spline.dxf");
    clickAndWait(*writers, page->saveSplineDxfButton);
    const QString plain = folders.dir.filePath("fon.dxf");
    // Both files go to ezdxf in one run; the result is keyed by path.
    const QJsonObject read = readWithEzdxf({plain, writers->file}, folders.dir.path());
    for (const QString& file : {plain, writers->file}) {
        EXPECT_TRUE(read[file].toObject()["errors"].toArray().isEmpty()) << file.toStdString();
        EXPECT_GT(read[file].toObject()["entities"].toArray().size(), 20) << file.toStdString();
    }
    // "L" of Hershey's table stands 21 of 30 units high at 10 units a font height.
    double top = 0;
    // Takes the highest y over all points of all entities; top starts at 0, so only points above
    // the baseline raise it.
    for (const QJsonValue& e : read[plain].toObject()["entities"].toArray()) {
        for (const QJsonValue& y : e.toObject()["y"].toArray())
            top = std::max(top, y.toDouble());
    }
    // 21 / 30 of a font height of 10 gives 7.
    EXPECT_NEAR(top, 7, 1e-6);
}

TEST_F(VectorFontWriters, GCodeAndEssiGoToTheCncEditor)
{
    auto* form = windows->get<GCodeDialog>("TGCodeForm");
    form->heightSpin->setValue(10);
    // The G-code button opens the G-code dialog once and then hands the program on.
    clickAndWait(*writers, page->gcodeButton);
    EXPECT_EQ(writers->shownDialogs, 1);
    const SingleLineText text = pageText();
    const FontStore& font = page->fontStore();
    // The expected program is made from the same font, text, form settings and measured layout the
    // page uses.
    const writers::ProgramResult gcode = singleLineGCode(font, text, form->settings(), measureSingleLine(font, text));
    ASSERT_TRUE(gcode.ok());
    // handedProgram reads back what was handed over through the data folder; it must equal the
    // generated lines.
    EXPECT_EQ(handedProgram(folders.data), gcode.lines);
    // Hides the CNC window so the ESSI run below shows it again.
    windows->find("TCNCForm")->hide();

    auto* essiForm = windows->get<EssiDialog>("TESSIForm");
    clickAndWait(*writers, page->essiButton);
    EXPECT_EQ(handedProgram(folders.data),
              singleLineEssi(font, text, essiForm->settings(), measureSingleLine(font, text)).lines);
    windows->find("TCNCForm")->hide();
    EXPECT_TRUE(prompts.shown.empty());
}
