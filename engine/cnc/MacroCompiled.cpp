#include "cnc/MacroCompiled.h"

#include "cnc/MacroNumber.h"
#include "cnc/MacroVariables.h"

#include <cmath>

// How the text rewriting goes, and why the values here follow it: the
// functions and brackets of an expression are each evaluated on their own
// and written into the text as numbers, the references too; then the binary
// operators are reduced kind by kind ("**" first, "XOR" last), always the
// leftmost one, each with the number before it (with the sign in front of
// that number) and the number after it (with its sign), and the result is
// written in their place, with a "+" when it took a sign and is not
// negative. Here the text is a list of tokens: numbers (what their text
// reads back as) and operator symbols, a sign being a "+" or "-" symbol.

namespace {

constexpr int kMaxDepth = 16;

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool startsNoCase(std::string_view text, std::size_t pos, std::string_view key)
{
    if (pos + key.size() > text.size())
        return false;
    for (std::size_t k = 0; k < key.size(); ++k) {
        if (upper(text[pos + k]) != key[k])
            return false;
    }
    return true;
}

// One letter per operator, in the order the operators are reduced.
constexpr char kOperatorCodes[] = {'P', '^', '/', 'M', '*', '+', '-', 'E', 'N', 'G', 'g', 'L', 'l', 'A', 'O', 'X'};

// The binary operator at pos: its code and length, 0 when there is none.
std::size_t binaryOperatorAt(std::string_view text, std::size_t pos, char& code)
{
    if (pos >= text.size())
        return 0;
    if (text.substr(pos, 2) == "**") {
        code = 'P';
        return 2;
    }
    const char c = text[pos];
    if (c == '^' || c == '/' || c == '*' || c == '+' || c == '-') {
        code = c;
        return 1;
    }
    for (std::size_t i = 0; macroOperatorSymbol(i).size() > 0; ++i) {
        const std::string_view symbol = macroOperatorSymbol(i);
        if (symbol[0] >= 'A' && symbol[0] <= 'Z' && startsNoCase(text, pos, symbol)) {
            code = kOperatorCodes[i];
            return symbol.size();
        }
    }
    return 0;
}

// What the digits of v written as a number read back as. False when the text
// would not read back as it is written again (a tiny value written as "0."),
// or not as a number at all.
bool readBack(double v, double& back)
{
    if (!std::isfinite(v))
        return false;
    back = macroReadBack(std::fabs(v));
    return back != 0 || v == 0;
}

} // namespace

void ExpressionCache::clear()
{
    exprs_.clear();
    atoms_.clear();
    texts_.clear();
    index_.clear();
    blocks_.clear();
}

