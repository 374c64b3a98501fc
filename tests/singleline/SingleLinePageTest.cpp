/*
 * Drives the single-line page as a user would. Rig builds the page over a temporary folder pair,
 * answers prompts and file dialogs from its fields, and shows the page so that the first show
 * lists and loads fonts. The tests check control defaults and the settings keys they are saved
 * under, the order of the font list, and what each font choice loads. They also cover how broken
 * or short files are reported, and opening, saving and clearing fonts and characters. The rest
 * check where file dialogs start, that every control repaints the preview, and the built-in font
 * page's DXF and preview.
 */
#include "FonBuilder.h"
#include "PageRig.h"
#include "singleline/BuiltInFont.h"
#include "singleline/BuiltInFontDxf.h"
#include "ui/singleline/BuiltInFontPage.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/TrueTypePreviewBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

using namespace singleline;

namespace {

// Members are built in declaration order: folders before the settings file inside them, and the
// context after folders, texts and store.
struct Rig {
    FolderRig folders;
    TextTable texts;
    SettingsStore store{folders.dir.filePath("settings.ini")};
    AnsweringPrompts prompts;
    QueuedDialogs dialogs;
    AppContext context{folders.folders(), texts, store};
    std::unique_ptr<SingleLinePage> page;

    explicit Rig(const std::function<void(FolderRig&)>& prepare = {})
    {
        // prepare runs before the page exists, so the files it writes are present when the page
        // first lists fonts.
        if (prepare)
            prepare(folders);
        // Prompts are attached before the page is built and shown, so any message from that is
        // recorded.
        context.prompts = &prompts;
        page = std::make_unique<SingleLinePage>(context);
        page->fonts().setFileDialogs(&dialogs);
        page->resize(900, 600);
        // Showing the page and processing events triggers the first listing and the loading of
        // Arial.
        page->show();
        QApplication::processEvents();
    }

    QStringList listed() const { return comboItems(*page->fontCombo); }
    bool repaints(const std::function<void()>& change) { return ::repaints(*page->previewBox(), change); }
};

} // namespace

TEST(SingleLinePage, ControlsHaveTheirDefaultsAndRanges)
{
    Rig rig;
    SingleLinePage& p = *rig.page;
    EXPECT_TRUE(p.alignLeftButton->isChecked());
    EXPECT_EQ(p.alignCentreButton->toolTip(), QStringLiteral("Zentriert"));
    EXPECT_EQ(p.lineSpacingSpin->value(), 90);
    EXPECT_EQ(p.charSpacingSpin->value(), 0);
    EXPECT_EQ(p.screenResolutionSpin->value(), 100);
    EXPECT_EQ(p.screenResolutionSpin->minimum(), 10);
    EXPECT_EQ(p.screenResolutionSpin->maximum(), 10000);
    EXPECT_EQ(p.screenResolutionSpin->singleStep(), 50);
    EXPECT_EQ(p.lineWidthSpin->value(), 1);
    EXPECT_EQ(p.lineWidthSpin->maximum(), 100);
    EXPECT_EQ(p.outputResolution->value(), 1000);
    EXPECT_EQ(p.outputResolution->minimum(), 100);
    EXPECT_EQ(p.outputResolution->maximum(), 32000);
    EXPECT_EQ(p.outputResolution->singleStep(), 100);
    EXPECT_DOUBLE_EQ(p.fontHeightSpin->value(), 2);
    EXPECT_DOUBLE_EQ(p.fontHeightSpin->minimum(), 0.001);
    EXPECT_TRUE(p.arcsCheck->isChecked());
    EXPECT_FALSE(p.pointsAsLinesCheck->isChecked());
    ASSERT_EQ(p.subdivisionCombo()->count(), 10);
    EXPECT_EQ(p.subdivisionCombo()->currentText(), QStringLiteral("8"));
    EXPECT_EQ(p.subdivisionCombo()->itemText(9), QStringLiteral("512"));
    EXPECT_EQ(p.previewFrame()->horizontalBar()->value(), 0);
    EXPECT_EQ(p.previewFrame()->verticalBar()->value(), -100);
    EXPECT_EQ(p.previewFrame()->verticalBar()->singleStep(), 10);
    EXPECT_EQ(p.previewFrame()->verticalBar()->pageStep(), 40);
}

