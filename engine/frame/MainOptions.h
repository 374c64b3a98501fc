#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>
#include <optional>

// The main window's options.dat: little-endian int32 language id, then the
// item indexes of the three subdivision combo boxes (TrueType, single-line,
// stencil page). Always written whole, 16 bytes.
struct MainOptions {
    static constexpr int kSubdivisionChoices = 10; // "1" … "512"
    static constexpr int kDefaultSubdivision = 3;  // "8"

    int language = 1;
    std::array<int, 3> subdivision{kDefaultSubdivision, kDefaultSubdivision, kDefaultSubdivision};
};

inline constexpr char16_t kMainOptionsFileName[] = u"options.dat";

// What a file held: the language when it had one, each combo index when it
// was there and valid (0…9). Fields missing or out of range leave the
// caller's current value.
struct LoadedMainOptions {
    std::optional<int> language;
    std::array<std::optional<int>, 3> subdivision;
};

LoadedMainOptions parseMainOptions(QByteArrayView data);
QByteArray serializeMainOptions(const MainOptions& options);

// Applies what was loaded over current values.
MainOptions applyLoaded(MainOptions current, const LoadedMainOptions& loaded);
