/*
 * Drives CentreLineEditorPage through its widgets and mouse events, with prompts answered by
 * AnsweringPrompts and file dialogs by QueuedDialogs. The editor works on the single-line page's
 * fonts object, so edits, generation runs, saves and font switches all show up in that shared
 * FontStore. The tests cover default control values, drawing with undo and redo, the outline and
 * widths buttons, a font-creation run that is cancelled and then finished, saving when leaving,
 * and switching fonts with unsaved changes.
 */
#include "PageRig.h"
#include "singleline/MlfFile.h"
#include "ui/singleline/CentreLineEditorPage.h"
#include "ui/singleline/CreateFontDialog.h"
#include "ui/singleline/GlyphCanvas.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace singleline;

namespace {

// Members are initialised in declaration order: store needs folders' directory, and context needs
// folders, texts and store, so these members must stay above context.
struct EditorRig {
    FolderRig folders;
    TextTable texts;
    SettingsStore store{folders.dir.filePath("settings.ini")};
    AnsweringPrompts prompts;
    QueuedDialogs dialogs;
    AppContext context{folders.folders(), texts, store};
    std::unique_ptr<SingleLinePage> singleLine;
    std::unique_ptr<CentreLineEditorPage> page;

    // Prompts are attached before any page exists. The single-line page is created and started
    // first because the editor page is built on its fonts. The window is shown and made active so
    // that key clicks and mouse clicks reach it.
    EditorRig()
    {
        context.prompts = &prompts;
        singleLine = std::make_unique<SingleLinePage>(context);
        singleLine->fonts().setFileDialogs(&dialogs);
        singleLine->startUp();
        page = std::make_unique<CentreLineEditorPage>(context, singleLine->fonts());
        page->resize(1200, 800);
        page->show();
        page->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(page.get()));
        QApplication::processEvents();
    }
    FontStore& font() { return singleLine->fonts().store(); }
    // The segments of whichever code the editor currently shows, taken from the shared store.
    const FontStore::Glyph& glyph() { return font().buchstaben(page->editor().code()); }
    void clickCanvas(int x, int y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseMove(page->canvas(), {x, y});
        QTest::mouseClick(page->canvas(), button, keys, {x, y});
    }
    // Answers the create-font dialog once it is open.
    void acceptCreateFont(const QString& family)
    {
        // A zero-delay timer runs only once the event loop turns, which happens inside the dialog
        // the following click opens, so this must be called before that click.
        QTimer::singleShot(0, page.get(), [this, family] {
            page->createFontDialog()->fontCombo->setCurrentText(family);
            page->createFontDialog()->accept();
        });
    }
};

} // namespace

TEST(CentreLineEditorPage, ControlsStartWithTheirDefaultsAndRanges)
{
    EditorRig rig;
    CentreLineEditorPage& p = *rig.page;
    // The character list holds one entry per code, so an entry's index is its code minus
    // kFirstCode.
    EXPECT_EQ(p.characterEdit->count(), FontStore::kCodeCount);
    EXPECT_EQ(p.characterEdit->currentText(), "A");
    EXPECT_EQ(p.editor().code(), 'A');
    EXPECT_EQ(p.fontCombo->currentText(), "Arial");
    EXPECT_EQ(p.resolutionSpin->value(), 300);
    EXPECT_EQ(p.resolutionSpin->minimum(), 10);
    EXPECT_EQ(p.resolutionSpin->maximum(), 10000);
    EXPECT_EQ(p.resolutionSpin->singleStep(), 50);
    EXPECT_EQ(p.thicknessSpin->value(), 14);
    EXPECT_EQ(p.horizontalBar->value(), -100);
    EXPECT_EQ(p.verticalBar->value(), -250);
    EXPECT_EQ(p.horizontalBar->minimum(), -10000);
    EXPECT_EQ(p.verticalBar->maximum(), 10000);
    EXPECT_FALSE(p.hideTemplateCheck->isChecked() || p.boldCheck->isChecked() || p.italicCheck->isChecked());
    EXPECT_TRUE(p.tools[0]->isChecked());
    EXPECT_EQ(p.tools[0]->toolTip(), "Linie");
    EXPECT_TRUE(p.widthLabel->text().endsWith("Arial"));
    // Typing a character selects it; each tool button makes its tool current.
    QTest::keyClicks(p.Edit1, "Q");
    EXPECT_EQ(p.editor().code(), 'Q');
    // Tool buttons are stored in EditorTool order, so button i selects EditorTool(i).
    for (int i = 0; i < kEditorToolCount; ++i) {
        p.tools[std::size_t(i)]->click();
        EXPECT_EQ(p.editor().tool(), EditorTool(i));
    }
}

