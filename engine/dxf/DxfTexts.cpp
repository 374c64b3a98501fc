#include "dxf/DxfTexts.h"

#include "texttable/TextTable.h"

QString DxfStatus::text(TextTable& table) const
{
    if (message.isEmpty())
        return detail;
    return table.Translate(message) + detail;
}
