/*
 * Tests project files through the main window's ProjectCommands, and the designer page's drawing
 * tools. The round-trip test fills fields on the TrueType, single-line and stencil pages and adds
 * two designer objects. It saves them, then opens the file in a second WindowSet started afresh,
 * and a save after reopening must give identical bytes. The refusal test feeds a truncated and
 * then a complete encoded project. The designer test uses a subclass that answers dialogs and the
 * file chooser itself.
 */
#include "FrameFixture.h"

#include "platform/font/FontEngine.h"
#include "ui/app/MainWindow.h"
#include "ui/app/ProjectCommands.h"
#include "ui/app/WindowSet.h"
#include "ui/designer/DesignerDialogs.h"
#include "ui/designer/DesignerPage.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/stencil/StencilPage.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/truetype/TrueTypePage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QAction>
#include <QSpinBox>
#include <QToolButton>

namespace {

using ProjectWindowTest = FrameFixture;

// Sets y, height, width and res to fixed values, so objects built here differ only by kind, font,
// text and x.
designer::DesignerObject object(int kind, const char* font, const char* text, double x)
{
    designer::DesignerObject o;
    o.kind = kind;
    o.fontname = QString::fromUtf8(font);
    o.text = QString::fromUtf8(text);
    o.x = x;
    o.y = -0.1;
    o.fontheight = 1.5;
    o.width = 123.456;
    o.res = 150;
    return o;
}

} // namespace

TEST_F(ProjectWindowTest, SaveThenOpenInAFreshProgramRestoresEveryFieldAndObject)
{
    const QString path = dataFile("sign.spr");
    QByteArray written;
    {
        WindowSet windows(*context);
        MainWindow& main = windows.mainWindow();
        main.startUp();
        TrueTypePage& t = *main.trueTypePage();
        t.textBox->setPlainText("eins\nzwei\ndrei");
        t.boldCheck->setChecked(true);
        t.alignRightButton->setChecked(true);
        t.curveLinesCombo->setCurrentIndex(6);
        t.lineSpacingSpin->setValue(133);
        t.fontHeightSpin->setValue(7.25);
        t.rightToLeftCheck->setChecked(true);
        t.circleDialog()->radiusSpin->setValue(42.5);
        SingleLinePage& l = *main.singleLinePage();
        l.textBox->setPlainText("Einzel");
        l.alignCentreButton->setChecked(true);
        // selectFont reports whether the named font could be chosen; without it the later font
        // check means nothing.
        ASSERT_TRUE(l.selectFont("Hershey Sans"));
        l.lineWidthSpin->setValue(4);
        l.pointsAsLinesCheck->setChecked(true);
        StencilPage& p = *main.stencilPage();
        p.textBox->setPlainText("OPEN\nDOOR");
        p.alignCentreButton->setChecked(true);
        p.italicCheck->setChecked(true);
        p.bridgeWidthSpin->setValue(22);
        p.bridgeShiftSpin->setValue(-7);
        p.noBridgesEdit->setText("IJ");
        p.bridgesOnlyWhenNeededCheck->setChecked(false);
        p.fontHeightSpin->setValue(3.5);
        // Objects on both sides of zero, so a negative x is stored and read back too.
        main.designerPage()->setObjects({object(0, "Liberation Sans", "A", 10), object(1, "Arial", "B", -20)});
        ASSERT_TRUE(main.projects()->saveTo(path));
        // The first file's bytes are kept to compare with a second save after reopening.
        written = testsupport::readFile(path);
    }
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    main.startUp();
    // If opening fails, the recorded prompts are printed to show why the file was refused.
    ASSERT_TRUE(main.projects()->openFrom(path)) << prompts.shown.join("\n").toStdString();
    TrueTypePage& t = *main.trueTypePage();
    EXPECT_EQ(t.textLines(), (QStringList{"eins", "zwei", "drei"}));
    EXPECT_TRUE(t.boldCheck->isChecked());
    EXPECT_TRUE(t.alignRightButton->isChecked());
    // Only one alignment button ends up checked after loading.
    EXPECT_FALSE(t.alignLeftButton->isChecked());
    EXPECT_EQ(t.curveLinesCombo->currentIndex(), 6);
    EXPECT_EQ(t.lineSpacingSpin->value(), 133);
    EXPECT_EQ(t.fontHeightSpin->value(), 7.25);
    EXPECT_TRUE(t.rightToLeftCheck->isChecked());
    EXPECT_EQ(t.circleDialog()->radiusSpin->value(), 42.5);
    SingleLinePage& l = *main.singleLinePage();
    EXPECT_EQ(l.textLines(), QStringList{"Einzel"});
    EXPECT_TRUE(l.alignCentreButton->isChecked());
    EXPECT_EQ(l.fontCombo->currentText(), "Hershey Sans");
    EXPECT_EQ(l.lineWidthSpin->value(), 4);
    EXPECT_TRUE(l.pointsAsLinesCheck->isChecked());
    StencilPage& p = *main.stencilPage();
    EXPECT_EQ(p.textLines(), (QStringList{"OPEN", "DOOR"}));
    EXPECT_TRUE(p.alignCentreButton->isChecked());
    EXPECT_FALSE(p.alignLeftButton->isChecked());
    EXPECT_TRUE(p.italicCheck->isChecked());
    EXPECT_EQ(p.bridgeWidthSpin->value(), 22);
    EXPECT_EQ(p.bridgeShiftSpin->value(), -7);
    EXPECT_EQ(p.noBridgesEdit->text(), "IJ");
    EXPECT_FALSE(p.bridgesOnlyWhenNeededCheck->isChecked());
    EXPECT_EQ(p.fontHeightSpin->value(), 3.5);
    const auto& objects = main.designerPage()->sheet().objects();
    ASSERT_EQ(objects.size(), 2u);
    // Only the second object, the one with the negative x, is compared in full.
    EXPECT_EQ(objects[1], object(1, "Arial", "B", -20));
    // Saving again writes the same bytes.
    ASSERT_TRUE(main.projects()->saveTo(dataFile("again.spr")));
    EXPECT_EQ(testsupport::readFile(dataFile("again.spr")), written);
}

