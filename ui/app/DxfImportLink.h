#pragma once

#include "ui/widgets/DrawingConfirmation.h"

class WindowOpener;

// The CNC window's import reaches the DXF editor of the window set here.
class DxfEditorConfirmation : public DrawingConfirmation {
public:
    explicit DxfEditorConfirmation(const WindowOpener& windows) : windows_(windows) {}

    bool confirmDrawing(const QString& path, QWidget* parent, Confirmed confirmed) override;

private:
    const WindowOpener& windows_;
};
