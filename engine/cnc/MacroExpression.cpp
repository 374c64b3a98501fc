/*
 * Evaluates macro expressions by rewriting their text until a plain number remains.
 * HandleExpression runs rounds of functionsPass, bracketsPass, substituteVariables and
 * operatorsPass. Function arguments and bracket contents go through recursive HandleExpression
 * calls that share one ExpressionContext, whose depth counter and mathError flag stop deep nesting
 * and domain errors. Each reduction writes its result back as text, so later steps see a value as
 * its written text reads back. Operators are reduced one kind at a time in kOperators order, so
 * "/" goes before "*" and "+" before "-"; the public applyMacro* functions expose the same steps
 * by index.
 */
#include "cnc/MacroExpression.h"

#include "cnc/MacroNumber.h"

#include <QDateTime>
#include <QElapsedTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr double kTwoPi = 6.283185307179586477;
// Nesting of brackets and functions beyond this is not a program but an
// attack on the stack.
constexpr int kMaxDepth = 64;

// ASCII-only upper-casing; other bytes pass unchanged.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Case-insensitive search for an upper-case key. The first character is matched against both cases
// and the rest through upper(), so key must be written in capitals.
std::size_t findNoCase(std::string_view text, std::string_view key, std::size_t from)
{
    if (key.empty() || key.size() > text.size())
        return std::string_view::npos;
    const char first = key[0];
    // Keys starting with anything but a capital letter, such as "**" or "/", are searched
    // case-sensitively by the plain find.
    if (first < 'A' || first > 'Z')
        return text.find(key, from);
    const char lower = char(first + 32);
    for (std::size_t i = from; i + key.size() <= text.size(); ++i) {
        if (text[i] != first && text[i] != lower)
            continue;
        std::size_t k = 1;
        while (k < key.size() && upper(text[i + k]) == key[k])
            ++k;
        if (k == key.size())
            return i;
    }
    return std::string_view::npos;
}

// Text that does not parse as a macro number, including an empty operand, counts as 0.
double toNumberOrZero(std::string_view text, const NumberTextCache* cache)
{
    double v = 0;
    return parseMacroNumber(text, v, cache) ? v : 0.0;
}

// round() to a 64-bit integer without overflow.
long long toInt64(double v)
{
    // NaN becomes 0 and values beyond the long long range clamp to LLONG_MAX or LLONG_MIN, so the
    // cast below cannot overflow.
    const double r = roundHalfEven(v);
    if (std::isnan(r))
        return 0;
    if (r >= 9.2233720368547758e18)
        return LLONG_MAX;
    if (r <= -9.2233720368547758e18)
        return LLONG_MIN;
    return static_cast<long long>(r);
}

double degToRad(double x) { return x / 360.0 * kTwoPi; }
double radToDeg(double x) { return x * 360.0 / kTwoPi; }

// Angles are in degrees both ways. LN of a non-positive number gives 0. Any name not matched
// before the last branch is taken as TAN. Returns false only for SQRT of a negative or NaN
// argument and for ACOS or ASIN outside −1…1, which the callers turn into mathError.
bool applyFunction(std::string_view name, double a, double b, double& out)
{
    if (name == "ATAN" || name == "ATN") {
        out = radToDeg(std::atan2(a, b));
    } else if (name == "LN") {
        out = a > 0 ? std::log(a) : 0.0;
        if (!std::isfinite(out))
            out = 0;
    } else if (name == "FUP") {
        out = std::ceil(a);
    } else if (name == "FIX") {
        out = std::floor(a);
    } else if (name == "EXP") {
        out = std::exp(a);
    } else if (name == "ROUND" || name == "RND") {
        out = roundHalfEven(a);
    } else if (name == "SQRT" || name == "SQR") {
        if (a < 0 || std::isnan(a))
            return false;
        out = std::sqrt(a);
    } else if (name == "ABS") {
        out = std::fabs(a);
    } else if (name == "ACOS" || name == "ASIN") {
        // The negated test also rejects NaN, which fails both comparisons.
        if (!(a >= -1 && a <= 1))
            return false;
        out = radToDeg(name == "ACOS" ? std::acos(a) : std::asin(a));
    } else if (name == "COS") {
        out = std::cos(degToRad(a));
    } else if (name == "SIN") {
        out = std::sin(degToRad(a));
    } else {
        out = std::tan(degToRad(a));
    }
    return true;
}

