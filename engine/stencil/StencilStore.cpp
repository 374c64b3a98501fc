/*
 * Reads the stencil settings remembered between runs. The defaults are overlaid with the no-bridge
 * list and DXF height from the main window section, the ten shift rows and the border values from
 * their dialog sections, and the subdivision from the main options file. The result is clamped
 * last. Each value is taken only when it is present and readable, so anything missing keeps its
 * default.
 */
#include "stencil/StencilStore.h"

#include "common/Folders.h"
#include "frame/MainOptions.h"
#include "frame/SettingsStore.h"

#include <QFile>
#include <cmath>

namespace stencil {

namespace {

void readDouble(const SettingsStore& store, const QString& section, const QString& key, double& value)
{
    bool ok = false;
    // Text that does not parse as a number, or that parses to infinity or NaN, leaves value
    // untouched.
    const double v = store.value(section, key).toDouble(&ok);
    if (ok && std::isfinite(v))
        value = v;
}

} // namespace

// Rows are numbered from 1 in the key, so row 3 gives Buchstaben3Ed.Text.
QString shiftCharactersProperty(int row) { return QStringLiteral("Buchstaben%1Ed.Text").arg(row); }
QString shiftValueProperty(int row) { return QStringLiteral("StegVerschieben%1ED.Value").arg(row); }

StencilSettings readStoredStencilSettings(const SettingsStore& store, const AppFolders& folders)
{
    StencilSettings s;
    const QString main = QStringLiteral("TMainForm");
    const QVariant noBridges = store.value(main, QString::fromUtf16(kNoBridgesProperty));
    if (noBridges.isValid())
        s.noBridges = noBridges.toString();
    readDouble(store, main, QString::fromUtf16(kFontHeightProperty), s.fontHeight);

    const QString shifts = QString::fromUtf16(kShiftFormSection);
    for (int row = 1; row <= kShiftRows; ++row) {
        // Row n is stored at index n - 1.
        BridgeShiftRow& r = s.shiftRows[std::size_t(row - 1)];
        const QVariant characters = store.value(shifts, shiftCharactersProperty(row));
        if (characters.isValid())
            r.characters = characters.toString();
        double shift = r.shift;
        readDouble(store, shifts, shiftValueProperty(row), shift);
        // A shift outside ±1000 is ignored rather than clamped, so the row keeps its default. An
        // in-range value is truncated toward zero, so 12.7 becomes 12.
        if (std::abs(shift) <= 1000)
            r.shift = int(shift);
    }

    const QString border = QString::fromUtf16(kBorderFormSection);
    const QVariant check = store.value(border, QString::fromUtf16(kBorderProperty));
    if (check.isValid())
        s.border = check.toBool();
    readDouble(store, border, QString::fromUtf16(kBorderDistanceProperty), s.borderDistance);

    // The options file is not required; if it cannot be opened, the default subdivision stays.
    QFile file(folders.dataFolder(false) + QLatin1Char('/') + QString::fromUtf16(kMainOptionsFileName));
    if (file.open(QIODevice::ReadOnly)) {
        // Only the first 64 bytes are parsed, and the third subdivision entry is applied only when
        // the parser produced one.
        const LoadedMainOptions loaded = parseMainOptions(file.read(64));
        if (loaded.subdivision[2])
            s.subdivision = *loaded.subdivision[2];
    }
    // Clamping last also bounds the values read above, such as the DXF height and the border
    // distance.
    return clampedSettings(s);
}

} // namespace stencil
