// The parsed form of loop expressions against the text rewriting, which stays
// the reference: the same result texts, values and math errors.

#include "TestSupport.h"

#include "cnc/Interpreter.h"
#include "cnc/MacroCompiled.h"
#include "common/LineSource.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// Holds what the text rewriting gives for one expression: the result text and whether it raised a
// math error.
struct Reference {
    std::string text;
    bool mathError;
};

// Evaluates with HandleExpression in a fresh context whose bracket characters the caller sets, so
// round brackets can be tested as well as square ones.
Reference textRewriting(std::string_view expression, MacroVariables& vars, char open = '[', char close = ']')
{
    ExpressionContext ctx(vars);
    ctx.open = open;
    ctx.close = close;
    Reference r{HandleExpression(expression, ctx), ctx.mathError};
    return r;
}

// Checks one expression; returns whether the parsed form knew it.
bool expectSameAsText(ExpressionCache& cache, const std::string& expression, MacroVariables& vars, char open = '[',
                      char close = ']')
{
    // The reference runs in its own context, so its mathError flag cannot leak into the ctx that
    // is checked below.
    const Reference ref = textRewriting(expression, vars, open, close);
    ExpressionContext ctx(vars);
    ctx.open = open;
    ctx.close = close;
    double value = 0;
    std::string text;
    const ExpressionCache::Outcome outcome = cache.evaluate(expression, ctx, value, &text);
    // Unknown means the cache declines this form. Nothing is compared, and the caller counts the
    // expression as not handled.
    if (outcome == ExpressionCache::Outcome::Unknown)
        return false;
    // A math error must show in both the reference flag and the context the cache used; no text is
    // compared in that case.
    if (outcome == ExpressionCache::Outcome::MathError) {
        EXPECT_TRUE(ref.mathError) << expression;
        EXPECT_TRUE(ctx.mathError) << expression;
        return true;
    }
    EXPECT_FALSE(ref.mathError) << expression;
    EXPECT_EQ(text, ref.text) << expression;
    // The value must equal the number the reference text parses back to, sign of zero included.
    // For example, "-0" prints as "0", which parses to +0, so a parsed result of -0 fails here
    // even though -0 == 0.
    double back = 0;
    EXPECT_TRUE(parseMacroNumber(ref.text, back)) << expression;
    EXPECT_TRUE(back == value && std::signbit(back) == std::signbit(value)) << expression << " " << value;
    return true;
}

// Expressions as people and generators write them, and some that are not.
class ExpressionMaker {
public:
    // A fixed seed makes the expressions, and so any failure, repeat from run to run.
    explicit ExpressionMaker(std::uint64_t seed) : random_(seed) {}

    std::string expression(int depth = 0)
    {
        std::string out;
        // Up to four terms near the top and at most two below depth 2, which keeps the nested text
        // small.
        const int terms = 1 + int(random_() % (depth > 2 ? 2 : 4));
        for (int i = 0; i < terms; ++i) {
            if (i > 0)
                out += pick(kOperators);
            // One term in five gets a unary sign, which also produces runs such as "*-" or "--"
            // after an operator.
            if (random_() % 5 == 0)
                out += random_() % 2 ? "-" : "+";
            out += atom(depth);
        }
        // Now and then something the parsed form must leave to the text.
        if (random_() % 40 == 0)
            out.insert(random_() % (out.size() + 1), pick(kOdd));
        return out;
    }

private:
    // "-", "+" and "*" appear twice, which makes them more likely; "lt" checks a lower-case
    // operator word.
    static constexpr const char* kOperators[] = {"+", "-", "*", "/", "^", "**", "MOD", "EQ", "NE", "GT",
                                                 "GE", "LT", "LE", "AND", "OR", "XOR", "lt", "-", "+", "*"};
    static constexpr const char* kFunctions[] = {"SIN", "COS", "TAN", "ATAN", "ATN", "SQRT", "SQR", "ABS", "ACOS",
                                                 "ASIN", "ROUND", "RND", "FIX", "FUP", "LN", "EXP", "sin"};
    // Fragments the parsed form must decline: spaces, bare or double #, stray signs and brackets,
    // letters, malformed numbers, a clock variable and an exponent.
    static constexpr const char* kOdd[] = {" ", "#", "##1", "-", "[", "]", "Q", "1.2.3", "#3001", "1e5", "*"};
    static constexpr const char* kNumbers[] = {"0",    "1",     "2",     "10",   "0.5",  "3.14159", "100000",
                                               "1.50", "007",   ".25",   "5.",   "0.0",  "2.5",     "1e3",
                                               "180",  "90",    "45",    "360",  "0.1",  "1000000000000000000"};

    template <std::size_t N>
    const char* pick(const char* const (&list)[N])
    {
        return list[random_() % N];
    }

