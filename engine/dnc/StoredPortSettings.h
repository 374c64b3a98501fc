#pragma once

#include "dnc/PortSettings.h"

#include <QTextStream>

#include <array>

struct AppFolders;
class SettingsStore;
class TextTable;

// Where the port choices live: the list indexes in the CNC window's options
// file (order: port, baud rate, data bits, stop bits, parity), the rest in
// the settings store under the dialog's section.
inline constexpr char16_t kPortSettingsSection[] = u"TPortConfigForm";

// indexes: as the options file holds them.
PortSettings storedPortSettings(const SettingsStore& store, const std::array<int, 5>& indexes);
void storePortSettings(SettingsStore& store, const PortSettings& settings, std::array<int, 5>& indexes);

// The options file's indexes, or the start values when there is none.
std::array<int, 5> storedPortIndexes(const AppFolders& folders);

// lettrax --dnc-send PROGRAM DEVICE [--baud N] [--data-bits 6|7|8]
//   [--parity none|even|odd|mark|space] [--stop-bits 1|2]
//   [--line-end crlf|lf|cr|none] [--flow none|rtscts|xonxoff]
// Options not given keep the stored port settings. Returns 0 only when every
// byte went out, 1 when the transfer failed, 2 for wrong arguments.
int runDncSend(const QStringList& args, const SettingsStore& store, const AppFolders& folders, TextTable& texts,
               QTextStream& out, QTextStream& err);
