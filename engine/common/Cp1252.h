#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Windows-1252, the 8-bit code page of the text files the program writes and
// edits (G-code, ESSI, text exports). Characters it cannot hold become '?'.
QByteArray toCp1252(QStringView text);
QString fromCp1252(QByteArrayView bytes);
