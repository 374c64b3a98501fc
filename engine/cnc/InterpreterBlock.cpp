// Reading one block: stripping, block numbers, control statements, brackets,
// assignments and substitution, and the words with their immediate effects.

#include "cnc/Interpreter.h"

#include "cnc/MacroAssignments.h"
#include "cnc/MacroNumber.h"
#include "common/Cp1252.h"
#include "common/LineSource.h"

#include <cmath>

namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool startsNoCase(std::string_view text, std::string_view key, std::size_t at = 0)
{
    if (at + key.size() > text.size())
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (upper(text[at + i]) != key[i])
            return false;
    }
    return true;
}

constexpr double kInch = 25.39995;

} // namespace

ExpressionContext GcodeInterpreter::expressionContext()
{
    ExpressionContext ctx(vars_, clock_ ? clock_ : &systemClock_);
    ctx.open = exprOpen_;
    ctx.close = exprClose_;
    ctx.numbers = &numbers_;
    return ctx;
}

void GcodeInterpreter::clearWords()
{
    static constexpr char kReset[] = "XYZABCUVWR";
    const bool ijkModal = opt_.ijkModal;
    for (int i = 0; i < 26; ++i) {
        const char letter = char('A' + i);
        const bool ijk = letter == 'I' || letter == 'J' || letter == 'K';
        inBlock_[i] = false;
        if (ijk && ijkModal)
            continue;
        present_[i] = false;
        if (ijk)
            value_[i] = 0;
    }
    for (const char* p = kReset; *p; ++p)
        value_[*p - 'A'] = 0;
    flags_ = BlockFlags{};
    mCodes_.clear();
}

void GcodeInterpreter::executeBlock()
{
    // The source stays on this line until a jump, which ends the block.
    const QByteArray& raw = src_->line();
    clearWords();
    std::string block;
    // Lines of a loop come again and again; their text does not change
    // during a run, so what steps 3 to 6 make of them is kept once the
    // program has jumped back.
    std::unordered_map<qint64, std::string>* cache = looping_ ? &prepared_[src_] : nullptr;
    const qint64 lineNumber = src_->alinenr();
    bool known = false;
    if (cache) {
        const auto it = cache->find(lineNumber);
        if (it != cache->end()) {
            block = it->second;
            known = true;
        }
    }
    if (!known) {
        block = stripLine(withoutByteOrderMark(std::string_view(raw.constData(), std::size_t(raw.size())),
                                               src_->olpos()),
                          comments_);
        if (opt_.skipDeletedBlocks && !block.empty() && block.front() == '/')
            block.clear();
        removeBlockNumbers(block);
        if (cache)
            cache->emplace(lineNumber, block);
    }
    if (!controlStatements(block)) {
        vars_.commitBlock();
        return;
    }
    auto assigned = [this](const MacroAssignment& a) {
        if (a.number == 3000 || a.number == 3006) {
            messages_.push_back({QStringLiteral("Makro Ausgabe ") + QString::fromStdString(formatMacroNumber(a.value)),
                                 fromCp1252(src_->line()), a.value});
        }
        host_->variableAssigned(a.number, a.value);
    };
    if (known && opt_.parsedLoopExpressions && !block.empty() && block[0] == '#') {
        ExpressionContext ctx = expressionContext();
        if (parsed_.runAssignments(block, ctx, [&assigned](int n, double v) { assigned(MacroAssignment{n, v}); })) {
            // The block held nothing but assignments.
            vars_.commitBlock();
            readWords(std::string());
            blockEffects();
            return;
        }
    }
    evaluateBrackets(block);

    ExpressionContext ctx = expressionContext();
    if (block.find('#') != std::string::npos) {
        executeAssignments(block, ctx, comments_.open, assigned);
        substituteVariables(block, ctx);
    }
    vars_.commitBlock();
    readWords(block);
    blockEffects();
}

