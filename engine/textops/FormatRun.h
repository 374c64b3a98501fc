#pragma once

#include "cnc/ProgramText.h"
#include "textops/LineRules.h"

#include <QtGlobal>

#include <unordered_map>
#include <unordered_set>

class LineSource;

// The commands of the "Formatieren" menu.
enum class FormatCommand {
    Renumber,            // "Blöcke neu numerieren"
    RemoveNumbers,       // "Blocknumierung entfernen"
    AddSpaces,           // "Leerzeichen hinzufügen"
    RemoveSpaces,        // "Leerzeichen entfernen"
    RemoveLeadingSpaces, // "Leerzeichen am Zeilenanfang entfernen"
    RemoveTrailingSpaces, // "Leerzeichen am Zeilenende entfernen"
    RemoveEmptyLines,    // "Leere Zeilen entfernen"
    RemoveComments,      // "Kommentare entfernen"
    UpperCase,           // "Alles in Grossbuchstaben umwandeln"
};

// The choices of the "Blöcke neu nummerieren" dialog.
struct RenumberSettings {
    enum Mode { All, SkipEmptyAndComments, OnlyJumpTargets };
    Mode mode = All;
    qint64 start = 1;
    qint64 increment = 2;
    bool addSpace = false;
};

// One command over a program, a piece at a time: it walks the lines of the
// source from the first to the last (renumbering reads the program twice
// before it writes), replaces a line only when its text changes and deletes
// the lines a command removes. All changes lie inside one
// BeginUpdate / EndUpdate bracket, so one undo takes the command back.
class FormatRun {
public:
    // totalBytes: the size of the text, for progress only.
    FormatRun(LineSource& source, FormatCommand command, const CommentStyle& comments,
              const RenumberSettings& renumber = {}, qint64 totalBytes = 0);
    ~FormatRun();
    FormatRun(const FormatRun&) = delete;
    FormatRun& operator=(const FormatRun&) = delete;

    // Handles up to lines more lines; true once the command is complete.
    bool step(qint64 lines);
    // Closes the update bracket; an unfinished run stops here.
    void finish();
    // 0…1000 over all passes.
    int progress() const;
    qint64 changedLines() const { return changed_; }
    bool isDone() const { return pass_ == Pass::Done; }

private:
    enum class Pass { Targets, Numbers, Write, Done };
    struct LinePlan {
        std::vector<lineRules::BlockNumber> words;
        bool numbered = false;
        qint64 number = 0;
    };

    LinePlan plan(const QByteArray& line);
    void nextPass();
    void writeLine();
    QByteArray rewritten(const QByteArray& line);

    LineSource& source_;
    FormatCommand command_;
    CommentStyle comments_;
    RenumberSettings renumber_;
    qint64 total_;
    Pass pass_ = Pass::Targets;
    int passIndex_ = 0;
    int passCount_ = 1;
    bool updating_ = false;
    qint64 changed_ = 0;
    qint64 counter_ = 0;
    // Where the walk goes on: other walkers may use the source in between.
    qint64 resumePos_ = 0;
    qint64 resumeLine_ = -1;
    std::unordered_set<qint64> targets_;
    // Old block number → the number its line receives (first such line).
    std::unordered_map<qint64, qint64> newNumbers_;
    std::vector<qint64> scratch_;
};

// "Zur Zeilennummer springen": the 0-based editor line whose space- and
// comment-free text holds "N" + n (leading zeros allowed, no digit after),
// searched from the first line a piece at a time; −1 when there is none.
class BlockLineSearch {
public:
    BlockLineSearch(LineSource& source, qint64 number, const CommentStyle& comments);
    // True once the search is over.
    bool step(qint64 lines);
    qint64 result() const { return result_; }

private:
    LineSource& source_;
    std::string digits_;
    CommentStyle comments_;
    qint64 result_ = -1;
    bool done_ = false;
    qint64 resumePos_ = 0;
    qint64 resumeLine_ = -1;
};
