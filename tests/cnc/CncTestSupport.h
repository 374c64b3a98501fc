#pragma once

#include "cnc/Interpreter.h"
#include "common/LineSource.h"

#include <vector>

namespace cnctest {

// Runs a program to its end and keeps what a test looks at.
struct ProgramRun {
    explicit ProgramRun(const char* program, InterpreterOptions options = {}) : source(QByteArray(program))
    {
        if (options.maxBlocks == 0)
            options.maxBlocks = 100000;
        interpreter.start(options, source);
        interpreter.runToEnd([this](const MacroMessage& m) { messages.push_back(m); });
    }
    // The records of the tool path (the axes left out).
    std::vector<BackplotSegment> path() const
    {
        std::vector<BackplotSegment> out;
        interpreter.lines().forEach([&](const BackplotSegment& s) {
            if (s.textStart >= 0)
                out.push_back(s);
        });
        return out;
    }
    double var(int n) const { return interpreter.variables().va(n); }

    TextLineSource source;
    GcodeInterpreter interpreter;
    std::vector<MacroMessage> messages;
};

} // namespace cnctest
