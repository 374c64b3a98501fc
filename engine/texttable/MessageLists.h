#pragma once

#include <QString>

class TextTable;

// Message boxes reach their German text through two fixed lists. An index
// outside a list gives a null string: the caller's text stays as it was.
inline constexpr int kMainMessageCount = 38;
inline constexpr int kEditorMessageCount = 59;
inline constexpr int kDxfEditorMessageOffset = 18;

QString mainMessageText(int n);   // German entry n (1…38) of the main-window list
QString editorMessageText(int n); // German entry n (1…59) of the editor list

QString MainMessage(TextTable& table, int n);
QString EditorMessage(TextTable& table, int n);
QString DxfEditorMessage(TextTable& table, int n); // editor entry n + 18

// Looks every entry up once (editor list first) so each has a table row.
void RegisterMessageLists(TextTable& table);
