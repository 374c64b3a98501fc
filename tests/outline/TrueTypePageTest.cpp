#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "ui/textpage/KreisForm.h"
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

struct PageRig {
    QTemporaryDir dir;
    TextTable texts;
    SettingsStore store{dir.filePath(QStringLiteral("settings.ini"))};
    AppContext context{AppFolders{dir.path(), dir.path()}, texts, store};
    TrueTypePage page{context};

    PageRig()
    {
        page.resize(900, 600);
        page.show();
        QApplication::processEvents();
    }

    // Runs change and tells whether the preview was painted again.
    bool repaints(const std::function<void()>& change)
    {
        QApplication::processEvents();
        const int before = page.previewBox()->paintCount();
        change();
        QApplication::processEvents();
        return page.previewBox()->paintCount() > before;
    }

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
    EXPECT_TRUE(p.LinksBtn->isChecked());
    EXPECT_EQ(p.LinksBtn->toolTip(), QStringLiteral("Linksbündig"));
    EXPECT_EQ(p.ZentrBtn->toolTip(), QStringLiteral("Zentriert"));
    EXPECT_EQ(p.RightBtn->toolTip(), QStringLiteral("Rechtsbündig"));
    EXPECT_FALSE(p.fettcheck->isChecked());
    EXPECT_FALSE(p.kursivcheck->isChecked());
    EXPECT_TRUE(p.Memo2->toPlainText().isEmpty());
    EXPECT_EQ(p.FontBox->currentText(), QStringLiteral("Arial"));
    EXPECT_GT(p.FontBox->count(), 5);
    EXPECT_EQ(p.subdivisionCombo()->count(), 10);
    EXPECT_EQ(p.subdivisionCombo()->itemText(9), QStringLiteral("512"));
    EXPECT_EQ(p.subdivisionCombo()->currentText(), QStringLiteral("8"));

    struct Spin {
        QSpinBox* edit;
        int minimum, maximum, step, value;
    };
    const int big = std::numeric_limits<int>::max();
    for (const Spin& s : {Spin{p.LineSpEd, -big, big, 10, 100}, Spin{p.CharSpaceEd, -big, big, 1, 0},
                          Spin{p.schirmres, 10, 10000, 50, 100}, Spin{p.ausgaberes, 100, 32000, 100, 1000},
                          Spin{p.FilleveryxthlineEd, 1, 1000, 1, 1}}) {
        EXPECT_EQ(s.edit->minimum(), s.minimum) << s.edit->objectName().toStdString();
        EXPECT_EQ(s.edit->maximum(), s.maximum) << s.edit->objectName().toStdString();
        EXPECT_EQ(s.edit->singleStep(), s.step) << s.edit->objectName().toStdString();
        EXPECT_EQ(s.edit->value(), s.value) << s.edit->objectName().toStdString();
    }
    EXPECT_EQ(p.FontHeight1Ed->decimals(), 3);
    EXPECT_DOUBLE_EQ(p.FontHeight1Ed->minimum(), 0.001);
    EXPECT_DOUBLE_EQ(p.FontHeight1Ed->maximum(), 32000);
    EXPECT_DOUBLE_EQ(p.FontHeight1Ed->value(), 2);
    EXPECT_TRUE(p.arcscheck->isChecked());
    EXPECT_FALSE(p.AusfraesenCheck->isChecked());
    EXPECT_FALSE(p.WriteRightToLeftCheck->isChecked());
    EXPECT_EQ(p.previewFrame()->horizontalBar()->minimum(), -10000);
    EXPECT_EQ(p.previewFrame()->verticalBar()->maximum(), 10000);
    EXPECT_EQ(p.previewFrame()->horizontalBar()->value(), 0);
    EXPECT_EQ(p.previewFrame()->verticalBar()->value(), 0);

    const outline::TrueTypeSettings s = p.settings();
    EXPECT_EQ(s.fontName, QStringLiteral("Arial"));
    EXPECT_EQ(s.subdivision, 3);
    EXPECT_EQ(s.alignment, outline::Alignment::Left);
    EXPECT_TRUE(s.arcs);
}

TEST(TrueTypePage, ArcsAndFillExcludeEachOther)
{
    PageRig rig;
    rig.page.AusfraesenCheck->click();
    EXPECT_TRUE(rig.page.AusfraesenCheck->isChecked());
    EXPECT_FALSE(rig.page.arcscheck->isChecked());
    rig.page.arcscheck->click();
    EXPECT_TRUE(rig.page.arcscheck->isChecked());
    EXPECT_FALSE(rig.page.AusfraesenCheck->isChecked());
}

TEST(TrueTypePage, TypingShowsTheTextAtOnce)
{
    PageRig rig;
    EXPECT_EQ(rig.inkPixels(), 0);
    EXPECT_TRUE(rig.repaints([&] { QTest::keyClicks(rig.page.Memo2, QStringLiteral("Hallo")); }));
    const int hallo = rig.inkPixels();
    EXPECT_GT(hallo, 100);
    // A second line adds more.
    EXPECT_TRUE(rig.repaints([&] {
        QTest::keyClick(rig.page.Memo2, Qt::Key_Return);
        QTest::keyClicks(rig.page.Memo2, QStringLiteral("Welt"));
    }));
    EXPECT_GT(rig.inkPixels(), hallo);
}

