#pragma once

#include "backplot/ViewMatrix.h"

#include <QWidget>

#include <functional>
#include <memory>

struct AppContext;
class BackplotRun;
class BackplotWidget;
class EditorHost;
class QAction;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTimer;
class TextEditor;

// The page "G-Code ansehen": the program text on the left, the backplot on
// the right, above them the run controls and the view controls.
class BackplotPage : public QWidget {
    Q_OBJECT
public:
    BackplotPage(AppContext& context, TextEditor* editor, QWidget* parent = nullptr);
    ~BackplotPage() override;

    BackplotWidget* view() const { return view_; }
    BackplotRun* run() const { return run_; }
    QSpinBox* delay() const { return delay_; }
    // The program's editor, and above it while they run the editors of
    // subprograms loaded from files.
    QStackedWidget* editors() const { return editors_; }
    EditorHost* host() const { return host_.get(); }
    QAction* action(const QString& german) const;
    // Turns the view on a 30 ms timer ("Automatisch rotieren").
    void setAutoRotate(bool on);
    // "DXF Export...": the tool path of the last run as 3D polylines. True
    // when written; a file that cannot be written is reported.
    bool DXFExport1Click();
    // The save dialog; tests replace it. Empty means cancelled.
    std::function<QString()> chooseDxfFile;
    // "Backplot drucken": the view's picture through the picture print
    // dialog onto printer, as the job "CNC Backplot". False when cancelled
    // or the printer failed (reported).
    bool printBackplot(class PicturePrintDialog& dialog, class QPrinter& printer);
    // Starts (or restarts) the one-second timer after an edit; when it
    // expires the program runs, and with fit the view then zooms to fit.
    void refreshSoon(bool fit);
    // The next run that finishes zooms to fit (a program just loaded), even
    // when the run is started by hand.
    void fitAfterNextRun() { fitAfterRun_ = true; }
    bool refreshPending() const;

    // The X words of a lathe run are diameters. The fixed views take it from
    // the menu, the two lathe views set it themselves.
    bool diameterMode() const { return diametermode_; }
    void setMenuDiameterMode(bool on) { menuDiameter_ = on; }
    // Asks the window to run again with its current options.
    std::function<void()> rerun;

private:
    QAction* addButton(class QToolBar* bar, const char16_t* text, std::function<void()> run);
    void fixedView(FixedView which);
    void latheView(bool diameter);
    void runFinished();

    AppContext& context_;
    TextEditor* editor_;
    BackplotWidget* view_;
    BackplotRun* run_;
    QSpinBox* delay_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QStackedWidget* editors_ = nullptr;
    std::unique_ptr<EditorHost> host_;
    QTimer* rotateTimer_ = nullptr;
    QTimer* editTimer_ = nullptr;
    QList<QAction*> actions_;
    bool diametermode_ = false;
    bool menuDiameter_ = false;
    bool fitAfterRun_ = false;
};
