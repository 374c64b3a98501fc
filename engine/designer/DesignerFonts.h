#pragma once

#include "singleline/FontList.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace designer {

// Where the designer finds the single-line font of an object.
class SingleLineFontSource {
public:
    virtual ~SingleLineFontSource() = default;
    virtual const singleline::FontStore& fontFor(const QString& name) = 0;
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

    // Forgets the loaded fonts (font files may have been saved since).
    void clear() { loaded_.clear(); }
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
};

} // namespace designer
