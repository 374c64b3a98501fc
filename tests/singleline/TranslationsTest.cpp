/*
 * Checks that every text the single-line page shows, and every font-choice message, has a row in
 * the shipped translations with all language columns filled. It merges all .tsv files in the
 * translations folder. It then builds the page over a table whose lookup observer records every
 * key asked for, and triggers each message status. Every recorded key must then match a row.
 */
#include "PageRig.h"
#include "singleline/FontMessages.h"
#include "texttable/TranslationSource.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/widgets/TranslateAll.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace singleline;

// Every text the page and its font messages show has a row in the shipped
// translations with all eleven languages.
TEST(SingleLineTranslations, EveryShownTextIsTranslated)
{
    const QDir folder(testsupport::sourceDir() + "/translations");
    std::vector<TranslationSourceParse> sources;
    // Files are taken in name order, so the merge sees the same sequence on every system.
    for (const QString& name : folder.entryList({"*.tsv"}, QDir::Files, QDir::Name))
        sources.push_back(parseTranslationSource(QString::fromUtf8(testsupport::readFile(folder.filePath(name))), name));
    const TranslationSourceParse merged = mergeTranslationSources(sources);
    ASSERT_TRUE(merged.error.isEmpty()) << merged.error.toStdString();

    FolderRig folders;
    TextTable texts;
    texts.setRecords(merged.records);
    QSet<QString> looked;
    // The observer sees every lookup, including those made while the page is built and by
    // TranslateAll, so looked holds exactly the texts that were asked for.
    texts.setLookupObserver([&](const QString& key) { looked.insert(key); });
    SettingsStore store(folders.dir.filePath("settings.ini"));
    AppContext context{folders.folders(), texts, store};
    SingleLinePage page(context);
    TranslateAll(texts, &page);
    using Status = FontChoiceResult::Status;
    for (Status status : {Status::Truncated, Status::NotAFont, Status::CannotOpen, Status::FonCannotOpen,
                          Status::NotAVectorFont})
        fontChoiceMessage(texts, FontChoiceResult{status, "x"});
    texts.Translate(u"Mittellinien Schriftart (*.mlf)");

    // These three known texts guard against the observer catching nothing, which would pass the
    // loop below trivially.
    for (const QString& expected : {QStringLiteral("Strichstärke Bildschirm:"), QStringLiteral("Schriftart laden..."),
                                    QStringLiteral("Zentriert")})
        EXPECT_TRUE(looked.contains(expected)) << expected.toStdString();
    for (const QString& key : looked) {
        // Keys are trimmed before lookup, so a label with surrounding blanks still finds its row.
        const int row = texts.findRecord(key.trimmed());
        ASSERT_GE(row, 0) << "no translation row: " << key.toStdString();
        // Column 0 is the key itself; columns 1 to 10 are the other languages and none may be
        // empty.
        for (int language = 1; language < 11; ++language)
            EXPECT_FALSE(texts.records()[std::size_t(row)].columns[std::size_t(language)].isEmpty())
                << key.toStdString() << " language " << language;
    }
}