// Cuts the bracket pair at or after from out of text; false when there is no
// opening bracket. Without a closing bracket the argument runs to the end.
bool takeBracket(std::string& text, std::size_t from, ExpressionContext& ctx, std::string& argument)
{
    // The pair may start anywhere after from, not only right after it. The whole pair is erased,
    // so text that followed it moves up to the old opening position.
    const std::size_t open = text.find(ctx.open, from);
    if (open == std::string::npos)
        return false;
    std::size_t close = matchingBracket(text, open, ctx.open, ctx.close);
    const std::size_t end = close == std::string::npos ? text.size() : close + 1;
    const std::size_t innerEnd = close == std::string::npos ? text.size() : close;
    argument.assign(text, open + 1, innerEnd - open - 1);
    text.erase(open, end - open);
    return true;
}

// A failed or non-numeric result gives 0; callers check ctx.mathError themselves.
double evaluateArgument(const std::string& argument, ExpressionContext& ctx)
{
    const std::string result = HandleExpression(argument, ctx);
    return toNumberOrZero(result, ctx.numbers);
}

// Bit n set: the letter 'A' + n occurs in text (either case).
unsigned letterMask(std::string_view text)
{
    unsigned mask = 0;
    for (char c : text) {
        const char u = upper(c);
        if (u >= 'A' && u <= 'Z')
            mask |= 1u << (u - 'A');
    }
    return mask;
}

// Whether every letter of key occurs in the text the mask was made from.
bool mayContain(unsigned mask, std::string_view key)
{
    for (char c : key) {
        if (c >= 'A' && c <= 'Z' && !(mask & (1u << (c - 'A'))))
            return false;
    }
    return true;
}

// Names are searched in kMacroFunctions order, so ATAN, ACOS, ASIN and SQRT are consumed before
// TAN, COS, SIN and SQR could match their tails. Each hit is erased, its bracketed argument is
// evaluated recursively, and the formatted value is inserted where the name stood. A name with no
// bracket after it gets argument 0.
bool functionsPass(std::string& text, ExpressionContext& ctx)
{
    bool changed = false;
    const unsigned mask = letterMask(text);
    if (mask == 0)
        return false;
    std::string argument;
    for (std::string_view name : kMacroFunctions) {
        // Names only disappear here and numbers take their place, so a name
        // whose letters are not all in the text cannot turn up.
        if (!mayContain(mask, name))
            continue;
        for (;;) {
            const std::size_t pos = findNoCase(text, name, 0);
            if (pos == std::string::npos)
                break;
            changed = true;
            // The name goes before the bracket is taken, so pos now holds the position the value
            // will be inserted at.
            text.erase(pos, name.size());
            double a = 0;
            double b = 0;
            if (takeBracket(text, pos, ctx, argument)) {
                a = evaluateArgument(argument, ctx);
                if (ctx.mathError)
                    return true;
            }
            // Example: ATAN[1]/[1] gives atan2(1, 1), 45 degrees. Without "/[...]" b stays 0, so
            // ATAN[1] gives 90.
            if (name == "ATAN" || name == "ATN") {
                // The first pair was cut out at or after pos; the second
                // argument follows it after one "/".
                std::size_t p = pos;
                while (p < text.size() && text[p] == ' ')
                    ++p;
                if (p < text.size() && text[p] == '/') {
                    text.erase(p, 1);
                    while (p < text.size() && text[p] == ' ')
                        ++p;
                    if (p < text.size() && text[p] == ctx.open && takeBracket(text, p, ctx, argument)) {
                        b = evaluateArgument(argument, ctx);
                        if (ctx.mathError)
                            return true;
                    }
                }
            }
            double value = 0;
            if (!applyFunction(name, a, b, value)) {
                ctx.mathError = true;
                return true;
            }
            text.insert(pos, formatMacroNumber(value, ctx.numbers));
        }
    }
    return changed;
}