int ExpressionCache::parseExpr(std::string_view text, std::size_t& pos, std::size_t end, char open, char close,
                               int depth)
{
    if (depth > kMaxDepth)
        return -1;
    Expr e;
    bool wantAtom = true;
    while (pos < end) {
        if (!wantAtom) {
            char code = 0;
            const std::size_t n = binaryOperatorAt(text, pos, code);
            if (n == 0)
                return -1;
            e.pieces.push_back({code, -1});
            pos += n;
            wantAtom = true;
            continue;
        }
        // One sign may stand before an atom.
        if (text[pos] == '+' || text[pos] == '-') {
            e.pieces.push_back({text[pos], -1});
            if (++pos >= end)
                return -1;
        }
        Atom atom;
        const char c = text[pos];
        if (isDigit(c) || c == '.') {
            const std::size_t start = pos;
            bool point = false;
            while (pos < end && (isDigit(text[pos]) || (text[pos] == '.' && !point))) {
                point = point || text[pos] == '.';
                ++pos;
            }
            atom.literal = text.substr(start, pos - start);
            if (!parseMacroNumber(atom.literal, atom.value))
                return -1;
            atom.kind = Atom::Literal;
        } else if (c == '#') {
            // One level, a plain variable: the clock values and indirect
            // references stay with the text.
            std::size_t k = pos + 1;
            long long n = 0;
            while (k < end && isDigit(text[k]) && n <= MacroVariables::kCount)
                n = n * 10 + (text[k++] - '0');
            if (k == pos + 1 || (k < end && isDigit(text[k])) || n >= MacroVariables::kCount
                || n == 3001 || n == 3002 || n == 3011 || n == 3012)
                return -1;
            atom.kind = Atom::Variable;
            atom.variable = int(n);
            pos = k;
        } else {
            std::string_view name;
            if (c != open) {
                for (std::string_view f : kMacroFunctions) {
                    if (startsNoCase(text, pos, f) && f.size() > name.size())
                        name = f;
                }
                if (name.empty())
                    return -1;
                pos += name.size();
            }
            if (pos >= end || text[pos] != open)
                return -1;
            auto bracket = [&](int& out) {
                const std::size_t closing = matchingBracket(text.substr(0, end), pos, open, close);
                if (closing == std::string_view::npos || closing == pos + 1)
                    return false;
                std::size_t inner = pos + 1;
                out = parseExpr(text, inner, closing, open, close, depth + 1);
                pos = closing + 1;
                return out >= 0 && inner == closing;
            };
            if (!bracket(atom.arg))
                return -1;
            atom.kind = name.empty() ? Atom::Group : Atom::Function;
            atom.function = name;
            if ((name == "ATAN" || name == "ATN") && pos < end && text[pos] == '/') {
                // The text takes this "/" as ATAN's even without a second
                // bracket after it.
                if (++pos >= end || text[pos] != open || !bracket(atom.arg2))
                    return -1;
            }
        }
        atoms_.push_back(atom);
        e.pieces.push_back({0, int(atoms_.size() - 1)});
        wantAtom = false;
    }
    if (wantAtom)
        return -1; // empty, or an operator at the end
    exprs_.push_back(std::move(e));
    return int(exprs_.size() - 1);
}

int ExpressionCache::compile(std::string_view text, char open, char close)
{
    texts_.emplace_back(text);
    const std::string_view owned = texts_.back();
    std::size_t pos = 0;
    const int e = parseExpr(owned, pos, owned.size(), open, close, 0);
    return e >= 0 && pos == owned.size() ? e : -1;
}

int ExpressionCache::expressionFor(std::string_view text, char open, char close)
{
    if (open != open_) {
        clear();
        open_ = open;
    }
    scratch_.assign(text);
    const auto it = index_.find(scratch_);
    if (it != index_.end())
        return it->second;
    // A run that keeps meeting new texts (a loop over GOTO with a computed
    // target, say) must not make the cache grow without end.
    if (index_.size() >= 4096)
        return -1;
    const int e = compile(text, open, close);
    index_.emplace(scratch_, e);
    return e;
}

bool ExpressionCache::pushAtom(const Atom& atom, ExpressionContext& context, std::vector<Token>& tokens,
                               Outcome& outcome)
{
    // A number written into the text: a "-" for a negative one, then what
    // its digits read back as.
    auto pushNumber = [&tokens, &outcome](double v) {
        double back = 0;
        if (!readBack(v, back)) {
            outcome = Outcome::Unknown;
            return false;
        }
        if (v < 0)
            tokens.push_back({'-', 0, {}});
        tokens.push_back({'n', back, {}});
        return true;
    };
    switch (atom.kind) {
    case Atom::Literal:
        tokens.push_back({'n', atom.value, atom.literal});
        return true;
    case Atom::Variable: {
        const double v = context.vars.va(atom.variable);
        if (!std::isfinite(v)) {
            outcome = Outcome::Unknown;
            return false;
        }
        return pushNumber(v);
    }
    case Atom::Function: {
        double a = 0, b = 0;
        Result r;
        if ((outcome = run(atom.arg, context, r)) != Outcome::Value)
            return false;
        a = r.negative ? -r.magnitude : r.magnitude;
        if (atom.arg2 >= 0) {
            if ((outcome = run(atom.arg2, context, r)) != Outcome::Value)
                return false;
            b = r.negative ? -r.magnitude : r.magnitude;
        }
        double out = 0;
        if (!applyMacroFunction(atom.function, a, b, out)) {
            outcome = Outcome::MathError;
            return false;
        }
        if (!std::isfinite(out)) {
            outcome = Outcome::Unknown;
            return false;
        }
        return pushNumber(out);
    }
    case Atom::Group: {
        Result r;
        if ((outcome = run(atom.arg, context, r)) != Outcome::Value)
            return false;
        if (r.negative)
            tokens.push_back({'-', 0, {}});
        tokens.push_back({'n', r.magnitude, r.literal});
        return true;
    }
    }
    return false;
}

