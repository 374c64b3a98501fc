#include "DxfEditorWindowFixture.h"
#include "TranslationCheck.h"
#include "ui/dxfeditor/DxfEditDialogs.h"
#include "ui/dxfeditor/DxfEditTools.h"
#include "ui/dxfeditor/DxfEditorWindow.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TranslateAll.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// The editing tools of the DXF editor driven through the paint box with the
// mouse and keys, as a user does.

namespace {

class DxfEditWindow : public DxfEditorWindowFixture {
protected:
    void SetUp() override
    {
        DxfEditorWindowFixture::SetUp();
        window->activateWindow();
        QApplication::processEvents();
        // One drawing unit is ten pixels, the origin near the lower left.
        DxfPaintBox* box = window->paintBox();
        box->setView(1000, -5000, 0);
    }
    QPoint at(double x, double y) const
    {
        const DxfView& v = window->paintBox()->view();
        return QPoint(int(std::lround(v.toScreenX(x))), int(std::lround(v.toScreenY(y))));
    }
    void click(double x, double y, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(window->paintBox(), button, keys, at(x, y));
    }
    QAction* action(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }
    int count(DxfKind kind) const
    {
        int n = 0;
        for (const DxfEntity& e : window->drawing().index().polys)
            n += e.kind == kind;
        return n;
    }
};

} // namespace

TEST_F(DxfEditWindow, DrawSelectDeleteAndUndoWithMouseAndKeys)
{
    action("LinieBtn")->trigger();
    click(1, 1);
    click(11, 1);
    click(11, 6);
    click(20, 20, Qt::RightButton);
    EXPECT_EQ(count(DxfKind::Line), 2);
    EXPECT_FALSE(action("LinieBtn")->isChecked());
    // A click on the first line selects it; Del deletes it; Ctrl+Z brings it back.
    click(6, 1);
    EXPECT_TRUE(window->drawing().index().polys[0].selected);
    QTest::keyClick(window.get(), Qt::Key_Delete);
    EXPECT_EQ(count(DxfKind::Line), 1);
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(count(DxfKind::Line), 2);
    // Ctrl+A, then Esc clears the selection.
    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(window->editController()->editor().anySelected());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->editController()->editor().anySelected());
}

// The first point releases the button of a tool that draws one entity; the
// tool still takes its remaining points. Line and Point repeat, so their
// buttons stay down until a right click ends them.
TEST_F(DxfEditWindow, TheFirstPointReleasesTheButtonOfASingleEntityTool)
{
    action("RechteckBtn")->trigger();
    ASSERT_TRUE(action("RechteckBtn")->isChecked());
    click(1, 1);
    EXPECT_FALSE(action("RechteckBtn")->isChecked());
    click(5, 4);
    EXPECT_EQ(count(DxfKind::LwPolyline), 1);

    action("PfeilBtn")->trigger();
    click(10, 10);
    EXPECT_FALSE(action("PfeilBtn")->isChecked());
    click(20, 10);
    click(20, 15); // the chain goes on with a plain line
    click(0, 0, Qt::RightButton);
    EXPECT_EQ(count(DxfKind::Line), 2);

    for (const char* name : {"LinieBtn", "PunktBtn"}) {
        action(name)->trigger();
        click(30, 30);
        click(35, 30);
        EXPECT_TRUE(action(name)->isChecked()) << name;
        click(0, 0, Qt::RightButton);
        EXPECT_FALSE(action(name)->isChecked()) << name;
    }
}

TEST_F(DxfEditWindow, DraggingASelectedLineMovesItToTheSnappedPoint)
{
    action("LinieBtn")->trigger();
    click(0, 0);
    click(10, 0);
    click(0, 0, Qt::RightButton);
    action("KreisBtn")->trigger();
    click(30, 30);
    click(32, 30);
    click(5, 0); // selects the line
    DxfPaintBox* box = window->paintBox();
    QTest::mousePress(box, Qt::LeftButton, {}, at(5, 0));
    QMouseEvent moveEvent(QEvent::MouseMove, at(20, 20), box->mapToGlobal(at(20, 20)), Qt::NoButton,
                          Qt::LeftButton, {});
    QApplication::sendEvent(box, &moveEvent);
    // Released a few pixels off the circle's centre: it lands there exactly.
    QTest::mouseRelease(box, Qt::LeftButton, {}, at(30.3, 29.8));
    const tpoly line = window->drawing().poly(0);
    EXPECT_DOUBLE_EQ(line.ps[0].x, 25);
    EXPECT_DOUBLE_EQ(line.ps[0].y, 30);
    EXPECT_EQ(window->drawing().undos().size(), 3u);
}

TEST_F(DxfEditWindow, ExactInputIsOneClickAndTheScaleDialogGivesTheFactor)
{
    auto* controller = window->editController();
    action("KreisBtn")->trigger();
    controller->exactX->setValue(2);
    controller->exactY->setValue(3);
    window->findChild<QPushButton*>(QStringLiteral("ClickHereBtn"))->click();
    controller->exactX->setValue(2);
    controller->exactY->setValue(4.5);
    window->findChild<QPushButton*>(QStringLiteral("ClickHereBtn"))->click();
    ASSERT_EQ(count(DxfKind::Circle), 1);
    EXPECT_DOUBLE_EQ(window->drawing().poly(0).radius, 1.5);

    QTest::keyClick(window.get(), Qt::Key_A, Qt::ControlModifier);
    action("Skalieren1")->trigger();
    QTimer::singleShot(0, [controller] {
        controller->scaleDialog->percent->setValue(200);
        controller->scaleDialog->accept();
    });
    click(2, 3); // the base point, snapped to the centre
    const tpoly c = window->drawing().poly(0);
    EXPECT_DOUBLE_EQ(c.radius, 3);
    EXPECT_DOUBLE_EQ(c.cx, 2);
    EXPECT_DOUBLE_EQ(c.cy, 3);
}

TEST(DxfEditTranslations, EveryShownTextIsTranslated)
{
    TranslationCheck check;
    DxfEditorWindow window(check.context);
    TranslateAll(check.texts, &window);
    for (const char16_t* text :
         {u"Fertig", u"Linienzug schließen", u"Der Skalierungsfaktor muss eine Zahl größer als 0 sein.",
          u"Der Winkel ist keine gültige Zahl.",
          u"Die Operation ergäbe ungültige Koordinaten und wurde nicht ausgeführt.",
          u"Das Array würde zu viele neue Objekte erzeugen. Bitte weniger Spalten oder Zeilen wählen.",
          u"Das Array erzeugt %1 neue Objekte. Fortfahren?",
          u"Das Achsverhältnis einer Ellipse muss größer als 0 und höchstens 1 sein."})
        check.texts.Translate(text);
    check.expectComplete({QStringLiteral("Klick an diese Stelle (Anstatt Mausklick)"),
                          QStringLiteral("Alles Auswählen"), QStringLiteral("Rotationswinkel eingeben"),
                          QStringLiteral("Die Rotation erfolgt im Uhrzeigersinn."), QStringLiteral("Array erstellen"),
                          QStringLiteral("Ellipsenbogen Mittelpunkt"), QStringLiteral("Vieleck")});
}
