#include "cnc/MacroNumber.h"

#include "common/PlainDecimal.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

void stripTrailingZeros(std::string& text, std::size_t from)
{
    if (text.find('.', from) == std::string::npos)
        return;
    while (text.size() - from >= 2 && text.back() == '0')
        text.pop_back();
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

} // namespace

void NumberTextCache::remember(const char* text, std::size_t length, double value)
{
    if (length >= sizeof(Entry::text))
        return;
    Entry& e = entries_[next_++ % 8];
    std::memcpy(e.text, text, length);
    e.length = length;
    e.value = value;
}

bool NumberTextCache::recall(std::string_view text, double& value) const
{
    for (const Entry& e : entries_) {
        if (e.length == text.size() && e.length > 0 && std::memcmp(e.text, text.data(), e.length) == 0) {
            value = e.value;
            return true;
        }
    }
    return false;
}

double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which the program never
    // changes from round-to-nearest-even.
    return std::nearbyint(value);
}

void appendMacroNumber(std::string& out, double value, NumberTextCache* cache)
{
    if (std::isnan(value)) {
        out += "NAN";
        return;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return;
    }
    if (value == 0) {
        out += '0';
        return;
    }
    // Whole numbers below 1e15 have at most 15 digits: written as they are.
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        char ibuf[24];
        auto r = std::to_chars(ibuf, ibuf + sizeof ibuf, static_cast<long long>(value));
        out.append(ibuf, r.ptr);
        return;
    }
    char buf[64];
    // The 15-digit rounding of the value, taken from its shortest round-trip
    // digits: no 15-digit rounding boundary can lie between those and the
    // value unless the digits end exactly on one ("…5" as 16th digit), and
    // only then the slower exact rounding is needed.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[24];
    int nd = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && nd < 24)
            digits[nd++] = *p;
    }
    int exponent = 0;
    if (p < res.ptr) {
        const char* e = p + 1;
        if (e < res.ptr && *e == '+')
            ++e;
        std::from_chars(e, res.ptr, exponent);
    }
    if (nd > 15) {
        if (nd == 16 && digits[15] == '5') {
            res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
            p = buf + (negative ? 1 : 0);
            nd = 0;
            for (; p < res.ptr && *p != 'e'; ++p) {
                if (*p >= '0' && *p <= '9' && nd < 24)
                    digits[nd++] = *p;
            }
            exponent = 0;
            if (p < res.ptr) {
                const char* e = p + 1;
                if (e < res.ptr && *e == '+')
                    ++e;
                std::from_chars(e, res.ptr, exponent);
            }
        } else {
            const bool up = digits[15] >= '5';
            nd = 15;
            if (up) {
                int k = 14;
                while (k >= 0 && digits[k] == '9')
                    digits[k--] = '0';
                if (k >= 0) {
                    ++digits[k];
                } else {
                    digits[0] = '1';
                    for (int m = 1; m < 15; ++m)
                        digits[m] = '0';
                    ++exponent;
                }
            }
        }
    }
    while (nd > 1 && digits[nd - 1] == '0')
        --nd;

    const std::size_t start = out.size();
    if (exponent >= 15) {
        // Fixed notation of the 15-digit value: the digits, then zeros.
        if (negative)
            out += '-';
        out.append(digits, nd);
        out.append(std::size_t(exponent + 1 - nd), '0');
        out += '.';
        out.append(20, '0');
        stripTrailingZeros(out, start);
        return;
    }
    if (exponent < -5) {
        auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 20);
        out.append(buf, r.ptr);
        stripTrailingZeros(out, start);
        return;
    }
    // At most 22 characters here: built on the stack, appended at once.
    char text[32];
    const int length = writePlainDecimal(digits, nd, exponent, negative, text);
    out.append(text, std::size_t(length));
    if (!cache)
        return;
    // What the text reads back as: at most 15 digits times a small power of
    // ten, both exact, so one operation rounds as a parser would.
    long long mantissa = 0;
    for (int k = 0; k < nd; ++k)
        mantissa = mantissa * 10 + (digits[k] - '0');
    const int power = exponent - (nd - 1);
    if (cache && power >= -22 && power <= 22) {
        const double v = power >= 0 ? double(mantissa) * kPow10[power] : double(mantissa) / kPow10[-power];
        cache->remember(text, std::size_t(length), negative ? -v : v);
    }
}

double macroReadBack(double value)
{
    if (value == 0)
        return 0; // "0", also for −0
    if (std::fabs(value) < 1e15 && value == std::trunc(value))
        return value;
    // Up to 42 characters (20 decimals): kept in one buffer a thread reuses.
    // The writer works out what most texts read back as while it writes
    // them; the parser is left the others.
    thread_local std::string out;
    thread_local NumberTextCache written;
    out.clear();
    appendMacroNumber(out, value, &written);
    double back = 0;
    parseMacroNumber(out, back, &written);
    return back;
}

std::string formatMacroNumber(double value, NumberTextCache* cache)
{
    std::string out;
    appendMacroNumber(out, value, cache);
    return out;
}

bool parseMacroNumber(std::string_view text, double& value, const NumberTextCache* cache)
{
    if (cache && cache->recall(text, value))
        return true;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::size_t numberStart = i;
    // Up to 15 significant digits and no exponent: the mantissa and the power
    // of ten are exact doubles, so one division rounds correctly, as
    // from_chars would.
    long long mantissa = 0;
    int significant = 0;
    int fraction = 0;
    int digits = 0;
    bool point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c == '.') {
            if (point)
                break;
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            break;
        ++digits;
        if (point)
            ++fraction;
        if (mantissa == 0 && c == '0')
            continue;
        ++significant;
        if (significant <= 15)
            mantissa = mantissa * 10 + (c - '0');
    }
    if (digits == 0)
        return false;
    bool exponentPart = false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            ++j;
        std::size_t expDigits = 0;
        while (j < n && text[j] >= '0' && text[j] <= '9') {
            ++j;
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
        i = j;
        exponentPart = true;
    }
    if (i != n)
        return false;
    if (!exponentPart && significant <= 15 && fraction <= 22) {
        const double v = fraction == 0 ? double(mantissa) : double(mantissa) / kPow10[fraction];
        value = negative ? -v : v;
        return true;
    }
    // from_chars does not take "5." or ".5" in every library: give it a
    // normalised copy when the point stands at an edge.
    std::string_view body = text.substr(numberStart);
    std::string tmp;
    if (!body.empty() && (body.front() == '.' || body.find(".e") != std::string_view::npos
                          || body.find(".E") != std::string_view::npos || body.back() == '.')) {
        tmp.reserve(body.size() + 2);
        if (body.front() == '.')
            tmp += '0';
        for (std::size_t k = 0; k < body.size(); ++k) {
            tmp += body[k];
            if (body[k] == '.' && (k + 1 == body.size() || body[k + 1] == 'e' || body[k + 1] == 'E'))
                tmp += '0';
        }
        body = tmp;
    }
    double v = 0;
    auto r = std::from_chars(body.data(), body.data() + body.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != body.data() + body.size())
        return false;
    value = negative ? -v : v;
    return true;
}
