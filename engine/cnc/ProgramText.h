#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <unordered_map>

class LineSource;

// How comments look in a program: "(" ")" or, with square-bracket comments,
// "[" "]"; optionally ";" opens a comment up to a closing bracket or the end
// of the line.
struct CommentStyle {
    char open = '(';
    char close = ')';
    bool semicolon = false;
};

// The line without spaces (tabs count as spaces) and without comment text.
std::string stripLine(std::string_view line, const CommentStyle& style);

// Both texts upper-cased: the 1-based position where key is followed by any
// number of "0" and then the digits (no leading zeros; "0" for zero) with no
// digit after them; 0 when there is none. With standalone set, a key that
// follows a letter does not count (a label "O1" is not the "DO1" of a loop).
qint64 FindNumberedWord(std::string_view text, std::string_view key, std::string_view digits,
                        bool standalone = false);

// A line's text without the UTF-8 byte-order mark some editors put at the
// start of a file (lineStart: the line's offset in the program; only the
// first line can hold one).
std::string_view withoutByteOrderMark(std::string_view line, qint64 lineStart);

// Whether the program (its first maxLines lines) holds G-code moves: a G0,
// G1, G2 or G3 word outside comments. A run in another dialect that draws
// nothing of such a program was most likely run in the wrong one.
bool hasGcodeMoves(LineSource& source, const CommentStyle& style, qint64 maxLines = 5000);

// Decimal digits of n without leading zeros (the sign dropped).
std::string numberDigits(qint64 n);
// The program number a P (or O) word of a call names, rounded; a value
// beyond ±1e15 (or not a number) names no program that could exist, and is
// held there.
qint64 programNumberOf(double word);
// The digits at the start of text with leading zeros dropped; empty when text
// does not start with a digit.
std::string leadingDigits(std::string_view text, std::size_t* length = nullptr);

// Moves a line source to a line. Jumps are short in loops and long in label
// searches, so it walks from wherever is nearest: the current line or the top.
// After seek(n) the source stands on line n (n = −1: before the first line),
// so the next NextLine() reads line n + 1.
bool seekLine(LineSource& source, qint64 line);

// First line of a program that holds each "N"/"O" label, built on the first
// search. Labels are read as FindNumberedWord reads them, standalone.
class LabelIndex {
public:
    // The line holding key ("N" or "O") + digits, or −1.
    qint64 find(LineSource& source, const CommentStyle& style, char key, const std::string& digits);

private:
    void build(LineSource& source, const CommentStyle& style);
    bool built_ = false;
    std::unordered_map<std::string, qint64> lines_;
};
