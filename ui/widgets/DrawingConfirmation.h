#pragma once

#include <QString>

#include <functional>

class DxfScene;
class QWidget;

// The DXF editor as the CNC window reaches it for an import, without
// including the code that composes it: the drawing is shown there, and the
// user confirms it or not. The application's top implements it.
class DrawingConfirmation {
public:
    virtual ~DrawingConfirmation() = default;

    // What runs once the user leaves the editor with "Okay, G-Code
    // erzeugen...": the drawing as shown and the tab shown.
    using Confirmed = std::function<void(const DxfScene& scene, int tab)>;

    // Opens the file in the DXF editor and shows the editor modally; returns
    // at once. False when the file could not be opened (the editor has said
    // why). Leaving the editor any other way runs nothing.
    virtual bool confirmDrawing(const QString& path, QWidget* parent, Confirmed confirmed) = 0;
};
