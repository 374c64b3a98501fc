/*
 * Implements the byte-level line rules: a comment walker, a number reader that accepts a sign,
 * blanks and a decimal point, and the rewrites built on them. Block number words and GOTO numbers
 * are found by scanning left to right while tracking bracket comments. Each rewrite builds a new
 * QByteArray from the view. Letters, digits and case are ASCII only.
 */
#include "textops/LineRules.h"

#include <limits>
#include <string>

namespace lineRules {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// Calls keep(i, inComment) for every byte; brackets count as comment.
template <typename F>
void walk(QByteArrayView line, const CommentStyle& style, F&& visit)
{
    // Both brackets are reported as comment bytes; a comment without its closing bracket runs to
    // the end of the line.
    bool inComment = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inComment) {
            visit(i, true);
            if (c == style.close)
                inComment = false;
        } else if (c == style.open) {
            inComment = true;
            visit(i, true);
        } else {
            visit(i, false);
        }
    }
}

// Reads [sign] digits [. digits], with blanks allowed between the parts when skipBlanks is set.
// Digits after the point are consumed but not added, which truncates the value. end moves only
// past consumed characters, so trailing blanks are not counted. Example with blanks skipped on " -
// 12 ;": value −12, length 5.
std::optional<qint64> readNumberAt(QByteArrayView text, qsizetype pos, qsizetype* length, bool skipBlanks)
{
    qsizetype i = pos;
    qsizetype end = pos;
    auto skip = [&] {
        while (skipBlanks && i < text.size() && isBlank(text[i]))
            ++i;
    };
    skip();
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        end = ++i;
        skip();
    }
    qint64 value = 0;
    bool digits = false;
    bool point = false;
    bool fits = true;
    while (i < text.size()) {
        const char c = text[i];
        if (isDigit(c)) {
            digits = true;
            if (!point) {
                // Overflow is detected before multiplying; the remaining digits are still consumed
                // so length covers the whole number, but the result is then nothing.
                if (value > (std::numeric_limits<qint64>::max() - (c - '0')) / 10)
                    fits = false;
                else
                    value = value * 10 + (c - '0');
            }
        } else if (c == '.') {
            if (point) {
                // "1.2.3": the characters do not make a number.
                digits = false;
                // length then reaches the second point, e.g. 4 for "1.2.3".
                end = i + 1;
                break;
            }
            point = true;
        } else {
            break;
        }
        end = ++i;
        skip();
    }
    if (length)
        *length = end - pos;
    if (!digits || !fits)
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace

// No blank skipping: a space at pos gives nothing with length 0.
std::optional<qint64> readNumber(QByteArrayView text, qsizetype pos, qsizetype* length)
{
    return readNumberAt(text, pos, length, false);
}

std::string stripped(QByteArrayView line, const CommentStyle& style)
{
    CommentStyle plain = style;
    plain.semicolon = false;
    return stripLine(std::string_view(line.data(), std::size_t(line.size())), plain);
}

// previous is not updated on blanks, so "X N10" is not a word while "G1 N5" is. After a word,
// previous is the number's last character, so "N10N20" gives two words. A failed number such as
// "NX" stops the whole scan and drops any later words.
std::vector<BlockNumber> blockNumbers(QByteArrayView line, const CommentStyle& style)
{
    std::vector<BlockNumber> words;
    bool inComment = false;
    char previous = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inComment) {
            inComment = c != style.close;
            continue;
        }
        if (c == style.open) {
            inComment = true;
            continue;
        }
        if (isBlank(c))
            continue;
        if ((c == 'N' || c == 'n') && !isLetter(previous)) {
            qsizetype length = 0;
            const std::optional<qint64> value = readNumberAt(line, i + 1, &length, true);
            if (!value)
                break;
            words.push_back({i, i + 1 + length, *value});
            i += length;
            previous = line[i];
            continue;
        }
        previous = c;
    }
    return words;
}

void gotoTargets(QByteArrayView line, const CommentStyle& style, std::vector<qint64>& out)
{
    std::string text = stripped(line, style);
    for (char& c : text)
        c = upper(c);
    const QByteArrayView view(text.data(), qsizetype(text.size()));
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find("GOTO", from);
        if (at == std::string::npos)
            return;
        // After a letter it is part of another word. The closing bracket of
        // an IF condition ("IF[#1 EQ 1]GOTO20") is the usual way to jump
        // conditionally, so it does not hide the target.
        const auto before = at > 0 ? static_cast<unsigned char>(text[at - 1]) : 0;
        // Any byte above 64 (all ASCII letters among them) other than "]" ends the search for the
        // whole line, not just this occurrence.
        if (before > 64 && before != ']')
            return;
        qsizetype start = qsizetype(at) + 4;
        // Leading zeros are passed over while a digit follows, so "GOTO007" reads 7 and "GOTO0"
        // still reads 0.
        while (start < view.size() && view[start] == '0' && start + 1 < view.size() && isDigit(view[start + 1]))
            ++start;
        qsizetype length = 0;
        const std::optional<qint64> value = readNumber(view, start, &length);
        if (!value)
            return;
        out.push_back(*value);
        from = std::size_t(start + length);
    }
}