// Finds the first opening bracket and its match and replaces the pair with the recursively
// evaluated inside. An unmatched bracket ends the pass and stays in the text.
bool bracketsPass(std::string& text, ExpressionContext& ctx)
{
    bool changed = false;
    for (;;) {
        const std::size_t open = text.find(ctx.open);
        if (open == std::string::npos)
            return changed;
        const std::size_t close = matchingBracket(text, open, ctx.open, ctx.close);
        if (close == std::string::npos)
            return changed;
        const std::string inner = HandleExpression(std::string_view(text).substr(open + 1, close - open - 1), ctx);
        if (ctx.mathError)
            return true;
        text.replace(open, close - open + 1, inner);
        changed = true;
    }
}

enum class Op { Pow, Div, Mod, Mul, Add, Sub, Eq, Ne, Gt, Ge, Lt, Le, And, Or, Xor };

struct OpInfo {
    std::string_view symbol;
    Op op;
};

// The order of this table is the order of reduction; indexes into it are what macroOperatorSymbol
// and applyMacroOperator take.
constexpr OpInfo kOperators[] = {
    {"**", Op::Pow}, {"^", Op::Pow}, {"/", Op::Div}, {"MOD", Op::Mod}, {"*", Op::Mul},
    {"+", Op::Add}, {"-", Op::Sub}, {"EQ", Op::Eq}, {"NE", Op::Ne}, {"GT", Op::Gt},
    {"GE", Op::Ge}, {"LT", Op::Lt}, {"LE", Op::Le}, {"AND", Op::And}, {"OR", Op::Or},
    {"XOR", Op::Xor}};

// Division by zero gives 0. Comparisons give 1 or 0. MOD, AND, OR and XOR work on operands rounded
// by toInt64.
double compute(Op op, double l, double r)
{
    switch (op) {
    case Op::Pow: return std::pow(l, r);
    case Op::Div: return r == 0 ? 0.0 : l / r;
    case Op::Mod: {
        const long long a = toInt64(l);
        const long long b = toInt64(r);
        // a % -1 is always 0, so returning 0 for −1 gives that result without computing LLONG_MIN
        // % -1, which overflows.
        if (b == 0 || (b == -1))
            return 0.0;
        return double(a % b);
    }
    case Op::Mul: return l * r;
    case Op::Add: return l + r;
    case Op::Sub: return l - r;
    case Op::Eq: return l == r ? 1.0 : 0.0;
    case Op::Ne: return l != r ? 1.0 : 0.0;
    case Op::Gt: return l > r ? 1.0 : 0.0;
    case Op::Ge: return l >= r ? 1.0 : 0.0;
    case Op::Lt: return l < r ? 1.0 : 0.0;
    case Op::Le: return l <= r ? 1.0 : 0.0;
    case Op::And: return double(toInt64(l) & toInt64(r));
    case Op::Or: return double(toInt64(l) | toInt64(r));
    case Op::Xor: return double(toInt64(l) ^ toInt64(r));
    }
    return 0.0;
}

struct Operand {
    std::size_t begin = 0; // first character taken
    std::string text;      // without spaces
    bool sign = false;     // the left operand took a "+" or "-"
};

void copyWithoutSpaces(const std::string& text, std::size_t from, std::size_t to, std::string& out)
{
    out.assign(text, from, to - from);
    if (out.find(' ') != std::string::npos)
        out.erase(std::remove(out.begin(), out.end(), ' '), out.end());
}

