/*
 * Tests the DXF options page through its named child controls: captions, start check marks, spin
 * box ranges, and how options() reflects edits typed or clicked by a user. setOptions() and
 * options() must round-trip every DxfConversionOptions field. putStartTexts() resets only eight
 * value fields. takeFileValues()/putFileValues() exchange five values with CncWindowOptions. Page
 * values are saved and restored through FormSettings under the "TCNCForm" group, and
 * storedDxfConversionOptions() must rebuild the same options from those settings without a page,
 * clamping out-of-range values. A translation pass must change captions but leave user-typed
 * command texts alone.
 */
#include "ui/cnc/DxfOptionsPage.h"

#include "cncoptions/CncWindowOptions.h"
#include "cncoptions/StoredDxfOptions.h"
#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/TranslateAll.h"

#include "PrintOptions.h"
#include "ShippedTexts.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

// Every member unlike its start value.
DxfConversionOptions changed()
{
    DxfConversionOptions o;
    o.setstart = true;
    o.xstarted = 12.5;
    o.ystarted = -3.25;
    o.setwidth = true;
    o.breite = 250.75;
    o.skalieren = 0.375;
    o.setnachkomma = false;
    o.nachkomma = 17;
    o.zoutput = false;
    o.sicher = 5;
    o.tiefe = -2.5;
    o.vorschub = 800;
    o.relativekoordinaten = true;
    o.islathe = true;
    o.islaser = true;
    o.laseron = QStringLiteral("M3 S1000");
    o.laseroff = QStringLiteral("M5; off = \"now\"");
    o.DoNotCreateDoubleCoordCheck = false;
    o.doanschnitt = true;
    o.langschn = 1.5;
    o.langschnkreis = 2.75;
    o.DoInvertXCoordinates = true;
    o.donotcreatearcs = true;
    o.includewait = true;
    // Both wait values exceed the 32-bit int range, so any storage path that narrows them would
    // fail the round trips.
    o.zeilenred = 10000000000;
    o.warteed = 9999999999;
    // Newlines, semicolons, quotes and brackets here and in laseroff test that stored text comes
    // back unchanged.
    o.insertBegin = QStringLiteral("G21\nT1 M6\n(Anfang; [#1=2])");
    o.insertEnd = QStringLiteral("M30\n%");
    o.mainformabsolutecheckchecked = true;
    return o;
}

// Looks up a child by object name and type. A missing or differently typed control is reported as
// a failure but returns null, so callers guard with if and skip their checks.
template <typename T>
T* control(const QWidget& page, const char* name)
{
    T* found = page.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The match is exact, so trailing colons and spaces, as in "Laser ein: ", must agree.
bool hasLabel(const QWidget& page, const QString& caption)
{
    for (const QLabel* label : page.findChildren<QLabel*>()) {
        if (label->text() == caption)
            return true;
    }
    return false;
}

} // namespace

