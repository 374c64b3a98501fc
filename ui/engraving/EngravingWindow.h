#pragma once

#include "engraving/EngravingOutput.h"

#include <QDialog>
#include <functional>
#include <memory>

class EngravingHost;
class EngravingView;
class FormSettings;
class QDoubleSpinBox;
class QPushButton;
class QToolBar;
struct AppContext;

// TGravur3DForm, "3D Gravur": the engraving pieces of the TrueType text in a
// rotatable 3D view, saved as DXF 3D lines or cut as a V-carving program
// through the G-code dialog and the CNC editor.
class EngravingWindow : public QDialog {
    Q_OBJECT
public:
    explicit EngravingWindow(AppContext& context, QWidget* parent = nullptr);
    ~EngravingWindow() override;

    void setHost(EngravingHost* host) { host_ = host; }
    // The engraving to show, with the divisor that turns its output pixels
    // into drawing units.
    void setEngraving(engraving::Engraving engraving, double outdivisor);
    const engraving::Engraving& engraving() const { return engraving_; }
    engraving::VCarveSettings vcarveSettings() const;
    EngravingView* view() const { return view_; }

    // The file dialog of "Als DXF speichern..."; tests replace it.
    std::function<QString()> chooseDxfFile;

    void SaveDxfBtnClick();
    void GCodeBtnClick();

    QPushButton* backButton = nullptr;
    QPushButton* saveDxfButton = nullptr;
    QPushButton* gcodeButton = nullptr;
    QDoubleSpinBox* maxDepthSpin = nullptr;
    QDoubleSpinBox* stepDownSpin = nullptr;
    QToolBar* toolBar = nullptr;
    QToolBar* moveBar = nullptr;

protected:
    void done(int result) override;

private:
    void buildToolBar();

    AppContext& context_;
    EngravingHost* host_ = nullptr;
    EngravingView* view_ = nullptr;
    std::unique_ptr<FormSettings> stored_;
    engraving::Engraving engraving_;
    double outdivisor_ = 72;
};
