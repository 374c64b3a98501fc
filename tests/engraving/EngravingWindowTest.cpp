// The "3D Gravur" window: its preset views, the DXF it saves and the
// program it hands on, and every text it shows translated.

#include "../frame/FrameFixture.h"
#include "engraving/EngravingOutput.h"
#include "BarEngraving.h"
#include "TranslationCheck.h"
#include "ui/engraving/EngravingHost.h"
#include "ui/engraving/EngravingView.h"
#include "ui/engraving/EngravingWindow.h"
#include "ui/widgets/TranslateAll.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <gtest/gtest.h>

using namespace engraving;

namespace {

constexpr double kPi = 3.14159265358979323846;

// The host answers the settings dialog with preset settings and the accept flag. It counts the
// dialogs and keeps the lines that are handed to the CNC editor.
class AnsweringHost : public EngravingHost {
public:
    bool accept = true;
    writers::GCodeSettings answer;
    QStringList handed;
    int dialogs = 0;

    bool chooseGCodeSettings(const writers::TextBounds&, writers::GCodeSettings& settings) override
    {
        ++dialogs;
        // The dialog's answer replaces the settings whole, whatever the bounds are.
        settings = answer;
        return accept;
    }
    void showInCncEditor(const QStringList& lines, QWidget*) override { handed = lines; }
};

void trigger(EngravingWindow& window, const char* name)
{
    QAction* action = window.findChild<QAction*>(QString::fromLatin1(name));
    // When the action is missing, the ASSERT returns only from this helper; the calling test
    // carries on.
    ASSERT_NE(action, nullptr) << name;
    action->trigger();
}

} // namespace

class EngravingWindowTest : public FrameFixture {};

TEST_F(EngravingWindowTest, PresetViewsSetTheRotations)
{
    EngravingWindow window(*context);
    // The window opens at zoom 1, shifted by -400, and tilted to the same rotations that
    // ToolButton4 restores.
    const BackplotView start = window.view()->view();
    EXPECT_DOUBLE_EQ(start.zoom, 1);
    EXPECT_DOUBLE_EQ(start.tx, -400);
    EXPECT_DOUBLE_EQ(start.rotzv, 7 * kPi / 4);
    EXPECT_DOUBLE_EQ(start.rotxv, 21 * kPi / 8);
    struct Case {
        const char* button;
        double rotx, rotz, roty;
    };
    const Case cases[] = {
        {"ToolButton1", kPi, 0, 0},          {"ToolButton2", 0, kPi, 0},
        {"ToolButton3", kPi / 2, 0, 0},      {"ToolButton5", kPi / 2, kPi, 0},
        {"ToolButton8", kPi / 2, 3 * kPi / 2, 0}, {"ToolButton10", kPi / 2, kPi / 2, 0},
        {"ToolButton4", 21 * kPi / 8, 7 * kPi / 4, 0},
        {"ToolButton25", 3 * kPi / 2, 0, kPi / 2}, {"ToolButton27", 3 * kPi / 2, 0, kPi / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // skalz is set to 3 before each preset, so the check below shows that every preset resets
        // it to 1.
        window.view()->view().skalz = 3;
        trigger(window, c.button);
        const BackplotView& v = window.view()->view();
        EXPECT_NEAR(v.rotxv, c.rotx, 1e-12);
        EXPECT_NEAR(v.rotzv, c.rotz, 1e-12);
        EXPECT_NEAR(v.rotyv, c.roty, 1e-12);
        EXPECT_DOUBLE_EQ(v.skalz, 1);
    }
    // ToolButton6 zooms in by a factor of 1.1, taking the zoom from 1 to 1.1. The last preset left
    // rotzv at 0, so RotLeftBtn turns it to -pi/16.
    trigger(window, "ToolButton6");
    EXPECT_NEAR(window.view()->view().zoom, 1.1, 1e-12);
    trigger(window, "RotLeftBtn");
    EXPECT_NEAR(window.view()->view().rotzv, -kPi / 16, 1e-12);
}

TEST_F(EngravingWindowTest, SavesDxfAndHandsTheProgramOn)
{
    EngravingWindow window(*context);
    AnsweringHost host;
    host.answer.height = 40;
    window.setHost(&host);
    // The 250 given here is the same value passed to engravingDxf below, so the saved file must
    // match that output byte for byte.
    window.setEngraving(barEngraving(), 250);
    // A maximum depth of 3 with no step-down gives the vcarve settings {3, 0} that are expected
    // below.
    window.maxDepthSpin->setValue(3);

    const QString path = dataFile(QStringLiteral("e.dxf"));
    // The file chooser is replaced so that saving opens no dialog.
    window.chooseDxfFile = [&] { return path; };
    window.SaveDxfBtnClick();
    EXPECT_EQ(testsupport::readFile(path), engravingDxf(barEngraving(), 250));

    window.GCodeBtnClick();
    EXPECT_EQ(host.dialogs, 1);
    EXPECT_EQ(host.handed, vcarveProgram(barEngraving(), host.answer, {3, 0}).lines);

    host.handed.clear();
    // When the dialog is declined, nothing is handed on.
    host.accept = false;
    window.GCodeBtnClick();
    EXPECT_TRUE(host.handed.isEmpty());

    host.accept = true;
    // A step of 0.0001 over a depth of 3 needs 30000 passes, which is more than the 1000 allowed.
    // The program is refused with a single message, and nothing is handed on.
    window.stepDownSpin->setValue(0.0001);
    window.GCodeBtnClick();
    EXPECT_TRUE(host.handed.isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);

    // The folder does not exist, so saving fails and a second message is shown.
    window.chooseDxfFile = [&] { return dataFile(QStringLiteral("missing/e.dxf")); };
    window.SaveDxfBtnClick();
    EXPECT_EQ(prompts.shown.size(), 2);
}

TEST(EngravingTranslations, EveryShownTextIsTranslated)
{
    TranslationCheck check;
    EngravingWindow window(check.context);
    TranslateAll(check.texts, &window);
    // These messages appear only on failure, so translating the window's widgets does not reach
    // them. Each is translated here by hand.
    for (const char16_t* text :
         {u"Die Zustellung ist zu klein: mehr als 1000 Durchgänge. Es wurde nichts ausgegeben.",
          u"Das Tiefenbild eines Zeichens wäre zu groß. Bitte eine kleinere Ausgabe Schriftauflösung wählen.",
          u"Der Text ergibt zu viele Gravurlinien. Bitte eine kleinere Ausgabe Schriftauflösung oder einen kürzeren Text wählen."})
        check.texts.Translate(text);
    check.expectComplete({QStringLiteral("Drehmaschine Durchmesser"), QStringLiteral("Maximale Tiefe (0 = keine Grenze):")});
}
