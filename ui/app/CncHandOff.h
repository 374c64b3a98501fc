#pragma once

#include <QStringList>

class CNCForm;
class QWidget;
struct AppContext;

// Hands a program the main window generated to the CNC editor: clears the
// editor (the program starts without a file name), writes the program to
// tempout.cnc in the data folder (or a fallback name), loads it into the
// editor control and, unless a command-line job runs, shows the editor
// window modally. When no file could be written the user is told
// ("Konnte Datei nicht anlegen.") and false is returned.
enum class HandedDialect { Mill, Essi };

// A program for the editor and how the editor must read it: the window's
// next show selects its dialect, and arc centres are read the way the
// program writes them.
struct HandedProgram {
    QStringList lines;
    HandedDialect dialect = HandedDialect::Mill;
    bool absoluteArcCentres = false;
};

bool handProgramToCncEditor(AppContext& context, CNCForm& cnc, const HandedProgram& program,
                            QWidget* parent = nullptr);
