/*
 * Checks the macro number format and parse, the expression evaluator, variable substitution and
 * block assignments against fixed expected texts. Each expression case goes through eval, which
 * builds a fresh ExpressionContext over a shared MacroVariables store, so the math error flag of
 * one case does not carry into the next. The assignment tests show that a value written during a
 * block stays pending until commitBlock.
 */
#include "cnc/MacroAssignments.h"
#include "cnc/MacroExpression.h"
#include "cnc/MacroNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    const char* expression;
    const char* result;
};

// Returns the evaluated text. When error is given, it also copies the context's mathError flag
// after evaluation, so a caller can see a failure even though some text still comes back.
std::string eval(const std::string& text, MacroVariables& vars, bool* error = nullptr)
{
    ExpressionContext ctx(vars);
    std::string r = HandleExpression(text, ctx);
    if (error)
        *error = ctx.mathError;
    return r;
}

TEST(MacroNumber, FormatsWithFifteenDigitsAndNoExponent)
{
    // Results keep fifteen significant digits: 1/3 ends in 3, while 2/3 rounds its fifteenth digit
    // up to 7. 0.1+0.2 prints 0.3 because the binary error lies past that digit, and negative zero
    // prints as 0. Values with more than fifteen integer digits are padded with zeros and end in a
    // point, so 123456789012345678 becomes 123456789012346000. and 1e-25 prints as "0.".
    // 999999999999999 still fits in fifteen digits and has no point.
    const std::pair<double, const char*> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-3, "-3"},
        {0.5, "0.5"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {123456.789, "123456.789"},
        {100, "100"},
        {0.1 + 0.2, "0.3"},
        {0.00001, "0.00001"},
        {0.000001, "0.000001"},
        {1.5e-7, "0.00000015"},
        {1e21, "1000000000000000000000."},
        {123456789012345678.0, "123456789012346000."},
        {1e-25, "0."},
        {999999999999999.0, "999999999999999"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatMacroNumber(value), text) << value;
}

TEST(MacroNumber, ParsesDecimalNumbersOnly)
{
    double v = 0;
    // A sign, a leading or trailing point and an exponent are accepted. Empty text, a lone point
    // or sign, a second point, words, a comma, an inner minus, a leading space, a bare exponent
    // and hex are all rejected.
    for (const char* good : {"1", "-2.5", "+3", ".5", "5.", "1e3", "-0"})
        EXPECT_TRUE(parseMacroNumber(good, v)) << good;
    for (const char* bad : {"", ".", "-", "1.2.3", "INF", "nan", "1,5", "2-3", " 1", "1e", "0x10"})
        EXPECT_FALSE(parseMacroNumber(bad, v)) << bad;
    ASSERT_TRUE(parseMacroNumber("5.", v));
    EXPECT_EQ(v, 5);
    ASSERT_TRUE(parseMacroNumber(".5", v));
    EXPECT_EQ(v, 0.5);
}

TEST(HandleExpression, OperatorsPrecedenceAndSigns)
{
    // 2^3^2 is 64, so powers group from the left as (2^3)^2, and ** works as ^. MOD keeps the sign
    // of the dividend (-7MOD3 is -1), and division or MOD by zero yields 0. Comparisons yield 1 or
    // 0, operator words may be lower case, square brackets group, and an empty expression stays
    // empty.
    const Case cases[] = {
        {"2+3*4", "14"},
        {"8/4*2", "4"},
        {"2-3-4", "-5"},
        {"2^3^2", "64"},
        {"2**3", "8"},
        {"-5+2", "-3"},
        {"2-3+4", "3"},
        {"10MOD3", "1"},
        {"-7MOD3", "-1"},
        {"7AND3", "3"},
        {"5OR2", "7"},
        {"5XOR1", "4"},
        {"2GT1", "1"},
        {"1GT2", "0"},
        {"2GE2", "1"},
        {"1LT2", "1"},
        {"3LE2", "0"},
        {"3EQ3", "1"},
        {"3NE3", "0"},
        {"1/0", "0"},
        {"5MOD0", "0"},
        {"2*-3", "-6"},
        {"5--3", "8"},
        {"[1+2]*3", "9"},
        {"2*[3+[4-1]]", "12"},
        {"1/3", "0.333333333333333"},
        {"-5", "-5"},
        {"7", "7"},
        {"", ""},
        {"3eq3", "1"},
    };
    MacroVariables vars;
    for (const Case& c : cases)
        EXPECT_EQ(eval(c.expression, vars), c.result) << c.expression;
}