TEST(SingleLinePage, StoredControlsGoToTheMainWindowSection)
{
    Rig rig;
    // The page's stored controls are saved under the main window's section, using that window's
    // control names.
    FormSettings stored(rig.store, "TMainForm", rig.page.get());
    rig.page->addStoredControls(stored);
    rig.page->lineSpacingSpin->setValue(120);
    rig.page->arcsCheck->setChecked(false);
    rig.page->pointsAsLinesCheck->setChecked(true);
    rig.page->fontHeightSpin->setValue(7.5);
    stored.save();
    EXPECT_EQ(rig.store.value("TMainForm", "zeilened.Value").toInt(), 120);
    EXPECT_FALSE(rig.store.value("TMainForm", "arcscheck2.Checked").toBool());
    EXPECT_TRUE(rig.store.value("TMainForm", "CreateLinesForPointsCheck.Checked").toBool());
    EXPECT_DOUBLE_EQ(rig.store.value("TMainForm", "FontHeight2Ed.Value").toDouble(), 7.5);
}

TEST(SingleLinePage, FirstShowListsTheFontsAndLoadsArial)
{
    Rig rig([](FolderRig& f) {
        testsupport::writeFile(f.data + "/Mine.mlf", writeMlf(FontStore()));
        testsupport::writeFile(f.program + "/modern.fon", buildFon(twoGlyphFont()));
    });
    const QStringList names = rig.listed();
    ASSERT_GE(names.size(), 4);
    EXPECT_TRUE(names.contains("Arial"));
    EXPECT_TRUE(names.contains("Mine")) << "fonts saved in the data folder are offered";
    EXPECT_TRUE(names.contains("Hershey Sans"));
    // The vector font from modern.fon sits between the .mlf files and the final built-in entry.
    EXPECT_EQ(names.indexOf("Test Vector"), names.size() - 2) << "vector fonts follow the files";
    EXPECT_EQ(names.back(), QStringLiteral("Build in"));
    EXPECT_EQ(rig.page->fontCombo->currentText(), QStringLiteral("Arial"));
    // Arial's advance for 'A', 1366/2048, shows that Arial.mlf was loaded on first show.
    EXPECT_DOUBLE_EQ(rig.page->fonts().store().advance('A'), 1366.0 / 2048);
    EXPECT_TRUE(rig.prompts.shown.empty());
}

TEST(SingleLinePage, ChoosingFontsFillsTheStoreAndRepaints)
{
    Rig rig([](FolderRig& f) { testsupport::writeFile(f.program + "/modern.fon", buildFon(twoGlyphFont())); });
    SingleLinePage& p = *rig.page;
    p.textBox->setPlainText("AB");
    // The built-in font gives 'A' three segments and has no 'Ä'.
    EXPECT_TRUE(rig.repaints([&] { p.fontCombo->setCurrentText("Build in"); }));
    EXPECT_EQ(p.fonts().store().buchstaben('A').size(), 3u);
    EXPECT_TRUE(p.fonts().store().buchstaben(0xC4).empty());

    p.fontCombo->setCurrentText("Test Vector");
    EXPECT_EQ(p.fonts().store().buchstaben('A').size(), 2u);
    EXPECT_EQ(p.fonts().store().buchstaben(0xC4).size(), 2u) << "outside the range: the default character";

    EXPECT_TRUE(p.selectFont("Hershey Script"));
    EXPECT_EQ(p.fontCombo->currentText(), QStringLiteral("Hershey Script"));
    // An unknown name returns false and keeps the current choice.
    EXPECT_FALSE(p.selectFont("No Such Font"));
    EXPECT_EQ(p.fontCombo->currentText(), QStringLiteral("Hershey Script"));
    EXPECT_TRUE(rig.prompts.shown.empty());
    EXPECT_GT(inkPixels(p.previewBox()->image()), 50);
}

