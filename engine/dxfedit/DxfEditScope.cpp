/*
 * Rebuilds the per-entity reach flags for one tab from the scene and the drawing index, then reads
 * them back against the drawing's selection marks. rebuild has to run again after each scene
 * rebuild or tab change. flags_ is indexed by scene shape, and selected() pairs it by position
 * with the index's polys, stopping at the shorter of the two lists.
 */
#include "dxfedit/DxfEditScope.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfWalk.h"

void DxfEditScope::rebuild(const DxfScene& scene, int tab)
{
    tab_ = tab;
    // Every shape starts out unreachable, and a scene without a drawing leaves them all that way.
    flags_.assign(scene.shapes().size(), 0);
    if (!scene.drawing())
        return;
    const DxfIndex& ix = scene.drawing()->index();
    const DxfTabContent content = dxfTabContent(ix, tab);
    const auto& shapes = scene.shapes();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const DxfShape& s = shapes[i];
        const bool inTab = dxfInTab(s, content) || (content.layoutBlock >= 0 && s.block == content.layoutBlock);
        if (!inTab)
            continue;
        char f = kVisible | kOperable;
        if (s.layer >= 0) {
            const TLayer& l = ix.layers[std::size_t(s.layer)];
            if (l.colornr < 0)
                continue; // switched off: not drawn, so not reached
            // A layer with flag bit 4 set keeps its entities visible for snapping but takes them
            // out of picking, selection and editing.
            if (l.flag & 4)
                f = kVisible;
        }
        // The sheet viewport is neither drawn nor edited.
        if (s.viewport >= 0 && scene.viewports()[std::size_t(s.viewport)].id == 1)
            continue;
        flags_[i] = f;
    }
}

std::vector<int> DxfEditScope::selected(const DxfDrawing& d) const
{
    std::vector<int> out;
    const auto& polys = d.index().polys;
    for (std::size_t i = 0; i < polys.size() && i < flags_.size(); ++i) {
        if (polys[i].selected && (flags_[i] & kOperable))
            out.push_back(int(i));
    }
    return out;
}
