/*
 * Runs one formatting command over a LineSource in resumable slices. Renumbering reads the program
 * three times: once to collect GOTO targets, once to plan each line's new number, and once to
 * write. Removing numbers collects targets, then writes; every other command only writes. Each
 * step restores the saved position, handles a budget of lines, then saves the position again.
 * BeginUpdate is called only when the write pass starts, and EndUpdate only once, from finish or
 * the destructor.
 */
#include "textops/FormatRun.h"

#include "common/LineSource.h"

#include <algorithm>

using namespace lineRules;

namespace {

// A cheap, case-insensitive test for "goto" anywhere in the line, comments included; it only
// decides whether rewriteGotos is worth calling.
bool mentionsGoto(const QByteArray& line)
{
    for (qsizetype i = 0; i + 4 <= line.size(); ++i)
        if ((line[i] | 0x20) == 'g' && (line[i + 1] | 0x20) == 'o' && (line[i + 2] | 0x20) == 't'
            && (line[i + 3] | 0x20) == 'o')
            return true;
    return false;
}

} // namespace

// total_ is at least 1, so progress never divides by zero when the size is given as 0.
FormatRun::FormatRun(LineSource& source, FormatCommand command, const CommentStyle& comments,
                     const RenumberSettings& renumber, qint64 totalBytes)
    : source_(source), command_(command), comments_(comments), renumber_(renumber), total_(std::max<qint64>(1, totalBytes))
{
    // Semicolon comments are ignored by every rule call made through this copy of the style.
    comments_.semicolon = false;
    switch (command_) {
    case FormatCommand::Renumber:
        passCount_ = 3;
        pass_ = Pass::Targets;
        break;
    case FormatCommand::RemoveNumbers:
        passCount_ = 2;
        pass_ = Pass::Targets;
        break;
    default:
        passCount_ = 1;
        pass_ = Pass::Write;
        break;
    }
    source_.FirstLine();
    // Commands without a reading pass open the update bracket now; the others open it in nextPass
    // when writing starts.
    if (pass_ == Pass::Write) {
        source_.BeginUpdate();
        updating_ = true;
    }
}

FormatRun::~FormatRun()
{
    finish();
}

void FormatRun::finish()
{
    if (updating_) {
        updating_ = false;
        source_.EndUpdate();
    }
}

int FormatRun::progress() const
{
    if (pass_ == Pass::Done)
        return 1000;
    // Example: renumbering (3 passes) in pass index 1, with the saved position halfway through the
    // text, gives within = 500 and a result of (1000 + 500) / 3 = 500.
    const qint64 within = std::clamp<qint64>(resumePos_ * 1000 / total_, 0, 1000);
    return int((passIndex_ * 1000 + within) / passCount_);
}

void FormatRun::nextPass()
{
    ++passIndex_;
    if (pass_ == Pass::Targets && command_ == FormatCommand::Renumber) {
        pass_ = Pass::Numbers;
        // The counter restarts at every pass that plans numbers, so the write pass hands out
        // exactly the numbers recorded in newNumbers_ during the Numbers pass.
        counter_ = renumber_.start;
    } else if (pass_ != Pass::Write) {
        pass_ = Pass::Write;
        counter_ = renumber_.start;
        source_.BeginUpdate();
        updating_ = true;
    } else {
        pass_ = Pass::Done;
        finish();
        return;
    }
    source_.FirstLine();
    resumePos_ = 0;
    resumeLine_ = -1;
}

// With block number words present, the line is numbered if any word's decision holds. In
// SkipEmptyAndComments mode, a word whose removal (together with the words before it) leaves no
// text counts only if it is a jump target, so "N10" alone is numbered only when some GOTO jumps to
// 10. Each numbered line advances the counter (start 1, increment 2: 1, 3, 5…), so plan must run
// once per line per pass, in line order.
FormatRun::LinePlan FormatRun::plan(const QByteArray& line)
{
    LinePlan p;
    p.words = blockNumbers(line, comments_);
    bool decision = true;
    switch (renumber_.mode) {
    case RenumberSettings::All:
        break;
    case RenumberSettings::SkipEmptyAndComments:
        decision = !stripped(line, comments_).empty();
        break;
    case RenumberSettings::OnlyJumpTargets:
        decision = std::any_of(p.words.begin(), p.words.end(),
                               [this](const BlockNumber& w) { return targets_.count(w.value) > 0; });
        break;
    }
    if (p.words.empty()) {
        p.numbered = decision;
    } else {
        for (std::size_t k = 0; k < p.words.size(); ++k) {
            bool wordDecision = decision;
            if (renumber_.mode == RenumberSettings::SkipEmptyAndComments) {
                const std::vector<BlockNumber> gone(p.words.begin(), p.words.begin() + qsizetype(k) + 1);
                if (stripped(removeWords(line, gone), comments_).empty())
                    wordDecision = targets_.count(p.words[k].value) > 0;
            }
            p.numbered = p.numbered || wordDecision;
        }
    }
    p.number = counter_;
    if (p.numbered)
        counter_ += renumber_.increment;
    return p;
}