bool ExpressionCache::operatorsPass(std::vector<Token>& t, std::size_t& budget, bool& changed)
{
    struct Left {
        std::size_t begin;
        double value;
        bool digits;
        bool sign;
    };
    auto leftOperand = [&t](std::size_t i) {
        Left l{i, 0, false, false};
        if (l.begin > 0 && t[l.begin - 1].kind == 'n') {
            l.digits = true;
            l.value = t[l.begin - 1].value;
            --l.begin;
        }
        if (l.begin > 0 && (t[l.begin - 1].kind == '+' || t[l.begin - 1].kind == '-')) {
            l.sign = true;
            if (t[l.begin - 1].kind == '-')
                l.value = -l.value;
            --l.begin;
        }
        if (!l.digits)
            l.value = 0; // "", "+" or "-" read as 0
        return l;
    };
    // Reduces the operator at i; false when the result would be written as
    // INF or NAN.
    auto reduce = [&t](std::size_t i, const Left& left, std::size_t op) {
        std::size_t k = i + 1;
        bool negative = false;
        if (k < t.size() && (t[k].kind == '+' || t[k].kind == '-')) {
            negative = t[k].kind == '-';
            ++k;
        }
        double right = 0;
        if (k < t.size() && t[k].kind == 'n') {
            right = negative ? -t[k].value : t[k].value;
            ++k;
        }
        const double result = applyMacroOperator(op, left.value, right);
        if (!std::isfinite(result))
            return false;
        Token written[2];
        int n = 0;
        if (left.sign && result >= 0)
            written[n++] = {'+', 0, {}};
        else if (result < 0)
            written[n++] = {'-', 0, {}};
        double back = 0;
        if (!readBack(result, back))
            return false;
        written[n++] = {'n', back, {}};
        const std::size_t removed = k - left.begin;
        std::copy(written, written + n, t.begin() + std::ptrdiff_t(left.begin));
        t.erase(t.begin() + std::ptrdiff_t(left.begin) + n, t.begin() + std::ptrdiff_t(left.begin + removed));
        return true;
    };
    for (std::size_t op = 0; op < sizeof kOperatorCodes; ++op) {
        const char code = kOperatorCodes[op];
        if (code == '-') {
            bool again = true;
            while (again && budget > 0) {
                again = false;
                for (std::size_t i = 0; i < t.size(); ++i) {
                    if (t[i].kind != '-')
                        continue;
                    const Left left = leftOperand(i);
                    if (!left.digits)
                        continue;
                    if (!reduce(i, left, op))
                        return false;
                    changed = again = true;
                    --budget;
                    break;
                }
            }
            continue;
        }
        for (;;) {
            if (budget == 0) {
                changed = true;
                return true;
            }
            std::size_t i = 0;
            while (i < t.size() && t[i].kind != code)
                ++i;
            if (i == t.size())
                break;
            if (!reduce(i, leftOperand(i), op))
                return false;
            changed = true;
            --budget;
        }
    }
    return true;
}

