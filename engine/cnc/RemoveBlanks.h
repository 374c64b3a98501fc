#pragma once

#include "cnc/ProgramText.h"

#include <QString>
#include <QStringList>

// "Leerzeichen entfernen": every blank outside comments goes; blanks inside
// a comment stay. A comment runs from its opening to its closing bracket, or
// to the end of the line when it is not closed. ";" comments are not
// recognised here.
QString removeBlanks(const QString& line, const CommentStyle& style = {});
void removeBlanks(QStringList& lines, const CommentStyle& style = {});
