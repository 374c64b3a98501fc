#pragma once

#include "cncoptions/DxfConversionOptions.h"
#include "dxfgcode/GcodeLineSink.h"
#include "dxfgcode/GcodeWords.h"

#include <string>

// Writes the program lines of a drawing's outline, piece by piece in
// drawing order: lifting and positioning between chains, the plunge, the
// lead-in, the cut itself and the wait lines. Points are drawing
// coordinates; the placement puts them where the options say.
class DxfGcodeEmitter {
public:
    DxfGcodeEmitter(const DxfConversionOptions& options, const DxfBox& extents, GcodeLineSink& out);

    // The program's opening lines: G90/G91, the feed and the safe height.
    void header();
    void line(DxfXY from, DxfXY to);
    // An arc about centre from `from` to `to`; sweep in radians, negative
    // clockwise; a full circle ends where it starts.
    void arc(DxfXY from, DxfXY to, DxfXY centre, double sweep);

    // Pieces cut so far.
    qint64 cuts() const { return cuts_; }
    bool outOfRange() const { return words_.outOfRange(); }

private:
    // Everything before the cut of a piece starting at s; leadIn is where
    // the lead-in starts.
    void approach(DxfXY s, DxfXY leadIn);
    // Starts the next line with its command word.
    std::string& begin(const char* command);
    // Writes the line begun, then a wait line when it is due.
    void add();
    // The same for a positioning move or a cut, which is left out when it
    // writes no coordinate: it ends where the tool stands, as written.
    void addMove();
    void addText(const QString& line);
    void counted();
    void at(DxfXY p) { words_.point(line_, place_.x(p.x), place_.y(p.y)); }
    void safe() { words_.height(line_, o_.sicher); }
    void depth() { words_.height(line_, o_.tiefe); }
    void cutDone(DxfXY end);

    const DxfConversionOptions& o_;
    GcodePlacement place_;
    GcodeWords words_;
    GcodeLineSink& out_;
    std::string line_;
    std::size_t command_ = 0; // length of the line's command word
    std::string wait_; // the wait line, made once
    qint64 written_ = 0; // lines the conversion wrote, wait lines included
    qint64 waitEvery_;
    bool zMoves_;
    DxfXY last_;
    bool hasLast_ = false;
    bool toolDown_ = false;
    bool nothingCut_ = true;
    bool leadIn_ = false;
    qint64 cuts_ = 0;
};
