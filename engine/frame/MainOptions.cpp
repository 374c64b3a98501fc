/*
 * Reads and writes options.dat as four little-endian int32 values. Parsing is tolerant and returns
 * only the fields that are present and valid, and applyLoaded lays them over the current values.
 */
#include "frame/MainOptions.h"

#include <QtEndian>

LoadedMainOptions parseMainOptions(QByteArrayView data)
{
    LoadedMainOptions loaded;
    // Reads field index at byte index*4; a short file gives nothing, so a 6-byte file yields only
    // the language.
    const auto intAt = [&](qsizetype index) -> std::optional<int> {
        const qsizetype offset = index * 4;
        if (data.size() < offset + 4)
            return std::nullopt;
        return qFromLittleEndian<qint32>(data.data() + offset);
    };
    loaded.language = intAt(0);
    for (int i = 0; i < 3; ++i) {
        const auto index = intAt(i + 1);
        // The language is taken unchecked, but a subdivision index must be 0 to 9.
        if (index && *index >= 0 && *index < MainOptions::kSubdivisionChoices)
            loaded.subdivision[i] = index;
    }
    return loaded;
}

QByteArray serializeMainOptions(const MainOptions& options)
{
    // Every byte is overwritten below, and the values are written without a range check.
    QByteArray out(16, Qt::Uninitialized);
    qToLittleEndian<qint32>(options.language, out.data());
    for (int i = 0; i < 3; ++i)
        qToLittleEndian<qint32>(options.subdivision[i], out.data() + 4 * (i + 1));
    return out;
}

MainOptions applyLoaded(MainOptions current, const LoadedMainOptions& loaded)
{
    if (loaded.language)
        current.language = *loaded.language;
    for (int i = 0; i < 3; ++i) {
        if (loaded.subdivision[i])
            current.subdivision[i] = *loaded.subdivision[i];
    }
    return current;
}