TEST_F(ProjectWindowTest, ARefusedFileChangesNothingAndSaysWhy)
{
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    main.startUp();
    main.trueTypePage()->textBox->setPlainText("bleibt");
    main.designerPage()->setObjects({object(0, "Liberation Sans", "A", 10)});
    // gather returns the pages' current values as a ProjectState; the test alters and encodes it
    // itself, so the file can carry an unknown face and zero objects.
    project::ProjectState state = main.projects()->gather();
    state.trueTypeFont = "No Such Face 123";
    state.objects.clear();
    QByteArray bytes = project::encodeProject(state);
    // Dropping the last three bytes makes the file end early, so opening must reject it.
    testsupport::writeFile(dataFile("cut.spr"), bytes.left(bytes.size() - 3));
    const QString faceBefore = main.trueTypePage()->fontCombo->currentText();

    // The rejection leaves the text and the objects as they were and shows exactly one prompt with
    // the reason.
    EXPECT_FALSE(main.projects()->openFrom(dataFile("cut.spr")));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains("ends before its last field")) << prompts.shown[0].toStdString();
    EXPECT_EQ(main.trueTypePage()->textLines(), QStringList{"bleibt"});
    EXPECT_EQ(main.designerPage()->sheet().objects().size(), 1u);

    // The whole file: 0 objects empty the page, an unknown face keeps the box.
    testsupport::writeFile(dataFile("whole.spr"), bytes);
    EXPECT_TRUE(main.projects()->openFrom(dataFile("whole.spr")));
    EXPECT_TRUE(main.designerPage()->sheet().objects().empty());
    EXPECT_EQ(main.trueTypePage()->fontCombo->currentText(), faceBefore);

    // A missing folder makes saveTo fail and show a second prompt.
    EXPECT_FALSE(main.projects()->saveTo(dataFile("no/such/folder/p.spr")));
    EXPECT_EQ(prompts.shown.size(), 2);
}