// Scans back from the operator over digits, points and spaces and then takes at most one "+" or
// "-" as the operand's sign. Example: in "2+3*4" the "*" gets left operand "+3" starting at index
// 1, with sign set.
Operand leftOperand(const std::string& text, std::size_t opPos)
{
    Operand o;
    std::size_t j = opPos;
    while (j > 0) {
        const char c = text[j - 1];
        if (isDigit(c) || c == '.' || c == ' ') {
            --j;
            continue;
        }
        if (c == '+' || c == '-') {
            --j;
            o.sign = true;
        }
        break;
    }
    o.begin = j;
    copyWithoutSpaces(text, j, opPos, o.text);
    return o;
}

// Returns the index after the right operand.
std::size_t rightOperand(const std::string& text, std::size_t from, std::string& out)
{
    // Takes an optional sign after leading spaces and then digits, points and spaces; the returned
    // index is where the replaced span ends.
    std::size_t k = from;
    while (k < text.size() && text[k] == ' ')
        ++k;
    const std::size_t start = k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-'))
        ++k;
    while (k < text.size() && (isDigit(text[k]) || text[k] == '.' || text[k] == ' '))
        ++k;
    copyWithoutSpaces(text, start, k, out);
    return k;
}

bool hasNumber(const std::string& operand, const NumberTextCache* cache)
{
    double v = 0;
    return parseMacroNumber(operand, v, cache);
}

// Finds the operator from position from; "OR" inside "XOR" is the other
// operator and is skipped.
std::size_t findOperator(const std::string& text, const OpInfo& info, std::size_t from)
{
    // Searches again one character further on each "OR" preceded by an X, so only a standalone OR
    // matches.
    std::size_t pos = from;
    for (;;) {
        pos = findNoCase(text, info.symbol, pos);
        if (pos == std::string::npos)
            return pos;
        if (info.op == Op::Or && pos > 0 && upper(text[pos - 1]) == 'X') {
            ++pos;
            continue;
        }
        return pos;
    }
}

// Computes one operator and replaces the span from the left operand to the end of the right one
// with the result. A missing right operand counts as 0.
void reduceAt(std::string& text, std::size_t pos, const OpInfo& info, const Operand& left, NumberTextCache* cache)
{
    std::string right;
    const std::size_t end = rightOperand(text, pos + info.symbol.size(), right);
    const double result = compute(info.op, toNumberOrZero(left.text, cache), toNumberOrZero(right, cache));
    std::string written;
    // Keeps the "+" the left operand absorbed: "2+3*4" becomes "2+12", not "212"; a negative
    // result brings its own "-".
    if (left.sign && result >= 0)
        written += '+';
    appendMacroNumber(written, result, cache);
    text.replace(left.begin, end - left.begin, written);
}

// Applies operators in kOperators order, each one left to right, until it no longer occurs. Every
// reduction spends one unit of budget. Returns true when anything was reduced or the budget ran
// out mid-pass.
bool operatorsPass(std::string& text, std::size_t& budget, NumberTextCache* cache)
{
    const std::size_t before = budget;
    // Reductions take letters away; only "INF" or "NAN" in a result bring
    // some, so the mask is refreshed after every reduction.
    unsigned mask = letterMask(text);
    // "*", "^" and "/" never come back with a result ("+" and "-" do).
    bool sign[128] = {};
    // Operators starting with "*", "^" or "/" that are absent from the text are skipped without
    // searching.
    for (char c : text) {
        if (c == '*' || c == '^' || c == '/')
            sign[int(c)] = true;
    }
    for (const OpInfo& info : kOperators) {
        const char first = info.symbol[0];
        if ((first == '*' || first == '^' || first == '/') && !sign[int(first)])
            continue;
        // A "-" counts only when a number stands to its left, so the leading minus of a negative
        // number is skipped. Scanning restarts after each reduction, giving left-to-right order:
        // "10-3-2" becomes "7-2" and then "5".
        if (info.op == Op::Sub) {
            bool changed = true;
            while (changed && budget > 0) {
                changed = false;
                for (std::size_t i = 0; i < text.size(); ++i) {
                    if (text[i] != '-')
                        continue;
                    const Operand left = leftOperand(text, i);
                    if (!hasNumber(left.text, cache))
                        continue;
                    reduceAt(text, i, info, left, cache);
                    mask = letterMask(text);
                    changed = true;
                    --budget;
                    break;
                }
            }
            continue;
        }
        // Word operators (MOD, EQ … XOR) are skipped when the text lacks one of their letters.
        if (info.symbol[0] >= 'A' && !mayContain(mask, info.symbol))
            continue;
        for (;;) {
            if (budget == 0)
                return true;
            const std::size_t pos = findOperator(text, info, 0);
            if (pos == std::string::npos)
                break;
            reduceAt(text, pos, info, leftOperand(text, pos), cache);
            mask = letterMask(text);
            --budget;
        }
    }
    return budget != before;
}

