#pragma once

#include "singleline/TSeg.h"

#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace singleline {

// The single-line font the main window holds: a glyph (an ordered list of
// segments) and the widths A and B+C for every character code 32…65535, and
// the name of the TrueType font whose widths it uses.
//
// Every code can be read, filled or drawn at any time, but glyph lists live
// in pages of 256 codes that are made on first write: a font that fills a
// few hundred codes costs a few pages, not 65,504 lists.
class FontStore {
public:
    static constexpr int kFirstCode = 32;
    static constexpr int kLastCode = 65535;
    static constexpr int kCodeCount = kLastCode - kFirstCode + 1; // 65,504

    using Glyph = std::vector<TSeg>;

    FontStore();
    FontStore(const FontStore& other);
    FontStore& operator=(const FontStore& other);
    FontStore(FontStore&&) noexcept = default;
    FontStore& operator=(FontStore&&) noexcept = default;
    ~FontStore();

    static bool hasEntry(int code) { return code >= kFirstCode && code <= kLastCode; }

    // The glyph of a code; an empty list for a code without glyph or entry.
    const Glyph& buchstaben(int code) const;
    // The glyph to change; code must have an entry (a list for other codes
    // belongs to no character).
    Glyph& buchstaben(int code);

    double buchstabenbreitea(int code) const { return hasEntry(code) ? widthA_[index(code)] : 0.0; }
    double buchstabenbreitebc(int code) const { return hasEntry(code) ? widthBC_[index(code)] : 0.0; }
    void setBuchstabenbreitea(int code, double value);
    void setBuchstabenbreitebc(int code, double value);
    // A + B+C: how far the pen moves after the character.
    double advance(int code) const { return buchstabenbreitea(code) + buchstabenbreitebc(code); }

    const QString& buchstabenbreite() const { return buchstabenbreite_; }
    void setBuchstabenbreite(const QString& name) { buchstabenbreite_ = name; }

    // One glyph that many codes show (a vector font's default character for
    // every code outside its range): kept once, read through buchstaben()
    // like any other, and copied for a code only when that code's glyph is
    // changed. useSharedGlyph replaces the code's own glyph by it.
    void setSharedGlyph(Glyph glyph);
    void useSharedGlyph(int code);

    // Empties every glyph list; widths and width-font name stay.
    void clearGlyphs();
    // Empties every glyph list, zeroes all widths and clears the name.
    void clear();

    // Codes whose glyph has at least one segment, ascending.
    std::vector<int> filledCodes() const;
    std::size_t segmentCount() const;

private:
    static constexpr int kPageBits = 8;
    static constexpr int kPageSize = 1 << kPageBits;
    static constexpr int kPageCount = (kLastCode + 1) >> kPageBits;
    struct Page {
        std::array<Glyph, kPageSize> glyphs;
    };

    static std::size_t index(int code) { return std::size_t(code - kFirstCode); }

    std::array<std::unique_ptr<Page>, kPageCount> pages_;
    std::vector<double> widthA_;
    std::vector<double> widthBC_;
    QString buchstabenbreite_;
    Glyph spare_;
    Glyph shared_;
    std::vector<bool> showsShared_; // by index(code); empty while no code does
    std::size_t sharedUsers_ = 0;
};

} // namespace singleline
