#pragma once

#include "cnc/MacroNumber.h"
#include "cnc/MacroVariables.h"

#include <functional>
#include <string>
#include <string_view>

// Where #3001, #3002, #3011 and #3012 get the time from; tests give a fixed one.
struct MacroClock {
    std::function<long long()> milliseconds; // tick count
    std::function<int()> hour;               // 0…23, local time
    std::function<long long()> date;         // YYYYMMDD
    std::function<long long()> time;         // HHMMSS
    static MacroClock system();
};

// What an evaluation works with. The expression brackets are "[" "]", or "("
// ")" when the program uses square brackets for comments.
struct ExpressionContext {
    explicit ExpressionContext(MacroVariables& variables, const MacroClock* clock = nullptr)
        : vars(variables), clock(clock) {}

    void setOtherBrackets(bool squareComments)
    {
        open = squareComments ? '(' : '[';
        close = squareComments ? ')' : ']';
    }

    MacroVariables& vars;
    const MacroClock* clock;
    char open = '[';
    char close = ']';
    // Set by a square root of a negative number, an arc sine or cosine out of
    // −1…1, or an expression nested beyond reason; the evaluation stops and
    // its result must not be used.
    bool mathError = false;
    int depth = 0;
    // Speeds up reading back numbers just written; may stay null.
    NumberTextCache* numbers = nullptr;
};

// Function names in the order the evaluator looks for them.
inline constexpr std::string_view kMacroFunctions[] = {
    "ATAN", "ATN", "LN", "FUP", "FIX", "EXP", "ROUND", "RND",
    "SQRT", "SQR", "ABS", "ACOS", "COS", "ASIN", "SIN", "TAN"};

// The steps of the evaluation one by one, for evaluating the same way
// without text: a function (false on a domain error), and the binary
// operators in the order they are reduced ("**", "^", "/", "MOD", "*", "+",
// "-", "EQ", … "XOR"; an empty symbol past the last).
bool applyMacroFunction(std::string_view name, double a, double b, double& out);
std::string_view macroOperatorSymbol(std::size_t index);
double applyMacroOperator(std::size_t index, double l, double r);

// Reduces an expression text (spaces and comments already removed) to its
// result text. A result that is not a number is for the caller to reject.
std::string HandleExpression(std::string_view text, ExpressionContext& context);

// Replaces every variable reference (#n, ##n …) by its formatted value.
void substituteVariables(std::string& text, ExpressionContext& context);

// Index of the bracket closing the one at open, or npos.
std::size_t matchingBracket(std::string_view text, std::size_t open, char openChar, char closeChar);

// Text → value the way a block word or assignment reads it: a plain number,
// else the evaluated expression. False when neither gives a number.
bool evaluateToNumber(std::string_view text, ExpressionContext& context, double& value);