// Follows levels indirections: with ##5, the rounded value of #5 is the variable read. An
// indirection out of range appends nothing.
void insertVariable(std::string& out, int n, int levels, ExpressionContext& ctx)
{
    for (int l = 0; l < levels; ++l) {
        const double next = roundHalfEven(ctx.vars.va(n));
        // An indirection may point anywhere; only #0…#6000 exist.
        if (!MacroVariables::inRange(next))
            return;
        n = int(next);
    }
    // These four are computed from the clock at the moment they are read and stored, so va() below
    // returns the fresh value.
    if (n == 3001 || n == 3002 || n == 3011 || n == 3012) {
        // Without a context clock the system clock is used; a default MacroClock is built only so
        // both branches have an object.
        const MacroClock fallback = ctx.clock ? MacroClock{} : MacroClock::system();
        const MacroClock& clock = ctx.clock ? *ctx.clock : fallback;
        double value = 0;
        // Only the low 16 bits of the millisecond count are kept.
        if (n == 3001)
            value = double(clock.milliseconds() & 0xFFFF);
        else if (n == 3002)
            value = clock.hour();
        else if (n == 3011)
            value = double(clock.date());
        else
            value = double(clock.time());
        ctx.vars.storeSpecial(n, value);
    }
    appendMacroNumber(out, ctx.vars.va(n), ctx.numbers);
}

// Digits and points with at most a leading "-": another round of the passes
// would leave such a text as it is.
bool settled(const std::string& text)
{
    // An empty text also counts as settled.
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!(isDigit(c) || c == '.' || (c == '-' && i == 0)))
            return false;
    }
    return true;
}

} // namespace

// Index-based entry points of the text evaluator's own steps, so that value-based evaluation
// computes the same results.
bool applyMacroFunction(std::string_view name, double a, double b, double& out)
{
    return applyFunction(name, a, b, out);
}

std::string_view macroOperatorSymbol(std::size_t index)
{
    return index < std::size(kOperators) ? kOperators[index].symbol : std::string_view();
}

// The index must be below the table size; macroOperatorSymbol returns empty there.
double applyMacroOperator(std::size_t index, double l, double r)
{
    return compute(kOperators[index].op, l, r);
}

MacroClock MacroClock::system()
{
    MacroClock c;
    c.milliseconds = [] { return QDateTime::currentMSecsSinceEpoch(); };
    c.hour = [] { return QTime::currentTime().hour(); };
    // Date and time are packed as decimal digits; for example 14:05:09 gives 140509.
    c.date = [] {
        const QDate d = QDate::currentDate();
        return (long long)d.year() * 10000 + d.month() * 100 + d.day();
    };
    c.time = [] {
        const QTime t = QTime::currentTime();
        return (long long)t.hour() * 10000 + t.minute() * 100 + t.second();
    };
    return c;
}

// Counts nesting from open; returns npos when the brackets never balance back to zero.
std::size_t matchingBracket(std::string_view text, std::size_t open, char openChar, char closeChar)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == openChar) {
            ++depth;
        } else if (text[i] == closeChar) {
            if (--depth == 0)
                return i;
        }
    }
    return std::string_view::npos;
}

