/*
 * Loads each single-line font on the first request for its name and keeps it until clear(), which
 * also raises the generation so that drawings made with the old fonts are dropped.
 */
#include "designer/DesignerFonts.h"

namespace designer {

SingleLineFontCache::SingleLineFontCache(std::vector<singleline::OfferedFont> offered,
                                         const singleline::FontStore& storeFont, QString unknownName)
    : offered_(std::move(offered)), storeFont_(storeFont), unknownName_(std::move(unknownName))
{
}

void SingleLineFontCache::setOffered(std::vector<singleline::OfferedFont> offered)
{
    offered_ = std::move(offered);
    clear();
}

void SingleLineFontCache::clear()
{
    loaded_.clear();
    ++generation_;
}

const singleline::FontStore& SingleLineFontCache::fontFor(const QString& name)
{
    auto found = loaded_.find(name);
    if (found == loaded_.end()) {
        std::unique_ptr<singleline::FontStore> font;
        const int index = singleline::findOffered(offered_, name);
        if (index >= 0) {
            font = std::make_unique<singleline::FontStore>();
            ++loads_;
            // A failed load is remembered as nullptr, so the file is not tried again until
            // clear(); loads_ counts the attempt either way.
            if (!singleline::loadOfferedFont(*font, offered_[std::size_t(index)], unknownName_).changedStore())
                font.reset();
        }
        found = loaded_.emplace(name, std::move(font)).first;
    }
    return found->second ? *found->second : storeFont_;
}

} // namespace designer