TEST(DxfOptionsPage, ControlsHaveTheirNamesCaptionsAndStartValues)
{
    DxfOptionsPage page;
    const std::pair<const char*, const char*> buttons[] = {
        {"SetStartPositionCheck", "Startposition festlegen"},
        {"SetWidthCheck", "Größe festlegen"},
        {"OvertakeWidthCheck", "Größe direkt aus Koordinaten der DXF Datei übernehmen"},
        {"SetNachKommaCheck", "Anzahl der Nachkommastellen festlegen:"},
        {"Zoutputcheck", "Z Koordinaten ausgeben"},
        {"G91relativeKoordinaten1", "G91 relative Koordinaten erzeugen"},
        {"LatheCheck", "Erzeuge X/Z Koordinaten für Drehmaschine"},
        {"CreateLaserCheck", "Erzeuge Laser ein/aus Kommandos anstatt Z Koordinaten"},
        {"DoNotCreateDoubleCoordCheck", "Keine doppelten gleichen Koordinaten erzeugen"},
        {"AnschnittCheck", "Anschnitt hinzufügen"},
        {"InvertXCoordinates", "X Koordinaten spiegeln"},
        {"DoNotCreateArcs", "Keine Kreisbögen erzeugen"},
        {"IncludeWaitTimesCheck", "Wartezeiten einbauen"},
    };
    for (const auto& [name, caption] : buttons) {
        if (auto* button = control<QAbstractButton>(page, name))
            EXPECT_EQ(button->text(), QString::fromUtf8(caption)) << name;
    }
    // Both size choices must be radio buttons, so checking one unchecks the other. Later tests
    // rely on this when they read OvertakeWidthCheck after SetWidthCheck changes.
    EXPECT_NE(qobject_cast<QRadioButton*>(page.SetWidthCheck), nullptr);
    EXPECT_NE(qobject_cast<QRadioButton*>(page.OvertakeWidthCheck), nullptr);

    // Check marks from the table: on are the decimals option, Z output, no
    // duplicate coordinates and taking the size from the drawing.
    const std::set<QString> on = {"SetNachKommaCheck", "Zoutputcheck", "DoNotCreateDoubleCoordCheck",
                                  "OvertakeWidthCheck"};
    // A button is expected checked exactly when its name is in the on set.
    for (const auto& [name, caption] : buttons) {
        if (auto* button = control<QAbstractButton>(page, name))
            EXPECT_EQ(button->isChecked(), on.count(QString::fromLatin1(name)) == 1) << name;
    }

    struct Value {
        const char* name;
        const char* caption; // of the label before it
        double start, minimum, maximum;
    };
    // All spin boxes except the last two share the ±1e7 range. The line-count and wait fields
    // start at 2 and 1 and reach 1e10.
    const Value values[] = {
        {"XStartED", "X-Postion Start:", 0, -1e7, 1e7},
        {"YStartEd", "Y-Postion Start:", 0, -1e7, 1e7},
        {"BreitEd", "Breite:", 100, -1e7, 1e7},
        {"SkalierenEd", "Skalieren in %:", 100, -1e7, 1e7},
        {"SicherEd", "Sicherer Z Abstand:", -1, -1e7, 1e7},
        {"FraesTiefe", "Frästiefe:", 1, -1e7, 1e7},
        {"VorschubEd", "Vorschub:", 0.5, -1e7, 1e7},
        {"LangAnschnittEd", "Länge Anschnitt:", 10, -1e7, 1e7},
        {"LangSchnittKreisEd", "Länge Anschnitt Kreis:", 20, -1e7, 1e7},
        {"ZeileNrEd", "Jede x. Zeile:", 1000, 2, 1e10},
        {"WarteED", "Warte:", 60000, 1, 1e10},
    };
    for (const Value& v : values) {
        if (auto* edit = control<QDoubleSpinBox>(page, v.name)) {
            EXPECT_EQ(edit->value(), v.start) << v.name;
            EXPECT_EQ(edit->minimum(), v.minimum) << v.name;
            EXPECT_EQ(edit->maximum(), v.maximum) << v.name;
        }
        EXPECT_TRUE(hasLabel(page, QString::fromUtf8(v.caption))) << v.caption;
    }
    // The scale field steps by 10 percent, and both wait fields show whole numbers only.
    EXPECT_EQ(page.scaleSpin->singleStep(), 10);
    EXPECT_EQ(page.waitEveryNthLineSpin->decimals(), 0);
    EXPECT_EQ(page.waitTimeSpin->decimals(), 0);
    EXPECT_TRUE(hasLabel(page, "ms"));

    if (auto* decimals = control<QSpinBox>(page, "NachkommaEd")) {
        EXPECT_EQ(decimals->value(), 4);
        EXPECT_EQ(decimals->minimum(), 0);
        EXPECT_EQ(decimals->maximum(), 20);
    }
    EXPECT_TRUE(hasLabel(page, QString::fromUtf8("Nachkommastellen:")));
    if (auto* laserOn = control<QLineEdit>(page, "LaserOnEd"))
        EXPECT_EQ(laserOn->text(), "PSOCONTROL Y ARM");
    if (auto* laserOff = control<QLineEdit>(page, "LaserOffEd"))
        EXPECT_EQ(laserOff->text(), "PSOCONTROL Y OFF");
    EXPECT_TRUE(hasLabel(page, "Laser ein: "));
    EXPECT_TRUE(hasLabel(page, "Laser aus: "));
    for (const char* name : {"InsertBeginEd", "InsertEndEd"}) {
        if (auto* text = control<QPlainTextEdit>(page, name))
            EXPECT_TRUE(text->toPlainText().isEmpty()) << name;
    }
    EXPECT_TRUE(hasLabel(page, QString::fromUtf8("Diesen G-Code am Anfang einfügen:")));
    EXPECT_TRUE(hasLabel(page, QString::fromUtf8("Diesen G-Code am Ende einfügen:")));

    // The untouched page gives the conversion its start values.
    EXPECT_EQ(page.options(false), DxfConversionOptions{});
}

