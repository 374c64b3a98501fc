/*
 * Passes a generated program into the CNC editor window: the editor is cleared and given the
 * program's arc-centre mode, the lines go through loadProgramIntoEditor with two callbacks onto
 * the editor, and then the Essi or mill page is chosen before the window is shown.
 * CncEditorHandOff finds the editor among the windows by its object name and returns false when it
 * is not there.
 */
#include "ui/app/CncHandOff.h"

#include "frame/HandOff.h"
#include "ui/app/ModalShow.h"
#include "texttable/MessageLists.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/WindowOpener.h"

bool handProgramToCncEditor(AppContext& context, CncEditorWindow& cnc, const HandedProgram& program, QWidget* parent)
{
    // A program handed over has no file yet: saving it must not replace the
    // file the editor held before.
    cnc.NewAll();
    // The arc-centre mode comes with the program and is set before any of its lines are loaded.
    cnc.setAbsoluteArcCentres(program.absoluteArcCentres);
    HandOffTarget target;
    target.loadIntoControl = [&cnc](const QString& path) { return cnc.loadHandedProgram(path); };
    target.openFile = [&cnc](const QString& path) { return cnc.OpenFileWithName(path); };
    // An empty path means no file could be written: the user sees main message 8, the editor stays
    // cleared and the caller gets false.
    if (loadProgramIntoEditor(context.folders, program.lines, target).isEmpty()) {
        context.ask().error(parent, QString(), MainMessage(context.texts, 8));
        return false;
    }
    if (program.dialect == HandedDialect::Essi)
        cnc.selectEssiOnShow();
    else
        cnc.selectMillOnShow();
    // In a command-line job the program is loaded, but no window is shown.
    if (!context.commandLine)
        showModally(cnc);
    return true;
}

bool CncEditorHandOff::handProgram(const HandedProgram& program, QWidget* parent)
{
    CncEditorWindow* cnc = windows_.get<CncEditorWindow>(QStringLiteral("TCNCForm"));
    return cnc && handProgramToCncEditor(context_, *cnc, program, parent);
}
