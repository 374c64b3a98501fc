/*
 * Drives the TrueType page the way a user would, on a shown page built over a temporary folder. It
 * checks the controls' defaults, ranges and steps, that fill and arcs exclude each other, and that
 * every option change repaints the preview. It also checks that registered controls save to and
 * restore from the settings store, and that the circle layout dialog keeps its values and repaints
 * the preview when it closes. PageRig builds the page and offers two probes: repaints, which
 * compares the preview's paint count before and after a change, and inkPixels, which counts the
 * non-white pixels in the preview image.
 */
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/truetype/TrueTypePage.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/TrueTypePreviewBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

namespace {

// Members are built in declaration order, and each uses the ones above it: the store's file lives
// in dir, the context needs texts and store, and the page needs the context, so reordering them
// would hand a later member one not yet built.
struct PageRig {
    QTemporaryDir dir;
    TextTable texts;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    // Both folder entries of AppFolders point at the same temporary directory.
    AppContext context{AppFolders{dir.path(), dir.path()}, texts, store};
    TrueTypePage page{context};

    PageRig()
    {
        // Showing the page and handling pending events lays it out and lets the first paint happen
        // before any test reads the preview.
        page.resize(900, 600);
        page.show();
        QApplication::processEvents();
    }

    // Runs change and tells whether the preview was painted again.
    bool repaints(const std::function<void()>& change)
    {
        // Pending events are handled first so that a paint already queued by earlier setup is
        // counted into before, instead of being taken as caused by change.
        QApplication::processEvents();
        const int before = page.previewBox()->paintCount();
        change();
        QApplication::processEvents();
        // Any rise in the count is a repaint; several paints caused by one change still count
        // once.
        return page.previewBox()->paintCount() > before;
    }

    // Counts every pixel of the preview image that is not pure white, as a measure of how much was
    // drawn; the tests expect 0 for an empty text.
    int inkPixels() const
    {
        const QImage& image = page.previewBox()->image();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != qRgb(255, 255, 255);
        }
        return ink;
    }
};

} // namespace

TEST(TrueTypePage, ControlsHaveTheirDefaultsRangesAndSteps)
{
    PageRig rig;
    TrueTypePage& p = rig.page;
    EXPECT_TRUE(p.alignLeftButton->isChecked());
    EXPECT_EQ(p.alignLeftButton->toolTip(), QStringLiteral("Linksbündig"));
    EXPECT_EQ(p.alignCentreButton->toolTip(), QStringLiteral("Zentriert"));
    EXPECT_EQ(p.alignRightButton->toolTip(), QStringLiteral("Rechtsbündig"));
    EXPECT_FALSE(p.boldCheck->isChecked());
    EXPECT_FALSE(p.italicCheck->isChecked());
    EXPECT_TRUE(p.textBox->toPlainText().isEmpty());
    EXPECT_EQ(p.fontCombo->currentText(), QStringLiteral("Arial"));
    EXPECT_GT(p.fontCombo->count(), 5);
    EXPECT_EQ(p.subdivisionCombo()->count(), 10);
    EXPECT_EQ(p.subdivisionCombo()->itemText(9), QStringLiteral("512"));
    EXPECT_EQ(p.subdivisionCombo()->currentText(), QStringLiteral("8"));

    struct Spin {
        QSpinBox* edit;
        int minimum, maximum, step, value;
    };
    // -big is INT_MIN + 1, not INT_MIN, so the two spacing boxes are expected to stop one above
    // the lowest int.
    const int big = std::numeric_limits<int>::max();
    for (const Spin& s : {Spin{p.lineSpacingSpin, -big, big, 10, 100}, Spin{p.charSpacingSpin, -big, big, 1, 0},
                          Spin{p.screenResolutionSpin, 10, 10000, 50, 100}, Spin{p.outputResolution, 100, 32000, 100, 1000},
                          Spin{p.fillEveryNthLineSpin, 1, 1000, 1, 1}}) {
        // The box's object name is streamed into each failure, so a failing row says which box it
        // was.
        EXPECT_EQ(s.edit->minimum(), s.minimum) << s.edit->objectName().toStdString();
        EXPECT_EQ(s.edit->maximum(), s.maximum) << s.edit->objectName().toStdString();
        EXPECT_EQ(s.edit->singleStep(), s.step) << s.edit->objectName().toStdString();
        EXPECT_EQ(s.edit->value(), s.value) << s.edit->objectName().toStdString();
    }
    EXPECT_EQ(p.fontHeightSpin->decimals(), 3);
    EXPECT_DOUBLE_EQ(p.fontHeightSpin->minimum(), 0.001);
    EXPECT_DOUBLE_EQ(p.fontHeightSpin->maximum(), 32000);
    EXPECT_DOUBLE_EQ(p.fontHeightSpin->value(), 2);
    EXPECT_TRUE(p.arcsCheck->isChecked());
    EXPECT_FALSE(p.fillCheck->isChecked());
    EXPECT_FALSE(p.rightToLeftCheck->isChecked());
    // The horizontal bar's minimum and the vertical bar's maximum are checked, and both bars must
    // start at 0, the unscrolled preview.
    EXPECT_EQ(p.previewFrame()->horizontalBar()->minimum(), -10000);
    EXPECT_EQ(p.previewFrame()->verticalBar()->maximum(), 10000);
    EXPECT_EQ(p.previewFrame()->horizontalBar()->value(), 0);
    EXPECT_EQ(p.previewFrame()->verticalBar()->value(), 0);

    // settings() reports subdivision 3 while the combo shows 8, so the stored setting is not the
    // displayed text itself.
    const outline::TrueTypeSettings s = p.settings();
    EXPECT_EQ(s.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.subdivision, 3);
    EXPECT_EQ(s.alignment, outline::Alignment::Left);
    EXPECT_TRUE(s.arcs);
}