    std::string atom(int depth)
    {
        // Past depth 3 only numbers and variables are chosen, so the recursion through expression
        // always ends.
        const unsigned kind = unsigned(random_() % (depth > 3 ? 2 : 5));
        switch (kind) {
        case 0: return pick(kNumbers);
        // Picks one of #1 to #12, the variables that randomVariables fills.
        case 1: return "#" + std::to_string(1 + random_() % 12);
        case 2: return "[" + expression(depth + 1) + "]";
        default: {
            const std::string f = pick(kFunctions);
            std::string out = f + "[" + expression(depth + 1) + "]";
            // Half of the arc tangents get the two-argument form ATAN[y]/[x].
            if ((f == "ATAN" || f == "ATN") && random_() % 2)
                out += "/[" + expression(depth + 1) + "]";
            return out;
        }
        }
    }

    std::mt19937_64 random_;
};

void randomVariables(MacroVariables& vars, std::mt19937_64& random)
{
    // Each of #1 to #12 gets one of three kinds of value: a special value (both zeros, tiny, huge,
    // repeating fractions), a whole number from -1000 to 1000, or a value in (-1, 1) scaled by 10
    // raised to a power from -4 to 7.
    std::uniform_real_distribution<double> unit(-1, 1);
    static const double kSpecial[] = {0.0, -0.0, 1, -1, 0.5, 1e-7, -3.3e-9, 1e15, -2.5e16, 123456.789012345678,
                                      0.1 + 0.2, 2.0 / 3.0, 1e300, 7, -90, 45};
    for (int n = 1; n <= 12; ++n) {
        const unsigned kind = unsigned(random() % 3);
        const double v = kind == 0 ? kSpecial[random() % std::size(kSpecial)]
                         : kind == 1 ? std::round(unit(random) * 1000)
                                     : unit(random) * std::pow(10.0, double(random() % 12) - 4);
        vars.setVa(n, v);
    }
    vars.commitBlock();
}

} // namespace

TEST(MacroParsed, KnownFormsGiveTheTextResults)
{
    MacroVariables vars;
    vars.setVa(1, 7);
    vars.setVa(2, -2.5);
    vars.setVa(3, 0.1);
    vars.setVa(4, -0.0);
    vars.commitBlock();
    // One cache serves all cases, so an expression met before is looked up again rather than built
    // anew.
    ExpressionCache cache;
    // Each is in the parsed form's reach: none may be left to the text.
    const char* const known[] = {
        "#1+1", "#1LT200000", "SIN[#1]*10", "SQRT[ABS[#2*#3]]", "[#2+#3]/2", "ATAN[#2]/[#3+11]", "ATAN[1]",
        "5-3+4", "1-2*-3", "-2^2", "2**3^2", "1-2*3", "#2-#2", "-#1", "#4", "-#4", "[10.50]", "[-10.50]*2",
        "1/0", "7MOD3", "#1GT2AND#1LT8", "1XOR3OR4", "SQRT[-1]", "ACOS[2]", "0.1+0.2", "#3*3", "ROUND[2.5]+FUP[#2]",
        "#1LTSQRT[64]", "1.0", "-0", "ln[0]", "2*[3-5]", "3--2",
    };
    for (const char* e : known)
        EXPECT_TRUE(expectSameAsText(cache, e, vars)) << e;
    // Forms the text treats in its own way are left to it.
    for (const char* e : {"", "#3001", "##1", "--#2", "1 + 2", "#1=2", "1e5", "SIN#1", "[]", "2[3]", "#1#2", "1+", "ATAN[1]/2", "-#2"})
        EXPECT_FALSE(expectSameAsText(cache, e, vars)) << e;
}

TEST(MacroParsed, RandomExpressionsGiveTheTextResults)
{
    // Separate generators for values and expressions keep each stream fixed, whatever the other
    // one draws.
    std::mt19937_64 random(20);
    ExpressionMaker maker(7);
    ExpressionCache cache;
    MacroVariables vars;
    int parsed = 0;
    for (int i = 0; i < 3000; ++i) {
        const std::string e = maker.expression();
        // The same text again with other values, as in a loop.
        for (int pass = 0; pass < 3; ++pass) {
            // Each pass sets new values while the cache keeps the same expression, as in loop
            // passes that reread the same text.
            randomVariables(vars, random);
            parsed += expectSameAsText(cache, e, vars);
        }
        // Stops at the first failing expression so one fault is not reported thousands of times.
        if (testing::Test::HasFailure())
            break;
    }
    // Many are in reach (the long ones mostly hold something the text
    // treats its own way); otherwise this would compare nothing.
    EXPECT_GT(parsed, 3 * 3000 / 3);
    // Round brackets where the program uses square ones for comments.
    randomVariables(vars, random);
    // The same cache now sees round brackets, and the expression must still be in reach with the
    // context's open and close set to them.
    EXPECT_TRUE(expectSameAsText(cache, "SIN(#1)*(#2+1)", vars, '(', ')'));
}

