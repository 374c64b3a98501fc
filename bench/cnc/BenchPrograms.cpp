/*
 * Builds G-code benchmark inputs as text: a pseudo-random mill program, and a macro WHILE loop in
 * two syntaxes. A fixed seed makes every call with the same count return the same bytes, so runs
 * are comparable.
 */
#include "BenchPrograms.h"

#include <cstdio>

namespace benchprograms {

QByteArray plainMill(int lines)
{
    QByteArray out;
    // Reserves an estimated 24 bytes per line to avoid repeated growth.
    out.reserve(qsizetype(lines) * 24);
    char buf[96];
    double x = 0, y = 0;
    unsigned state = 12345;
    auto next = [&state] {
        // A linear congruential step from a fixed seed; (state >> 8) % 1000 yields 0..999.
        state = state * 1103515245u + 12345u;
        return (state >> 8) % 1000;
    };
    out += "G90 G21 G17\n";
    // Starts at 1 because the header is the first line, so `lines` = N gives N lines in total; for
    // N <= 1 only the header remains.
    for (int i = 1; i < lines; ++i) {
        // Kind 0 is a rapid move (10 %), kinds 1..5 are feed moves (50 %), kinds 6..9 are arcs (40
        // %).
        const int kind = i % 10;
        if (kind == 0) {
            x = double(next()) / 10.0;
            y = double(next()) / 10.0;
            std::snprintf(buf, sizeof buf, "G0 X%.3f Y%.3f\n", x, y);
        } else if (kind <= 5) {
            // Each step is in [-0.5, 0.499], so feed moves wander without a trend.
            x += double(next()) / 1000.0 - 0.5;
            y += double(next()) / 1000.0 - 0.5;
            std::snprintf(buf, sizeof buf, "G1 X%.3f Y%.3f F500\n", x, y);
        } else {
            // A half circle of radius r to the right or left.
            const double r = 0.5 + double(next()) / 1000.0;
            // Kinds 6 and 8 give G2, kinds 7 and 9 give G3.
            const bool cw = kind % 2 == 0;
            // The end lies 2r from the start with the centre at I = r, so the two ends are
            // diametrically opposite. For example, r = 0.75 from X1 ends at X2.5 with I0.75.
            x += 2 * r;
            std::snprintf(buf, sizeof buf, "G%d X%.3f Y%.3f I%.3f J0\n", cw ? 2 : 3, x, y, r);
        }
        out += buf;
    }
    return out;
}

static const char* const kBody[] = {
    "#1=#1+1\n",
    "#2=SIN[#1]*10\n",
    "#3=COS[#1]*10\n",
    "#4=SQRT[ABS[#2*#3]]\n",
    "#5=[#2+#3]/2\n",
    "#6=ATAN[#2]/[#3+11]\n",
};

QByteArray whileLoop(int iterations)
{
    QByteArray out = "#1=0\n";
    // The body increments #1 first, so the loop runs exactly `iterations` passes.
    out += "WHILE[#1LT" + QByteArray::number(iterations) + "]DO1\n";
    for (const char* line : kBody)
        out += line;
    out += "G1 X#2 Y#3 Z#5 F100\nEND1\nM30\n";
    return out;
}

QByteArray whileLoopOword(int iterations)
{
    QByteArray out = "#1=0\n";
    // Same loop in o-word syntax, with every expression bracketed.
    out += "o100 while [#1 LT " + QByteArray::number(iterations) + "]\n";
    out += "#1=[#1+1]\n#2=[SIN[#1]*10]\n#3=[COS[#1]*10]\n#4=[SQRT[ABS[#2*#3]]]\n#5=[[#2+#3]/2]\n"
           "#6=[ATAN[#2]/[#3+11]]\n";
    out += "G1 X#2 Y#3 Z#5 F100\no100 endwhile\nM2\n";
    return out;
}

} // namespace benchprograms