TEST(TrueTypePage, ArcsAndFillExcludeEachOther)
{
    PageRig rig;
    // Each box is turned on by click, and the other must be off afterwards, checked in both
    // directions.
    rig.page.fillCheck->click();
    EXPECT_TRUE(rig.page.fillCheck->isChecked());
    EXPECT_FALSE(rig.page.arcsCheck->isChecked());
    rig.page.arcsCheck->click();
    EXPECT_TRUE(rig.page.arcsCheck->isChecked());
    EXPECT_FALSE(rig.page.fillCheck->isChecked());
}

TEST(TrueTypePage, TypingShowsTheTextAtOnce)
{
    PageRig rig;
    // An empty text must leave the preview entirely white.
    EXPECT_EQ(rig.inkPixels(), 0);
    // The repaint must follow from the key events alone, with only event processing in between and
    // no wait for a timer.
    EXPECT_TRUE(rig.repaints([&] { QTest::keyClicks(rig.page.textBox, QStringLiteral("Hallo")); }));
    const int hallo = rig.inkPixels();
    EXPECT_GT(hallo, 100);
    // A second line adds more.
    EXPECT_TRUE(rig.repaints([&] {
        QTest::keyClick(rig.page.textBox, Qt::Key_Return);
        QTest::keyClicks(rig.page.textBox, QStringLiteral("Welt"));
    }));
    EXPECT_GT(rig.inkPixels(), hallo);
}

TEST(TrueTypePage, EveryOptionRepaints)
{
    PageRig rig;
    TrueTypePage& p = rig.page;
    // A text is set first so each option has letters whose drawing it can change.
    p.textBox->setPlainText(QStringLiteral("Ogo"));
    // The changes run in order, and each must differ from the state the previous ones left:
    // alignment moves to centred and then right, arcs is clicked off from its default, and fill is
    // turned on before its line step changes to 3.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"font", [&] { p.fontCombo->setEditText(QStringLiteral("Liberation Serif")); }},
        {"bold", [&] { p.boldCheck->click(); }},
        {"italic", [&] { p.italicCheck->click(); }},
        {"centred", [&] { p.alignCentreButton->click(); }},
        {"right", [&] { p.alignRightButton->click(); }},
        {"line spacing", [&] { p.lineSpacingSpin->setValue(120); }},
        {"character spacing", [&] { p.charSpacingSpin->setValue(5); }},
        {"subdivision", [&] { p.curveLinesCombo->setCurrentIndex(0); }},
        {"arcs", [&] { p.arcsCheck->click(); }},
        {"fill", [&] { p.fillCheck->click(); }},
        {"fill step", [&] { p.fillEveryNthLineSpin->setValue(3); }},
        {"screen resolution", [&] { p.screenResolutionSpin->setValue(150); }},
        {"right to left", [&] { p.rightToLeftCheck->click(); }},
        {"horizontal scroll", [&] { p.previewFrame()->horizontalBar()->setValue(20); }},
        {"vertical scroll", [&] { p.previewFrame()->verticalBar()->setValue(-30); }},
    };
    for (const auto& [name, change] : changes)
        EXPECT_TRUE(rig.repaints(change)) << name;

    // Fill lines cover the letters: far more ink than the outlines alone.
    p.fillCheck->setChecked(false);
    QApplication::processEvents();
    const int outlines = rig.inkPixels();
    // The step goes back from 3 to 1, so every line is filled, before fill is turned on again; the
    // ink must then be more than twice the outline count.
    p.fillEveryNthLineSpin->setValue(1);
    p.fillCheck->setChecked(true);
    QApplication::processEvents();
    EXPECT_GT(rig.inkPixels(), outlines * 2);
}