namespace {

// Holds what a run leaves behind, compared field by field between the two modes.
struct RunRecord {
    std::vector<BackplotSegment> path;
    std::vector<double> variables;
    std::vector<QString> messages;
    qint64 blocks;
};

// Runs the program to its end, storing each macro message as its caption followed by its text.
// Afterwards it takes the path records, a snapshot of the variables and the count of executed
// blocks.
RunRecord runProgram(const QByteArray& text, const InterpreterOptions& options)
{
    TextLineSource source(text);
    GcodeInterpreter interpreter;
    RunRecord r;
    interpreter.start(options, source);
    interpreter.runToEnd([&r](const MacroMessage& m) { r.messages.push_back(m.caption + m.text); });
    interpreter.lines().forEach([&r](const BackplotSegment& s) { r.path.push_back(s); });
    r.variables = interpreter.variables().vaSnapshot();
    r.blocks = interpreter.blocksExecuted();
    return r;
}

void expectSameRuns(const QByteArray& text, InterpreterOptions options, const std::string& what)
{
    // The run without parsed expressions is the reference; this option is the only thing that
    // differs between the two runs.
    options.parsedLoopExpressions = false;
    const RunRecord ref = runProgram(text, options);
    options.parsedLoopExpressions = true;
    const RunRecord fast = runProgram(text, options);
    EXPECT_EQ(fast.blocks, ref.blocks) << what;
    // ASSERT stops the check when the counts differ, so the loop below never indexes past the
    // shorter path.
    ASSERT_EQ(fast.path.size(), ref.path.size()) << what;
    for (std::size_t i = 0; i < ref.path.size(); ++i) {
        const BackplotSegment& a = fast.path[i];
        const BackplotSegment& b = ref.path[i];
        // Coordinates compare exactly, not within a tolerance, since both modes must produce the
        // same doubles.
        ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z && a.textStart == b.textStart && a.visible == b.visible)
            << what << " record " << i;
    }
    for (std::size_t n = 0; n < ref.variables.size(); ++n) {
        // NaN never equals itself, so two NaNs count as the same value.
        ASSERT_TRUE(fast.variables[n] == ref.variables[n]
                    || (std::isnan(fast.variables[n]) && std::isnan(ref.variables[n])))
            << what << " #" << n;
    }
    EXPECT_EQ(fast.messages, ref.messages) << what;
}

} // namespace

TEST(MacroParsed, ProgramsRunAsWithTheTextRewriting)
{
    InterpreterOptions options;
    // The block limit ends programs that would otherwise loop forever.
    options.maxBlocks = 200000;
    const QDir corpus(testsupport::corpusDir() + "/gcode");
    // Subprogram calls in the corpus files resolve in the corpus folder itself.
    options.subprogramFolder = corpus.path();
    for (const QString& name : corpus.entryList(QDir::Files, QDir::Name))
        expectSameRuns(testsupport::readFile(corpus.filePath(name)), options, name.toStdString());
    const QDir cases(QString::fromLocal8Bit(qgetenv("LETTRAX_SOURCE_DIR")) + "/tests/cnc/cases");
    for (const QString& name : cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        expectSameRuns(testsupport::readFile(cases.filePath(name + "/program.nc")), options, name.toStdString());
    // Loops whose lines the parsed form takes, and some it leaves, with
    // values that pass through every kind of number the text writes.
    const char* const loops[] = {
        "#1=0\nWHILE[#1LT300]DO1\n#1=#1+1\n#2=SIN[#1]*10\n#3=COS[#1]*10\n#4=SQRT[ABS[#2*#3]]\n#5=[#2+#3]/2\n"
        "#6=ATAN[#2]/[#3+11]\nG1 X#2 Y#3 Z#5 F100\nEND1\nM30\n",
        "#1=1\nN10 #2=#1*1.1 #3=#2/7-#1\n#4=#3**2-#2 #3000=[#1EQ40]*#1\n#1=#1+1\nIF[#1LE60]GOTO10\n"
        "G1 X[#2/1000] Y#3\nM30\n",
        "#1=0\n#7=1e-7\nWHILE[#1LT50]DO2\n#1=#1+1\n#8=#7*#1-1e-6\n#9=-#8\n#10=#9*1e14\n#11=##1\n"
        "#12=#10/[#1-25]\nG1 X#8 Y#12\nEND2\nM30\n",
    };
    // In the second loop, [#1EQ40]*#1 assigns 40 to #3000 in the pass where #1 is 40 and 0 in
    // every other pass. The third loop divides by [#1-25], which is 0 in one pass, and reads ##1
    // through #1 values up to 50.
    int i = 0;
    for (const char* loop : loops)
        expectSameRuns(loop, options, "loop " + std::to_string(++i));
}
