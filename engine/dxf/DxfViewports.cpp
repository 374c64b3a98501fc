#include "dxf/DxfViewports.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfWalk.h"
#include "dxf/DxfWriter.h"

#include <cmath>

DxfBox dxfModelExtents(const DxfDrawing& d)
{
    DxfBox box = dxfTabExtents(DxfScene(d), 0);
    if (!box.valid) {
        box.add(0, 0);
        return box;
    }
    box.minx = std::round(box.minx);
    box.miny = std::round(box.miny);
    box.maxx = std::round(box.maxx);
    box.maxy = std::round(box.maxy);
    return box;
}

DxfViewportFields dxfDefaultViewport(const DxfDrawing& d, const DxfPageSetup& setup, const DxfPaper& paper)
{
    const double s = setup.scale();
    const double m = setup.margin;
    const DxfBox model = dxfModelExtents(d);
    DxfViewportFields f;
    f.width = (paper.widthMm() - 2 * m - 24) / s;
    f.height = (paper.heightMm() - 2 * m - 24) / s;
    f.centerx = f.width / 2 + 12;
    f.centery = f.height / 2 + 12;
    f.viewx = model.minx + (model.maxx - model.minx) / 2;
    f.viewy = model.miny + (model.maxy - model.miny) / 2;
    f.viewheight = std::abs(model.maxy - model.miny) * 2;
    return f;
}

DxfStatus dxfAddViewport(DxfDrawing& d, bool sheet, const DxfViewportFields& f)
{
    return DxfWriter(d).AddViewport(sheet, f.centerx, f.centery, f.width, f.height, f.viewx, f.viewy, f.viewheight);
}

int dxfEnsureLayoutViewports(DxfDrawing& d, const DxfPageSetup& setup, const DxfPaper& paper)
{
    if (d.tab <= 0)
        return 0;
    bool sheet = false, other = false;
    {
        const DxfScene scene(d);
        const DxfTabContent content = dxfTabContent(d.index(), d.tab);
        auto look = [&](int i) {
            const DxfShape& s = scene.shapes()[std::size_t(i)];
            if (s.viewport < 0)
                return;
            (scene.viewports()[std::size_t(s.viewport)].id == 1 ? sheet : other) = true;
        };
        if (content.layoutBlock >= 0) {
            for (int i : scene.members(content.layoutBlock))
                look(i);
        } else {
            for (int i = 0; i < int(scene.shapes().size()); ++i) {
                if (dxfInTab(scene.shapes()[std::size_t(i)], content))
                    look(i);
            }
        }
        if (content.layoutBlock < 0)
            sheet = true; // only a layout block gets a sheet viewport
    }
    int added = 0;
    const DxfViewportFields f = dxfDefaultViewport(d, setup, paper);
    if (!sheet && dxfAddViewport(d, true, f).ok)
        ++added;
    if (!other && dxfAddViewport(d, false, f).ok)
        ++added;
    return added;
}