// Rewrites the text in one scan. Each '#' run gives the indirection level (one fewer than its
// length), spaces after it are skipped, and then the digits are read. A '#' with no digits reads
// as #0. A number at or above MacroVariables::kCount is dropped from the text with nothing in its
// place.
void substituteVariables(std::string& text, ExpressionContext& ctx)
{
    if (text.find('#') == std::string::npos)
        return;
    std::string out;
    out.reserve(text.size() + 16);
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        if (text[i] != '#') {
            out += text[i++];
            continue;
        }
        int levels = 0;
        std::size_t j = i + 1;
        while (j < n && text[j] == '#') {
            ++levels;
            ++j;
        }
        while (j < n && text[j] == ' ')
            ++j;
        long long number = 0;
        bool tooLarge = false;
        while (j < n && isDigit(text[j])) {
            // Accumulation stops once past kCount, so a long digit run cannot overflow number; the
            // digits are still consumed.
            if (number > MacroVariables::kCount)
                tooLarge = true;
            else
                number = number * 10 + (text[j] - '0');
            ++j;
        }
        i = j;
        if (!tooLarge && number < MacroVariables::kCount)
            insertVariable(out, int(number), levels, ctx);
    }
    text.swap(out);
}

// Returns an empty string whenever mathError is set, whether it was set before or during this
// call. Functions go before brackets so a function's argument bracket is consumed with its name,
// not evaluated alone. Variables are substituted only after both passes, and operators last. The
// loop ends when the text is a plain number, nothing changed, the budget is spent or the round
// limit is reached.
std::string HandleExpression(std::string_view input, ExpressionContext& ctx)
{
    if (ctx.mathError)
        return {};
    if (ctx.depth >= kMaxDepth) {
        ctx.mathError = true;
        return {};
    }
    // A lone reference "#n" (a function argument, mostly) is its value.
    if (input.size() >= 2 && input[0] == '#') {
        std::size_t k = 1;
        while (k < input.size() && input[k] == '#')
            ++k;
        const std::size_t digitsAt = k;
        while (k < input.size() && isDigit(input[k]))
            ++k;
        if (k == input.size() && k > digitsAt) {
            std::string text(input);
            substituteVariables(text, ctx);
            if (settled(text))
                return text;
        }
    }
    // The fast path above does not recurse, so depth counts only the calls that may nest further
    // through functions and brackets.
    ++ctx.depth;
    std::string text(input);
    // Each round removes at least one operator, bracket, name or reference, so
    // a text of n characters needs at most about n reductions; the budget only
    // guards against a reduction that would not shrink anything.
    std::size_t budget = 4 * text.size() + 64;
    // Every change a pass makes takes something away (a name, a bracket pair,
    // a reference, an operator), so "the text changed" is "a pass did something".
    for (int round = 0; round < 1000; ++round) {
        bool changed = functionsPass(text, ctx);
        if (!ctx.mathError)
            changed = bracketsPass(text, ctx) || changed;
        if (ctx.mathError)
            break;
        // The check comes before substitution because substitution removes every '#' it finds, so
        // a replaced reference still counts as a change.
        const bool references = text.find('#') != std::string::npos;
        substituteVariables(text, ctx);
        if (settled(text))
            break; // a plain number: the operators and another round leave it
        changed = operatorsPass(text, budget, ctx.numbers) || references || changed;
        if (!changed || budget == 0)
            break;
        if (settled(text))
            break;
    }
    --ctx.depth;
    if (ctx.mathError)
        return {};
    return text;
}

// A plain number is read directly without evaluating. Otherwise the result must parse as a number;
// false on a math error or any other text.
bool evaluateToNumber(std::string_view text, ExpressionContext& context, double& value)
{
    if (parseMacroNumber(text, value, context.numbers))
        return true;
    const std::string result = HandleExpression(text, context);
    if (context.mathError)
        return false;
    return parseMacroNumber(result, value, context.numbers);
}
