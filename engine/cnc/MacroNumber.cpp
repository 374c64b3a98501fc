#include "cnc/MacroNumber.h"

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

} // namespace

double roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode, which the program never
    // changes from round-to-nearest-even.
    return std::nearbyint(value);
}

void appendMacroNumber(std::string& out, double value)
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
    // The shortest text that reads back as the value is the 15-digit rounding
    // whenever it has no more than 15 digits (the value lies far closer to it
    // than to any other 15-digit number); only longer ones are rounded.
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    {
        int count = 0;
        for (const char* q = buf; q < res.ptr && *q != 'e'; ++q)
            count += *q >= '0' && *q <= '9';
        if (count > 15)
            res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    }
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    char digits[20];
    int nd = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && nd < 20)
            digits[nd++] = *p;
    }
    int exponent = 0;
    if (p < res.ptr) {
        const char* e = p + 1;
        if (e < res.ptr && *e == '+')
            ++e;
        std::from_chars(e, res.ptr, exponent);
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
    if (negative)
        out += '-';
    if (exponent < 0) {
        out += "0.";
        out.append(std::size_t(-exponent - 1), '0');
        out.append(digits, nd);
        return;
    }
    const int intDigits = exponent + 1;
    if (nd <= intDigits) {
        out.append(digits, nd);
        out.append(std::size_t(intDigits - nd), '0');
        return;
    }
    out.append(digits, intDigits);
    out += '.';
    out.append(digits + intDigits, nd - intDigits);
}

std::string formatMacroNumber(double value)
{
    std::string out;
    appendMacroNumber(out, value);
    return out;
}

bool parseMacroNumber(std::string_view text, double& value)
{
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
        static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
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
