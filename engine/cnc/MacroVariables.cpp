/*
 * Holds every variable's current value in one full array, plus two short lists of differences: the
 * current block's pending assignments, and the values those assignments replaced. During a block,
 * assign stores a value and nva reads it. commitBlock must follow at the block's end to move the
 * pending values into va.
 */
#include "cnc/MacroVariables.h"

#include <algorithm>

MacroVariables::MacroVariables() : va_(kCount, 0.0) {}

void MacroVariables::reset()
{
    std::fill(va_.begin(), va_.end(), 0.0);
    pending_.clear();
    undo_.clear();
}

void MacroVariables::setVa(int n, double value)
{
    // Only the first write to n since the last commit is recorded, so ova keeps the value from
    // before all of those writes.
    const bool known = std::any_of(undo_.begin(), undo_.end(), [n](const auto& e) { return e.first == n; });
    if (!known)
        undo_.emplace_back(n, va_[std::size_t(n)]);
    va_[std::size_t(n)] = value;
}

double MacroVariables::nva(int n) const
{
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->first == n)
            return it->second;
    }
    return va_[std::size_t(n)];
}

void MacroVariables::assign(int n, double value)
{
    for (auto& e : pending_) {
        if (e.first == n) {
            e.second = value;
            return;
        }
    }
    pending_.emplace_back(n, value);
}

void MacroVariables::commitBlock()
{
    // Cleared first, so after a commit ova differs from va only where this block assigned. For
    // example, va[5] = 1, then assign(5, 2), then commit gives va 2 and ova 1.
    undo_.clear();
    for (const auto& [n, value] : pending_) {
        undo_.emplace_back(n, va_[std::size_t(n)]);
        va_[std::size_t(n)] = value;
    }
    pending_.clear();
}

double MacroVariables::ova(int n) const
{
    for (const auto& [k, value] : undo_) {
        if (k == n)
            return value;
    }
    return va_[std::size_t(n)];
}

MacroVariables::Locals MacroVariables::locals() const
{
    Locals out;
    std::copy(va_.begin(), va_.begin() + kLocals, out.begin());
    return out;
}

void MacroVariables::setLocals(const Locals& values)
{
    for (int n = 0; n < kLocals; ++n) {
        setVa(n, values[std::size_t(n)]);
    }
}

std::vector<double> MacroVariables::ovaSnapshot() const
{
    std::vector<double> out = va_;
    for (const auto& [n, value] : undo_)
        out[std::size_t(n)] = value;
    return out;
}

void MacroVariables::load(const std::vector<double>& values)
{
    reset();
    std::copy_n(values.begin(), std::min<std::size_t>(values.size(), va_.size()), va_.begin());
}
