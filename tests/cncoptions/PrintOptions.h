/*
 * Gives GoogleTest PrintTo overloads for both option types, so a failed EXPECT_EQ lists every
 * field by name instead of raw bytes. Strings are quoted after toStdString(), and bools print as 0
 * or 1 through the stream's default formatting.
 */
#pragma once

#include "cncoptions/CncWindowOptions.h"
#include "cncoptions/DxfConversionOptions.h"

#include <ostream>

// Readable option values in failure messages.
inline void PrintTo(const DxfConversionOptions& o, std::ostream* os)
{
    *os << "{setstart " << o.setstart << ", xstarted " << o.xstarted << ", ystarted " << o.ystarted
        << ", setwidth " << o.setwidth << ", breite " << o.breite << ", skalieren " << o.skalieren
        << ", setnachkomma " << o.setnachkomma << ", nachkomma " << o.nachkomma << ", zoutput " << o.zoutput
        << ", sicher " << o.sicher << ", tiefe " << o.tiefe << ", vorschub " << o.vorschub
        << ", relativekoordinaten " << o.relativekoordinaten << ", islathe " << o.islathe << ", islaser "
        << o.islaser << ", laseron \"" << o.laseron.toStdString() << "\", laseroff \""
        << o.laseroff.toStdString() << "\", DoNotCreateDoubleCoordCheck " << o.DoNotCreateDoubleCoordCheck
        << ", doanschnitt " << o.doanschnitt << ", langschn " << o.langschn << ", langschnkreis "
        << o.langschnkreis << ", DoInvertXCoordinates " << o.DoInvertXCoordinates << ", donotcreatearcs "
        << o.donotcreatearcs << ", includewait " << o.includewait << ", zeilenred " << o.zeilenred
        << ", warteed " << o.warteed << ", insertBegin \"" << o.insertBegin.toStdString() << "\", insertEnd \""
        << o.insertEnd.toStdString() << "\", mainformabsolutecheckchecked " << o.mainformabsolutecheckchecked
        << "}";
}

// Ports print space-separated in stored order, followed by the five doubles in the order the
// options file stores them.
inline void PrintTo(const CncWindowOptions& o, std::ostream* os)
{
    *os << "{ports";
    for (int index : o.portIndexes)
        *os << ' ' << index;
    *os << ", sicher " << o.sicher << ", tiefe " << o.tiefe << ", vorschub " << o.vorschub << ", langschn "
        << o.langschn << ", langschnkreis " << o.langschnkreis << "}";
}
