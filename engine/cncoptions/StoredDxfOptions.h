#pragma once

#include "cncoptions/DxfConversionOptions.h"

class SettingsStore;
class QString;

// The conversion options as the CNC window left them: its stored control
// values (section "TCNCForm"), then the five values of its options file
// (cncoptionsFile, may be empty), as the window reads them when first
// shown. What is not stored keeps the page's start value; values outside
// a control's range are brought into it.
DxfConversionOptions storedDxfConversionOptions(const SettingsStore& store, const QString& cncoptionsFile);
