#include "texttable/TextTable.h"
#include "texttable/TextTableFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TextTableParse parsed =
        parseTextTable(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    TextTable table;
    table.setRecords(parsed.records);
    for (const TextRecord& record : table.records())
        table.Translate(record.columns[0]);
    (void)serializeTextTable(table.records());
    return 0;
}
