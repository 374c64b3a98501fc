/*
 * Stores a single-line font: its widths sit in two flat vectors indexed by code − kFirstCode,
 * while glyphs sit in 256-code pages made on first write. One shared glyph can stand for many
 * codes through the showsShared_ bitmap and the sharedUsers_ counter; the writable accessor gives
 * such a code its own copy before handing it out. Copying deep-copies the pages.
 */
#include "singleline/FontStore.h"

#include <QtGlobal>
#include <algorithm>

namespace singleline {

namespace {

const FontStore::Glyph& emptyGlyph()
{
    // One static empty list serves every read of a code that has no entry, no page or no glyph.
    static const FontStore::Glyph empty;
    return empty;
}

} // namespace

// Every width starts at 0; every page pointer starts null.
FontStore::FontStore() : widthA_(kCodeCount, 0.0), widthBC_(kCodeCount, 0.0) {}

FontStore::FontStore(const FontStore& other)
    : widthA_(other.widthA_), widthBC_(other.widthBC_), buchstabenbreite_(other.buchstabenbreite_),
      shared_(other.shared_), showsShared_(other.showsShared_), sharedUsers_(other.sharedUsers_)
{
    // unique_ptr cannot be copied, so each existing page is cloned and missing pages stay null.
    for (int i = 0; i < kPageCount; ++i) {
        if (other.pages_[i])
            pages_[i] = std::make_unique<Page>(*other.pages_[i]);
    }
}

FontStore& FontStore::operator=(const FontStore& other)
{
    if (this != &other) {
        // The full copy is made before *this is touched, so a throwing copy leaves this store
        // unchanged.
        FontStore copy(other);
        *this = std::move(copy);
    }
    return *this;
}

FontStore::~FontStore() = default;

const FontStore::Glyph& FontStore::buchstaben(int code) const
{
    if (!hasEntry(code))
        return emptyGlyph();
    // The shared flag is checked before the page, since useSharedGlyph empties the code's own
    // glyph.
    if (!showsShared_.empty() && showsShared_[index(code)])
        return shared_;
    // The high bits pick the page and the low eight bits the slot: code 300 is page 1, slot 44.
    const auto& page = pages_[code >> kPageBits];
    return page ? page->glyphs[code & (kPageSize - 1)] : emptyGlyph();
}

FontStore::Glyph& FontStore::buchstaben(int code)
{
    Q_ASSERT(hasEntry(code));
    // When Q_ASSERT is compiled out, a code without entry gets a scratch list that is emptied on
    // each such call.
    if (!hasEntry(code)) {
        // Never part of the font: what is written here is thrown away.
        spare_.clear();
        return spare_;
    }
    auto& page = pages_[code >> kPageBits];
    if (!page)
        page = std::make_unique<Page>();
    Glyph& glyph = page->glyphs[code & (kPageSize - 1)];
    // Copy on write: the flag is cleared and the count lowered before the shared glyph is copied
    // in, so the caller's changes stay with this code.
    if (!showsShared_.empty() && showsShared_[index(code)]) {
        // The caller may change it: from now on the code has its own copy.
        showsShared_[index(code)] = false;
        --sharedUsers_;
        glyph = shared_;
    }
    return glyph;
}

void FontStore::setSharedGlyph(Glyph glyph) { shared_ = std::move(glyph); }

void FontStore::useSharedGlyph(int code)
{
    if (!hasEntry(code))
        return;
    // The bitmap is allocated only on first use, so an empty bitmap means no code shows the shared
    // glyph.
    if (showsShared_.empty())
        showsShared_.assign(kCodeCount, false);
    if (auto& page = pages_[code >> kPageBits])
        Glyph().swap(page->glyphs[code & (kPageSize - 1)]);
    // A code already flagged is not counted twice.
    if (!showsShared_[index(code)]) {
        showsShared_[index(code)] = true;
        ++sharedUsers_;
    }
}

void FontStore::setBuchstabenbreitea(int code, double value)
{
    if (hasEntry(code))
        widthA_[index(code)] = value;
}

void FontStore::setBuchstabenbreitebc(int code, double value)
{
    if (hasEntry(code))
        widthBC_[index(code)] = value;
}

void FontStore::clearGlyphs()
{
    for (auto& page : pages_)
        page.reset();
    Glyph().swap(shared_);
    // Swapping releases the bitmap, which returns it to the "no code shares" state.
    std::vector<bool>().swap(showsShared_);
    sharedUsers_ = 0;
}

void FontStore::clear()
{
    clearGlyphs();
    std::fill(widthA_.begin(), widthA_.end(), 0.0);
    std::fill(widthBC_.begin(), widthBC_.end(), 0.0);
    buchstabenbreite_.clear();
}

std::vector<int> FontStore::filledCodes() const
{
    std::vector<int> codes;
    // filledCodes is const, so this calls the const accessor: no page is created, and shared codes
    // count when the shared glyph has segments.
    for (int code = kFirstCode; code <= kLastCode; ++code) {
        if (!buchstaben(code).empty())
            codes.push_back(code);
    }
    return codes;
}

std::size_t FontStore::segmentCount() const
{
    // The shared glyph counts once per code that shows it: 100 codes showing a 12-segment glyph
    // add 1,200.
    std::size_t n = sharedUsers_ * shared_.size();
    for (const auto& page : pages_) {
        if (!page)
            continue;
        for (const Glyph& g : page->glyphs)
            n += g.size();
    }
    return n;
}

} // namespace singleline
