#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

// The macro variables #0 … #6000 of one interpreter run.
//
// va is what substitution reads. Assignments of the current block go to nva,
// which is va plus the block's pending writes; commitBlock() makes them the
// new va and keeps the values from before them as ova (what the variables
// window shows). Only the differences are stored, so a block costs nothing
// for the 6001 entries it does not touch.
class MacroVariables {
public:
    static constexpr int kCount = 6001;
    static constexpr int kLocals = 100;
    using Locals = std::array<double, kLocals>;

    MacroVariables();

    static bool inRange(double n) { return n >= 0 && n < kCount; }

    // Every entry to 0 (start of a run).
    void reset();

    double va(int n) const { return va_[std::size_t(n)]; }
    // Writes va outside a block's assignments (subprogram arguments, restored
    // locals); ova keeps the value it had before.
    void setVa(int n, double value);
    // Stores a computed special value; not an assignment, ova follows va.
    void storeSpecial(int n, double value) { va_[std::size_t(n)] = value; }

    double nva(int n) const;
    void assign(int n, double value);
    // ova := va; va := nva.
    void commitBlock();

    double ova(int n) const;

    Locals locals() const;
    void setLocals(const Locals& values);

    std::vector<double> vaSnapshot() const { return va_; }
    std::vector<double> ovaSnapshot() const;
    // Replaces va by values (missing entries 0), nothing pending.
    void load(const std::vector<double>& values);

private:
    std::vector<double> va_;
    std::vector<std::pair<int, double>> pending_; // nva − va
    std::vector<std::pair<int, double>> undo_;    // ova − va
};
