#include "dxf/DxfPoints.h"

#include <algorithm>

void DxfPointList::insertArc(int after, const Tmypoi& proto, double radius, int count)
{
    if (count < 2)
        return;
    Run run;
    run.after = after;
    run.count = count;
    run.radius = radius;
    run.proto = proto;
    runs_.push_back(run);
    computed_ += count;
}

void DxfPointList::finish()
{
    std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.after < b.after; });
    int shift = 0;
    for (Run& run : runs_) {
        run.first = run.after + 1 + shift;
        shift += run.count;
    }
}

Tmypoi DxfPointList::operator[](int index) const
{
    // The last run starting at or before index decides.
    auto it = std::upper_bound(runs_.begin(), runs_.end(), index,
                               [](int i, const Run& run) { return i < run.first; });
    int shift = 0;
    if (it != runs_.begin()) {
        const Run& run = *(it - 1);
        if (index < run.first + run.count)
            return runPoint(run, index - run.first);
        shift = run.first + run.count - (run.after + 1);
    }
    return points_[std::size_t(index - shift)];
}
