/*
 * Drives the DXF editor window through its calls and events: fitting the view and zooming with the
 * wheel, layout tabs, opening bad files, closing with changes, return results, the page setup
 * fields, the layer dialog and printing to PDF. The DxfEditor fixture adds wheel(), which sends
 * one wheel event at the centre of the paint box. Modal dialogs are answered from a zero-time
 * timer queued before the call that opens them, because that call blocks until the dialog closes.
 */
#include "DxfEditorWindowFixture.h"
#include "dxf/DxfWalk.h"
#include "ui/dxfeditor/DxfPageSetupDialog.h"
#include "ui/dxfeditor/DxfTableDialogs.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

class DxfEditor : public DxfEditorWindowFixture {
protected:
    void wheel(int delta, Qt::KeyboardModifiers modifiers)
    {
        DxfPaintBox* box = window->paintBox();
        const QPointF at(box->width() / 2.0, box->height() / 2.0);
        // The delta goes in as the vertical angle delta with no pixel delta; 120 is one notch.
        QWheelEvent e(at, box->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(box, &e);
    }
};

} // namespace

TEST_F(DxfEditor, AnEmptyDrawingFitsTheTenUnitSquare)
{
    const DxfView& v = window->paintBox()->view();
    ASSERT_GT(v.width, 100);
    // The left edge plus the right edge lands near the width only when the margins on both sides
    // match.
    EXPECT_NEAR(v.toScreenX(0) + v.toScreenX(10), v.width - 10, 2); // centred
    // Screen y grows downward, so drawing y 10 lies above drawing y 0.
    EXPECT_LT(v.toScreenY(10), v.toScreenY(0));
    EXPECT_GE(v.toScreenY(10), 0);
    EXPECT_LE(v.toScreenY(0), v.height);
    EXPECT_EQ(window->windowTitle(),
              texts.Translate(u"DXF Editor") + QStringLiteral(" - [") + texts.Translate(u"unbenannt.dxf") + "]");
}

TEST_F(DxfEditor, WheelZoomsAboutTheMouseAndScrollsWithCtrlOrShift)
{
    DxfView& v = window->paintBox()->view();
    const double zoom = v.zoom;
    const int h = v.h, vv = v.v;
    // With Ctrl, a notch down scrolls by 2000 instead of zooming, and the scroll bar follows the
    // view.
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(v.zoom, zoom);
    EXPECT_EQ(v.v, vv + 2000);
    EXPECT_EQ(window->verticalBar()->value(), vv + 2000);
    wheel(120, Qt::ShiftModifier);
    // With Shift, a notch up scrolls sideways, lowering h by 2000.
    EXPECT_EQ(v.h, h - 2000);
    wheel(120, Qt::NoModifier);
    // A plain notch up zooms in by a factor of 1.2.
    EXPECT_NEAR(v.zoom, zoom * 1.2, 1e-9);
}

TEST_F(DxfEditor, TabsFollowTheLayoutsAndALayoutGetsItsViewportsOnce)
{
    ASSERT_TRUE(window->openfilewithname(corpus("text_in_viewports.dxf")));
    const QStringList tabs = window->drawing().index().tabs;
    ASSERT_EQ(window->tabBar()->count(), tabs.size());
    for (int t = 0; t < tabs.size(); ++t)
        EXPECT_EQ(window->tabBar()->tabText(t), tabs[t]);
    // A new drawing's Layout1 has no viewport: one is added on entering it.
    window->newDrawing(false);
    const int before = window->drawing().index().anzpoly();
    // Entering Layout1 of a new drawing adds one viewport and marks the drawing changed; the
    // second visit below adds none.
    window->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(window->drawing().index().anzpoly(), before + 1);
    EXPECT_TRUE(window->drawing().changed);
    window->tabBar()->setCurrentIndex(0);
    window->tabBar()->setCurrentIndex(1);
    EXPECT_EQ(window->drawing().index().anzpoly(), before + 1);
}

