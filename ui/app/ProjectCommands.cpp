/*
 * Moves a project between the main window's TrueType, single-line, stencil and designer pages and
 * a .spr file. gather reads every control into a ProjectState that starts as a copy of kept_.
 * apply stores a state in kept_ and then writes it into the controls, so fields no control holds
 * come back out as they were read. saveTo and openFrom wrap project::saveProject and
 * project::loadProject with an error message, and saveAs and open first ask for a path through
 * chooseFile.
 */
#include "ui/app/ProjectCommands.h"

#include "texttable/TextTable.h"
#include "ui/app/MainWindow.h"
#include "ui/designer/DesignerPage.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/stencil/StencilPage.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/truetype/TrueTypePage.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TrueTypePreviewBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

using project::ProjectState;

namespace {

// The three alignment buttons of a page are set one after the other, so
// the last one stored as pressed wins.
void setAlignment(QToolButton* left, QToolButton* centre, QToolButton* right, bool l, bool c, bool r)
{
    // Only a true flag touches a button and none is unchecked here, so a state with all three
    // flags false leaves the page's alignment as it was.
    if (l)
        left->setChecked(true);
    if (c)
        centre->setChecked(true);
    if (r)
        right->setChecked(true);
}

void setSubdivision(QComboBox* combo, int index)
{
    // An index outside the list leaves the combo as it was.
    if (index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}

void setText(QPlainTextEdit* box, const QString& text)
{
    // Rebuilds the text from the lines project::splitLines returns, joined with '\n', the line
    // separator of the box's plain text.
    box->setPlainText(project::splitLines(text).join(QLatin1Char('\n')));
}

// Why a file was refused, as opposed to the system's reason it could not be
// read (already in the user's language).
bool isRefusal(const QString& error)
{
    namespace E = project::ProjectError;
    // Only these four ProjectError texts count as refusals, and openFrom passes them through the
    // text table before showing them, while any other error text reaches the user untranslated;
    // the comparison is exact, so a refusal text with extra words around it counts as a system
    // reason.
    for (const char* refusal : {E::kEmpty, E::kTruncated, E::kForeign, E::kObjectCount})
        if (error == QString::fromUtf8(refusal))
            return true;
    return false;
}

} // namespace

// Parented to the main window, so Qt deletes it along with that window.
ProjectCommands::ProjectCommands(AppContext& context, MainWindow& window)
    : QObject(&window), context_(context), window_(window)
{
    setObjectName(QStringLiteral("ProjectCommands"));
}

ProjectState ProjectCommands::gather() const
{
    // Starting from kept_ rather than a default state lets fields without a control here be saved
    // exactly as the last apply received them; before any apply they hold ProjectState's defaults.
    ProjectState s = kept_;
    const TrueTypePage& t = *window_.trueTypePage();
    s.trueTypeText = project::joinLines(t.textLines());
    s.trueTypeBold = t.boldCheck->isChecked();
    s.trueTypeItalic = t.italicCheck->isChecked();
    s.trueTypeLeft = t.alignLeftButton->isChecked();
    s.trueTypeCentre = t.alignCentreButton->isChecked();
    s.trueTypeRight = t.alignRightButton->isChecked();
    s.trueTypeFont = t.fontCombo->currentText();
    s.trueTypeSubdivision = t.curveLinesCombo->currentIndex();
    s.trueTypeLineSpacing = t.lineSpacingSpin->value();
    s.fillEveryNthLine = t.fillEveryNthLineSpin->value();
    s.trueTypeCharSpacing = t.charSpacingSpin->value();
    s.trueTypeScreenResolution = t.screenResolutionSpin->value();
    s.trueTypeDxfHeight = t.fontHeightSpin->value();
    s.trueTypeOutputResolution = t.outputResolution->value();
    s.trueTypeArcs = t.arcsCheck->isChecked();
    s.fillWithLines = t.fillCheck->isChecked();
    s.rightToLeft = t.rightToLeftCheck->isChecked();
    // When circleDialog() returns null, the four circle fields are not read and keep their kept_
    // values.
    if (const CircleLayoutDialog* circle = t.circleDialog()) {
        s.circular = circle->circleTextCheck->isChecked();
        s.circleRadius = circle->radiusSpin->value();
        s.circleXScale = circle->scaleSpin->value();
        s.circleXShift = circle->shiftSpin->value();
    }
    const SingleLinePage& l = *window_.singleLinePage();
    s.singleLineText = project::joinLines(l.textLines());
    s.singleLineLeft = l.alignLeftButton->isChecked();
    s.singleLineCentre = l.alignCentreButton->isChecked();
    s.singleLineRight = l.alignRightButton->isChecked();
    s.singleLineFont = l.fontCombo->currentText();
    s.singleLineSubdivision = l.curveLinesCombo->currentIndex();
    s.singleLineLineSpacing = l.lineSpacingSpin->value();
    s.singleLineStrokeWidth = l.lineWidthSpin->value();
    s.singleLineCharSpacing = l.charSpacingSpin->value();
    s.singleLineScreenResolution = l.screenResolutionSpin->value();
    s.singleLineOutputResolution = l.outputResolution->value();
    s.singleLineDxfHeight = l.fontHeightSpin->value();
    s.singleLineArcs = l.arcsCheck->isChecked();
    s.pointsAsShortLines = l.pointsAsLinesCheck->isChecked();
    const StencilPage& p = *window_.stencilPage();
    s.stencilText = project::joinLines(p.textLines());
    s.stencilLeft = p.alignLeftButton->isChecked();
    s.stencilCentre = p.alignCentreButton->isChecked();
    s.stencilRight = p.alignRightButton->isChecked();
    s.stencilBold = p.boldCheck->isChecked();
    s.stencilItalic = p.italicCheck->isChecked();
    s.stencilFont = p.fontCombo->currentText();
    s.stencilSubdivision = p.curveLinesCombo->currentIndex();
    s.stencilLineSpacing = p.lineSpacingSpin->value();
    s.stencilBridgeShift = p.bridgeShiftSpin->value();
    s.stencilCharSpacing = p.charSpacingSpin->value();
    s.stencilScreenResolution = p.screenResolutionSpin->value();
    s.stencilOutputResolution = p.outputResolution->value();
    s.stencilBridgeWidth = p.bridgeWidthSpin->value();
    s.stencilNoBridgesAt = p.noBridgesEdit->text();
    s.stencilBridgesOnlyWhereNeeded = p.bridgesOnlyWhenNeededCheck->isChecked();
    s.stencilDxfHeight = p.fontHeightSpin->value();
    // The designer's objects are copied whole from its sheet, replacing the kept list.
    s.objects = window_.designerPage()->sheet().objects();
    return s;
}

void ProjectCommands::apply(const ProjectState& s)
{
    // The whole state is stored before any control is touched, so a gather right after returns the
    // same values for fields no control holds.
    kept_ = s;
    TrueTypePage& t = *window_.trueTypePage();
    setText(t.textBox, s.trueTypeText);
    t.boldCheck->setChecked(s.trueTypeBold);
    t.italicCheck->setChecked(s.trueTypeItalic);
    setAlignment(t.alignLeftButton, t.alignCentreButton, t.alignRightButton, s.trueTypeLeft, s.trueTypeCentre, s.trueTypeRight);
    // A face that is not installed leaves the box on its current font.
    const int face = t.fontCombo->findText(s.trueTypeFont, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (face >= 0)
        t.fontCombo->setCurrentIndex(face);
    setSubdivision(t.curveLinesCombo, s.trueTypeSubdivision);
    t.lineSpacingSpin->setValue(s.trueTypeLineSpacing);
    t.fillEveryNthLineSpin->setValue(s.fillEveryNthLine);
    t.charSpacingSpin->setValue(s.trueTypeCharSpacing);
    t.screenResolutionSpin->setValue(s.trueTypeScreenResolution);
    t.fontHeightSpin->setValue(s.trueTypeDxfHeight);
    t.outputResolution->setValue(s.trueTypeOutputResolution);
    t.arcsCheck->setChecked(s.trueTypeArcs);
    t.fillCheck->setChecked(s.fillWithLines);
    t.rightToLeftCheck->setChecked(s.rightToLeft);
    if (CircleLayoutDialog* circle = t.circleDialog()) {
        circle->circleTextCheck->setChecked(s.circular);
        circle->radiusSpin->setValue(s.circleRadius);
        circle->scaleSpin->setValue(s.circleXScale);
        circle->shiftSpin->setValue(s.circleXShift);
    }
    SingleLinePage& l = *window_.singleLinePage();
    setText(l.textBox, s.singleLineText);
    setAlignment(l.alignLeftButton, l.alignCentreButton, l.alignRightButton, s.singleLineLeft, s.singleLineCentre,
                 s.singleLineRight);
    l.selectFont(s.singleLineFont);
    setSubdivision(l.curveLinesCombo, s.singleLineSubdivision);
    l.lineSpacingSpin->setValue(s.singleLineLineSpacing);
    l.lineWidthSpin->setValue(s.singleLineStrokeWidth);
    l.charSpacingSpin->setValue(s.singleLineCharSpacing);
    l.screenResolutionSpin->setValue(s.singleLineScreenResolution);
    l.outputResolution->setValue(s.singleLineOutputResolution);
    l.fontHeightSpin->setValue(s.singleLineDxfHeight);
    l.arcsCheck->setChecked(s.singleLineArcs);
    l.pointsAsLinesCheck->setChecked(s.pointsAsShortLines);
    StencilPage& p = *window_.stencilPage();
    setText(p.textBox, s.stencilText);
    setAlignment(p.alignLeftButton, p.alignCentreButton, p.alignRightButton, s.stencilLeft, s.stencilCentre, s.stencilRight);
    p.boldCheck->setChecked(s.stencilBold);
    p.italicCheck->setChecked(s.stencilItalic);
    // Same rule as the TrueType font: without an exact, case-sensitive match the stencil box keeps
    // its current face.
    const int stencilFace = p.fontCombo->findText(s.stencilFont, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (stencilFace >= 0)
        p.fontCombo->setCurrentIndex(stencilFace);
    setSubdivision(p.curveLinesCombo, s.stencilSubdivision);
    p.lineSpacingSpin->setValue(s.stencilLineSpacing);
    p.bridgeShiftSpin->setValue(s.stencilBridgeShift);
    p.charSpacingSpin->setValue(s.stencilCharSpacing);
    p.screenResolutionSpin->setValue(s.stencilScreenResolution);
    p.outputResolution->setValue(s.stencilOutputResolution);
    p.bridgeWidthSpin->setValue(s.stencilBridgeWidth);
    p.noBridgesEdit->setText(s.stencilNoBridgesAt);
    p.bridgesOnlyWhenNeededCheck->setChecked(s.stencilBridgesOnlyWhereNeeded);
    p.fontHeightSpin->setValue(s.stencilDxfHeight);
    window_.designerPage()->setObjects(s.objects);
    // Previews are repainted only after every control of the three pages and the designer holds
    // the loaded values.
    p.repaintPreview();
    t.repaintPreview();
    l.repaintPreview();
}

// Gathers the current controls and saves them; on failure it shows one message of three lines: the
// translated heading, the path, and the error text as the save reported it, untranslated. The
// return value tells callers whether the file was written.
bool ProjectCommands::saveTo(const QString& path)
{
    QString error;
    if (project::saveProject(path, gather(), &error))
        return true;
    TextTable& texts = context_.texts;
    context_.ask().error(&window_, QString(),
                         texts.Translate(QStringLiteral("Projekt wurde nicht gespeichert.")) + QLatin1Char('\n')
                             + path + QLatin1Char('\n') + error);
    return false;
}

bool ProjectCommands::openFrom(const QString& path)
{
    ProjectState state;
    QString error;
    // apply runs only after loadProject succeeds, so a refused or unreadable file leaves every
    // page and kept_ unchanged.
    if (project::loadProject(path, state, &error)) {
        apply(state);
        return true;
    }
    TextTable& texts = context_.texts;
    context_.ask().error(&window_, QString(),
                         texts.Translate(QStringLiteral("Projekt wurde nicht geöffnet.")) + QLatin1Char('\n') + path
                             + QLatin1Char('\n') + (isRefusal(error) ? texts.Translate(error) : error));
    return false;
}

// Opens a modal file dialog in the folder of the last accepted choice (empty at first), filtered
// to *.spr. The default suffix turns a typed name such as plan into plan.spr, and open mode
// accepts only an existing file. Cancelling, or accepting with nothing selected, returns an empty
// string and keeps lastFolder_. Because it is virtual, a subclass can supply the path without a
// dialog.
QString ProjectCommands::chooseFile(bool save)
{
    QFileDialog dialog(&window_, QString(), lastFolder_,
                       context_.texts.Translate(QStringLiteral("Lettrax Projekt (*.spr)")));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("spr"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    lastFolder_ = dialog.directory().absolutePath();
    return dialog.selectedFiles().constFirst();
}

void ProjectCommands::saveAs()
{
    const QString path = chooseFile(true);
    // An empty path from chooseFile means no file was chosen, so nothing is written and no message
    // appears.
    if (!path.isEmpty())
        saveTo(path);
}

void ProjectCommands::open()
{
    const QString path = chooseFile(false);
    // As in saveAs, no chosen file leaves the pages as they are.
    if (!path.isEmpty())
        openFrom(path);
}