TEST(DxfOptionsPage, OptionsFollowWhatTheUserChanges)
{
    // Typed numbers take "." even where the locale writes ",".
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DxfOptionsPage page;
    // The page was built while German was the default locale; the previous default comes back at
    // once so later tests are unaffected.
    QLocale::setDefault(previous);
    // Selecting all first makes the typed text replace the value. interpretText() then commits the
    // text to value() without a focus change.
    auto type = [](QAbstractSpinBox* edit, const char* text) {
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(text));
        edit->interpretText();
    };
    // The scale field is in percent: typing 250 yields skalieren 2.5.
    type(page.scaleSpin, "250");
    type(page.feedSpin, "0.25");
    type(page.safeHeightSpin, "-2.5");
    type(page.decimalsSpin, "7");
    // The value 10000000000 sits at the field's 1e10 maximum and must arrive unrounded.
    type(page.waitEveryNthLineSpin, "10000000000");
    type(page.waitTimeSpin, "500");
    // A real click on the radio button sets setwidth and unchecks OvertakeWidthCheck, which is
    // checked at start.
    QTest::mouseClick(page.SetWidthCheck, Qt::LeftButton);
    page.IncludeWaitTimesCheck->setChecked(true);
    page.LaserOnEd->setText(QStringLiteral("LASER ON"));
    page.InsertBeginEd->setPlainText(QStringLiteral("G17\nG21"));

    DxfConversionOptions expected;
    expected.skalieren = 2.5;
    expected.vorschub = 0.25;
    expected.sicher = -2.5;
    expected.nachkomma = 7;
    expected.zeilenred = 10000000000;
    expected.warteed = 500;
    expected.setwidth = true;
    expected.includewait = true;
    expected.laseron = QStringLiteral("LASER ON");
    expected.insertBegin = QStringLiteral("G17\nG21");
    expected.mainformabsolutecheckchecked = true;
    EXPECT_FALSE(page.OvertakeWidthCheck->isChecked());
    EXPECT_EQ(page.options(true), expected);
}

TEST(DxfOptionsPage, SetOptionsAndOptionsRoundTripBothWays)
{
    DxfOptionsPage page;
    const DxfConversionOptions fromMenu = changed();
    // setwidth true must check SetWidthCheck. Later, the default false must move the check back to
    // OvertakeWidthCheck.
    page.setOptions(fromMenu);
    EXPECT_EQ(page.options(true), fromMenu);
    EXPECT_TRUE(page.SetWidthCheck->isChecked());
    EXPECT_FALSE(page.OvertakeWidthCheck->isChecked());

    // Back to the start values, the checked radio button included.
    page.setOptions(DxfConversionOptions{});
    EXPECT_EQ(page.options(false), DxfConversionOptions{});
    EXPECT_TRUE(page.OvertakeWidthCheck->isChecked());
}

TEST(DxfOptionsPage, StartTextsResetTheEightValueFieldsOnly)
{
    DxfOptionsPage page;
    page.setOptions(changed());
    // Only the lead-in, lead-in arc, safe height, depth, feed, start X/Y and width spins return to
    // 10, 20, -1, 1, 0.5, 0, 0 and 100. Scale, decimals, check marks and texts keep the values
    // from changed().
    page.putStartTexts();

    DxfConversionOptions expected = changed();
    const DxfConversionOptions start;
    expected.langschn = start.langschn;
    expected.langschnkreis = start.langschnkreis;
    expected.sicher = start.sicher;
    expected.tiefe = start.tiefe;
    expected.vorschub = start.vorschub;
    expected.xstarted = start.xstarted;
    expected.ystarted = start.ystarted;
    expected.breite = start.breite;
    EXPECT_EQ(page.options(true), expected);
    EXPECT_EQ(page.leadInLengthSpin->value(), 10);
    EXPECT_EQ(page.leadInArcLengthSpin->value(), 20);
    EXPECT_EQ(page.safeHeightSpin->value(), -1);
    EXPECT_EQ(page.depthSpin->value(), 1);
    EXPECT_EQ(page.feedSpin->value(), 0.5);
    EXPECT_EQ(page.startXSpin->value(), 0);
    EXPECT_EQ(page.startYSpin->value(), 0);
    EXPECT_EQ(page.widthSpin->value(), 100);
}

TEST(DxfOptionsPage, TheOptionsFileCarriesItsFiveValues)
{
    DxfOptionsPage page;
    CncWindowOptions file;
    file.portIndexes = {2, 3, 2, 1, 4};
    file.sicher = 7.5;
    file.tiefe = -1.25;
    file.vorschub = 300;
    file.langschn = 4;
    file.langschnkreis = 6.5;
    // The five doubles go straight into the matching spin boxes, with no scaling.
    page.takeFileValues(file);
    EXPECT_EQ(page.safeHeightSpin->value(), 7.5);
    EXPECT_EQ(page.depthSpin->value(), -1.25);
    EXPECT_EQ(page.feedSpin->value(), 300);
    EXPECT_EQ(page.leadInLengthSpin->value(), 4);
    EXPECT_EQ(page.leadInArcLengthSpin->value(), 6.5);

    CncWindowOptions back;
    // The port indexes are copied beforehand, so the equality below rests on the five values
    // putFileValues() writes.
    back.portIndexes = file.portIndexes;
    page.putFileValues(back);
    EXPECT_EQ(back, file);
}

