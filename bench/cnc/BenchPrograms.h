#pragma once

#include <QByteArray>

// The two programs the interpreter figures are measured on.
namespace benchprograms {

// (a) a plain mill program of lines mixing G0, G1 and I/J arcs, 40 % arcs.
QByteArray plainMill(int lines);
// (b) a WHILE loop of iterations, six assignments with arithmetic and
// functions and one move each.
QByteArray whileLoop(int iterations);
// (b) as LinuxCNC o-words, for the side-by-side run.
QByteArray whileLoopOword(int iterations);

} // namespace benchprograms