TEST(TrueTypePage, EveryOptionRepaints)
{
    PageRig rig;
    TrueTypePage& p = rig.page;
    p.Memo2->setPlainText(QStringLiteral("Ogo"));
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"font", [&] { p.FontBox->setEditText(QStringLiteral("Liberation Serif")); }},
        {"bold", [&] { p.fettcheck->click(); }},
        {"italic", [&] { p.kursivcheck->click(); }},
        {"centred", [&] { p.ZentrBtn->click(); }},
        {"right", [&] { p.RightBtn->click(); }},
        {"line spacing", [&] { p.LineSpEd->setValue(120); }},
        {"character spacing", [&] { p.CharSpaceEd->setValue(5); }},
        {"subdivision", [&] { p.Anzlinien->setCurrentIndex(0); }},
        {"arcs", [&] { p.arcscheck->click(); }},
        {"fill", [&] { p.AusfraesenCheck->click(); }},
        {"fill step", [&] { p.FilleveryxthlineEd->setValue(3); }},
        {"screen resolution", [&] { p.schirmres->setValue(150); }},
        {"right to left", [&] { p.WriteRightToLeftCheck->click(); }},
        {"horizontal scroll", [&] { p.previewFrame()->horizontalBar()->setValue(20); }},
        {"vertical scroll", [&] { p.previewFrame()->verticalBar()->setValue(-30); }},
    };
    for (const auto& [name, change] : changes)
        EXPECT_TRUE(rig.repaints(change)) << name;

    // Fill lines cover the letters: far more ink than the outlines alone.
    p.AusfraesenCheck->setChecked(false);
    QApplication::processEvents();
    const int outlines = rig.inkPixels();
    p.FilleveryxthlineEd->setValue(1);
    p.AusfraesenCheck->setChecked(true);
    QApplication::processEvents();
    EXPECT_GT(rig.inkPixels(), outlines * 2);
}

TEST(TrueTypePage, StoredControlsGoToTheMainWindowSection)
{
    PageRig rig;
    FormSettings stored(rig.store, QStringLiteral("TMainForm"), nullptr);
    rig.page.addStoredControls(stored);
    rig.page.arcscheck->setChecked(false);
    rig.page.FontHeight1Ed->setValue(12.5);
    stored.save();
    EXPECT_EQ(rig.store.value(QStringLiteral("TMainForm"), QStringLiteral("arcscheck.Checked")).toBool(), false);
    EXPECT_DOUBLE_EQ(rig.store.value(QStringLiteral("TMainForm"), QStringLiteral("FontHeight1Ed.Value")).toDouble(),
                     12.5);
    rig.page.arcscheck->setChecked(true);
    stored.restore();
    EXPECT_FALSE(rig.page.arcscheck->isChecked());
}

TEST(KreisForm, ValuesArrangementAndStorage)
{
    PageRig rig;
    KreisForm form(rig.context);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kreisförmig anordnern"));
    EXPECT_FALSE(form.KreisTextCheck->isChecked());
    EXPECT_DOUBLE_EQ(form.RadiusEd->value(), 10);
    EXPECT_DOUBLE_EQ(form.RadiusEd->minimum(), 0.1);
    EXPECT_DOUBLE_EQ(form.RadiusEd->maximum(), 10000000);
    EXPECT_DOUBLE_EQ(form.SkalEd->value(), 1);
    EXPECT_DOUBLE_EQ(form.SkalEd->singleStep(), 0.1);
    EXPECT_DOUBLE_EQ(form.VerschiebEd->value(), 0);
    EXPECT_DOUBLE_EQ(form.VerschiebEd->singleStep(), 10);
    EXPECT_FALSE(form.KreisinneresCheck->isChecked());
    bool boldNote = false;
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Dies wird in der Vorschau nicht angezeigt."))
            boldNote = label->font().bold();
    }
    EXPECT_TRUE(boldNote);

    form.KreisTextCheck->setChecked(true);
    form.RadiusEd->setValue(25);
    form.KreisinneresCheck->setChecked(true);
    const outline::CircleArrangement circle = form.arrangement(500);
    EXPECT_TRUE(circle.enabled);
    EXPECT_TRUE(circle.inside);
    EXPECT_DOUBLE_EQ(circle.radiusPixels(), 12500);

    // Closing stores the values; a new dialog restores them.
    form.accept();
    KreisForm again(rig.context);
    again.restoreSettings();
    EXPECT_TRUE(again.KreisTextCheck->isChecked());
    EXPECT_DOUBLE_EQ(again.RadiusEd->value(), 25);
    EXPECT_TRUE(again.KreisinneresCheck->isChecked());
}

TEST(KreisForm, ButtonOpensTheDialogAndClosingRepaints)
{
    PageRig rig;
    KreisForm form(rig.context, &rig.page);
    rig.page.setCircleDialog(&form);
    bool opened = false;
    EXPECT_TRUE(rig.repaints([&] {
        QTimer::singleShot(0, &form, [&] {
            opened = form.isVisible() && form.isModal();
            form.accept();
        });
        rig.page.KreisBtn->click();
    }));
    EXPECT_TRUE(opened);
    // Opened from another page, it repaints this preview too.
    EXPECT_TRUE(rig.repaints([&] {
        QTimer::singleShot(0, &form, [&] { form.reject(); });
        form.exec();
    }));
}
