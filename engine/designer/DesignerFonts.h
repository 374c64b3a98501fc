#pragma once

#include "singleline/FontList.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace designer {

// Where the designer finds the single-line font of an object.
class SingleLineFontSource {
public:
    virtual ~SingleLineFontSource() = default;
    virtual const singleline::FontStore& fontFor(const QString& name) = 0;
    // Whether a font handed out stays as it is until the generation
    // changes: only then may what was drawn with it be kept.
    virtual bool keeps(const singleline::FontStore& /*font*/) const { return false; }
    // Grows whenever fonts handed out before may have changed.
    virtual std::uint64_t generation() const { return 0; }
};

// The single-line fonts the objects use, each loaded once: a repaint never
// reads a font file again. A name that is not in the offered list, or whose
// file cannot be read, is drawn in the font store's current font (the
// single-line page's). The store's own font is never changed by the
// designer.
class SingleLineFontCache : public SingleLineFontSource {
public:
    SingleLineFontCache(std::vector<singleline::OfferedFont> offered, const singleline::FontStore& storeFont,
                        QString unknownName);

    const singleline::FontStore& fontFor(const QString& name) override;
    // The store's font changes with the single-line page; the loaded ones
    // only when forgotten.
    bool keeps(const singleline::FontStore& font) const override { return &font != &storeFont_; }
    std::uint64_t generation() const override { return generation_; }

    // Forgets the loaded fonts (font files may have been saved since).
    void clear();
    void setOffered(std::vector<singleline::OfferedFont> offered);
    const std::vector<singleline::OfferedFont>& offered() const { return offered_; }
    // How many font files were read so far.
    int loads() const { return loads_; }

private:
    std::vector<singleline::OfferedFont> offered_;
    const singleline::FontStore& storeFont_;
    QString unknownName_;
    // nullptr: the name was looked up and is drawn in the store's font.
    std::map<QString, std::unique_ptr<singleline::FontStore>> loaded_;
    int loads_ = 0;
    std::uint64_t generation_ = 0;
};

} // namespace designer
