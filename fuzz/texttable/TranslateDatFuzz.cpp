#include "texttable/TextTable.h"
#include "texttable/TextTableFile.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TextTableParse parsed =
        parseTextTable(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    TextTable table;
    table.setRecords(parsed.records);
    // Translate may learn a key and so grow the records: look up copies.
    QStringList keys;
    for (const TextRecord& record : table.records())
        keys << record.columns[0];
    for (const QString& key : keys)
        table.Translate(key);
    // Every key is known now: a second round learns nothing.
    const std::size_t known = table.records().size();
    for (const QString& key : keys)
        table.Translate(key);
    if (table.records().size() != known)
        __builtin_trap();
    (void)serializeTextTable(table.records());
    return 0;
}
