#pragma once

#include "ui/widgets/ProgramHandOff.h"

class CncEditorWindow;
class WindowOpener;
struct AppContext;

// Hands a program the main window generated to the CNC editor: clears the
// editor (the program starts without a file name), writes the program to
// tempout.cnc in the data folder (or a fallback name), loads it into the
// editor control and, unless a command-line job runs, shows the editor
// window modally. When no file could be written the user is told
// ("Konnte Datei nicht anlegen.") and false is returned.
bool handProgramToCncEditor(AppContext& context, CncEditorWindow& cnc, const HandedProgram& program,
                            QWidget* parent = nullptr);

// The hand-off the top gives the pages: to the CNC editor among the windows.
class CncEditorHandOff : public ProgramHandOff {
public:
    CncEditorHandOff(AppContext& context, const WindowOpener& windows) : context_(context), windows_(windows) {}

    bool handProgram(const HandedProgram& program, QWidget* parent) override;

private:
    AppContext& context_;
    const WindowOpener& windows_;
};
