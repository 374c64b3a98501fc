#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// A face file that fontconfig offers for a font description, with the
// styles the face lacks and that have to be made up.
struct FontCandidate {
    QString file;
    int index = 0;
    QString family;
    // The family has no bold face: thicken the outline.
    bool embolden = false;
    // The family has no italic face: slant the outline by this shear
    // (x += shear · y).
    double shear = 0;
};

// The faces fontconfig proposes for the description, best first, with its
// substitutions applied ("Arial" finds a metric-compatible face; an unknown
// name finds the system's default face). Only outline fonts are listed.
std::vector<FontCandidate> resolveFont(const QString& faceName, int weight, bool italic);

// Family names of the system's scalable (outline) fonts, sorted, each once.
QStringList scalableFontFamilies();

} // namespace platform
