/*
 * Drives the backplot widget, its run and its page through real Qt events and hooks. A click picks
 * a block, a drag rotates or pans, the wheel zooms, one block is run at a time, and the page
 * handles translations, DXF export and printing; the view options are saved and restored. Plot
 * builds one editor, widget and run on a temporary settings file, and loading puts a program into
 * the editor with the caret at the start. The run draws into the widget, and the widget's view
 * matrix turns model points into the pixels the tests click on.
 */
#include "ShippedTexts.h"
#include "TestSupport.h"

#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "ui/cnc/BackplotPage.h"
#include "ui/cnc/BackplotRun.h"
#include "ui/cnc/BackplotWidget.h"
#include "ui/cnc/ViewSettingsDialog.h"
#include "ui/cnc/PicturePrintDialog.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TranslateAll.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// Members are built in declaration order. store needs dir, context needs texts and store, and run
// holds references to context, editor and view, so it comes last.
struct Plot {
    Plot() : store(dir.filePath("settings.ini")), context{AppFolders{dir.path(), dir.path()}, texts, store}
    {
        context.commandLine = true;
        view.resize(400, 300);
    }
    void load(const QByteArray& program)
    {
        editor.insertText(program);
        editor.setCaretPosition(0);
    }
    QTemporaryDir dir;
    TextTable texts;
    SettingsStore store;
    AppContext context;
    TextEditor editor;
    BackplotWidget view;
    BackplotRun run{context, editor, view};
};

// The centre of the drawn line of a block in the current view.
QPoint pixelOfBlock(BackplotWidget& view, const BackplotPath& path, qint64 textStart)
{
    view.picture();
    // Starts at 1 because a segment runs from the previous point. It returns the middle of the
    // first visible segment whose block starts at textStart, or (−1, −1) when there is none.
    for (qint64 i = 1; i < path.size(); ++i)
        if (path.at(i).textStart == textStart && path.at(i).visible) {
            const Mat4 M = view.view().matrix(view.width(), view.height());
            const ScreenPoint a = projectSegment(M, path.at(i - 1)), b = projectSegment(M, path.at(i));
            return {(a.x + b.x) / 2, (a.y + b.y) / 2};
        }
    return {-1, -1};
}

} // namespace

TEST(BackplotWidget, ClickOnALineSelectsItsBlock)
{
    Plot p;
    const QByteArray program = "G0 X10 Y0\nG1 X10 Y20\nG1 X-5 Y20\n";
    p.load(program);
    p.run.runNow();
    applyFixedView(p.view.view(), FixedView::Top);
    p.view.viewChanged();
    ASSERT_TRUE(p.view.zoomToFit());
    // The second block starts at offset 10 of the program.
    const qint64 second = program.indexOf("G1 X10");
    const QPoint at = pixelOfBlock(p.view, p.run.interpreter().lines(), second);
    ASSERT_GE(at.x(), 0);
    QTest::mouseClick(&p.view, Qt::LeftButton, {}, at);
    // A click selects the block from its first character up to the character before the next
    // block, which is its line break.
    EXPECT_EQ(p.editor.document().markx(), second);
    EXPECT_EQ(p.editor.document().curx(), program.indexOf("G1 X-5") - 1);

    // Background: nothing selected, a drag would start instead.
    p.editor.setCaretPosition(0);
    // (2, 2) is background, so the caret is not turned into a selection.
    QTest::mouseClick(&p.view, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_FALSE(p.editor.IsSomethingSelected());
}

TEST(BackplotWidget, DragRotatesAndPansAndWheelZooms)
{
    Plot p;
    p.load("G1 X1\n");
    p.run.runNow();
    const BackplotView before = p.view.view();
    // The move event carries the held left button; a drag of (100, 50) pixels turns rotzv by 1.0
    // and rotxv by −0.5.
    QTest::mousePress(&p.view, Qt::LeftButton, {}, QPoint(5, 5));
    QMouseEvent move(QEvent::MouseMove, QPointF(105, 55), QPointF(105, 55), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&p.view, &move);
    QTest::mouseRelease(&p.view, Qt::LeftButton, {}, QPoint(105, 55));
    EXPECT_DOUBLE_EQ(p.view.view().rotzv, before.rotzv + 1.0);
    EXPECT_DOUBLE_EQ(p.view.view().rotxv, before.rotxv - 0.5);

    p.view.setTool(BackplotWidget::Tool::Hand);
    QTest::mousePress(&p.view, Qt::LeftButton, {}, QPoint(5, 5));
    // With the hand tool, press and release alone pan by the pointer's movement in pixels: (25 −
    // 5, 0 − 5).
    QTest::mouseRelease(&p.view, Qt::LeftButton, {}, QPoint(25, 0));
    EXPECT_EQ(p.view.view().tx, 20);
    EXPECT_EQ(p.view.view().ty, -5);
}

// A program that draws nothing leaves only the axes, and zoomToFit then returns false without
// touching the zoom.
TEST(BackplotWidget, ZoomToFitWithOnlyTheAxesDoesNothing)
{
    Plot p;
    p.load("(nothing but a comment)\n");
    p.run.runNow();
    const double zoom = p.view.view().zoom;
    EXPECT_FALSE(p.view.zoomToFit());
    EXPECT_EQ(p.view.view().zoom, zoom);
}

TEST(BackplotWidget, OneLineAdvancesOneBlockAtATime)
{
    Plot p;
    const QByteArray program = "G1 X1\nG1 X2\nG1 X3\nG1 X4\n";
    p.load(program);
    GcodeInterpreter& run = p.run.interpreter();
    // Each line "G1 Xn\n" is 6 bytes, so after n blocks the selection starts at the block just
    // run, 6 × (n − 1).
    for (qint64 n = 1; n <= 3; ++n) {
        p.run.oneLine();
        ASSERT_TRUE(QTest::qWaitFor([&] { return p.run.paused() && run.blocksExecuted() == n; })) << n;
        // Nothing runs on by itself.
        QTest::qWait(150);
        EXPECT_EQ(run.blocksExecuted(), n);
        EXPECT_EQ(p.editor.document().selStart(), 6 * (n - 1)) << n;
    }
    // refresh runs the rest without pausing, to all 4 blocks.
    p.run.refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !p.run.running(); }));
    EXPECT_EQ(run.blocksExecuted(), 4);
}

