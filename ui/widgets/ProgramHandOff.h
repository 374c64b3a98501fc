#pragma once

#include <QStringList>

class QWidget;

enum class HandedDialect { Mill, Essi };

// A program for the CNC editor and how the editor must read it: the
// window's next show selects its dialect, and arc centres are read the way
// the program writes them.
struct HandedProgram {
    QStringList lines;
    HandedDialect dialect = HandedDialect::Mill;
    bool absoluteArcCentres = false;
};

// Where a window sends a program it generated: the CNC editor, which only the
// application's top knows. The top implements it and hands it down.
class ProgramHandOff {
public:
    virtual ~ProgramHandOff() = default;

    // Loads the program into the CNC editor and shows it. False when the
    // program could not be handed over (the user has been told when a file
    // could not be written).
    virtual bool handProgram(const HandedProgram& program, QWidget* parent) = 0;
};
