// The CNC editor window's DXF import: the drawing shown in the DXF editor,
// converted on the user's OK and handed to the editor as a program.

#include "ui/cnc/CncEditorWindow.h"

#include "dxfgcode/DxfToGcode.h"
#include "frame/HandOff.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/cnc/BackplotPage.h"
#include "ui/cnc/DxfOptionsPage.h"
#include "ui/cnc/MachineMenu.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DrawingConfirmation.h"

#include <QAction>
#include <QFileDialog>
#include <QTabWidget>

void CncEditorWindow::DXFImport1Click()
{
    const QString name = chooseDrawing ? chooseDrawing() : QString();
    if (!name.isEmpty())
        opentheDXFnow(name);
}

bool CncEditorWindow::opentheDXFnow(const QString& name)
{
    if (!drawings_)
        return false;
    return drawings_->confirmDrawing(name, this,
                                     [this](const DxfScene& scene, int tab) { importDrawing(scene, tab); });
}

void CncEditorWindow::importDrawing(const DxfScene& scene, int tab)
{
    const DxfGcodeResult result = dxfToGcode(scene, tab, dxfOptions_->options(machine_->absoluteArcCenters()));
    if (!result.ok()) {
        context_.ask().error(this, context_.texts.Translate(u"DXF Import..."), context_.texts.Translate(result.error));
        return;
    }
    // The program replaces the text: unsaved changes are the user's to keep.
    if (!askToSave())
        return;
    HandOffTarget target;
    target.loadIntoControl = [this](const QString& path) {
        if (!loadHandedProgram(path))
            return false;
        // A new program: saving it must not replace the file held before.
        afilename_.clear();
        updateCaption();
        return true;
    };
    target.openFile = [this](const QString& path) { return OpenFileWithName(path); };
    if (loadProgramIntoEditor(context_.folders, result.lines, target).isEmpty()) {
        context_.ask().error(this, QString(), MainMessage(context_.texts, 8));
        return;
    }
    pages_->setCurrentWidget(page_);
    editor_->setFocus();
    page_->fitAfterNextRun();
    rerun();
    if (QAction* top = page_->action(QStringLiteral("Oben")))
        top->trigger();
}