void GcodeInterpreter::removeBlockNumbers(std::string& block) const
{
    std::size_t i = 0;
    while (i < block.size()) {
        const char c = upper(block[i]);
        // "NE" is the comparison, not a block number.
        const bool number = c == 'N' && (i == 0 || !isLetter(block[i - 1]))
                            && !(i + 1 < block.size() && upper(block[i + 1]) == 'E');
        if (!number) {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        if (j < block.size() && (block[j] == '+' || block[j] == '-'))
            ++j;
        while (j < block.size() && (isDigit(block[j]) || block[j] == '.'))
            ++j;
        block.erase(i, j - i);
    }
}

bool GcodeInterpreter::controlStatements(std::string& block)
{
    if (startsNoCase(block, "IF") && block.size() > 2 && block[2] == exprOpen_) {
        const std::size_t close = matchingBracket(block, 2, exprOpen_, exprClose_);
        if (close != std::string::npos) {
            ExpressionContext ctx = expressionContext();
            const std::string result = evaluateExpression(std::string_view(block).substr(3, close - 3), ctx);
            if (ctx.mathError || result == "0") {
                block.clear();
                return true;
            }
            if (startsNoCase(block, "THEN", close + 1))
                block.erase(0, close + 5);
            else
                block.erase(0, close + 1);
        }
    }

    if (block.size() >= 5 && startsNoCase(block, "GOTO")) {
        const std::string digits = leadingDigits(std::string_view(block).substr(4));
        if (!digits.empty()) {
            const qint64 line = labels_[src_].find(*src_, comments_, 'N', digits);
            if (line >= 0) {
                looping_ = looping_ || line < src_->alinenr();
                seekLine(*src_, line);
                return false;
            }
        }
    }

    if (startsNoCase(block, "END")) {
        const std::string digits = leadingDigits(std::string_view(block).substr(3));
        if (!digits.empty()) {
            // The text does not change during a run, so each END finds its DO once.
            const qint64 here = src_->alinenr();
            auto& known = loopStarts_[src_];
            const auto it = known.find(here);
            qint64 doLine = it != known.end() ? it->second : -2;
            if (doLine == -2) {
                doLine = -1;
                while (src_->PrevLine()) {
                    const QByteArray& raw = src_->line();
                    const std::string text =
                        stripLine(std::string_view(raw.constData(), std::size_t(raw.size())), comments_);
                    if (FindNumberedWord(text, "DO", digits) > 0) {
                        doLine = src_->alinenr();
                        break;
                    }
                }
                known.emplace(here, doLine);
            }
            if (doLine >= 0) {
                looping_ = true;
                seekLine(*src_, doLine - 1);
                return false;
            }
            seekLine(*src_, here);
        }
    }

    if (block.size() >= 6 && startsNoCase(block, "WHILE") && block[5] == exprOpen_) {
        const std::size_t close = matchingBracket(block, 5, exprOpen_, exprClose_);
        if (close != std::string::npos) {
            ExpressionContext ctx = expressionContext();
            const std::string result = evaluateExpression(std::string_view(block).substr(6, close - 6), ctx);
            if (ctx.mathError || result == "0") {
                const std::string_view rest = std::string_view(block).substr(close + 1);
                const std::string digits = startsNoCase(rest, "DO") ? leadingDigits(rest.substr(2)) : std::string();
                if (!digits.empty()) {
                    const qint64 here = src_->alinenr();
                    while (src_->NextLine()) {
                        const QByteArray& raw = src_->line();
                        const std::string text =
                            stripLine(std::string_view(raw.constData(), std::size_t(raw.size())), comments_);
                        if (FindNumberedWord(text, "END", digits) > 0) {
                            if (plotbis_ > 0 && filesLoaded_ == 0 && lineHolds(plotbis_))
                                donotdraw_ = true;
                            return false;
                        }
                    }
                    seekLine(*src_, here);
                }
            }
            block.clear();
            return true;
        }
    }

    if (startsNoCase(block, "DO"))
        block.clear();
    return true;
}

void GcodeInterpreter::evaluateBrackets(std::string& block)
{
    // Every round replaces a bracket pair; the bound only matters for texts
    // whose results bring brackets back.
    for (std::size_t round = 0; round < block.size() + 16; ++round) {
        const std::size_t open = block.find(exprOpen_);
        if (open == std::string::npos)
            return;
        const std::size_t close = matchingBracket(block, open, exprOpen_, exprClose_);
        if (close == std::string::npos)
            return;
        std::size_t begin = open;
        std::size_t end = close + 1;
        for (std::string_view name : kMacroFunctions) {
            if (open >= name.size() && startsNoCase(block, name, open - name.size())) {
                begin = open - name.size();
                // ATAN[a]/[b]: both arguments belong to the function.
                if ((name == "ATAN" || name == "ATN") && end + 1 < block.size() && block[end] == '/'
                    && block[end + 1] == exprOpen_) {
                    const std::size_t second = matchingBracket(block, end + 1, exprOpen_, exprClose_);
                    if (second != std::string::npos)
                        end = second + 1;
                }
                break;
            }
        }
        ExpressionContext ctx = expressionContext();
        std::string result = evaluateExpression(std::string_view(block).substr(begin, end - begin), ctx);
        if (ctx.mathError)
            result.assign(1, kMacroErrorMark);
        block.replace(begin, end - begin, result);
    }
}

std::string GcodeInterpreter::evaluateExpression(std::string_view text, ExpressionContext& ctx)
{
    // Only lines that came before are worth parsing; their texts repeat.
    if (looping_ && opt_.parsedLoopExpressions) {
        double value = 0;
        std::string result;
        const ExpressionCache::Outcome outcome = parsed_.evaluate(text, ctx, value, &result);
        if (outcome == ExpressionCache::Outcome::Value)
            return result;
        if (outcome == ExpressionCache::Outcome::MathError)
            return {};
    }
    return HandleExpression(text, ctx);
}

void GcodeInterpreter::readWords(const std::string& block)
{
    char letter = 0;
    std::string value;
    std::string prefix;
    bool first = true;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        if (isDigit(c) || c == '.' || c == ' ' || c == '+' || c == '-' || c == kMacroErrorMark) {
            (letter ? value : prefix) += c;
            continue;
        }
        if (c == '=' && i >= 2 && upper(block[i - 2]) == 'C' && upper(block[i - 1]) == 'R')
            continue;
        if (letter)
            handleWord(letter, value);
        letter = upper(c);
        value.clear();
        if (first) {
            value = prefix;
            first = false;
        }
    }
    if (letter)
        handleWord(letter, value);
}