// ShippedTexts records every lookup. The page and both dialogs are translated, and every text seen
// must have an English row. Actions are found by their German key and show the English text
// afterwards.
TEST(BackplotWidget, EveryTextOfThePageHasATranslation)
{
    Plot p;
    ShippedTexts watch(p.texts);
    ASSERT_TRUE(watch.loaded());
    auto* editor = new TextEditor;
    BackplotPage page(p.context, editor);
    TranslateAll(p.texts, &page);
    PicturePrintDialog print(p.context);
    TranslateAll(p.texts, &print);
    ViewSettingsDialog options(p.context);
    TranslateAll(p.texts, &options);
    EXPECT_GT(watch.seen().size(), 25u);
    EXPECT_TRUE(watch.withoutEnglish().isEmpty()) << watch.withoutEnglish().join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(page.action(QStringLiteral("Pause")), nullptr);
    EXPECT_EQ(page.action(QStringLiteral("Eine Zeile weiter"))->text(), QStringLiteral("Next line"));
}

namespace {
// Collects errors as "caption: text" instead of showing a box.
struct RecordingPrompts : UserPrompts {
    void error(QWidget*, const QString& caption, const QString& text) override { errors << caption + ": " + text; }
    QStringList errors;
};
} // namespace

TEST(BackplotWidget, DxfExportWritesTheRunAndReportsAFileThatCannotBeWritten)
{
    Plot p;
    RecordingPrompts prompts;
    p.context.prompts = &prompts;
    auto* editor = new TextEditor;
    BackplotPage page(p.context, editor);
    editor->insertText("G0 X1 Y2\nG1 X3\n");
    page.run()->runNow();
    const QString target = p.dir.filePath("path.dxf");
    // The file hook stands in for the file dialog; the run's single path comes out as one
    // POLYLINE.
    page.chooseDxfFile = [&] { return target; };
    ASSERT_TRUE(page.DXFExport1Click());
    const QByteArray dxf = testsupport::readFile(target);
    EXPECT_EQ(dxf.count("POLYLINE"), 1);
    EXPECT_TRUE(prompts.errors.isEmpty());

    // A file that cannot be created makes the export return false with one error naming the path.
    page.chooseDxfFile = [&] { return p.dir.filePath("missing-folder/path.dxf"); };
    EXPECT_FALSE(page.DXFExport1Click());
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors.front().contains(QStringLiteral("missing-folder/path.dxf")));

    // An empty name means the user cancelled: false, and no new error.
    page.chooseDxfFile = [] { return QString(); }; // cancelled
    EXPECT_FALSE(page.DXFExport1Click());
    EXPECT_EQ(prompts.errors.size(), 1);
}

TEST(BackplotWidget, PrintingPutsThePictureOnAPage)
{
    Plot p;
    RecordingPrompts prompts;
    p.context.prompts = &prompts;
    auto* editor = new TextEditor;
    BackplotPage page(p.context, editor);
    page.resize(600, 400);
    editor->insertText("G1 X10 Y10\n");
    page.run()->runNow();
    PicturePrintDialog dialog(p.context);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = p.dir.filePath("plot.pdf");
    printer.setOutputFileName(pdf);

    // The single shot fires once the dialog's own event loop runs, so the dialog closes itself
    // while printBackplot is waiting on it.
    QTimer::singleShot(0, &dialog, &QDialog::reject);
    // A rejected dialog prints nothing and creates no file.
    EXPECT_FALSE(page.printBackplot(dialog, printer));
    EXPECT_FALSE(QFile::exists(pdf));

    QTimer::singleShot(0, &dialog, &QDialog::accept);
    ASSERT_TRUE(page.printBackplot(dialog, printer));
    EXPECT_TRUE(testsupport::readFile(pdf).startsWith("%PDF"));
    EXPECT_EQ(printer.docName(), QStringLiteral("CNC Backplot"));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

// colorButton(4) offers the current G2 colour and takes the chooser's answer. An invalid QColor
// counts as cancelled and keeps the old colour. save writes through the settings store, and
// restore in a new dialog reads it back, with untouched colours keeping their defaults.
TEST(BackplotWidget, OptionsKeepColoursAndFontSize)
{
    Plot p;
    {
        ViewSettingsDialog form(p.context);
        EXPECT_EQ(form.colors().g0, 0x00ACFFu);
        QColor offered;
        form.chooseColor = [&](const QColor& current) {
            offered = current;
            return QColor(1, 2, 3);
        };
        form.colorButton(4)->click(); // G2
        EXPECT_EQ(offered, QColor(0, 255, 0));
        form.chooseColor = [](const QColor&) { return QColor(); }; // cancelled
        form.colorButton(1)->click();
        EXPECT_EQ(form.colors().g2, 0x010203u);
        EXPECT_EQ(form.colors().background, 0u);
        form.setFontSize(17);
        form.save();
    }
    ViewSettingsDialog again(p.context);
    again.restore();
    EXPECT_EQ(again.colors().g2, 0x010203u);
    EXPECT_EQ(again.colors().g3, 0xFF0000u);
    EXPECT_EQ(again.fontSize(), 17);
}
