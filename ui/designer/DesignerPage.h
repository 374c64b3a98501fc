#pragma once

#include "designer/DesignerOutput.h"
#include "designer/DesignerSheet.h"

#include <QWidget>
#include <functional>
#include <memory>

class AddTextDialog;
class QAction;
class QScrollBar;
class QSpinBox;
class QPushButton;
class QToolButton;
class SingleLineTextDialog;
struct AppContext;

// What the designer takes from the pages around it; the application's top
// fills it in.
struct DesignerLinks {
    // The TrueType page's font engine.
    outline::FontEngineInterface& trueTypeFonts;
    // The single-line page's font store (objects whose font is not offered
    // are drawn in it) and the offered fonts.
    const singleline::FontStore& singleLineStore;
    std::function<std::vector<singleline::OfferedFont>()> offeredFonts;
    // The pages' current settings and the "Datei" option for polylines.
    std::function<designer::DesignerSettings()> settings;
    // The TrueType faces for "Schriftart:".
    QStringList trueTypeFaces;
};

class DesignerCanvas;

// The tab "Designer": text objects placed freely on a sheet, each in its own
// font, moved and deleted with the mouse, zoomed and scrolled, and written
// as one DXF drawing.
class DesignerPage : public QWidget {
    Q_OBJECT
public:
    DesignerPage(AppContext& context, DesignerLinks links, QWidget* parent = nullptr);
    ~DesignerPage() override;

    designer::DesignerSheet& sheet() { return sheet_; }
    designer::DesignerView view() const;
    // Replaces every object (a project was opened) and repaints.
    void setObjects(std::vector<designer::DesignerObject> objects);
    // Repaints the sheet (also after a change the page does not see).
    void repaintSheet();
    // Font files may have changed: load them again on the next painting.
    void forgetFonts();

    // Writes the DXF of the whole arrangement; false with a message shown
    // when the file cannot be written.
    bool saveDxf(const QString& fileName);

    // What the writers of the arrangement take: the pages' settings in force
    // and the single-line fonts of the objects.
    designer::DesignerSettings settings() const { return links_.settings(); }
    designer::SingleLineFontSource& singleLineFonts() { return *fonts_; }
    outline::FontEngineInterface& trueTypeFonts() { return links_.trueTypeFonts; }

    // The mouse on the sheet, in sheet widget pixels.
    void pressAt(QPoint pixel);
    void dragTo(QPoint pixel);
    void releaseAt(QPoint pixel);

    // Controls, named as the program knows them.
    QToolButton* addTextButton = nullptr;
    QToolButton* addSingleLineTextButton = nullptr;
    QToolButton* moveButton = nullptr;
    QToolButton* deleteButton = nullptr;
    QSpinBox* zoomSpin = nullptr;
    QScrollBar* horizontalBar = nullptr;
    QScrollBar* verticalBar = nullptr;
    QPushButton* saveDxfButton = nullptr;
    // Enabled by the writers when they take them over.
    QPushButton* gcodeButton = nullptr;
    QPushButton* essiButton = nullptr;
    QPushButton* serialButton = nullptr;
    QAction* undoAction = nullptr;
    QAction* redoAction = nullptr;
    DesignerCanvas* sheetBox = nullptr;

    // The dialogs of the two "erzeugen" tools (made on first use).
    AddTextDialog& addTextDialog();
    SingleLineTextDialog& singleLineTextDialog();

protected:
    void showEvent(QShowEvent* event) override;
    // Asks for the DXF file; empty when cancelled. Tests answer it.
    virtual QString chooseDxfFile();
    // Shows a dialog modally; tests answer it.
    virtual int execDialog(QDialog& dialog);

private:
    friend class DesignerCanvas;
    QWidget* buildToolBar();
    void paintSheet(QImage& image);
    void saveDxfClicked();
    void edited();

    AppContext& context_;
    DesignerLinks links_;
    designer::DesignerSheet sheet_;
    std::unique_ptr<designer::SingleLineFontCache> fonts_;
    // Repaints while scrolling and moving only place the kept outlines.
    designer::ObjectOutlineCache outlines_;
    AddTextDialog* addTextDialog_ = nullptr;
    SingleLineTextDialog* singleLineTextDialog_ = nullptr;
    bool moving_ = false;
    QPoint moveStart_;
    QPoint moveCurrent_;
    QString lastFolder_;
};

// sheetBox: the sheet, drawn off-screen and copied, with a cross cursor.
class DesignerCanvas : public QWidget {
    Q_OBJECT
public:
    explicit DesignerCanvas(DesignerPage& page);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DesignerPage& page_;
};