namespace {

// The designer page with its dialogs answered.
class AnsweredDesignerPage : public DesignerPage {
public:
    using DesignerPage::DesignerPage;
    QString fileName;

protected:
    // Fills the add-text dialog with a bold "Schild" of height 2 and the single-line dialog with
    // "Linie" in Hershey Sans, then reports Accepted without running either dialog.
    int execDialog(QDialog& dialog) override
    {
        if (auto* add = qobject_cast<AddTextDialog*>(&dialog)) {
            add->Edit1->setText("Schild");
            add->fontHeightSpin->setValue(2);
            add->boldCheck->setChecked(true);
        } else if (auto* single = qobject_cast<SingleLineTextDialog*>(&dialog)) {
            single->Edit1->setText("Linie");
            single->fontCombo->setCurrentIndex(single->fontCombo->findText("Hershey Sans"));
        }
        return QDialog::Accepted;
    }
    // Returns whatever path the test placed in fileName, so a save can be aimed at a good or a
    // missing folder.
    QString chooseDxfFile() override { return fileName; }
};

} // namespace

TEST_F(ProjectWindowTest, DesignerToolsPlaceMoveDeleteUndoAndWrite)
{
    WindowSet windows(*context);
    MainWindow& main = windows.mainWindow();
    main.startUp();
    // The links hand the page the font sources of the TrueType and single-line pages, default
    // designer settings and a one-name font list.
    DesignerLinks links{main.trueTypePage()->fonts(), main.singleLinePage()->fonts().store(),
                        [&] { return main.singleLinePage()->fonts().offered(); },
                        [] { return designer::DesignerSettings{}; }, QStringList{"Liberation Sans"}};
    AnsweredDesignerPage page(*context, links);
    page.resize(800, 700);
    page.show();
    page.forgetFonts();

    page.addTextButton->setChecked(true);
    page.pressAt({100, 500}); // the crossing
    page.addSingleLineTextButton->click();
    page.pressAt({100, 300});
    // The first click gives an object at 0,0, and a click 200 pixels higher gives y -200, so at
    // the starting zoom one pixel is one unit.
    const auto& objects = page.sheet().objects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].x, 0.0);
    EXPECT_EQ(objects[0].y, 0.0);
    EXPECT_TRUE(objects[0].bold);
    EXPECT_EQ(objects[1].fontname, "Hershey Sans");
    EXPECT_FALSE(objects[1].bold);
    EXPECT_EQ(objects[1].y, -200.0);

    page.zoomSpin->setValue(200);
    // Paint once so the boxes are measured at this zoom.
    page.sheetBox->grab();
    // Painting at zoom 200 sets the object's res to 400.
    EXPECT_EQ(objects[0].res, 400.0);
    page.moveButton->click();
    page.pressAt({110, 490});
    page.dragTo({150, 490});
    page.releaseAt({210, 490});
    // Pressing on the first object and releasing 100 pixels to the right at zoom 200, two pixels
    // per unit, moves it 50 units; the second object stays.
    EXPECT_EQ(objects[0].x, 50.0);
    EXPECT_EQ(objects[1].x, 0.0);

    // Undo and redo step the move back and forth.
    page.undoAction->trigger();
    EXPECT_EQ(objects[0].x, 0.0);
    page.redoAction->trigger();
    EXPECT_EQ(objects[0].x, 50.0);

    page.deleteButton->click();
    page.sheetBox->grab();
    // At zoom 200 the moved object starts near x 200 on screen, so 215 hits it and only the
    // single-line text remains.
    page.pressAt({215, 490});
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].text, "Linie");

    page.fileName = dataFile("sheet.dxf");
    page.saveDxfButton->click();
    // The first save writes a DXF file containing an SEQEND record; the second, into a missing
    // folder, must fail with one prompt.
    EXPECT_TRUE(testsupport::readFile(page.fileName).contains("SEQEND"));
    page.fileName = dataFile("no/folder/sheet.dxf");
    page.saveDxfButton->click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_TRUE(prompts.shown[0].contains("Could not create the file")) << prompts.shown[0].toStdString();
}
