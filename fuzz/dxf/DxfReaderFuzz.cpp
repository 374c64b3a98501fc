#include "dxf/DxfDrawing.h"
#include "dxf/DxfInfo.h"
#include "dxf/DxfWriter.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Reads any text as a drawing, builds every entity's complete record, adds
// an entity, takes it back and re-reads.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DxfDrawing d;
    d.setText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    tpoly p;
    double sum = 0;
    for (int i = 0; i < d.index().anzpoly(); ++i) {
        d.poly(i, p);
        p.ps.forEach([&](int, const Tmypoi& q) {
            // What is drawn and written is made of numbers.
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
                __builtin_trap();
            sum += q.x;
        });
        if (p.anzp > 0)
            sum += p.ps[p.anzp / 2].y;
    }
    (void)modelSpaceExtents(d);
    const int lines = d.text().size();
    if (DxfWriter(d).AddCircle({1, 2, 0}, {3, 4, 0}).ok) {
        d.Undo();
        if (d.text().size() != lines)
            __builtin_trap();
    }
    return std::isnan(sum) ? 1 : 0;
}
