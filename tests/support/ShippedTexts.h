#pragma once

#include "TestSupport.h"

#include "common/Folders.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"

#include <QStringList>
#include <QTemporaryDir>

#include <set>

// Puts the shipped text table into a test's table, in English, and records
// every text looked up while the test builds and translates its windows.
class ShippedTexts {
public:
    explicit ShippedTexts(TextTable& table)
    {
        QTemporaryDir empty;
        LoadTable(shipped_, AppFolders{testsupport::shareDir(), empty.path()});
        table.setRecords(shipped_.records());
        table.setLanguage(1);
        table.setLookupObserver([this](const QString& key) { seen_.insert(key); });
    }

    bool loaded() const { return shipped_.records().size() > 10; }
    const std::set<QString>& seen() const { return seen_; }

    // The texts looked up that the shipped table has no English for.
    QStringList withoutEnglish() const
    {
        QStringList missing;
        for (const QString& key : seen_) {
            const int row = shipped_.findRecord(key);
            if (row < 0 || shipped_.records()[size_t(row)].columns[1].isEmpty())
                missing << key;
        }
        return missing;
    }

private:
    TextTable shipped_;
    std::set<QString> seen_;
};
