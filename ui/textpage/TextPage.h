#pragma once

#include "outline/TrueTypeText.h"
#include "ui/widgets/PreviewPanner.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <initializer_list>

class CircleLayoutDialog;
class PreviewFrame;
class QButtonGroup;
class QComboBox;
class QImage;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TrueTypePreviewBox;

// What the main window's text pages have alike: the tool bar with the
// alignment and writer buttons, the column of controls beside a panned
// preview, the typed text and the circle dialog. A page builds its own
// controls and paints its own preview.
class TextPage : public QWidget {
    Q_OBJECT
public:
    ~TextPage() override;

    // The subdivision choice, "1" … "512"; its index is kept in options.dat
    // by the main window.
    QComboBox* subdivisionCombo() const { return subdivision_; }
    // The circle dialog the "Kreisförmig..." button opens.
    CircleLayoutDialog* circleDialog() const { return circleDialog_; }

    // The lines of "Schriftzug:".
    QStringList textLines() const;

    // Repaints the preview (also after a change the page does not see, such
    // as a project being loaded).
    void repaintPreview();
    TrueTypePreviewBox* previewBox() const { return previewBox_; }
    PreviewFrame* previewFrame() const { return previewFrame_; }

protected:
    struct PreviewNames {
        const char* box;
        const char* frame;
        const char* horizontalBar;
        const char* verticalBar;
    };
    TextPage(const char* name, const PreviewNames& preview, const PanSettings& pan, QWidget* parent);

    struct AlignmentButton {
        QToolButton** button;
        const char* name;
    };
    struct WriterButton {
        QPushButton** button;
        const char* name;
        const char* caption;
    };
    // The alignment buttons (left, centre, right; left checked) and the
    // writer buttons; the writers connect and enable their buttons.
    QWidget* buildToolBar(const char* name, const std::array<AlignmentButton, 3>& alignment,
                          std::initializer_list<WriterButton> writers);
    // The tool bar above, the controls beside the preview.
    void assemble(QWidget* toolBar, QWidget* controls);

    outline::Alignment alignment() const;
    virtual void paintPreview(QImage& image) = 0;

    // Set by the page when it builds them.
    QPlainTextEdit* text_ = nullptr;
    QComboBox* subdivision_ = nullptr;
    CircleLayoutDialog* circleDialog_ = nullptr;

private:
    TrueTypePreviewBox* previewBox_ = nullptr;
    PreviewFrame* previewFrame_ = nullptr;
    QButtonGroup* alignment_ = nullptr;
};
