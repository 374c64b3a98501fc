#pragma once

#include <QString>

struct AppFolders;
class TextTable;

inline constexpr char16_t kTextTableFileName[] = u"translate.dat";

// Loads translate.dat into table and sets where it is saved. The user's copy
// in the data folder is read first (it holds learned texts and the user's own
// translations); rows and cells it lacks are taken from the shipped copy, so
// translations that come with a newer version reach users who have learned
// texts before. Saves always go to the data folder. Returns false when a file
// was damaged (what it held up to the damage is loaded).
bool LoadTable(TextTable& table, const AppFolders& folders);
