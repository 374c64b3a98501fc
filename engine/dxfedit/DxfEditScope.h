#pragma once

#include <vector>

class DxfDrawing;
class DxfScene;

// Which entities of the current tab the mouse reaches: those the tab shows
// (its own entities and its layout block's) on a layer that is switched on.
// Snapping sees all of them; picking, selection and the edit operations
// only those whose layer is not locked.
class DxfEditScope {
public:
    void rebuild(const DxfScene& scene, int tab);

    int tab() const { return tab_; }
    bool visible(int i) const { return i >= 0 && std::size_t(i) < flags_.size() && (flags_[std::size_t(i)] & kVisible); }
    bool operable(int i) const { return i >= 0 && std::size_t(i) < flags_.size() && (flags_[std::size_t(i)] & kOperable); }
    // The entities that are operable and selected, in list order.
    std::vector<int> selected(const DxfDrawing& d) const;

private:
    static constexpr char kVisible = 1;
    static constexpr char kOperable = 2;
    std::vector<char> flags_;
    int tab_ = 0;
};