TEST(DxfOptionsPage, StoredValuesSurviveSaveAndRestore)
{
    // There and back: the second round unchecks the radio button the first
    // one checked.
    QTemporaryDir dir;
    const QString ini = dir.filePath("settings.ini");
    // The first round saves changed() and restores it onto a default page. The second saves the
    // defaults and restores them onto a page holding changed(), so each field must actually be
    // overwritten by restore().
    const DxfConversionOptions rounds[] = {changed(), DxfConversionOptions{}};
    DxfConversionOptions before = DxfConversionOptions{};
    for (const DxfConversionOptions& wanted : rounds) {
        {
            SettingsStore store(ini);
            DxfOptionsPage page;
            FormSettings stored(store, QStringLiteral("TCNCForm"), nullptr);
            page.addStoredControls(stored);
            page.setOptions(wanted);
            stored.save();
        }
        SettingsStore store(ini);
        DxfOptionsPage page;
        // Presetting the previous round's values makes a field that restore() skips show up as a
        // mismatch.
        page.setOptions(before);
        FormSettings stored(store, QStringLiteral("TCNCForm"), nullptr);
        page.addStoredControls(stored);
        stored.restore();
        // options() takes mainformabsolutecheckchecked as its argument, so it is supplied from
        // wanted.
        EXPECT_EQ(page.options(wanted.mainformabsolutecheckchecked), wanted);
        before = wanted;
    }
}

TEST(DxfOptionsPage, EveryTextHasATranslationAndTypedTextsStayAsTyped)
{
    TextTable texts;
    // watch must have the shipped texts loaded before translating. Afterwards more than 30 texts
    // must have been looked up, and none may lack an English entry.
    ShippedTexts watch(texts);
    ASSERT_TRUE(watch.loaded());

    DxfOptionsPage page;
    // Command texts that happen to be German captions are still data.
    page.LaserOffEd->setText(QStringLiteral("Breite:"));
    page.InsertEndEd->setPlainText(QStringLiteral("Vorschub:\nM30"));
    TranslateAll(texts, &page);

    EXPECT_GT(watch.seen().size(), 30u);
    EXPECT_TRUE(watch.withoutEnglish().isEmpty()) << watch.withoutEnglish().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(page.SetWidthCheck->text(), "Set size");
    EXPECT_EQ(page.LaserOnEd->text(), "PSOCONTROL Y ARM");
    EXPECT_EQ(page.LaserOffEd->text(), QStringLiteral("Breite:"));
    EXPECT_EQ(page.InsertEndEd->toPlainText(), QStringLiteral("Vorschub:\nM30"));
}

// The batch conversion reads the same stored values without the page, then
// the five values of the options file, as the window does when first shown.
TEST(DxfOptionsPage, TheBatchConversionReadsWhatThePageStored)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("settings.ini");
    DxfConversionOptions wanted = changed();
    wanted.mainformabsolutecheckchecked = true;
    {
        SettingsStore store(ini);
        DxfOptionsPage page;
        FormSettings stored(store, QStringLiteral("TCNCForm"), nullptr);
        page.addStoredControls(stored);
        page.setOptions(wanted);
        stored.save();
        // The batch reader takes mainformabsolutecheckchecked from the "absolutecheck.Checked"
        // key, which is written here by hand beside the page's saved values.
        store.setValue(QStringLiteral("TCNCForm"), QStringLiteral("absolutecheck.Checked"), true);
    }
    SettingsStore store(ini);
    EXPECT_EQ(storedDxfConversionOptions(store, QString()), wanted);
    // An empty options path means no options file is read, and a settings file that does not exist
    // yields the default options.
    EXPECT_EQ(storedDxfConversionOptions(SettingsStore(dir.filePath("none.ini")), QString()), DxfConversionOptions{});

    CncWindowOptions file;
    file.sicher = 9;
    file.tiefe = 8;
    file.vorschub = 7;
    file.langschn = 6;
    file.langschnkreis = 5;
    ASSERT_TRUE(file.write(dir.filePath("cncoptions.dat")));
    // With an options file, its five values replace the stored ones (sicher 9, langschnkreis 5),
    // while fields such as setstart still come from the settings.
    const DxfConversionOptions withFile = storedDxfConversionOptions(store, dir.filePath("cncoptions.dat"));
    EXPECT_EQ(withFile.sicher, 9);
    EXPECT_EQ(withFile.langschnkreis, 5);
    EXPECT_EQ(withFile.setstart, wanted.setstart);

    // Values no control would hold are brought into its range.
    store.setValue(QStringLiteral("TCNCForm"), QStringLiteral("ZeileNrEd.Value"), 0);
    store.setValue(QStringLiteral("TCNCForm"), QStringLiteral("NachkommaEd.Value"), 99);
    const DxfConversionOptions clamped = storedDxfConversionOptions(store, QString());
    EXPECT_EQ(clamped.zeilenred, 2);
    EXPECT_EQ(clamped.nachkomma, 20);
}
