#include "dxf/DxfPoints.h"

#include <cmath>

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
    // Runs come in order, or in reverse from the bulge expansion, which
    // adds them from the last segment on: each is sorted without the
    // buffer a stable sort takes.
    auto before = [](const Run& a, const Run& b) { return a.after < b.after; };
    auto notAfter = [](const Run& a, const Run& b) { return a.after <= b.after; };
    if (std::adjacent_find(runs_.begin(), runs_.end(), notAfter) == runs_.end())
        std::reverse(runs_.begin(), runs_.end());
    else if (!std::is_sorted(runs_.begin(), runs_.end(), before))
        std::stable_sort(runs_.begin(), runs_.end(), before);
    int shift = 0;
    for (Run& run : runs_) {
        run.first = run.after + 1 + shift;
        shift += run.count;
    }
}

bool DxfPointList::dropNonFinite()
{
    auto finite = [](double v) { return std::isfinite(v); };
    bool dropped = false;
    // Arcs first: every point of one lies within |centre| + radius.
    for (std::size_t r = runs_.size(); r-- > 0;) {
        const Run& run = runs_[r];
        const Tmypoi& q = run.proto;
        if (finite(std::abs(q.centerx) + run.radius) && finite(std::abs(q.centery) + run.radius) && finite(q.z)
            && finite(q.winkel2 - q.winkel1) && finite(q.winkel1))
            continue;
        computed_ -= run.count;
        runs_.erase(runs_.begin() + std::ptrdiff_t(r));
        dropped = true;
    }
    for (int e = int(points_.size()) - 1; e >= 0; --e) {
        const Tmypoi& q = points_[std::size_t(e)];
        if (finite(q.x) && finite(q.y) && finite(q.z))
            continue;
        points_.erase(points_.begin() + e);
        dropped = true;
        // Arcs after the point now follow the one before it; an arc that
        // followed nothing goes too.
        for (std::size_t r = runs_.size(); r-- > 0;) {
            if (runs_[r].after < e)
                continue;
            if (runs_[r].after == e && e == 0) {
                computed_ -= runs_[r].count;
                runs_.erase(runs_.begin() + std::ptrdiff_t(r));
                continue;
            }
            --runs_[r].after;
        }
    }
    return dropped;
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
