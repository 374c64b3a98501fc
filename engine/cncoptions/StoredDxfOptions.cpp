/*
 * Builds conversion options from the CNC window's stored control values and then its options file.
 * A table pairs each stored key with a setter that converts the variant and writes one member.
 * Keys missing from the store leave the start value. The five shared values are then seeded into a
 * CncWindowOptions and read from the file, so a short or unopenable file keeps the stored ones.
 */
#include "cncoptions/StoredDxfOptions.h"

#include "cncoptions/CncWindowOptions.h"
#include "frame/SettingsStore.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using Apply = std::function<void(DxfConversionOptions&, const QVariant&)>;

// Makes a setter for one bool member through a member pointer, so each table row needs only the
// key and the member.
Apply flag(bool DxfConversionOptions::*field)
{
    return [field](DxfConversionOptions& o, const QVariant& v) { o.*field = v.toBool(); };
}

Apply text(QString DxfConversionOptions::*field)
{
    return [field](DxfConversionOptions& o, const QVariant& v) { o.*field = v.toString(); };
}

// Values that are not numbers or not finite are skipped, so the member keeps its value. scale
// converts units: a stored 250 with scale 0.01 becomes 2.5.
Apply real(double DxfConversionOptions::*field, double scale = 1)
{
    return [field, scale](DxfConversionOptions& o, const QVariant& v) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && std::isfinite(d))
            o.*field = d * scale;
    };
}

// A count field: whole numbers from minimum to 10^10.
Apply count(qint64 DxfConversionOptions::*field, double minimum)
{
    // Clamping before truncation keeps huge values inside qint64. With minimum 2: 3.7 gives 3, 0
    // gives 2, and 1e12 gives 10000000000.
    return [field, minimum](DxfConversionOptions& o, const QVariant& v) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (ok && std::isfinite(d))
            o.*field = qint64(std::trunc(std::clamp(d, minimum, 1e10)));
    };
}

// One table row: a key within the section and the setter that applies its value.
struct StoredProperty {
    const char* name;
    Apply apply;
};

} // namespace

DxfConversionOptions storedDxfConversionOptions(const SettingsStore& store, const QString& cncoptionsFile)
{
    // Each key writes a different member, so the order of the rows does not change the result.
    const StoredProperty properties[] = {
        {"SetStartPositionCheck.Checked", flag(&DxfConversionOptions::setstart)},
        {"XStartED.Value", real(&DxfConversionOptions::xstarted)},
        {"YStartEd.Value", real(&DxfConversionOptions::ystarted)},
        {"SetWidthCheck.Checked", flag(&DxfConversionOptions::setwidth)},
        {"BreitEd.Value", real(&DxfConversionOptions::breite)},
        {"SkalierenEd.Value", real(&DxfConversionOptions::skalieren, 0.01)},
        {"SetNachKommaCheck.Checked", flag(&DxfConversionOptions::setnachkomma)},
        {"NachkommaEd.Value",
         [](DxfConversionOptions& o, const QVariant& v) { o.nachkomma = std::clamp(v.toInt(), 0, 20); }},
        {"Zoutputcheck.Checked", flag(&DxfConversionOptions::zoutput)},
        {"SicherEd.Value", real(&DxfConversionOptions::sicher)},
        {"FraesTiefe.Value", real(&DxfConversionOptions::tiefe)},
        {"VorschubEd.Value", real(&DxfConversionOptions::vorschub)},
        {"G91relativeKoordinaten1.Checked", flag(&DxfConversionOptions::relativekoordinaten)},
        {"LatheCheck.Checked", flag(&DxfConversionOptions::islathe)},
        {"CreateLaserCheck.Checked", flag(&DxfConversionOptions::islaser)},
        {"LaserOnEd.Text", text(&DxfConversionOptions::laseron)},
        {"LaserOffEd.Text", text(&DxfConversionOptions::laseroff)},
        {"DoNotCreateDoubleCoordCheck.Checked", flag(&DxfConversionOptions::DoNotCreateDoubleCoordCheck)},
        {"AnschnittCheck.Checked", flag(&DxfConversionOptions::doanschnitt)},
        {"LangAnschnittEd.Value", real(&DxfConversionOptions::langschn)},
        {"LangSchnittKreisEd.Value", real(&DxfConversionOptions::langschnkreis)},
        {"InvertXCoordinates.Checked", flag(&DxfConversionOptions::DoInvertXCoordinates)},
        {"DoNotCreateArcs.Checked", flag(&DxfConversionOptions::donotcreatearcs)},
        {"IncludeWaitTimesCheck.Checked", flag(&DxfConversionOptions::includewait)},
        {"ZeileNrEd.Value", count(&DxfConversionOptions::zeilenred, 2)},
        {"WarteED.Value", count(&DxfConversionOptions::warteed, 1)},
        {"InsertBeginEd.Text", text(&DxfConversionOptions::insertBegin)},
        {"InsertEndEd.Text", text(&DxfConversionOptions::insertEnd)},
        {"absolutecheck.Checked", flag(&DxfConversionOptions::mainformabsolutecheckchecked)},
    };
    const QString section = QStringLiteral("TCNCForm");
    DxfConversionOptions o;
    for (const StoredProperty& p : properties) {
        // The keys are Latin-1 literals, so fromLatin1 gives the exact key text.
        const QString key = QString::fromLatin1(p.name);
        // Only present keys are applied, so a missing key keeps the page's start value instead of
        // a converted empty variant.
        if (store.contains(section, key))
            p.apply(o, store.value(section, key));
    }
    if (!cncoptionsFile.isEmpty()) {
        // The stored values are seeded first because readBytes only overwrites fields the file
        // holds completely and as finite numbers. The other fields then keep the stored values,
        // not CncWindowOptions' defaults.
        CncWindowOptions file;
        file.sicher = o.sicher;
        file.tiefe = o.tiefe;
        file.vorschub = o.vorschub;
        file.langschn = o.langschn;
        file.langschnkreis = o.langschnkreis;
        // read fails only when the file cannot be opened, and then o keeps the stored values.
        if (file.read(cncoptionsFile)) {
            o.sicher = file.sicher;
            o.tiefe = file.tiefe;
            o.vorschub = file.vorschub;
            o.langschn = file.langschn;
            o.langschnkreis = file.langschnkreis;
        }
    }
    return o;
}
