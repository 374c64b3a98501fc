/*
 * Reads program text in the forms the interpreter needs: lines with blanks and comments removed,
 * and numbered words matched regardless of leading zeros. It also moves a LineSource to a given
 * line by the shorter way. LabelIndex combines these: on its first search it strips every line,
 * records where each N or O label first appears, and seeks the source back to where it stood.
 */
#include "cnc/ProgramText.h"

#include <algorithm>
#include <cmath>

#include "common/LineSource.h"

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

} // namespace

std::string stripLine(std::string_view line, const CommentStyle& style)
{
    std::string out;
    out.reserve(line.size());
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A comment without its closing character, including a ";" one, drops the rest of the
        // line, and a ";" comment ends only at style.close. For example, "G1 (x) X5" gives "G1X5".
        if (c == style.open || (style.semicolon && c == ';')) {
            const std::size_t close = line.find(style.close, i + 1);
            if (close == std::string_view::npos)
                break;
            i = close + 1;
            continue;
        }
        if (c != ' ' && c != '\t')
            out += c;
        ++i;
    }
    return out;
}

qint64 FindNumberedWord(std::string_view text, std::string_view key, std::string_view digits, bool standalone)
{
    if (key.empty() || digits.empty())
        return 0;
    // Example: text "N0010X", key "N", digits "10". The zeros are skipped to j = 3, "10" matches,
    // and 'X' follows, so 1 is returned.
    for (std::size_t i = 0; i + key.size() < text.size() + 1; ++i) {
        std::size_t k = 0;
        while (k < key.size() && upper(text[i + k]) == upper(key[k]))
            ++k;
        if (k != key.size())
            continue;
        if (standalone && i > 0 && isLetter(text[i - 1]))
            continue;
        std::size_t j = i + key.size();
        while (j < text.size() && text[j] == '0')
            ++j;
        if (digits == "0") {
            // The zeros themselves are the number.
            if (j > i + key.size() && (j >= text.size() || !isDigit(text[j])))
                return qint64(i) + 1;
            continue;
        }
        if (text.substr(j, digits.size()) != digits)
            continue;
        const std::size_t after = j + digits.size();
        if (after < text.size() && isDigit(text[after]))
            continue;
        return qint64(i) + 1;
    }
    return 0;
}

std::string_view withoutByteOrderMark(std::string_view line, qint64 lineStart)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (lineStart == 0 && line.substr(0, kMark.size()) == kMark)
        line.remove_prefix(kMark.size());
    return line;
}

bool hasGcodeMoves(LineSource& source, const CommentStyle& style, qint64 maxLines)
{
    source.FirstLine();
    for (qint64 n = 0; n < maxLines && source.NextLine(); ++n) {
        const QByteArray& raw = source.line();
        const std::string text = stripLine(
            withoutByteOrderMark(std::string_view(raw.constData(), std::size_t(raw.size())), source.olpos()), style);
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            // A G counts when some digit follows it, the digits after its leading zeros are none
            // or a single 1, 2 or 3, and no point follows. So G0, G01 and G3 count, but G10 and
            // G1.5 do not.
            if (upper(text[i]) != 'G' || (i > 0 && isLetter(text[i - 1])))
                continue;
            std::size_t j = i + 1;
            while (j < text.size() && text[j] == '0')
                ++j;
            std::size_t end = j;
            while (end < text.size() && isDigit(text[end]))
                ++end;
            const std::string_view digits = std::string_view(text).substr(j, end - j);
            const bool someDigit = end > i + 1;
            if (someDigit && (digits.empty() || (digits.size() == 1 && digits[0] <= '3'))
                && (end == text.size() || text[end] != '.'))
                return true;
        }
    }
    return false;
}

std::string numberDigits(qint64 n)
{
    // Negated unsigned, so the smallest value has its digits too.
    const quint64 magnitude = n < 0 ? 0 - quint64(n) : quint64(n);
    return std::to_string(magnitude);
}

qint64 programNumberOf(double word)
{
    if (std::isnan(word))
        return 0;
    // The clamp keeps llround within long long. llround sends halves away from zero, so 12.5 gives
    // 13, and an infinity gives ±1e15.
    return std::llround(std::clamp(word, -1e15, 1e15));
}

std::string leadingDigits(std::string_view text, std::size_t* length)
{
    std::size_t i = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (length)
        *length = i;
    if (i == 0)
        return {};
    std::size_t z = 0;
    // Stops one short of the last digit so an all-zero run keeps a single "0". For example, "007X"
    // gives "7" with length 3, and "000" gives "0".
    while (z + 1 < i && text[z] == '0')
        ++z;
    return std::string(text.substr(z, i - z));
}

bool seekLine(LineSource& source, qint64 line)
{
    if (line < 0) {
        source.FirstLine();
        return true;
    }
    const qint64 current = source.alinenr();
    const qint64 fromHere = current >= 0 ? (line > current ? line - current : current - line) : line + 1;
    if (current >= 0 && fromHere <= line + 1) {
        while (source.alinenr() < line) {
            if (!source.NextLine())
                return false;
        }
        while (source.alinenr() > line) {
            if (!source.PrevLine())
                break;
        }
        if (source.alinenr() == line)
            return true;
    }
    return source.GetLinenr(line);
}

qint64 LabelIndex::find(LineSource& source, const CommentStyle& style, char key, const std::string& digits)
{
    if (!built_)
        build(source, style);
    // Keys are stored with an upper-case letter and digits without leading zeros, so key and
    // digits must be given in that form.
    const auto it = lines_.find(std::string(1, key) + digits);
    return it == lines_.end() ? -1 : it->second;
}

void LabelIndex::build(LineSource& source, const CommentStyle& style)
{
    // Nothing resets this flag, so the index is built once and does not see later changes to the
    // source.
    built_ = true;
    const qint64 back = source.alinenr();
    source.FirstLine();
    while (source.NextLine()) {
        const QByteArray& raw = source.line();
        const std::string text = stripLine(std::string_view(raw.constData(), std::size_t(raw.size())), style);
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            const char c = upper(text[i]);
            if ((c != 'N' && c != 'O') || !isDigit(text[i + 1]))
                continue;
            if (i > 0 && isLetter(text[i - 1]))
                continue;
            std::string digits = leadingDigits(std::string_view(text).substr(i + 1));
            // emplace leaves an existing key alone, so the first line holding a label is the one
            // kept.
            lines_.emplace(std::string(1, c) + digits, source.alinenr());
        }
    }
    // Scanning left the source on its last line, so this returns it to the caller's line.
    seekLine(source, back);
}
