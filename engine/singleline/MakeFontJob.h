#pragma once

#include "outline/FontEngineInterface.h"

#include <QStringList>
#include <QTextStream>

class SettingsStore;

namespace singleline {

// lettrax --make-font "TRUETYPE FONT" OUT.mlf [--thickness D] [--bold] [--italic]
// The whole-font run of "Schriftart erzeugen..." without a window: widths
// and centre lines of every code from the TrueType font at the editor's
// stored resolution ("Bildschirm Schriftauflösung:") with the create-font
// dialog's stored thickness and parallel-lines choice unless given, saved
// atomically as OUT.mlf. Progress goes to err; returns 0 when the file was
// written.
int runMakeFont(const QStringList& args, outline::FontEngineInterface& fonts, const SettingsStore& store,
                QTextStream& err);

} // namespace singleline
