// The designer page's program buttons and "Seriendruck...", driven as a user
// would (dialogs answered by the test).

#include "../frame/FrameFixture.h"
#include "WriterRig.h"
#include "designer/DesignerPrograms.h"
#include "designer/SerialOutput.h"
#include "platform/font/FontEngine.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/designer/DesignerPage.h"
#include "ui/designer/DesignerWriters.h"
#include "ui/designer/SerialPrintDialog.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/truetype/TrueTypePage.h"
#include "../designer/PlacedObject.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>

using designer::DesignerObject;
using namespace writers;

namespace {

// Writer set whose serial print dialog is answered by serialAnswer instead of being shown; the
// other dialogs are answered through AnsweredWriters.
class AnsweredDesignerWriters : public AnsweredWriters<DesignerWriters> {
public:
    using AnsweredWriters::AnsweredWriters;
    // Fills the dialog in and answers it; the count of showings is passed.
    std::function<int(SerialPrintDialog&, int)> serialAnswer;
    int serialShown = 0;

protected:
    // The count is raised before the call, so the first showing passes 1.
    int execSerialDialog(SerialPrintDialog& dialog) override { return serialAnswer(dialog, ++serialShown); }
};

class DesignerWritersTest : public FrameFixture {
protected:
    // Starts the main window so its TrueType and single-line pages exist, then builds a designer
    // page linked to their fonts and hands it to the answered writers. Finally it places two
    // objects, one using the field {name} and one using {serial}.
    void SetUp() override
    {
        FrameFixture::SetUp();
        windows = std::make_unique<WindowSet>(*context);
        MainWindow& main = windows->mainWindow();
        main.startUp();
        DesignerLinks links{main.trueTypePage()->fonts(), main.singleLinePage()->fonts().store(),
                            [&main] { return main.singleLinePage()->fonts().offered(); },
                            [] { return designer::DesignerSettings{}; }, QStringList{"Liberation Sans"}};
        page = std::make_unique<DesignerPage>(*context, links);
        page->forgetFonts();
        writers = new AnsweredDesignerWriters(*context, *page, windows->writerLinks());
        page->setObjects({placedObject(0, "Liberation Sans", "{name}", 2, 0, 0), placedObject(1, "Hershey Sans", "Nr. {serial}", 1, 0, 300)});
    }
    // The page goes before the windows, since its links refer to their pages.
    void TearDown() override
    {
        page.reset();
        windows.reset();
    }

    CncEditorWindow& cnc() { return *windows->get<CncEditorWindow>("TCNCForm"); }

    std::unique_ptr<WindowSet> windows;
    std::unique_ptr<DesignerPage> page;
    AnsweredDesignerWriters* writers = nullptr;
    platform::FontEngine fonts;
};

} // namespace

// Each program button hands the arrangement's program to the CNC editor; the expected programs are
// computed here from the same objects, font snapshot, page settings and dialog settings.
TEST_F(DesignerWritersTest, GCodeAndEssiOfTheArrangementGoToTheCncEditor)
{
    for (QPushButton* b : {page->gcodeButton, page->essiButton, page->serialButton})
        EXPECT_TRUE(b->isEnabled());
    const auto& objects = page->sheet().objects();
    designer::SingleLineFontSnapshot snapshot(objects, page->singleLineFonts());
    const TextBounds bounds = designer::measureArrangement(objects, fonts, snapshot, page->settings());

    auto* gcodeForm = windows->get<GCodeDialog>("TGCodeForm");
    // The height is set before clicking; the dialog then couples the width to the arrangement's
    // proportion, 30 × width / height.
    gcodeForm->heightSpin->setValue(30);
    clickAndWait(*writers, page->gcodeButton);
    const ProgramResult gcode =
        designer::arrangementGCode(objects, fonts, snapshot, page->settings(), gcodeForm->settings(), bounds);
    ASSERT_FALSE(gcode.lines.isEmpty());
    EXPECT_EQ(handedProgram(data.path()), gcode.lines);
    EXPECT_TRUE(cnc().isVisible());
    cnc().hide();
    // The dialog's coupling got the arrangement's proportion.
    EXPECT_NEAR(gcodeForm->widthSpin->value(), 30 * bounds.width() / bounds.height(), 1e-3);

    auto* essiForm = windows->get<EssiDialog>("TESSIForm");
    clickAndWait(*writers, page->essiButton);
    const ProgramResult essi =
        designer::arrangementEssi(objects, fonts, snapshot, page->settings(), essiForm->settings(), bounds);
    EXPECT_EQ(handedProgram(data.path()), essi.lines);
    cnc().hide();
    // Each dialog was shown once, and no prompt appeared.
    EXPECT_EQ(writers->shownDialogs, 2);
    EXPECT_TRUE(prompts.shown.empty()) << prompts.shown.join('\n').toStdString();
}