TEST(HandleExpression, Functions)
{
    // Angles are in degrees. ATAN alone gives 90 for 1, while ATAN[y]/[x] gives the angle of the
    // point, so [-1]/[-1] lands in the third quadrant at -135. FIX rounds down (-1.5 to -2) and
    // FUP rounds up. The expected texts show ROUND[2.5] as 2 and RND[3.5] as 4, and LN of 0 or of
    // a negative value yields 0.
    const Case cases[] = {
        {"SQR[16]", "4"},
        {"SQRT[2.25]", "1.5"},
        {"ROUND[2.5]", "2"},
        {"RND[3.5]", "4"},
        {"FIX[-1.5]", "-2"},
        {"FIX[1.5]", "1"},
        {"FUP[1.2]", "2"},
        {"ABS[-4]", "4"},
        {"ATAN[1]/[1]", "45"},
        {"ATAN[1]", "90"},
        {"ATN[-1]/[-1]", "-135"},
        {"COS[60]", "0.5"},
        {"SIN[30]", "0.5"},
        {"TAN[45]", "1"},
        {"ACOS[0]", "90"},
        {"ASIN[1]", "90"},
        {"LN[0]", "0"},
        {"LN[-1]", "0"},
        {"EXP[0]", "1"},
        {"sqrt[9]+1", "4"},
        {"2*SIN[[10+20]]", "1"},
        {"ABS[-2-3]", "5"},
    };
    MacroVariables vars;
    for (const Case& c : cases)
        EXPECT_EQ(eval(c.expression, vars), c.result) << c.expression;
}

TEST(HandleExpression, MathErrorsStopTheEvaluation)
{
    MacroVariables vars;
    // SQR takes a square root (SQR[16] is 4), so SQR[-4] fails just as SQRT[-1] does. The flag
    // must also be set when the failure sits inside the brackets of a larger expression.
    for (const char* text : {"SQRT[-1]", "SQR[-4]+1", "ACOS[2]", "ASIN[-1.5]", "1+[2*SQRT[-9]]"}) {
        bool error = false;
        eval(text, vars, &error);
        EXPECT_TRUE(error) << text;
    }
}

TEST(HandleExpression, DeepNestingEndsWithAnErrorNotACrash)
{
    MacroVariables vars;
    // A hundred thousand nested brackets must set the math error rather than exhaust the stack.
    const std::string text = std::string(100000, '[') + "1" + std::string(100000, ']');
    bool error = false;
    eval(text, vars, &error);
    EXPECT_TRUE(error);
}

TEST(HandleExpression, OtherBracketsSwapTheRoles)
{
    MacroVariables vars;
    ExpressionContext ctx(vars);
    // With other brackets set, round brackets do the grouping and hold function arguments.
    ctx.setOtherBrackets(true);
    EXPECT_EQ(HandleExpression("(1+2)*SQRT(4)", ctx), "6");
}

