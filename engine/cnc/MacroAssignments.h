#pragma once

#include "cnc/MacroExpression.h"

#include <functional>
#include <string>

// Stands in a block where an expression bracket could not be evaluated, so
// the word or assignment that holds it is dropped.
inline constexpr char kMacroErrorMark = '\x01';

// One executed assignment, for the #3000/#3006 message and the variables
// window during an animation.
struct MacroAssignment {
    int number;
    double value;
};

// Finds and executes every assignment #n = expression of a block (after its
// brackets were evaluated, before substituteVariables): the values go to nva,
// and the assignments are cut out of block. An expression ends at a comment
// bracket, at the next assignment, at the end of the block, or at a letter
// that is neither an operator nor a function name (so "#1=5G1X2" keeps
// "G1X2" as words). A result that is not a number assigns 0; an expression
// with a math error assigns nothing.
void executeAssignments(std::string& block, ExpressionContext& context, char commentOpen,
                        const std::function<void(const MacroAssignment&)>& onAssign);

// Length of an assignment head "#…#digits spaces =" at pos, 0 when there is none.
std::size_t assignmentHeadLength(const std::string& text, std::size_t pos);