QByteArray FormatRun::rewritten(const QByteArray& line)
{
    switch (command_) {
    case FormatCommand::Renumber: {
        const LinePlan p = plan(line);
        // Old words are removed even from lines that stay unnumbered. Example: "N10 G1" as the
        // first line with start 1 becomes " G1", then "N1 G1".
        QByteArray out = p.words.empty() ? line : removeWords(line, p.words);
        if (!newNumbers_.empty() && mentionsGoto(out))
            out = rewriteGotos(out, comments_, [this](qint64 old) -> std::optional<qint64> {
                const auto it = newNumbers_.find(old);
                if (it == newNumbers_.end())
                    return std::nullopt;
                return it->second;
            });
        if (p.numbered)
            out = prependNumber(out, comments_, p.number, renumber_.addSpace);
        return out;
    }
    case FormatCommand::RemoveNumbers: {
        // Words whose value is a GOTO target stay, so jumps still find their lines.
        std::vector<BlockNumber> words = blockNumbers(line, comments_);
        words.erase(std::remove_if(words.begin(), words.end(),
                                   [this](const BlockNumber& w) { return targets_.count(w.value) > 0; }),
                    words.end());
        return words.empty() ? line : removeWords(line, words);
    }
    case FormatCommand::AddSpaces:
        return addSpaces(line, comments_);
    case FormatCommand::RemoveSpaces:
        return line.contains(' ') ? removeSpaces(line, comments_) : line;
    case FormatCommand::RemoveLeadingSpaces:
        return line.startsWith(' ') ? removeLeadingSpaces(line) : line;
    case FormatCommand::RemoveTrailingSpaces:
        return line.endsWith(' ') ? removeTrailingSpaces(line) : line;
    case FormatCommand::RemoveComments:
        return line.contains(comments_.open) ? removeComments(line, comments_) : line;
    case FormatCommand::UpperCase:
        return upperCase(line);
    case FormatCommand::RemoveEmptyLines:
        break;
    }
    return line;
}

void FormatRun::writeLine()
{
    const QByteArray& line = source_.line();
    // Only truly empty lines go; a line of spaces stays.
    if (command_ == FormatCommand::RemoveEmptyLines) {
        if (line.isEmpty()) {
            source_.DeleteLine();
            ++changed_;
        }
        return;
    }
    QByteArray out = rewritten(line);
    // Unchanged lines are neither replaced nor counted in changedLines.
    if (out != line) {
        source_.ReplaceLine(out);
        ++changed_;
    }
}

bool FormatRun::step(qint64 lines)
{
    // Other walkers may have moved the source between steps, so the saved position is restored
    // first.
    if (pass_ != Pass::Done)
        source_.resumeAt(resumePos_, resumeLine_);
    while (pass_ != Pass::Done && lines-- > 0) {
        // Switching to the next pass also uses up one unit of the line budget.
        if (!source_.NextLine()) {
            nextPass();
            continue;
        }
        switch (pass_) {
        case Pass::Targets:
            scratch_.clear();
            gotoTargets(source_.line(), comments_, scratch_);
            targets_.insert(scratch_.begin(), scratch_.end());
            break;
        case Pass::Numbers: {
            const LinePlan p = plan(source_.line());
            for (const BlockNumber& w : p.words)
                if (targets_.count(w.value))
                    newNumbers_.emplace(w.value, p.number);
            break;
        }
        case Pass::Write:
            writeLine();
            break;
        case Pass::Done:
            break;
        }
    }
    resumePos_ = source_.lpos();
    resumeLine_ = source_.alinenr();
    return pass_ == Pass::Done;
}

BlockLineSearch::BlockLineSearch(LineSource& source, qint64 number, const CommentStyle& comments)
    : source_(source), digits_(numberDigits(number)), comments_(comments)
{
    comments_.semicolon = false;
    source_.FirstLine();
}

bool BlockLineSearch::step(qint64 lines)
{
    if (!done_)
        source_.resumeAt(resumePos_, resumeLine_);
    while (!done_ && lines-- > 0) {
        if (!source_.NextLine()) {
            done_ = true;
            break;
        }
        const QByteArray& line = source_.line();
        // Lines without "N" or "n" cannot match, so they skip the stripping.
        if (!line.contains('N') && !line.contains('n'))
            continue;
        // The first matching line ends the search; result_ stays −1 when the end is reached
        // without one.
        if (FindNumberedWord(stripped(line, comments_), "N", digits_) > 0) {
            result_ = source_.alinenr();
            done_ = true;
        }
    }
    resumePos_ = source_.lpos();
    resumeLine_ = source_.alinenr();
    return done_;
}