TEST(substituteVariables, ReferencesIndirectionAndRange)
{
    MacroVariables vars;
    vars.setVa(1, 5);
    vars.setVa(5, 2.5);
    vars.setVa(2, 7000);
    vars.setVa(3, -1);
    ExpressionContext ctx(vars);
    // ## reads the variable whose number is the first one's value: #1 is 5, so ##1 reads #5, which
    // is 2.5. A space may follow the #. An out-of-range number removes the reference, whether it
    // is written directly (#7000, the 20-digit number) or reached through indirection (#2 holds
    // 7000, #3 holds -1). A lone # becomes 0, and adjacent references are each replaced.
    const Case cases[] = {
        {"#1", "5"},
        {"##1", "2.5"},
        {"# 5", "2.5"},
        {"X#1Y#5", "X5Y2.5"},
        {"#7000", ""},
        {"A#99999999999999999999B", "AB"},
        {"##2", ""},   // points past #6000
        {"##3", ""},   // points below #0
        {"#", "0"},
        {"#1#5", "52.5"},
    };
    for (const Case& c : cases) {
        std::string text = c.expression;
        substituteVariables(text, ctx);
        EXPECT_EQ(text, c.result) << c.expression;
    }
}

TEST(substituteVariables, SpecialVariablesComeFromTheClock)
{
    MacroVariables vars;
    MacroClock clock;
    // #3001 is expected to give 22136, which is this milliseconds value modulo 65536 (hex 5678).
    clock.milliseconds = [] { return 0x12345678LL; };
    clock.hour = [] { return 14; };
    clock.date = [] { return 20260307LL; };
    clock.time = [] { return 90502LL; };
    ExpressionContext ctx(vars, &clock);
    // Each special variable's value comes from the clock functions. Reading #3002 also stores 14
    // in the variable store, as the last check shows.
    std::string text = "#3001 #3002 #3011 #3012";
    substituteVariables(text, ctx);
    EXPECT_EQ(text, "22136 14 20260307 90502");
    EXPECT_EQ(vars.va(3002), 14);
}

TEST(Assignments, UseTheValuesFromBeforeTheBlock)
{
    MacroVariables vars;
    vars.setVa(1, 2);
    vars.commitBlock();
    ExpressionContext ctx(vars);
    // "#2=#1" must see the value #1 had before the block (2), not the 5 assigned earlier in the
    // same block. Pending values show through nva, while va keeps the old value until commitBlock.
    // The commit then moves the old value to ova; #2 had no value before, so its ova is 0.
    std::string block = "#1=5#2=#1";
    std::vector<MacroAssignment> done;
    executeAssignments(block, ctx, '(', [&](const MacroAssignment& a) { done.push_back(a); });
    EXPECT_EQ(block, "");
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(vars.nva(1), 5);
    EXPECT_EQ(vars.nva(2), 2);
    EXPECT_EQ(vars.va(1), 2);
    vars.commitBlock();
    EXPECT_EQ(vars.va(1), 5);
    EXPECT_EQ(vars.va(2), 2);
    EXPECT_EQ(vars.ova(1), 2);
    EXPECT_EQ(vars.ova(2), 0);
}

TEST(Assignments, ExpressionEndsAtAWordLetter)
{
    MacroVariables vars;
    ExpressionContext ctx(vars);
    const struct {
        const char* block;
        const char* rest;
        int n;
        double value;
    } cases[] = {
        {"#1=2+3G1X5", "G1X5", 1, 5},
        {"#2=1EQ1", "", 2, 1},
        {"#3=7MOD4;", ";", 3, 3},
        {"#4=abc", "abc", 4, 0},
        {"##5=3", "", 0, 3}, // #5 is 0, so the target is #0
        {"#7000=1", "", -1, 0},
    };
    // An expression ends at the first letter that is not part of an operator word, so "2+3" stops
    // before G, while EQ and MOD are read as operators. A ";" stays in the rest, and "abc"
    // evaluates to 0 and is left in place. For #7000, which is out of range, no callback runs, so
    // n stays -1.
    for (const auto& c : cases) {
        std::string block = c.block;
        int assigned = -1;
        double value = -99;
        executeAssignments(block, ctx, '(', [&](const MacroAssignment& a) {
            assigned = a.number;
            value = a.value;
        });
        EXPECT_EQ(block, c.rest) << c.block;
        EXPECT_EQ(assigned, c.n) << c.block;
        if (c.n >= 0)
            EXPECT_EQ(value, c.value) << c.block;
    }
}

} // namespace
