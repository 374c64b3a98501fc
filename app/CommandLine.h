#pragma once

#include <QStringList>
#include <QTextStream>

// Commands given as "--name" first parameter; they run without a window.
// Returns the exit code, or -1 when `arguments` is not such a command.
int runCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);

// True when the arguments start a command that needs no display.
bool isHeadlessCommand(const QStringList& arguments);

// A job of three or more positional parameters.
int runJob(const QStringList& positional, QTextStream& err);

// Arguments that start the windows: none, one or two parameters, or --cnc.
bool startsWindows(const QStringList& arguments);