TEST_F(DxfEditor, AFileThatIsNoDrawingKeepsTheOpenOne)
{
    ASSERT_TRUE(window->openfilewithname(corpus("hatches_1.dxf")));
    const int entities = window->drawing().index().anzpoly();
    const QString text = data.filePath(QStringLiteral("notes.dxf"));
    testsupport::writeFile(text, "just some words\nno sections\n");
    EXPECT_FALSE(window->openfilewithname(text));
    EXPECT_FALSE(window->openfilewithname(data.filePath(QStringLiteral("missing.dxf"))));
    EXPECT_EQ(window->drawing().index().anzpoly(), entities);
    // Both failed opens show a prompt, and the first one names the file as not a DXF file.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(prompts.shown[0].contains(texts.Translate(u"Die Datei ist keine DXF Datei:")))
        << prompts.shown[0].toStdString();
}

TEST_F(DxfEditor, ClosingAChangedDrawingAsks)
{
    window->drawing().SetChanged();
    prompts.answer = QMessageBox::Cancel;
    // Cancel keeps the changed drawing open, and the recorded prompt starts with the Speichern
    // title and the separator.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(prompts.shown.last().startsWith(texts.Translate(u"Speichern") + "|"));
    prompts.answer = QMessageBox::No;
    EXPECT_TRUE(window->close());
}

TEST_F(DxfEditor, ReturnCommandsCloseWithTheirResult)
{
    window->finishWith(1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), 1);
    window->show();
    window->finishWith(0);
    EXPECT_EQ(window->result(), 0);
}

TEST_F(DxfEditor, InchTwinsFollowTheMillimetreFields)
{
    DxfPageSetupDialog* d = window->pageSetupDialog();
    // 25.39995 mm is within 1e-4 of one inch.
    d->millimetresSpin->setValue(25.39995);
    EXPECT_NEAR(d->mmInch->value(), 1, 1e-4);
    // The millimetre field also follows its inch twin, so 2 inches give about 50.8 mm.
    d->marginInch->setValue(2);
    EXPECT_NEAR(d->marginSpin->value(), 50.7999, 1e-4);
    // Kept in the editor's section of the settings file.
    d->save(*settings, QStringLiteral("TDXFMainForm"));
    DxfPageSetupDialog other;
    other.load(*settings, QStringLiteral("TDXFMainForm"));
    EXPECT_NEAR(other.marginSpin->value(), 50.7999, 1e-4);
    EXPECT_NEAR(other.marginInch->value(), 2, 1e-4);
}

TEST_F(DxfEditor, TheLayerDialogHidesALayerAsOneUndoStep)
{
    ASSERT_TRUE(window->openfilewithname(corpus("colors.dxf")));
    ASSERT_GT(window->drawing().index().anzlayer(), 0);
    // Queued before layersClick, because the layer dialog blocks until it is closed.
    QTimer::singleShot(0, [this] {
        DxfLayerDialog* d = window->layerDialog();
        d->list->setCurrentItem(d->list->topLevelItem(0));
        d->findChild<QPushButton*>(QStringLiteral("HideBtn"))->click();
        d->findChild<QPushButton*>(QStringLiteral("OkBtn"))->click();
    });
    window->layersClick();
    const TLayer& first = window->drawing().index().layers.front();
    // A hidden layer keeps a negative colour number; the check applies only to layers that have a
    // colour.
    if (first.colorpresent) {
        EXPECT_LT(first.colornr, 0);
        EXPECT_EQ(window->drawing().undos().size(), 1u);
    }
    EXPECT_TRUE(window->drawing().changed);
}

TEST_F(DxfEditor, PrintingWithoutAPrinterWritesThePdfTheUserChose)
{
    ASSERT_TRUE(window->openfilewithname(corpus("hatches_1.dxf")));
    const QString pdf = data.filePath(QStringLiteral("out.pdf"));
    window->choosePrintTarget = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    };
    window->printer().setOutputFormat(QPrinter::PdfFormat);
    // With no output file set, the print target comes from choosePrintTarget, which here names
    // out.pdf.
    window->printer().setOutputFileName(QString());
    EXPECT_TRUE(window->printNow());
    // More than 500 bytes shows that the drawing was actually written, not just an empty file
    // created.
    EXPECT_GT(QFileInfo(pdf).size(), 500);
}
