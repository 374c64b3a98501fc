/*
 * Asks fontconfig for outline faces. resolveFont builds a pattern from family, weight and slant,
 * applies the configuration and default substitutions, sorts all fonts by closeness and keeps up
 * to eight usable ones with the bold and slant they must fake; scalableFontFamilies lists the
 * family names of all outline fonts. fontconfig objects are held in unique_ptr with deleters, so
 * every early return frees them.
 */
#include "platform/font/FontResolver.h"

#include <QCollator>
#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <memory>

namespace platform {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// Fontconfig's own default slant for synthetic oblique.
constexpr double kDefaultShear = 0.2;
constexpr std::size_t kMaxCandidates = 8;

// Empty when the pattern has no such string.
QString stringOf(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

// Here and in boolOf the value starts at the fallback and is handed to fontconfig, which replaces
// it on a match.
int intOf(FcPattern* pattern, const char* object, int fallback)
{
    int value = fallback;
    FcPatternGetInteger(pattern, object, 0, &value);
    return value;
}

bool boolOf(FcPattern* pattern, const char* object, bool fallback)
{
    FcBool value = fallback ? FcTrue : FcFalse;
    FcPatternGetBool(pattern, object, 0, &value);
    return value == FcTrue;
}

} // namespace

std::vector<FontCandidate> resolveFont(const QString& faceName, int weight, bool italic)
{
    std::vector<FontCandidate> out;
    if (!FcInit())
        return out;
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return out;
    const QByteArray family = faceName.trimmed().toUtf8();
    // An empty or blank name adds no family, so the substitutions pick the default face.
    if (!family.isEmpty())
        FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    // OpenType weights: 600 and above ask for bold; the weight is clamped to 1..1000 and converted
    // to fontconfig's scale.
    const bool bold = weight >= 600;
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    // Configuration substitution comes before default substitution, and both before sorting, as
    // fontconfig expects for a match.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    // Without trimming, the sort returns every font ordered by closeness to the pattern.
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result));
    if (!fonts)
        return out;
    for (int i = 0; i < fonts->nfont && out.size() < kMaxCandidates; ++i) {
        FcPattern* font = fonts->fonts[i];
        if (!boolOf(font, FC_OUTLINE, false))
            continue;
        FontCandidate candidate;
        candidate.file = stringOf(font, FC_FILE);
        if (candidate.file.isEmpty())
            continue;
        candidate.index = intOf(font, FC_INDEX, 0);
        candidate.family = stringOf(font, FC_FAMILY);
        const int fontWeight = intOf(font, FC_WEIGHT, FC_WEIGHT_REGULAR);
        const int fontSlant = intOf(font, FC_SLANT, FC_SLANT_ROMAN);

        // The configuration's synthetic styles (embolden, matrix) where it
        // has them; the same rules where it has not.
        Pattern prepared(FcFontRenderPrepare(nullptr, pattern.get(), font));
        // Weight 700 asked and a regular face found: embolden; a face heavier than medium is used
        // as it is.
        candidate.embolden = bold && fontWeight <= FC_WEIGHT_MEDIUM;
        if (prepared && boolOf(prepared.get(), FC_EMBOLDEN, false))
            candidate.embolden = true;
        // Only a roman face is slanted; italic and oblique faces keep their own shape. The
        // configuration's matrix replaces the default only when it is a pure horizontal shear.
        if (italic && fontSlant == FC_SLANT_ROMAN) {
            candidate.shear = kDefaultShear;
            FcMatrix* matrix = nullptr;
            if (prepared && FcPatternGetMatrix(prepared.get(), FC_MATRIX, 0, &matrix) == FcResultMatch && matrix
                && matrix->xy != 0 && matrix->xx == 1 && matrix->yy == 1 && matrix->yx == 0)
                candidate.shear = matrix->xy;
        }
        out.push_back(candidate);
    }
    return out;
}

QStringList scalableFontFamilies()
{
    QStringList families;
    if (!FcInit())
        return families;
    Pattern pattern(FcPatternCreate());
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FAMILY, FC_OUTLINE, nullptr));
    if (!pattern || !objects)
        return families;
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts)
        return families;
    for (int i = 0; i < fonts->nfont; ++i) {
        const QString family = stringOf(fonts->fonts[i], FC_FAMILY);
        if (!family.isEmpty())
            families.append(family);
    }
    // Duplicates are removed exactly, so names differing only in case both stay; the sort is
    // locale-aware and case-insensitive.
    families.removeDuplicates();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(families.begin(), families.end(),
              [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return families;
}

} // namespace platform