void GcodeInterpreter::handleWord(char letter, const std::string& text)
{
    if (letter < 'A' || letter > 'Z' || letter == 'N')
        return;
    if (text.find(kMacroErrorMark) != std::string::npos)
        return;
    double v = 0;
    if (!parseMacroNumber(text, v, &numbers_)) {
        if (text.empty())
            return;
        ExpressionContext ctx = expressionContext();
        const std::string result = HandleExpression(text, ctx);
        if (ctx.mathError || !parseMacroNumber(result, v, &numbers_))
            return;
    }
    const int i = letter - 'A';
    switch (letter) {
    case 'G':
        handleG(v);
        return;
    case 'X':
        if (opt_.effectiveDiameterMode())
            v /= 2;
        break;
    case 'I':
    case 'J':
    case 'K':
        if (opt_.ijkIncremental)
            v += value_[i];
        break;
    case 'M': {
        const double m = std::nearbyint(v);
        if (m >= 0 && m < 1000)
            mCodes_.push_back(int(m));
        break;
    }
    default:
        break;
    }
    static constexpr bool kStored[26] = {
        // A  B     C     D     E     F     G      H     I     J     K     L     M
        true, true, true, true, true, true, false, true, true, true, true, true, true,
        // N   O     P     Q     R     S     T     U     V     W     X     Y     Z
        false, true, true, true, true, true, true, true, true, true, true, true, true};
    if (!kStored[i])
        return;
    value_[i] = v;
    present_[i] = true;
    inBlock_[i] = true;
}

void GcodeInterpreter::setMetric(bool metric)
{
    inchUnits_ = !metric;
    if (metric == metric_)
        return;
    metric_ = metric;
    lines_.scaleLinear(kInch, !metric);
}

void GcodeInterpreter::selectWorkOffset(int index)
{
    double delta[9];
    bool moved = false;
    for (int a = 0; a < 9; ++a) {
        delta[a] = activeOffset_[a] - workOffsets_[index][a];
        moved = moved || delta[a] != 0;
    }
    if (moved) {
        lines_.shift(delta);
        for (int a = 0; a < 9; ++a)
            cur_[a] += delta[a];
    }
    std::copy(workOffsets_[index], workOffsets_[index] + 9, activeOffset_);
}

