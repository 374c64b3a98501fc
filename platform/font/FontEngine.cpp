/*
 * Loads glyphs through FreeType. selectFont resolves a description through resolveFont, opens the
 * first usable face and sets its pixel size; loadGlyph then loads one character from that face
 * unhinted, applies synthetic bold and slant, measures it in whole pixels and converts its
 * outline. Faces are cached by file and index, descriptions by name, weight and italic; both
 * caches are bounded, and faces are only evicted together with all descriptions, which hold face
 * pointers. current_ is a copy, so it survives either cache being trimmed.
 */
#include "platform/font/FontEngine.h"

#include <algorithm>
#include <cmath>

#include FT_OUTLINE_H
#include FT_BBOX_H

namespace platform {

namespace {

// Faces and descriptions kept for reuse; beyond this the oldest go.
constexpr std::size_t kMaxFaces = 12;
constexpr std::size_t kMaxSelections = 32;
constexpr int kMaxPixelSize = 65535;

// 26.6 units to whole pixels, rounding toward minus infinity: 65 gives 1 and -1 gives -1;
// ceilPixel(65) gives 2.
FT_Pos floorPixel(FT_Pos v) { return v >= 0 ? v / 64 : -((-v + 63) / 64); }
FT_Pos ceilPixel(FT_Pos v) { return -floorPixel(-v); }

} // namespace

FontEngine::FontEngine()
{
    // With no library every openFace fails, so every selection ends without a face and loadGlyph
    // returns false.
    if (FT_Init_FreeType(&library_) != 0)
        library_ = nullptr;
}

FontEngine::~FontEngine()
{
    for (auto& face : faces_)
        FT_Done_Face(face->face);
    if (library_)
        FT_Done_FreeType(library_);
}

// Returns the cached face for the same file and index, else opens it; faces that are not scalable
// are refused.
FontEngine::Face* FontEngine::openFace(const FontCandidate& candidate)
{
    for (auto& face : faces_) {
        if (face->file == candidate.file && face->index == candidate.index)
            return face.get();
    }
    if (!library_)
        return nullptr;
    FT_Face ftFace = nullptr;
    if (FT_New_Face(library_, candidate.file.toLocal8Bit().constData(), candidate.index, &ftFace) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(ftFace)) {
        FT_Done_Face(ftFace);
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->file = candidate.file;
    face->index = candidate.index;
    face->family = candidate.family;
    face->face = ftFace;
    // Symbol fonts have no Unicode map; their characters sit at U+F0xx.
    if (FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE) != 0 && FT_Select_Charmap(ftFace, FT_ENCODING_MS_SYMBOL) == 0)
        face->symbolMap = true;

    // At the limit every face except the current one is closed and removed, so the cache restarts
    // from at most one entry plus the new face.
    if (faces_.size() >= kMaxFaces) {
        // Selections point at faces; drop both rather than leave one dangling.
        selections_.clear();
        for (auto& old : faces_) {
            if (old.get() != current_.face) {
                FT_Done_Face(old->face);
                old->face = nullptr;
            }
        }
        std::erase_if(faces_, [](const std::unique_ptr<Face>& f) { return f->face == nullptr; });
    }
    faces_.push_back(std::move(face));
    return faces_.back().get();
}

// Height is not part of the key, so descriptions differing only in height share one entry. A
// description whose candidates all fail is cached with no face and is not resolved again; the
// oldest entry goes first when the cache is full.
const FontEngine::Selection* FontEngine::resolve(const outline::FontDescription& font)
{
    for (const Selection& s : selections_) {
        if (s.font.faceName == font.faceName && s.font.weight == font.weight && s.font.italic == font.italic)
            return &s;
    }
    Selection selection;
    selection.font = font;
    for (const FontCandidate& candidate : resolveFont(font.faceName, font.weight, font.italic)) {
        if (Face* face = openFace(candidate)) {
            selection.face = face;
            selection.embolden = candidate.embolden;
            selection.shear = candidate.shear;
            break;
        }
    }
    if (selections_.size() >= kMaxSelections)
        selections_.erase(selections_.begin());
    selections_.push_back(selection);
    return &selections_.back();
}

void FontEngine::selectFont(const outline::FontDescription& font)
{
    const Selection* selection = resolve(font);
    // The pointer into selections_ is copied at once; the stored font is then replaced by the full
    // description, height included.
    current_ = *selection;
    current_.font = font;
    sized_ = current_.face && setPixelSize(*current_.face, font.height);
}

bool FontEngine::setPixelSize(Face& face, int height)
{
    // A negative height is used as the pixel size directly. A positive one is scaled from cell to
    // em: height 24 with 1000 units per em, ascender 900 and descender -300 gives 24 * 1000 / 1200
    // = 20. Zero becomes 1 after the clamp.
    int pixels = height < 0 ? -height : height;
    if (height > 0) {
        // A positive height is the cell height (ascent + descent).
        const int cell = face.face->ascender - face.face->descender;
        if (cell > 0)
            pixels = int(std::lround(double(height) * face.face->units_per_EM / cell));
    }
    pixels = std::clamp(pixels, 1, kMaxPixelSize);
    if (pixels == face.pixelSize)
        return true;
    if (FT_Set_Pixel_Sizes(face.face, 0, FT_UInt(pixels)) != 0) {
        face.pixelSize = 0;
        return false;
    }
    face.pixelSize = pixels;
    return true;
}

FT_UInt FontEngine::glyphIndex(Face& face, char32_t character) const
{
    FT_UInt index = FT_Get_Char_Index(face.face, character);
    // For symbol faces, 'A' (0x41) not found directly is looked up at 0xF041.
    if (index == 0 && face.symbolMap && character < 0x100)
        index = FT_Get_Char_Index(face.face, 0xF000 + character);
    return index;
}

bool FontEngine::loadGlyph(char32_t character, bool wantOutline, outline::GlyphData& glyph)
{
    glyph.valid = false;
    glyph.abc = {};
    glyph.metrics = {};
    glyph.outline.clear();
    if (!current_.face || !sized_)
        return false;
    Face& face = *current_.face;
    // The face size is per face, and another description may share it.
    if (!setPixelSize(face, current_.font.height))
        return false;
    const FT_UInt index = glyphIndex(face, character);
    if (FT_Load_Glyph(face.face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    FT_GlyphSlot slot = face.face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline& outline = slot->outline;

    // linearHoriAdvance is 16.16, so this is the unhinted advance in pixels.
    double advance = double(slot->linearHoriAdvance) / 65536.0;
    if (current_.embolden) {
        // Strength is 1/24 of the pixel size in 26.6 units: at 48 pixels it is 128, or 2 pixels,
        // which widens the advance by 2; a zero advance stays zero.
        const FT_Pos strength = FT_Pos(face.pixelSize) * 64 / 24;
        FT_Outline_EmboldenXY(&outline, strength, strength);
        if (advance != 0)
            advance += double(strength) / 64.0;
    }
    if (current_.shear != 0) {
        // 16.16 matrix giving x' = x + shear * y; shear 0.2 becomes 13107.
        FT_Matrix shear{0x10000, FT_Fixed(std::lround(current_.shear * 65536.0)), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    const int advancePixels = int(std::lround(advance));

    outline::GlyphMetrics& m = glyph.metrics;
    m.cellIncX = advancePixels;
    if (outline.n_points > 0) {
        FT_BBox box{};
        FT_Outline_Get_BBox(&outline, &box);
        // The box is widened outward to whole pixels: xMin 70 and xMax 650 (1.09 and 10.16 pixels)
        // give left 1 and right 11, so with advance 12 abc is {1, 10, 1}.
        const FT_Pos left = floorPixel(box.xMin);
        const FT_Pos right = ceilPixel(box.xMax);
        const FT_Pos bottom = floorPixel(box.yMin);
        const FT_Pos top = ceilPixel(box.yMax);
        m.originX = int(left);
        m.originY = int(top);
        m.blackBoxX = unsigned(right - left);
        m.blackBoxY = unsigned(top - bottom);
        glyph.abc = {int(left), unsigned(right - left), int(advancePixels - right)};
    } else {
        glyph.abc = {0, 0, advancePixels};
    }
    // A character the font lacks takes the room of the font's default glyph
    // and draws nothing.
    if (!wantOutline || index == 0 || outline.n_contours <= 0)
        return false;
    converter_.convert(outline, glyph.outline);
    glyph.valid = !glyph.outline.empty();
    return glyph.valid;
}

QString FontEngine::currentFamily() const { return current_.face ? current_.face->family : QString(); }
QString FontEngine::currentFile() const { return current_.face ? current_.face->file : QString(); }
bool FontEngine::syntheticBold() const { return current_.embolden; }
double FontEngine::syntheticShear() const { return current_.shear; }

} // namespace platform