TEST(TrueTypePage, StoredControlsGoToTheMainWindowSection)
{
    PageRig rig;
    // save writes each control registered by addStoredControls into this section under a key of
    // object name and property, which is the shape the two lookups below expect.
    FormSettings stored(rig.store, QStringLiteral("TMainForm"), nullptr);
    rig.page.addStoredControls(stored);
    rig.page.arcsCheck->setChecked(false);
    rig.page.fontHeightSpin->setValue(12.5);
    stored.save();
    EXPECT_EQ(rig.store.value(QStringLiteral("TMainForm"), QStringLiteral("arcscheck.Checked")).toBool(), false);
    EXPECT_DOUBLE_EQ(rig.store.value(QStringLiteral("TMainForm"), QStringLiteral("FontHeight1Ed.Value")).toDouble(),
                     12.5);
    rig.page.arcsCheck->setChecked(true);
    // restore must bring back the saved unchecked state over the later change.
    stored.restore();
    EXPECT_FALSE(rig.page.arcsCheck->isChecked());
}

TEST(CircleLayoutDialog, ValuesArrangementAndStorage)
{
    PageRig rig;
    CircleLayoutDialog form(rig.context);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kreisförmig anordnern"));
    EXPECT_FALSE(form.circleTextCheck->isChecked());
    EXPECT_DOUBLE_EQ(form.radiusSpin->value(), 10);
    EXPECT_DOUBLE_EQ(form.radiusSpin->minimum(), 0.1);
    EXPECT_DOUBLE_EQ(form.radiusSpin->maximum(), 10000000);
    EXPECT_DOUBLE_EQ(form.scaleSpin->value(), 1);
    EXPECT_DOUBLE_EQ(form.scaleSpin->singleStep(), 0.1);
    EXPECT_DOUBLE_EQ(form.shiftSpin->value(), 0);
    EXPECT_DOUBLE_EQ(form.shiftSpin->singleStep(), 10);
    EXPECT_FALSE(form.insideCircleCheck->isChecked());
    bool boldNote = false;
    // The note is found by its text; if no label matches, boldNote stays false and the check
    // fails.
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Dies wird in der Vorschau nicht angezeigt."))
            boldNote = label->font().bold();
    }
    EXPECT_TRUE(boldNote);

    form.circleTextCheck->setChecked(true);
    form.radiusSpin->setValue(25);
    form.insideCircleCheck->setChecked(true);
    // arrangement takes a scale: with radius 25 and 500, the radius in pixels is 25 × 500 = 12500.
    const outline::CircleArrangement circle = form.arrangement(500);
    EXPECT_TRUE(circle.enabled);
    EXPECT_TRUE(circle.inside);
    EXPECT_DOUBLE_EQ(circle.radiusPixels(), 12500);

    // Closing stores the values; a new dialog restores them.
    form.accept();
    CircleLayoutDialog again(rig.context);
    again.restoreSettings();
    EXPECT_TRUE(again.circleTextCheck->isChecked());
    EXPECT_DOUBLE_EQ(again.radiusSpin->value(), 25);
    EXPECT_TRUE(again.insideCircleCheck->isChecked());
}

TEST(CircleLayoutDialog, ButtonOpensTheDialogAndClosingRepaints)
{
    PageRig rig;
    CircleLayoutDialog form(rig.context, &rig.page);
    // The dialog is registered with the page, so the page's circle button opens it and its closing
    // reaches the page's preview.
    rig.page.setCircleDialog(&form);
    bool opened = false;
    EXPECT_TRUE(rig.repaints([&] {
        // click runs the dialog modally and returns only once the dialog closes. The zero-delay
        // timer queued beforehand therefore fires inside that modal loop, records whether the
        // dialog is visible and modal, and accepts it; without the timer the test would block.
        QTimer::singleShot(0, &form, [&] {
            opened = form.isVisible() && form.isModal();
            form.accept();
        });
        rig.page.circleButton->click();
    }));
    EXPECT_TRUE(opened);
    // Opened from another page, it repaints this preview too.
    EXPECT_TRUE(rig.repaints([&] {
        // Here exec is called directly, not through the button, and a reject must still repaint.
        QTimer::singleShot(0, &form, [&] { form.reject(); });
        form.exec();
    }));
}
