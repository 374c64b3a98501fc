#pragma once

#include "singleline/CentreLines.h"
#include "singleline/FontStore.h"

#include <memory>

namespace singleline {

// The choices of the dialog "Schriftart neu erzeugen".
struct GenerationSettings {
    TemplateFont font;                 // "Schriftart zum Erzeugen:" at the editor's resolution and style
    double thickness = 14;             // "Dicke für Erkennung:"
    bool parallelLines = false;        // "Statt Mittellinien mehere parallele Linien erzeugen"
    // The thickness of each pass and their number when parallel lines are
    // made: four nested contours 5, 10, 15 and 20 pixels inside.
    static constexpr double kParallelThickness = 5;
    static constexpr int kParallelPasses = 4;
};

// A run over all 65,504 codes that the window drives step by step (or a
// command runs to its end): "Zeichenbreiten übernehmen" alone, or
// "Schriftart erzeugen..." (widths and centre lines of every code). It
// works on a copy: the font it started from is only replaced by the caller
// taking the result, so a cancelled run leaves it as it was.
class FontGeneration {
public:
    enum class Kind { Widths, WholeFont };

    FontGeneration(outline::FontEngineInterface& fonts, const FontStore& start, Kind kind,
                   const GenerationSettings& settings);

    // Processes up to maxCodes codes; returns whether codes remain.
    bool step(int maxCodes = 256);
    // Runs to the end.
    void run();
    // Stops; the result is not to be taken.
    void cancel() { cancelled_ = true; }

    bool finished() const { return next_ > FontStore::kLastCode; }
    bool cancelled() const { return cancelled_; }
    // Codes done so far, of FontStore::kCodeCount.
    int done() const { return next_ - FontStore::kFirstCode; }
    double progress() const { return double(done()) / FontStore::kCodeCount; }
    // The code worked on last (the editor's selected character afterwards).
    int lastCode() const { return next_ - 1; }

    // The finished font (only after finished(), never after cancel()).
    FontStore takeResult();

private:
    outline::FontEngineInterface& fonts_;
    Kind kind_;
    GenerationSettings settings_;
    std::unique_ptr<FontStore> result_;
    int next_ = FontStore::kFirstCode;
    bool cancelled_ = false;
};

} // namespace singleline
