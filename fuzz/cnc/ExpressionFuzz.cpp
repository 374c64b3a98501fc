// HandleExpression and the assignment step on any text: they must end, never
// crash, and give either a result or a math error.

#include "cnc/MacroAssignments.h"
#include "cnc/MacroExpression.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    MacroVariables vars;
    for (int n = 0; n < 10; ++n)
        vars.setVa(n, n * 1.5 - 3);
    vars.setVa(7, 6000.4);
    vars.setVa(8, -1e300);
    MacroClock clock;
    clock.milliseconds = [] { return 123456LL; };
    clock.hour = [] { return 1; };
    clock.date = [] { return 20260101LL; };
    clock.time = [] { return 10101LL; };
    ExpressionContext ctx(vars, &clock);
    ctx.setOtherBrackets(size % 2 == 1);
    const std::string result = HandleExpression(text, ctx);
    (void)result;

    ExpressionContext ctx2(vars, &clock);
    std::string block = text;
    executeAssignments(block, ctx2, '(', nullptr);
    substituteVariables(block, ctx2);
    vars.commitBlock();
    return 0;
}
