#pragma once

#include "cnc/ProgramText.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>
#include <vector>

// The line rewriting rules of the "Formatieren" menu. Each takes one program
// line (the editor's 8-bit text, without its line end) and returns the new
// text; a line that needs no change comes back equal. Comments run from the
// opening to the closing bracket, or to the end of the line when unclosed;
// ";" comments are not recognised by these commands.
namespace lineRules {

// A block number word: "N"/"n" outside comments, not directly after a letter
// (spaces ignored), with its number (sign, digits, "."; spaces may stand
// between the parts). begin/end span "N" through the last character of the
// number in the line; value is the number truncated to an integer.
struct BlockNumber {
    qsizetype begin = 0;
    qsizetype end = 0;
    qint64 value = 0;
};

// The block number words of a line, left to right. A number that cannot be
// read ends the scan.
std::vector<BlockNumber> blockNumbers(QByteArrayView line, const CommentStyle& style);

// The GOTO targets of a line, appended to out.
void gotoTargets(QByteArrayView line, const CommentStyle& style, std::vector<qint64>& out);

// Rewrites each "GOTO" number outside comments for which newNumber gives a
// value; every jump is rewritten at most once, from its number as written.
QByteArray rewriteGotos(QByteArrayView line, const CommentStyle& style,
                        const std::function<std::optional<qint64>(qint64)>& newNumber);

// The line without the given block number words.
QByteArray removeWords(QByteArrayView line, const std::vector<BlockNumber>& words);

// The line with spaces and comments removed, as the commands test it.
std::string stripped(QByteArrayView line, const CommentStyle& style);

// Puts block number p on a line: in front, after a leading "/", or at the
// end when the text starts with anything else (a "%" line, a digit).
QByteArray prependNumber(QByteArrayView line, const CommentStyle& style, qint64 p, bool addSpace);

QByteArray addSpaces(QByteArrayView line, const CommentStyle& style);
QByteArray removeSpaces(QByteArrayView line, const CommentStyle& style);
QByteArray removeLeadingSpaces(QByteArrayView line);
QByteArray removeTrailingSpaces(QByteArrayView line);
QByteArray removeComments(QByteArrayView line, const CommentStyle& style);
// a-z to A-Z; every other byte (accented letters too) stays.
QByteArray upperCase(QByteArrayView line);

// The first character of a number as the rules read it: sign, digits and
// "." from text[pos]; the truncated value, or nothing when the characters do
// not make a number or it does not fit. length receives the characters used.
std::optional<qint64> readNumber(QByteArrayView text, qsizetype pos, qsizetype* length);

} // namespace lineRules
