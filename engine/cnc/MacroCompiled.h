#pragma once

#include "cnc/MacroExpression.h"

#include <functional>
#include <string>
#include <string_view>
#include <deque>
#include <unordered_map>
#include <vector>

// Expressions of the lines a loop runs again and again, parsed once into a
// form that gives the very results of HandleExpression's text rewriting
// without rewriting text: the same reductions in the same order on values,
// each value rounded where the text would have written it as a number and
// read it back. Texts outside the forms it knows, and values the text would
// write as INF or NAN, are left to HandleExpression.
class ExpressionCache {
public:
    enum class Outcome { Value, MathError, Unknown };

    // HandleExpression(text, context) when the result is a number: Value
    // with the number its text reads back as and that text; MathError as
    // HandleExpression would set it; Unknown: evaluate the text instead.
    Outcome evaluate(std::string_view text, ExpressionContext& context, double& value, std::string* resultText);

    // A block of assignments "#n=expression" and nothing else, the way
    // executeAssignments after evaluating its brackets runs it. False (and
    // nothing assigned) when the block is not of that form or a value is not
    // known here.
    bool runAssignments(std::string_view block, ExpressionContext& context,
                        const std::function<void(int number, double value)>& onAssign);

    void clear();

private:
    struct Atom {
        enum Kind { Literal, Variable, Function, Group } kind = Literal;
        double value = 0;
        std::string_view literal;
        int variable = 0;
        std::string_view function;
        int arg = -1;
        int arg2 = -1; // ATAN[a]/[b]
    };

    struct Piece {
        char op = 0; // 0: the atom
        int atom = -1;
    };

    struct Expr {
        std::vector<Piece> pieces;
    };
    struct Token {
        char kind; // 'n' a number, else an operator symbol
        double value;
        std::string_view literal; // the number's own text, empty when written by the evaluation
    };
    struct Result {
        bool negative = false;
        double magnitude = 0;
        std::string_view literal;
    };
    struct Assignments {
        bool valid = false;
        std::vector<std::pair<int, int>> items; // variable, expression
    };

    int compile(std::string_view text, char open, char close);
    int parseExpr(std::string_view text, std::size_t& pos, std::size_t end, char open, char close, int depth);
    int expressionFor(std::string_view text, char open, char close);
    Outcome run(int expr, ExpressionContext& context, Result& result);
    bool pushAtom(const Atom& atom, ExpressionContext& context, std::vector<Token>& tokens, Outcome& outcome);
    bool operatorsPass(std::vector<Token>& tokens, std::size_t& budget, bool& changed);

    std::vector<Expr> exprs_;
    std::vector<Atom> atoms_;
    std::deque<std::string> texts_; // owners of the literals' texts
    std::unordered_map<std::string, int> index_; // text → expression, −1 when not known here
    std::unordered_map<std::string, Assignments> blocks_;
    char open_ = '[';
    std::string scratch_;
};