TEST_F(DesignerWritersTest, SerialPrintShowsTheDialogAgainAfterAProblemAndWritesEveryRow)
{
    const QString csv = dataFile("rows.csv");
    testsupport::writeFile(csv, "name;serial\r\nAnna;1\r\nBen\r\n");
    QDir(data.path()).mkdir("out");
    // On the first showing the CSV's second row lacks a cell, so the run reports it and shows the
    // dialog again. On the second showing the file is mended, both rows are written and a count
    // prompt follows; any further showing is rejected.
    writers->serialAnswer = [&](SerialPrintDialog& dialog, int shown) {
        if (shown == 1) {
            dialog.dataEdit->setText(csv);
            // setText does not emit editingFinished, and the dialog reads the file's fields on
            // that signal.
            emit dialog.dataEdit->editingFinished();
            dialog.folderEdit->setText(dataFile("out"));
            dialog.namesEdit->setText("Schild {serial}.dxf");
            return int(QDialog::Accepted);
        }
        if (shown == 2) {
            // As the user left it; the file is mended.
            EXPECT_EQ(dialog.namesEdit->text(), "Schild {serial}.dxf");
            testsupport::writeFile(csv, "name;serial\r\nAnna;1\r\nBen;2\r\n");
            return int(QDialog::Accepted);
        }
        return int(QDialog::Rejected);
    };
    page->serialButton->click();
    ASSERT_TRUE(QSignalSpy(writers, &TextWriters::runEnded).wait(60000));
    EXPECT_EQ(writers->serialShown, 2);
    ASSERT_EQ(prompts.shown.size(), 2);
    // Prompts are compared by the text after their first '|'.
    EXPECT_EQ(prompts.shown[0].section('|', 1), texts.Translate(designer::DataError::kCellCount).arg(3).arg(1).arg(2));
    EXPECT_EQ(prompts.shown[1].section('|', 1), texts.Translate(designer::SerialText::kWritten).arg(2));
    // One file per row, named by the pattern with {serial} filled in.
    EXPECT_EQ(testsupport::fileNames(dataFile("out")), (QStringList{"Schild 1.dxf", "Schild 2.dxf"}));

    // G-code files go through the G-code dialog; cancelling it writes nothing.
    writers->serialShown = 0;
    // Choosing G-code switches the names pattern to .nc; the G-code dialog that follows is then
    // rejected through answer.
    writers->serialAnswer = [&](SerialPrintDialog& dialog, int) {
        dialog.gcodeRadio->setChecked(true);
        EXPECT_EQ(dialog.namesEdit->text(), "Schild {serial}.nc");
        return int(QDialog::Accepted);
    };
    writers->answer = QDialog::Rejected;
    page->serialButton->click();
    // Only the G-code dialog was shown, the writers are idle again, and no third file appeared.
    EXPECT_EQ(writers->shownDialogs, 1);
    EXPECT_FALSE(writers->busy());
    EXPECT_EQ(testsupport::fileNames(dataFile("out")).size(), 2);
}

// The fields label lists the data file's columns and counts its rows in singular or plural; the
// names pattern starts as the first field with .dxf.
TEST_F(DesignerWritersTest, SerialDialogNamesTheFieldsAndRowsOfTheDataFile)
{
    SerialPrintDialog dialog(*context, page.get());
    const QString csv = dataFile("plates.csv");
    const QString fields = "{name}, {serial}";
    testsupport::writeFile(csv, "name;serial\r\nAnna;1\r\n");
    dialog.dataEdit->setText(csv);
    emit dialog.dataEdit->editingFinished();
    EXPECT_EQ(dialog.fieldsLabel->text(), texts.Translate(u"Felder: %1 (1 Zeile)").arg(fields));
    EXPECT_EQ(dialog.namesEdit->text(), "{name}.dxf");
    testsupport::writeFile(csv, "name;serial\r\nAnna;1\r\nBen;2\r\n");
    emit dialog.dataEdit->editingFinished();
    EXPECT_EQ(dialog.fieldsLabel->text(), texts.Translate(u"Felder: %1 (%2 Zeilen)").arg(fields).arg(2));
    // A file that does not read shows no fields; OK tells why.
    testsupport::writeFile(csv, "name;serial\r\nAnna\r\n");
    emit dialog.dataEdit->editingFinished();
    EXPECT_TRUE(dialog.fieldsLabel->text().isEmpty());
}
