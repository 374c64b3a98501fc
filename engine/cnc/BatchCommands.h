#pragma once

#include <QStringList>
#include <QTextStream>

// Command-line jobs of the CNC engine. args are the arguments after the
// command's own option; each returns the exit code (0 success, 1 failure,
// 2 wrong arguments) and writes errors to err.
//
//   --toolpath-dxf PROGRAM OUT.dxf [--dialect mill|lathe-a|lathe-b|essi] [--max-blocks N] [--subprograms DIR]
//   --toolpath-stats PROGRAM [--dialect ...] [--max-blocks N] [--subprograms DIR] [--rapid-rate MM_PER_MIN]
//   --eval EXPRESSION
int runToolpathDxf(const QStringList& args, QTextStream& out, QTextStream& err);
int runToolpathStats(const QStringList& args, QTextStream& out, QTextStream& err);
int runEval(const QStringList& args, QTextStream& out, QTextStream& err);