ExpressionCache::Outcome ExpressionCache::run(int expr, ExpressionContext& context, Result& result)
{
    std::vector<Token> tokens;
    tokens.reserve(16);
    std::size_t budget = 0;
    for (const Piece& p : exprs_[std::size_t(expr)].pieces) {
        budget += 8;
        if (p.op) {
            tokens.push_back({p.op, 0, {}});
            continue;
        }
        Outcome outcome = Outcome::Value;
        if (!pushAtom(atoms_[std::size_t(p.atom)], context, tokens, outcome))
            return outcome;
    }
    for (;;) {
        // A plain number, perhaps negative, is the result.
        if (tokens.size() == 1 && tokens[0].kind == 'n') {
            result = {false, tokens[0].value, tokens[0].literal};
            return Outcome::Value;
        }
        if (tokens.size() == 2 && tokens[0].kind == '-' && tokens[1].kind == 'n') {
            result = {true, tokens[1].value, tokens[1].literal};
            return Outcome::Value;
        }
        bool changed = false;
        if (!operatorsPass(tokens, budget, changed) || !changed || budget == 0)
            return Outcome::Unknown; // the text would keep what is left
    }
}

ExpressionCache::Outcome ExpressionCache::evaluate(std::string_view text, ExpressionContext& context, double& value,
                                                   std::string* resultText)
{
    if (context.mathError || context.depth != 0)
        return Outcome::Unknown;
    const int e = expressionFor(text, context.open, context.close);
    if (e < 0)
        return Outcome::Unknown;
    Result r;
    const Outcome outcome = run(e, context, r);
    if (outcome == Outcome::MathError)
        context.mathError = true;
    if (outcome != Outcome::Value)
        return outcome;
    value = r.negative ? -r.magnitude : r.magnitude;
    if (resultText) {
        resultText->clear();
        if (r.negative)
            *resultText += '-';
        if (r.literal.empty())
            appendMacroNumber(*resultText, r.magnitude);
        else
            *resultText += r.literal;
    }
    return Outcome::Value;
}

bool ExpressionCache::runAssignments(std::string_view block, ExpressionContext& context,
                                     const std::function<void(int number, double value)>& onAssign)
{
    if (context.open != open_) {
        clear();
        open_ = context.open;
    }
    scratch_.assign(block);
    auto it = blocks_.find(scratch_);
    if (it == blocks_.end()) {
        if (blocks_.size() >= 4096)
            return false;
        Assignments a;
        std::size_t pos = 0;
        a.valid = !block.empty();
        while (a.valid && pos < block.size()) {
            // "#n=" up to the next such head or the end of the block.
            std::size_t k = pos + 1;
            long long n = 0;
            while (k < block.size() && isDigit(block[k]) && n <= MacroVariables::kCount)
                n = n * 10 + (block[k++] - '0');
            if (block[pos] != '#' || k == pos + 1 || k >= block.size() || block[k] != '='
                || n >= MacroVariables::kCount) {
                a.valid = false;
                break;
            }
            std::size_t end = k + 1;
            while (end < block.size() && block[end] != '#')
                ++end;
            while (end < block.size()) {
                std::size_t h = end + 1;
                while (h < block.size() && isDigit(block[h]))
                    ++h;
                if (h > end + 1 && h < block.size() && block[h] == '=')
                    break;
                ++end;
                while (end < block.size() && block[end] != '#')
                    ++end;
            }
            const int e = expressionFor(block.substr(k + 1, end - k - 1), context.open, context.close);
            if (e < 0)
                a.valid = false;
            a.items.emplace_back(int(n), e);
            pos = end;
        }
        it = blocks_.emplace(std::string(block), std::move(a)).first;
    }
    const Assignments& a = it->second;
    if (!a.valid || context.mathError || context.depth != 0)
        return false;
    // All values first: a value not known here leaves the whole block to the
    // text, with nothing assigned yet.
    double values[8];
    bool assign[8];
    if (a.items.size() > 8)
        return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        Result r;
        const Outcome outcome = run(a.items[i].second, context, r);
        if (outcome == Outcome::Unknown)
            return false;
        assign[i] = outcome == Outcome::Value; // a math error assigns nothing
        values[i] = r.negative ? -r.magnitude : r.magnitude;
    }
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!assign[i])
            continue;
        context.vars.assign(a.items[i].first, values[i]);
        if (onAssign)
            onAssign(a.items[i].first, values[i]);
    }
    return true;
}
