#pragma once

#include "ui/engraving/EngravingHost.h"

#include <QObject>

class TrueTypePage;
class WindowSet;
struct AppContext;

// "3D Gravur 45°..." of the TrueType page: builds the engraving of the
// page's text with progress and "Abbrechen" and shows it in the "3D Gravur"
// window. It is also what that window asks for the G-code dialog and the
// hand-off to the CNC editor: the one place where the engraving meets the
// other windows of the program.
class EngravingLauncher : public QObject, public EngravingHost {
    Q_OBJECT
public:
    EngravingLauncher(AppContext& context, TrueTypePage& page, WindowSet& windows);

    void Save3DBtnClick();
    bool busy() const { return busy_; }

    bool chooseGCodeSettings(const writers::TextBounds& bounds, writers::GCodeSettings& settings) override;
    void showInCncEditor(const QStringList& lines, QWidget* parent) override;

signals:
    // The build has ended, shown or not.
    void buildEnded();

private:
    AppContext& context_;
    TrueTypePage& page_;
    WindowSet& windows_;
    bool busy_ = false;
    bool fitted_ = false;
    bool absoluteArcCentres_ = false;
};