QByteArray rewriteGotos(QByteArrayView line, const CommentStyle& style,
                        const std::function<std::optional<qint64>(qint64)>& newNumber)
{
    QByteArray out;
    out.reserve(line.size() + 8);
    bool inComment = false;
    qsizetype i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (inComment) {
            inComment = c != style.close;
        } else if (c == style.open) {
            inComment = true;
        } else if (upper(c) == 'G' && i + 4 <= line.size() && upper(line[i + 1]) == 'O' && upper(line[i + 2]) == 'T'
                   && upper(line[i + 3]) == 'O' && (i == 0 || !isLetter(line[i - 1]))) {
            // Unlike gotoTargets, any non-letter may stand before GOTO here. The blanks after GOTO
            // are kept as written.
            qsizetype number = i + 4;
            while (number < line.size() && isBlank(line[number]))
                ++number;
            qsizetype length = 0;
            const std::optional<qint64> value = readNumberAt(line, number, &length, true);
            const std::optional<qint64> replaced = value ? newNumber(*value) : std::nullopt;
            if (replaced) {
                out.append(line.sliced(i, number - i));
                out.append(QByteArray::number(*replaced));
                // Skipping past the old number means a new number is never matched again. Example
                // with 20 → 7: "GOTO 0020.5" becomes "GOTO 7".
                i = number + length;
                continue;
            }
        }
        out.append(c);
        ++i;
    }
    return out;
}

// words must be left to right, non-overlapping and within the line, as blockNumbers returns them;
// the spaces around a removed word stay.
QByteArray removeWords(QByteArrayView line, const std::vector<BlockNumber>& words)
{
    QByteArray out;
    out.reserve(line.size());
    qsizetype from = 0;
    for (const BlockNumber& w : words) {
        out.append(line.sliced(from, w.begin - from));
        from = w.end;
    }
    out.append(line.sliced(from));
    return out;
}

QByteArray prependNumber(QByteArrayView line, const CommentStyle& style, qint64 p, bool addSpace)
{
    QByteArray number = "N" + QByteArray::number(p);
    if (addSpace)
        number += ' ';
    const std::string text = stripped(line, style);
    QByteArray out;
    out.reserve(line.size() + number.size() + 2);
    // Example without addSpace: "G1" with 5 becomes "N5G1".
    if (text.empty() || isLetter(text[0]) || text[0] == '#') {
        out += number;
        out += line;
        return out;
    }
    if (text[0] == '/') {
        // The "/" of a block to skip stays first.
        qsizetype slash = -1;
        walk(line, style, [&](qsizetype i, bool inComment) {
            if (slash < 0 && !inComment && line[i] == '/')
                slash = i;
        });
        out += line.first(slash);
        out += '/';
        out += number;
        out += line.sliced(slash + 1);
        return out;
    }
    // For any other start, the number goes at the end with the space before it, e.g. "%" with 3
    // and addSpace gives "% N3".
    out += line;
    if (addSpace)
        out += ' ';
    out += number.first(number.size() - (addSpace ? 1 : 0));
    return out;
}

QByteArray addSpaces(QByteArrayView line, const CommentStyle& style)
{
    QByteArray out;
    out.reserve(line.size() + line.size() / 2);
    walk(line, style, [&](qsizetype i, bool inComment) {
        // A space goes only between a digit and the letter after it, e.g. "G1X2Y3" becomes "G1 X2
        // Y3".
        if (!inComment && i > 0 && isLetter(line[i]) && isDigit(line[i - 1]))
            out.append(' ');
        out.append(line[i]);
    });
    return out;
}

QByteArray removeSpaces(QByteArrayView line, const CommentStyle& style)
{
    QByteArray out;
    out.reserve(line.size());
    walk(line, style, [&](qsizetype i, bool inComment) {
        // Only ' ' is removed; tabs stay, and comment text keeps its spaces.
        if (inComment || line[i] != ' ')
            out.append(line[i]);
    });
    return out;
}

QByteArray removeLeadingSpaces(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    return line.sliced(i).toByteArray();
}

QByteArray removeTrailingSpaces(QByteArrayView line)
{
    qsizetype n = line.size();
    while (n > 0 && line[n - 1] == ' ')
        --n;
    return line.first(n).toByteArray();
}

QByteArray removeComments(QByteArrayView line, const CommentStyle& style)
{
    QByteArray out;
    out.reserve(line.size());
    walk(line, style, [&](qsizetype i, bool inComment) {
        // The brackets go along with their content.
        if (!inComment)
            out.append(line[i]);
    });
    return out;
}

QByteArray upperCase(QByteArrayView line)
{
    QByteArray out = line.toByteArray();
    for (char& c : out)
        c = upper(c);
    return out;
}

} // namespace lineRules
