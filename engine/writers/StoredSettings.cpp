/*
 * Reads the stored values of the G-code dialog, the ESSI dialog and the main window into the
 * writers' setting structs. A Reader bound to one store section looks up each property by name. It
 * overwrites a struct's default only when the stored value is present and converts. Radio-button
 * groups are read as ordered property/choice pairs. The main-window values also take the first
 * subdivision choice from the options file in the data folder.
 */
#include "writers/StoredSettings.h"

#include "common/Folders.h"
#include "frame/MainOptions.h"
#include "frame/SettingsStore.h"

#include <QFile>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace writers {

namespace {

// Reads typed values from one section of the store. Every read leaves its target untouched when
// the value is missing or does not convert, so the struct's defaults must already be in place.
class Reader {
public:
    Reader(const SettingsStore& store, const char16_t* section) : store_(store), section_(QString::fromUtf16(section))
    {
    }

    void read(const char* property, bool& value) const
    {
        // For bools only presence is checked; any valid stored value goes through
        // QVariant::toBool.
        const QVariant v = store_.value(section_, QLatin1String(property));
        if (v.isValid())
            value = v.toBool();
    }
    void read(const char* property, int& value) const
    {
        bool ok = false;
        // The ok flag of toInt rejects a value that is not an integer, keeping the default.
        const int v = store_.value(section_, QLatin1String(property)).toInt(&ok);
        if (ok)
            value = v;
    }
    void read(const char* property, double& value) const
    {
        bool ok = false;
        const double v = store_.value(section_, QLatin1String(property)).toDouble(&ok);
        // Non-finite results are rejected too, so the field keeps its default instead of becoming
        // infinite or NaN.
        if (ok && std::isfinite(v))
            value = v;
    }
    void read(const char* property, QString& value) const
    {
        const QVariant v = store_.value(section_, QLatin1String(property));
        if (v.isValid())
            value = v.toString();
    }
    // One of a group of radio buttons: true when stored as checked.
    bool checked(const char* property) const
    {
        // A missing property gives an invalid variant whose toBool is false, so it counts as
        // unchecked.
        return store_.value(section_, QLatin1String(property)).toBool();
    }
    // A group of radio buttons: the choice of the first one stored as checked;
    // value stays as it is when none is.
    template <class Choice>
    void choose(std::initializer_list<std::pair<const char*, Choice>> buttons, Choice& value) const
    {
        // Buttons are tried in list order. For example, with both mmcheck and Zollcheck stored as
        // checked, the first wins and inch stays false.
        for (const auto& [property, choice] : buttons) {
            if (checked(property)) {
                value = choice;
                return;
            }
        }
    }

private:
    const SettingsStore& store_;
    QString section_;
};

} // namespace

GCodeSettings readGCodeSettings(const SettingsStore& store)
{
    const Reader r(store, kGCodeFormSection);
    GCodeSettings s;
    // Two buttons map onto one bool. When neither is stored as checked, inch keeps its default
    // false (millimetres).
    r.choose({{"mmcheck.Checked", false}, {"Zollcheck.Checked", true}}, s.inch);
    r.read("G20output.Checked", s.unitLine);
    r.read("zkoord.Checked", s.zMoves);
    r.read("spacees.Checked", s.blanks);
    r.read("runden.Checked", s.round);
    r.read("rundened.Value", s.decimals);
    r.read("SicherZ.Value", s.safeZ);
    r.read("TiefeZ.Value", s.depthZ);
    r.read("StartX.Value", s.startX);
    r.read("StartY.Value", s.startY);
    // Independent is offered only here. The ESSI reader lists just Height and Width.
    r.choose({{"Hochset.Checked", SizeRule::Height},
              {"BreitSet.Checked", SizeRule::Width},
              {"HochBreitUnabCheck.Checked", SizeRule::Independent}},
             s.size);
    r.read("Hoch.Value", s.height);
    r.read("Breit.Value", s.width);
    r.read("maxspindel.Value", s.maxSpindle);
    r.read("schnittgeschwindigkeit.Value", s.cuttingSpeed);
    r.read("Vorschub.Value", s.feedPerRev);
    r.read("coolant.Checked", s.coolant);
    r.read("Werkzeugeinausistm04.Checked", s.spindleM04);
    r.read("absolutecheck.Checked", s.absoluteArcCentres);
    r.read("anfang.Text", s.startText);
    r.read("ende.Text", s.endText);
    r.read("MirrorCheck.Checked", s.mirror);
    r.read("VertauscheYZCheck.Checked", s.swapYZ);
    r.read("UseZCXKoordCheck.Checked", s.customAxes);
    r.read("XAchseEd.Text", s.xAxis);
    r.read("YAchseEd.Text", s.yAxis);
    r.read("ZAchseEd.Text", s.zAxis);
    r.choose({{"NoFeedrateCheck.Checked", FeedStyle::None},
              {"G50Check.Checked", FeedStyle::LatheSpeeds},
              {"TwoDifferentFeedratesCheck.Checked", FeedStyle::PerMinute}},
             s.feed);
    r.read("Vorschub3Ed.Value", s.feedPerMinute);
    r.read("EinfahrEd.Value", s.plungeFeed);
    return s;
}

EssiSettings readEssiSettings(const SettingsStore& store)
{
    const Reader r(store, kEssiFormSection);
    EssiSettings s;
    r.choose({{"Hochset.Checked", SizeRule::Height}, {"BreitSet.Checked", SizeRule::Width}}, s.size);
    r.read("Hoch.Value", s.height);
    r.read("Breit.Value", s.width);
    return s;
}

MainWindowValues readMainWindowValues(const SettingsStore& store, const AppFolders& folders)
{
    const Reader r(store, kMainFormSection);
    MainWindowValues values;
    r.read("arcscheck.Checked", values.trueType.arcs);
    r.read("FontHeight1Ed.Value", values.trueType.fontHeight);
    bool noClosed = false;
    // The property name is held as UTF-16 and converted to a Latin-1 C string for read(), which
    // wraps it in a QLatin1String again.
    r.read(QString::fromUtf16(kNoClosedPolylinesProperty).toLatin1().constData(), noClosed);
    values.noClosedPolylines = noClosed;

    // When the options file cannot be opened, the subdivision keeps the page's default.
    QFile file(folders.dataFolder(false) + QLatin1Char('/') + QString::fromUtf16(kMainOptionsFileName));
    if (file.open(QIODevice::ReadOnly)) {
        // Only the first 64 bytes are parsed. The subdivision is taken only when the first entry
        // holds a value.
        const LoadedMainOptions loaded = parseMainOptions(file.read(64));
        if (loaded.subdivision[0])
            values.trueType.subdivision = *loaded.subdivision[0];
    }
    return values;
}

} // namespace writers