TEST(CentreLineEditorPage, MouseDrawsKeysUndoAndButtonsComputeCentreLines)
{
    EditorRig rig;
    CentreLineEditorPage& p = *rig.page;
    // Index 0x4E2D minus kFirstCode selects that code, which starts with no segments.
    p.characterEdit->setCurrentIndex(0x4E2D - FontStore::kFirstCode);
    ASSERT_EQ(p.editor().code(), 0x4E2D);
    ASSERT_TRUE(rig.glyph().empty());
    // r = 300, pan (−100, −250): pixel (400, 250) is the point (1, 0).
    rig.clickCanvas(100, 250);
    rig.clickCanvas(400, 250, Qt::LeftButton, Qt::ControlModifier);
    rig.clickCanvas(400, 100, Qt::RightButton);
    ASSERT_EQ(rig.glyph().size(), 1u);
    EXPECT_EQ(rig.glyph()[0].x1, 0.0);
    EXPECT_EQ(rig.glyph()[0].x2, 1.0);
    EXPECT_EQ(rig.glyph()[0].y2, 0.0);
    EXPECT_TRUE(p.editor().canUndo());
    EXPECT_TRUE(p.undoButton->isEnabled());
    EXPECT_EQ(p.undoButton->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(p.redoButton->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    p.undoButton->trigger();
    EXPECT_TRUE(rig.glyph().empty());
    EXPECT_FALSE(p.undoButton->isEnabled());
    p.redoButton->trigger();
    EXPECT_EQ(rig.glyph().size(), 1u);

    // The template font has no such character: nothing is added.
    p.takeOutlineButton->click();
    EXPECT_EQ(rig.glyph().size(), 1u);
    // After switching to '8', the Yes answer lets the new-character action clear the glyph.
    p.characterEdit->setCurrentIndex('8' - FontStore::kFirstCode);
    rig.prompts.answer = QMessageBox::Yes;
    p.newCharacterButton->trigger();
    ASSERT_TRUE(rig.glyph().empty());
    p.takeOutlineButton->click();
    const std::size_t withOutline = rig.glyph().size();
    EXPECT_GT(withOutline, 10u);
    // Taking the widths appends as many segments again as the outline gave, and one undo removes
    // that whole addition.
    p.takeWidthsButton->click();
    EXPECT_EQ(rig.glyph().size(), 2 * withOutline);
    p.undoButton->trigger();
    EXPECT_EQ(rig.glyph().size(), withOutline);
    // Clearing the character is itself an undo step, so undo brings the outline back.
    p.newCharacterButton->trigger();
    EXPECT_TRUE(rig.glyph().empty());
    p.undoButton->trigger();
    EXPECT_EQ(rig.glyph().size(), withOutline);
}

TEST(CentreLineEditorPage, CreatingAFontRunsInStepsCancelLeavesTheFontAndLeavingAsksToSave)
{
    EditorRig rig;
    CentreLineEditorPage& p = *rig.page;
    // Serialised bytes of the font before the run, so the cancelled run can be compared exactly.
    const QByteArray before = writeMlf(rig.font());
    rig.prompts.answer = QMessageBox::Yes;
    rig.acceptCreateFont("Liberation Sans");
    p.CreateFont->click();
    ASSERT_TRUE(p.running());
    EXPECT_FALSE(p.CreateFont->isEnabled());
    // The wait lets the run take some steps before it is cancelled.
    QTest::qWait(50);
    p.cancelRun->click();
    EXPECT_FALSE(p.running());
    EXPECT_EQ(writeMlf(rig.font()), before) << "a cancelled run leaves the font as it was";
    EXPECT_FALSE(p.editor().modified());

    rig.acceptCreateFont("Liberation Sans");
    p.CreateFont->click();
    ASSERT_TRUE(p.running());
    // Drives the run to its end; the finished font takes the chosen family as its name and counts
    // as modified.
    p.finishRun();
    EXPECT_EQ(rig.font().buchstabenbreite(), "Liberation Sans");
    EXPECT_FALSE(rig.font().buchstaben('B').empty());
    EXPECT_TRUE(p.editor().modified());
    EXPECT_TRUE(p.CreateFont->isEnabled());

    // Emptied so that the leave prompt is the only one recorded.
    rig.prompts.shown.clear();
    rig.prompts.answer = QMessageBox::Cancel;
    EXPECT_FALSE(p.confirmLeave());
    ASSERT_EQ(rig.prompts.shown.size(), 1u);
    EXPECT_TRUE(rig.prompts.shown[0].text.startsWith("Die Schriftart wurde geändert."));
    // Yes saves: a new font has no file yet, so the name is asked for; a
    // folder that is not there gets the message and the font stays changed.
    rig.prompts.answer = QMessageBox::Yes;
    // The queued path points into a folder that does not exist, so saving fails with an error
    // prompt and leaving is refused.
    rig.dialogs.answers = {rig.folders.dir.filePath("missing/x.mlf")};
    EXPECT_FALSE(p.confirmLeave());
    EXPECT_EQ(rig.prompts.shown.back().kind, "error");
    const QString saved = rig.folders.data + "/Made.mlf";
    rig.dialogs.answers = {saved};
    EXPECT_TRUE(p.confirmLeave());
    EXPECT_FALSE(p.editor().modified());
    FontStore loaded;
    // Reloading the saved file must give the same serialised bytes as the font in memory.
    ASSERT_EQ(OpenMLFontFile(saved, loaded, "?").status, MlfStatus::Loaded);
    EXPECT_EQ(writeMlf(loaded), writeMlf(rig.font()));
    // Saved again with "Speichern": the same file, no dialog.
    rig.clickCanvas(100, 250);
    rig.clickCanvas(200, 250);
    EXPECT_TRUE(p.editor().modified());
    p.saveButton->trigger();
    EXPECT_FALSE(p.editor().modified());
    // The font now has a file, so saving consumes no dialog answer.
    EXPECT_TRUE(rig.dialogs.answers.empty());

    // Choosing another font in the single-line page's list asks first:
    // Cancel keeps the changed font, No gives it up.
    rig.clickCanvas(200, 250);
    rig.clickCanvas(200, 150);
    ASSERT_TRUE(p.editor().modified());
    const QByteArray changed = writeMlf(rig.font());
    QComboBox* list = rig.singleLine->fontCombo;
    // The last entry of the single-line page's list is the built-in font.
    const int builtIn = list->count() - 1;
    rig.prompts.answer = QMessageBox::Cancel;
    // With Cancel, the list selection reverts and the changed font is kept.
    list->setCurrentIndex(builtIn);
    EXPECT_EQ(writeMlf(rig.font()), changed);
    EXPECT_NE(list->currentIndex(), builtIn);
    rig.prompts.answer = QMessageBox::No;
    // With No, the built-in font replaces the changed one and the modified flag is cleared.
    list->setCurrentIndex(builtIn);
    EXPECT_NE(writeMlf(rig.font()), changed);
    EXPECT_FALSE(p.editor().modified());
}
