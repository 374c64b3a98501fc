/*
 * Scans a macro block for assignment heads such as "#5=" or "##5 =", cuts each head and its
 * expression out of the block, evaluates the expression with HandleExpression, and stores the
 * value through ctx.vars. Extra '#' signs make the target indirect. The end of an expression is
 * found by checking each letter against the operator and function names, so the G-code words that
 * follow stay in the block. Each stored value is also passed to onAssign.
 */
#include "cnc/MacroAssignments.h"

#include "cnc/MacroNumber.h"

#include <cmath>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }

// These are matched without regard to case, because the text is upper-cased letter by letter
// before it is compared.
constexpr std::string_view kLetterOperators[] = {"MOD", "EQ", "NE", "GT", "GE", "LT", "LE", "AND", "XOR", "OR"};

// Length of the operator or function name that starts at pos, 0 if none.
std::size_t expressionWordAt(const std::string& text, std::size_t pos)
{
    auto startsWith = [&](std::string_view key) {
        if (pos + key.size() > text.size())
            return false;
        for (std::size_t k = 0; k < key.size(); ++k) {
            if (upper(text[pos + k]) != key[k])
                return false;
        }
        return true;
    };
    // The longest key that matches wins, so a key that is also the start of a longer key does not
    // cut the longer word short.
    std::size_t best = 0;
    for (std::string_view key : kLetterOperators) {
        if (key.size() > best && startsWith(key))
            best = key.size();
    }
    for (std::string_view key : kMacroFunctions) {
        if (key.size() > best && startsWith(key))
            best = key.size();
    }
    return best;
}

} // namespace

// The head is one or more '#', at least one digit, optional spaces, then '='. The length includes
// the '=', so "##12 =5" gives 6.
std::size_t assignmentHeadLength(const std::string& text, std::size_t pos)
{
    std::size_t j = pos;
    if (j >= text.size() || text[j] != '#')
        return 0;
    while (j < text.size() && text[j] == '#')
        ++j;
    const std::size_t digitsStart = j;
    while (j < text.size() && isDigit(text[j]))
        ++j;
    if (j == digitsStart)
        return 0;
    while (j < text.size() && text[j] == ' ')
        ++j;
    if (j >= text.size() || text[j] != '=')
        return 0;
    return j + 1 - pos;
}

void executeAssignments(std::string& block, ExpressionContext& ctx, char commentOpen,
                        const std::function<void(const MacroAssignment&)>& onAssign)
{
    std::size_t i = 0;
    while (i < block.size()) {
        const std::size_t head = block[i] == '#' ? assignmentHeadLength(block, i) : 0;
        if (head == 0) {
            ++i;
            continue;
        }
        // Starts at -1 so that "#5" gives 0 indirections and "##5" gives 1.
        int levels = -1;
        long long number = 0;
        bool tooLarge = false;
        for (std::size_t k = i; k < i + head; ++k) {
            const char c = block[k];
            if (c == '#') {
                ++levels;
            } else if (isDigit(c)) {
                // Once the number exceeds kCount, further digits only set tooLarge, so the value
                // cannot overflow.
                if (number > MacroVariables::kCount)
                    tooLarge = true;
                else
                    number = number * 10 + (c - '0');
            }
        }
        // With the head gone, i now points at the first character of the expression.
        block.erase(i, head);

        std::size_t end = i;
        while (end < block.size()) {
            const char c = block[end];
            // Stopping at the next head lets "#1=2#2=3" run both assignments in order. A '#' with
            // no '=' after its digits is a reference and stays in the expression.
            if (c == commentOpen || (c == '#' && assignmentHeadLength(block, end) > 0))
                break;
            if (c == ';')
                break;
            if (isLetter(c)) {
                const std::size_t w = expressionWordAt(block, end);
                // A letter that starts no operator or function name ends the expression, for
                // example the G of "#1=5G1".
                if (w == 0)
                    break;
                end += w;
                continue;
            }
            ++end;
        }
        const std::string expression = block.substr(i, end - i);
        // The expression is cut out even when it is dropped below, so it never reaches the word
        // parsing.
        block.erase(i, end - i);

        // A bracket of this block that failed to evaluate left its mark.
        if (expression.find(kMacroErrorMark) != std::string::npos)
            continue;
        ctx.mathError = false;
        const std::string result = HandleExpression(expression, ctx);
        // A math error skips this assignment only; the flag is cleared so the next assignment in
        // the block still runs.
        if (ctx.mathError) {
            ctx.mathError = false;
            continue;
        }
        double value = 0;
        if (!parseMacroNumber(result, value, ctx.numbers))
            value = 0;

        // This check comes after both erasures, so an out-of-range target still vanishes from the
        // block but assigns nothing.
        if (tooLarge || number >= MacroVariables::kCount)
            continue;
        int n = int(number);
        bool valid = true;
        // Each level reads variable n and rounds it half-even to get the next number. With #5
        // holding 12, "##5=7" stores 7 in #12. Any level out of range drops the assignment.
        for (int l = 0; l < levels; ++l) {
            const double next = roundHalfEven(ctx.vars.va(n));
            if (!MacroVariables::inRange(next)) {
                valid = false;
                break;
            }
            n = int(next);
        }
        if (!valid)
            continue;
        ctx.vars.assign(n, value);
        if (onAssign)
            onAssign(MacroAssignment{n, value});
    }
}