void GcodeInterpreter::handleG(double g)
{
    if (!std::isfinite(g) || std::fabs(g) > 100000)
        return;
    const long code = std::lround(g * 10);
    const bool mill = opt_.dialect == Dialect::Mill;
    const bool latheA = opt_.dialect == Dialect::LatheA;
    const bool whole = code % 10 == 0;
    const long n = code / 10;

    auto setMotion = [this](int mode) {
        motion_ = mode;
        motionSeen_ = true;
    };
    auto toPolarMode = [this](bool on) {
        if (on == polar_)
            return;
        if (on) {
            toPolar(cur_);
            toPolar(prev_);
        } else {
            toCartesian(cur_);
            toCartesian(prev_);
        }
        polar_ = on;
    };

    switch (code) {
    case 382: setMotion(38); return;
    case 371:
        if (mill && !opt_.haas)
            flags_.pattern = Pattern::Grid;
        return;
    case 501:
        if (mill) {
            transform_.mirror[0] = transform_.mirror[1] = transform_.mirror[2] = false;
        }
        return;
    case 511:
        if (mill)
            flags_.g511 = true;
        return;
    default:
        break;
    }
    if (!whole)
        return;
    switch (n) {
    case 0: setMotion(0); return;
    case 4: flags_.g4 = true; return;
    case 1: setMotion(1); return;
    case 2: setMotion(2); return;
    case 3: setMotion(3); return;
    case 33: setMotion(33); return;
    case 10: flags_.g10 = true; return;
    case 12: flags_.g12 = true; return;
    case 13: flags_.g13 = true; return;
    case 15:
        if (mill)
            toPolarMode(false);
        return;
    case 16:
        if (mill)
            toPolarMode(true);
        return;
    case 17:
    case 18:
    case 19:
        if (mill)
            plane_ = int(n);
        return;
    case 20: setMetric(false); return;
    case 21: setMetric(true); return;
    case 28:
        flags_.g28 = true;
        motionSeen_ = true;
        return;
    case 34:
    case 35:
    case 36:
        if (mill && !opt_.haas)
            flags_.pattern = n == 34 ? Pattern::Bolt : n == 36 ? Pattern::Arc : Pattern::Line;
        return;
    case 50:
        if (mill)
            transform_.scale = false;
        else if (latheA)
            flags_.g92 = true;
        return;
    case 51:
        if (mill)
            flags_.g51 = true;
        return;
    case 52: flags_.g52 = true; return;
    case 53: flags_.g53 = true; return;
    case 54:
    case 55:
    case 56:
    case 57:
    case 58:
    case 59: selectWorkOffset(int(n - 54)); return;
    case 65: flags_.g65 = true; return;
    case 66: flags_.g66 = true; return;
    case 67: modalCall_ = false; return;
    case 68:
        if (mill)
            flags_.g68 = true;
        return;
    case 69:
        if (mill)
            transform_.rotate = false;
        return;
    case 80: cycleActive_ = false; return;
    case 90:
    case 91:
        if (latheA) {
            if (n == 90)
                flags_.cycle = true;
        } else {
            absolute_ = n == 90;
        }
        return;
    case 92:
        if (latheA)
            flags_.cycle = true;
        else
            flags_.g92 = true;
        return;
    case 93:
    case 94:
    case 95:
        // Lathe code A has G94 as a facing cycle and G98/G99 for the feed.
        if (latheA && n == 94)
            flags_.cycle = true;
        else if (!latheA)
            feedMode_ = n == 93 ? FeedMode::InverseTime : n == 94 ? FeedMode::PerMinute : FeedMode::PerRevolution;
        return;
    case 96:
    case 97:
        constantSurfaceSpeed_ = n == 96;
        return;
    default:
        break;
    }
    if ((n == 98 || n == 99) && latheA) {
        feedMode_ = n == 98 ? FeedMode::PerMinute : FeedMode::PerRevolution;
        return;
    }
    switch (n) {
    default:
        break;
    }
    if (n >= 70 && n <= 72 && mill && opt_.haas) {
        flags_.pattern = n == 70 ? Pattern::Bolt : n == 71 ? Pattern::Arc : Pattern::Line;
        flags_.haasPattern = true;
        return;
    }
    if ((n >= 70 && n <= 79) || (n >= 81 && n <= 89))
        flags_.cycle = true;
}
