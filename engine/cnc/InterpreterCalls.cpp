// M codes, subprogram and macro calls, their lookup and the return.

#include "cnc/Interpreter.h"

#include "common/LineSource.h"

#include <QDir>

#include <algorithm>

#include <cmath>

void GcodeInterpreter::handleMCodes()
{
    int control = -1;
    for (int m : mCodes_) {
        if (m == 87) {
            transform_.mirror[0] = true;
            transform_.mirrorAt[0] = 0;
        } else if (m == 88) {
            transform_.mirror[1] = true;
            transform_.mirrorAt[1] = 0;
        } else if (m == 89) {
            transform_.mirror[0] = transform_.mirror[1] = false;
        } else if (m == 2 || m == 30 || m == 97 || m == 98 || m == 99) {
            // One program flow change per block: the last one written.
            control = m;
        }
    }
    if (control < 0 || ended_)
        return;
    if (control == 2 || control == 30) {
        ended_ = true;
        return;
    }
    if (control == 99) {
        returnFromSubprogram();
        return;
    }
    // M98 / M97
    double number = present('P') ? word('P') : word('O');
    qint64 repeats = 1;
    if (present('L')) {
        repeats = std::llround(std::clamp(word('L'), -1e12, 1e12));
    } else if (present('K')) {
        repeats = std::llround(std::clamp(word('K'), -1e12, 1e12));
    } else if (present('P')) {
        // P31000: three runs of program 1000.
        const double p = std::nearbyint(number);
        if (p > 9999 && p < 1e15) {
            const qint64 whole = qint64(p);
            repeats = whole / 10000;
            number = double(whole % 10000);
        }
    }
    callProgram(programNumberOf(number), repeats, false, nullptr);
}

MacroVariables::Locals GcodeInterpreter::argumentsFromWords(MacroVariables::Locals base) const
{
    static constexpr struct {
        char letter;
        int variable;
    } kArguments[] = {{'A', 1},  {'B', 2},  {'C', 3},  {'I', 4},  {'J', 5},  {'K', 6},  {'D', 7},
                      {'E', 8},  {'F', 9},  {'H', 11}, {'M', 13}, {'Q', 17}, {'R', 18}, {'S', 19},
                      {'T', 20}, {'U', 21}, {'V', 22}, {'W', 23}, {'X', 24}, {'Y', 25}, {'Z', 26}};
    static constexpr char kAxes[] = "XYZABCUVW";
    for (const auto& arg : kArguments) {
        if (!inBlock_[arg.letter - 'A'])
            continue;
        double v = word(arg.letter);
        for (int a = 0; a < 9; ++a) {
            if (kAxes[a] == arg.letter)
                v = cur_[a];
        }
        base[std::size_t(arg.variable)] = v;
    }
    return base;
}

void GcodeInterpreter::callProgram(qint64 number, qint64 repeats, bool modal, const MacroVariables::Locals* args)
{
    if (repeats <= 0)
        return;
    if (int(stack_.size()) >= opt_.maxCallDepth) {
        fail(RunError::CallDepth, opt_.maxCallDepth);
        return;
    }
    SubprogramFrame frame;
    frame.returnLine = src_->alinenr();
    frame.programNumber = number;
    frame.repeatsLeft = repeats;
    frame.savedLocals = vars_.locals();
    frame.modalCall = modal;
    frame.savedEditor = src_;
    frame.callStart = textStart_;
    frame.callEnd = textEnd_;
    stack_.push_back(frame);
    if (args)
        vars_.setLocals(*args);
    if (!lookupProgram(stack_.back())) {
        // Nothing to run: the call is forgotten and the run goes on.
        vars_.setLocals(stack_.back().savedLocals);
        if (modal)
            modalSuspended_ = false;
        stack_.pop_back();
    }
}

const std::vector<QFileInfo>& GcodeInterpreter::subprogramFiles()
{
    if (filesListed_)
        return files_;
    filesListed_ = true;
    if (opt_.subprogramFolder.isEmpty())
        return files_;
    const QDir dir(opt_.subprogramFolder);
    const QString folder = dir.canonicalPath();
    if (folder.isEmpty())
        return files_;
    // Only files directly in the folder; a link that leads elsewhere is not one.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name)) {
        const QFileInfo target(info.canonicalFilePath());
        if (target.isFile() && target.absolutePath() == folder)
            files_.push_back(info);
    }
    return files_;
}

bool GcodeInterpreter::lookupProgram(SubprogramFrame& frame)
{
    const std::string digits = numberDigits(frame.programNumber);
    if (frame.programNumber >= 0) {
        const qint64 line = labels_[src_].find(*src_, comments_, 'O', digits);
        if (line >= 0) {
            seekLine(*src_, line);
            return true;
        }
        for (const QFileInfo& info : subprogramFiles()) {
            const QByteArray name = info.fileName().toUpper().toLocal8Bit();
            if (FindNumberedWord(std::string_view(name.constData(), std::size_t(name.size())), "O", digits) == 0)
                continue;
            LineSource* source = host_->openSubprogram(info.filePath());
            if (!source)
                continue;
            if (filesLoaded_ == 0) {
                frozenStart_ = frame.callStart;
                frozenEnd_ = frame.callEnd;
            }
            ++filesLoaded_;
            frame.editorSwapped = true;
            frame.subprogramFile = info.filePath();
            src_ = source;
            src_->FirstLine();
            return true;
        }
        const qint64 line2 = labels_[src_].find(*src_, comments_, 'N', digits);
        if (line2 >= 0) {
            seekLine(*src_, line2);
            return true;
        }
    }
    return false;
}

void GcodeInterpreter::returnFromSubprogram()
{
    if (stack_.empty()) {
        ended_ = true;
        return;
    }
    SubprogramFrame& frame = stack_.back();
    if (frame.editorSwapped) {
        labels_.erase(src_);
        loopStarts_.erase(src_);
        prepared_.erase(src_);
        host_->closeSubprogram(src_);
        --filesLoaded_;
        frame.editorSwapped = false;
        frame.subprogramFile.clear();
    }
    src_ = frame.savedEditor;
    looping_ = true;
    if (frame.modalCall)
        modalSuspended_ = false;
    --frame.repeatsLeft;
    vars_.setLocals(frame.savedLocals);
    seekLine(*src_, frame.returnLine);
    if (frame.repeatsLeft > 0) {
        if (!lookupProgram(frame))
            stack_.pop_back();
    } else {
        stack_.pop_back();
    }
}

void GcodeInterpreter::unwindCalls()
{
    while (!stack_.empty()) {
        SubprogramFrame& frame = stack_.back();
        if (frame.editorSwapped) {
            labels_.erase(src_);
            loopStarts_.erase(src_);
            prepared_.erase(src_);
            host_->closeSubprogram(src_);
            --filesLoaded_;
        }
        src_ = frame.savedEditor;
        stack_.pop_back();
    }
    filesLoaded_ = 0;
    src_ = main_;
}
