/*
 * Builds a TextTable from every translation source (*.tsv) in the source tree, merged into one
 * table, and an AppContext over a temporary settings folder. The lookup observer collects every
 * key that the windows built on this context ask for. expectComplete() is called after those
 * windows have been translated, and checks the collected keys against the table's rows.
 */
#pragma once

// Windows built over a table of the shipped translation sources: every text
// they look up must have a row with all eleven languages.

#include "TestSupport.h"
#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "texttable/TranslationSource.h"
#include "ui/widgets/AppContext.h"

#include <QDir>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class TranslationCheck {
public:
    // The initializers follow declaration order: dir_, then store_ on a file inside it, then
    // texts, then context. context holds texts and store_, so both must be declared above it.
    TranslationCheck()
        : store_(dir_.filePath(QStringLiteral("settings.ini"))),
          context(AppContext{AppFolders{testsupport::shareDir(), dir_.path()}, texts, store_})
    {
        const QDir folder(testsupport::sourceDir() + QStringLiteral("/translations"));
        std::vector<TranslationSourceParse> sources;
        // Sorting by name keeps the merge order the same from run to run.
        for (const QString& name : folder.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name))
            sources.push_back(
                parseTranslationSource(QString::fromUtf8(testsupport::readFile(folder.filePath(name))), name));
        const TranslationSourceParse merged = mergeTranslationSources(sources);
        EXPECT_TRUE(merged.error.isEmpty()) << merged.error.toStdString();
        texts.setRecords(merged.records);
        texts.setLookupObserver([this](const QString& key) { looked_.insert(key); });
    }

    // The expected texts were looked up, and every text looked up is
    // translated into all languages.
    void expectComplete(const QStringList& expected) const
    {
        for (const QString& text : expected)
            EXPECT_TRUE(looked_.contains(text)) << text.toStdString();
        for (const QString& key : looked_) {
            // Keys are trimmed before lookup, so a label with surrounding spaces still finds its
            // row.
            const int row = texts.findRecord(key.trimmed());
            // A key with no row stops the check at once, because the column loop would index a
            // missing record.
            ASSERT_GE(row, 0) << "no translation row: " << key.toStdString();
            // Columns 1 to 10 of the row must all be non-empty.
            for (int language = 1; language < 11; ++language)
                EXPECT_FALSE(texts.records()[std::size_t(row)].columns[std::size_t(language)].isEmpty())
                    << key.toStdString() << " language " << language;
        }
    }

private:
    QTemporaryDir dir_;
    QSet<QString> looked_;
    SettingsStore store_;

public:
    TextTable texts;
    AppContext context;
};