TEST(SingleLinePage, BrokenFontFileIsRefusedAndTheListKeepsTheLoadedFont)
{
    Rig rig([](FolderRig& f) {
        // A valid header followed by a code-32 count of 0x7fffffff, which the reader refuses as
        // not a font.
        testsupport::writeFile(f.program + "/Broken.mlf", QByteArray("\x6D\x55\x36\x1B\xff\xff\xff\x7f", 8));
        // The first 1000 bytes of an empty font end inside the counts, so the file loads as
        // truncated.
        testsupport::writeFile(f.program + "/Short.mlf", writeMlf(FontStore()).left(1000));
    });
    SingleLinePage& p = *rig.page;
    const int arialSegments = int(p.fonts().store().segmentCount());
    p.fontCombo->setCurrentText("Broken");
    // A refusal shows one error naming the file and puts the list back on the font that is still
    // loaded.
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    EXPECT_EQ(rig.prompts.shown[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(rig.prompts.shown[0].text.contains("Broken.mlf"));
    EXPECT_EQ(p.fontCombo->currentText(), QStringLiteral("Arial"));
    EXPECT_EQ(int(p.fonts().store().segmentCount()), arialSegments);

    // A file that ends early is loaded as far as it goes, and the user told so.
    p.fontCombo->setCurrentText("Short");
    ASSERT_EQ(rig.prompts.shown.size(), 2u);
    EXPECT_EQ(rig.prompts.shown[1].kind, QStringLiteral("information"));
    EXPECT_EQ(p.fontCombo->currentText(), QStringLiteral("Short"));
    EXPECT_EQ(p.fonts().store().segmentCount(), 0u);
    // Short has no name, so it gets the default name.
    EXPECT_EQ(p.fonts().store().buchstabenbreite(), QStringLiteral("Unbekannt"));
}

TEST(SingleLineFonts, OpenSaveNewFontAndNewCharacter)
{
    Rig rig;
    SingleLineFonts& fonts = rig.page->fonts();
    const QString saved = rig.folders.data + "/Copy.mlf";

    rig.dialogs.answers = {saved};
    // The queued answer is the save path, and the dialog must be asked for the mlf filter and
    // suffix.
    ASSERT_TRUE(fonts.SaveBtnClick(rig.page.get()));
    EXPECT_EQ(rig.dialogs.filters.back(), QStringLiteral("Mittellinien Schriftart (*.mlf)"));
    EXPECT_EQ(rig.dialogs.suffixes.back(), QStringLiteral("mlf"));
    EXPECT_EQ(testsupport::readFile(saved), writeMlf(fonts.store()));
    EXPECT_TRUE(rig.listed().contains("Copy")) << "a font saved into the data folder is offered at once";
    // Saving does not switch the chosen font.
    EXPECT_EQ(rig.page->fontCombo->currentText(), QStringLiteral("Arial"));

    // A No to the confirmation leaves 'A' as it was; a Yes then clears 'A' alone.
    rig.prompts.answer = QMessageBox::No;
    EXPECT_FALSE(fonts.NewCharBtnClick('A', rig.page.get()));
    EXPECT_FALSE(fonts.store().buchstaben('A').empty());
    rig.prompts.answer = QMessageBox::Yes;
    EXPECT_TRUE(fonts.NewCharBtnClick('A', rig.page.get()));
    EXPECT_TRUE(fonts.store().buchstaben('A').empty());
    EXPECT_FALSE(fonts.store().buchstaben('B').empty());
    EXPECT_EQ(rig.prompts.shown.back().text, QStringLiteral("Wollen Sie wirklich den Buchstaben neu anfangen?"));

    const double widthOfB = fonts.store().advance('B');
    // A new font drops every glyph but keeps the widths, and the label names the font the widths
    // come from.
    EXPECT_TRUE(fonts.ToolButton1Click(rig.page.get()));
    EXPECT_EQ(rig.prompts.shown.back().text, QStringLiteral("Wollen Sie wirklich eine neue Schriftart anfangen?"));
    EXPECT_EQ(fonts.store().segmentCount(), 0u);
    EXPECT_EQ(fonts.store().advance('B'), widthOfB) << "widths stay";
    EXPECT_EQ(fonts.widthFontLabel(), QStringLiteral("Benutze Buchstabenbreite der Schriftart: Arial"));

    rig.dialogs.answers = {saved};
    // Reopening the saved copy brings the glyphs back.
    EXPECT_TRUE(fonts.OpenBtnClick(rig.page.get()));
    EXPECT_FALSE(fonts.store().buchstaben('A').empty());

    // A save into a missing folder and an open of a missing file each end with their own error
    // text; an empty answer is a cancel and returns false.
    rig.dialogs.answers = {rig.folders.dir.filePath("missing/folder/x.mlf")};
    EXPECT_FALSE(fonts.SaveBtnClick(rig.page.get()));
    EXPECT_EQ(rig.prompts.shown.back().text, QStringLiteral("Konnte Datei nicht anlegen."));
    rig.dialogs.answers = {rig.folders.dir.filePath("missing.mlf")};
    EXPECT_FALSE(fonts.OpenBtnClick(rig.page.get()));
    EXPECT_EQ(rig.prompts.shown.back().text, QStringLiteral("Konnte Datei nicht öffnen."));
    rig.dialogs.answers = {QString()};
    EXPECT_FALSE(fonts.OpenBtnClick(rig.page.get())) << "cancelled";
}

TEST(SingleLinePage, FontDialogsStartWhereTheLastFontOfTheirKindWas)
{
    Rig rig;
    SingleLineFonts& fonts = rig.page->fonts();
    const QString elsewhere = rig.folders.dir.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::copy(rig.folders.program + "/Arial.mlf", elsewhere + "/Mine.mlf"));

    // "Schriftart laden..." starts among the shipped fonts, saving where the
    // font list reads the user's fonts.
    rig.dialogs.answers = {elsewhere + "/Mine.mlf", elsewhere + "/Copy.mlf", QString(), QString()};
    EXPECT_TRUE(fonts.OpenBtnClick(rig.page.get()));
    // The first open starts in the program folder among the shipped fonts, and the first save
    // starts in the data folder.
    EXPECT_EQ(rig.dialogs.folders.back(), rig.folders.program);
    EXPECT_TRUE(fonts.SaveBtnClick(rig.page.get()));
    EXPECT_EQ(rig.dialogs.folders.back(), rig.folders.data);
    // Then each where its last file was, even after a cancel.
    EXPECT_FALSE(fonts.OpenBtnClick(rig.page.get()));
    EXPECT_EQ(rig.dialogs.folders.back(), elsewhere);
    EXPECT_FALSE(fonts.OpenBtnClick(rig.page.get()));
    EXPECT_EQ(rig.dialogs.folders.back(), elsewhere);
    // The queue is empty after the two cancels; an empty queue would cancel as well.
    rig.dialogs.answers = {QString()};
    EXPECT_FALSE(fonts.SaveBtnClick(rig.page.get()));
    EXPECT_EQ(rig.dialogs.folders.back(), elsewhere);
}

TEST(SingleLinePage, PreviewRepaintsOnEveryControl)
{
    Rig rig;
    SingleLinePage& p = *rig.page;
    EXPECT_TRUE(rig.repaints([&] { p.textBox->setPlainText("Hallo"); }));
    EXPECT_GT(inkPixels(p.previewBox()->image()), 20);
    // Each change on its own must cause a repaint; the last one scrolls the preview sideways.
    const std::vector<std::function<void()>> changes{
        [&] { p.lineSpacingSpin->setValue(150); },       [&] { p.charSpacingSpin->setValue(5); },
        [&] { p.screenResolutionSpin->setValue(200); },     [&] { p.lineWidthSpin->setValue(3); },
        [&] { p.curveLinesCombo->setCurrentIndex(5); }, [&] { p.arcsCheck->setChecked(false); },
        [&] { p.alignCentreButton->click(); },          [&] { p.previewFrame()->horizontalBar()->setValue(30); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i)
        EXPECT_TRUE(rig.repaints(changes[i])) << i;
    // The alignment button, list index 5 and pen width 3 must all reach the page's settings.
    EXPECT_EQ(p.settings().alignment, outline::Alignment::Centre);
    EXPECT_EQ(p.settings().subdivision, 5);
    EXPECT_EQ(p.settings().penWidth, 3);

    // The lines are appended after the existing text line.
    p.appendTextLines({"Zeile 2", "Zeile 3"});
    EXPECT_EQ(p.textLines(), (QStringList{"Hallo", "Zeile 2", "Zeile 3"}));
}

TEST(BuiltInFontPage, WritesTheTableFontWithItsLineStepAndShowsIt)
{
    Rig rig;
    BuiltInFontPage& page = *rig.page->builtInFontPage();
    // This page's own line spacing starts at 28 and is stored under LineSpaceEd.
    EXPECT_EQ(page.lineSpacingSpin->value(), 28);
    FormSettings stored(rig.store, "TMainForm", rig.page.get());
    rig.page->addStoredControls(stored);
    page.lineSpacingSpin->setValue(35);
    stored.save();
    EXPECT_EQ(rig.store.value("TMainForm", "LineSpaceEd.Value").toInt(), 35);

    page.textBox->setPlainText("Hallo\nWelt");
    const QString file = rig.folders.dir.filePath("intern.dxf");
    rig.dialogs.answers = {file};
    page.setFileDialogs(&rig.dialogs);
    // The save must write builtInFontDxf with the page's step 35 and 72, the same output the
    // intern job gives.
    page.SaveAsDxfClick();
    EXPECT_EQ(testsupport::readFile(file), builtInFontDxf({"Hallo", "Welt"}, 35, 72));
    // savefileas2 returns false for a missing folder and shows the create error.
    EXPECT_FALSE(page.savefileas2(rig.folders.dir.filePath("no/such/x.dxf")));
    EXPECT_EQ(rig.prompts.shown.back().text, QStringLiteral("Konnte Datei nicht anlegen."));

    page.resize(500, 300);
    page.show();
    QApplication::processEvents();
    // Paints now, so the preview image holds the two lines before the pixels are counted.
    page.previewPaintBox->repaint();
    EXPECT_GT(inkPixels(page.previewPaintBox->image()), 50);
}
