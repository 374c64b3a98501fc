#pragma once

#include "writers/ProgramSettings.h"
#include "writers/TextBounds.h"

#include <QStringList>

class QWidget;

// What the 3D engraving window needs from the program around it: the G-code
// dialog and the hand-off of a program to the CNC editor.
class EngravingHost {
public:
    virtual ~EngravingHost() = default;

    // Shows the G-code dialog for a text of these bounds; false when it was
    // cancelled. settings then holds what the dialog says.
    virtual bool chooseGCodeSettings(const writers::TextBounds& bounds, writers::GCodeSettings& settings) = 0;
    // Hands the program to the CNC editor and shows it.
    virtual void showInCncEditor(const QStringList& lines, QWidget* parent) = 0;
};
