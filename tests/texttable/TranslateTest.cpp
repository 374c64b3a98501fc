/*
 * Checks how the text table looks up German keys, learns unknown texts, loads its shipped and user
 * copies, and serves the message lists, translation sources and per-language export files. Most
 * tests build a TextTable in memory from row(), pick a language column with setLanguage and call
 * Translate. They then look at records() or findRecord to see whether a text was learned. Tests
 * that touch files use QTemporaryDir paths and read a saved table back through readBack, which
 * parses the serialized format. The language is table state, so it stays in force across Translate
 * calls until it is set again.
 */
#include "common/Folders.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableFile.h"
#include "texttable/TextTableLoad.h"
#include "texttable/TranslationExport.h"
#include "texttable/TranslationSource.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Builds a record whose column 0 is the German key and column 1 the English text; the other
// columns stay as a fresh TextRecord has them, which the export test treats as untranslated.
TextRecord row(const QString& german, const QString& english = {})
{
    TextRecord r;
    r.columns[0] = german;
    r.columns[1] = english;
    return r;
}

// Parses a written table file and keeps only its records, so a test can check what a Translate
// call saved to disk.
TextRecords readBack(const QString& path) { return parseTextTable(testsupport::readFile(path)).records; }

} // namespace

// Translate moves the input's outer blanks onto the found text and drops the blanks stored in the
// translation itself: "  Speichern " with English "  Save\t" gives "  Save ".
TEST(Translate, KeepsTheInputsOuterBlanksAroundTheTranslation)
{
    TextTable table;
    // Ende has an empty English column, which the cases below expect to answer with the input
    // unchanged.
    table.setRecords({row("Speichern", "  Save\t"), row("Ende", "")});
    struct Case {
        QString input;
        int language;
        QString expected;
    };
    // Language 0 answers with the key; a column without text or past the last one answers with the
    // input.
    const Case cases[] = {
        {"  Speichern ", 1, "  Save "},
        {"Speichern", 1, "Save"},
        {"Speichern", 0, "Speichern"},     // German column is the key itself
        {" Ende ", 1, " Ende "},           // no English text: input unchanged
        {"   ", 1, "   "},                 // only blanks
        {"", 1, ""},
        {"Speichern", 11, "Speichern"},    // unused column
        {"Speichern", 45, "Speichern"},    // no such column
    };
    // The language is set before each call because it is kept in the table, not passed to
    // Translate.
    for (const Case& c : cases) {
        table.setLanguage(c.language);
        EXPECT_EQ(table.Translate(c.input), c.expected) << c.input.toStdString() << " / " << c.language;
    }
    // Two rows before and after: known keys, untranslated keys and blank or empty inputs add no
    // record.
    EXPECT_EQ(table.records().size(), 2u) << "known keys and blank texts are not learned";
}

// A German text stored with blanks of its own answers for the text without
// them, instead of being learned a second time.
TEST(Translate, RecordWithBlanksAroundItsKeyIsFound)
{
    TextTable table;
    // Stored keys carry blanks of their own on either side, and one row's key is blanks only.
    table.setRecords({row(" Speichern", "Save"), row("Ende  ", "Exit"), row("  ", "blank")});
    table.setLanguage(1);
    struct Case {
        QString input;
        QString expected;
    };
    // Only the input's blanks wrap the result: "  Ende" finds the row "Ende  " and gives "  Exit".
    const Case cases[] = {{"Speichern", "Save"}, {" Speichern ", " Save "}, {"Ende", "Exit"}, {"  Ende", "  Exit"}};
    for (const Case& c : cases)
        EXPECT_EQ(table.Translate(c.input), c.expected) << c.input.toStdString();
    EXPECT_EQ(table.records().size(), 3u) << "nothing learned";
    // An edit of the German column keeps the lookup by the same rule.
    table.setCell(1, 0, QStringLiteral(" Beenden "));
    EXPECT_EQ(table.Translate(QStringLiteral("Beenden")), QStringLiteral("Exit"));
    EXPECT_EQ(table.records().size(), 3u);
}

TEST(Translate, LearnsAnUnknownTextAndSavesAtOnce)
{
    // An unknown text is answered unchanged and added as a new row with its blanks stripped, and
    // the table is written to the save path within the same Translate call.
    QTemporaryDir dir;
    TextTable table;
    table.setRecords({row("Ende", "Exit")});
    table.setSavePath(dir.filePath("translate.dat"));
    EXPECT_EQ(table.Translate(" Neuer Text "), " Neuer Text ");
    const TextRecords saved = readBack(dir.filePath("translate.dat"));
    // The shipped row plus the learned one.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[1].columns[0], "Neuer Text");
    EXPECT_EQ(table.findRecord(u"Neuer Text"), 1);
    // Translating the stripped form again must find row 1 rather than add a third row.
    table.Translate("Neuer Text");
    EXPECT_EQ(table.records().size(), 2u) << "the second lookup finds the learned row";
}

TEST(Translate, UnwritableTableKeepsLearnedTextsInMemory)
{
    TextTable table;
    // The folder of this path cannot be created under /proc, so SaveTable returns false, yet the
    // learned text stays as row 0 in memory.
    table.setSavePath("/proc/no-such-dir/translate.dat");
    table.Translate("Etwas");
    EXPECT_FALSE(table.SaveTable());
    EXPECT_EQ(table.findRecord(u"Etwas"), 0);
}

// Lookups follow setCell and removeRecord: once row 0 is removed, "Drei" moves from index 2 to 1
// and is still found, and the removed key gives -1.
TEST(Translate, EditingKeepsLookupsRight)
{
    TextTable table;
    table.setRecords({row("Eins", "One"), row("Zwei", "Two"), row("Drei", "Three")});
    table.setCell(1, 0, "Zwo");
    EXPECT_EQ(table.Translate("Zwo"), "Two");
    table.removeRecord(0);
    EXPECT_EQ(table.Translate("Drei"), "Three");
    EXPECT_EQ(table.findRecord(u"Eins"), -1);
}

TEST(Translate, DuplicateKeysAnswerWithTheEarliestRow)
{
    TextTable table;
    // Both rows have the key "Ende"; row 0 answers.
    table.setRecords({row("Ende", "End"), row("Ende", "Exit")});
    EXPECT_EQ(table.Translate("Ende"), "End");
}

// The message functions pick entries of fixed lists by number and pass them through the table; 0
// and 39 of the main list and 60 of the editor list give a null QString, and entry 3 of the main
// list gives an empty one.
TEST(MessageLists, ReachTheirEntriesAndNothingOutside)
{
    TextTable table;
    table.setRecords({row("Konnte Datei nicht anlegen.", "Could not create the file.")});
    EXPECT_EQ(MainMessage(table, 8), "Could not create the file.");
    EXPECT_TRUE(MainMessage(table, 0).isNull());
    EXPECT_TRUE(MainMessage(table, 39).isNull());
    EXPECT_TRUE(EditorMessage(table, 60).isNull());
    // The table has no row for it, so the DXF editor's entry 1 comes back as the German text of
    // editor entry 19.
    EXPECT_EQ(DxfEditorMessage(table, 1), editorMessageText(19));
    EXPECT_EQ(editorMessageText(19), "Konte die folgende Datei nicht öffnen: ");
    EXPECT_EQ(editorMessageText(55), "Die DXF Version dieser DXF untersützt keine solchen \"LEADER\" Objekte.");
    EXPECT_TRUE(MainMessage(table, 3).isEmpty()) << "an unused entry is empty";
}

TEST(MessageLists, RegisteringGivesEveryTextARow)
{
    TextTable table;
    // RegisterMessageLists passes every message through the table so each is learned as a row.
    RegisterMessageLists(table);
    EXPECT_NE(table.findRecord(u"Weitersuchen?"), -1);
    EXPECT_NE(table.findRecord(u"Die DXF Version dieser DXF Datei unterstützt keine Strahlen."), -1);
    // Registering again learns nothing new; blanks are stripped from keys.
    const auto count = table.records().size();
    RegisterMessageLists(table);
    EXPECT_EQ(table.records().size(), count);
    // Editor entry 19 ends in a blank, and its row is found under the stripped key.
    EXPECT_NE(table.findRecord(u"Konte die folgende Datei nicht öffnen:"), -1);
}

// LoadTable merges the shipped file in the program folder with the user's copy in the data folder:
// a key in both keeps the user's text (Ende gives Quit), a user row with an empty English cell
// takes the shipped text (Info gives About), a shipped-only key is added (Neu), and the user's
// rows keep their order, so Gelernt stays at index 1.
TEST(LoadTable, UsersCopyWinsAndShippedRowsFillItsGaps)
{
    QTemporaryDir program, data;
    testsupport::writeFile(program.filePath("translate.dat"),
                           serializeTextTable({row("Ende", "Exit"), row("Neu", "New"), row("Info", "About")}));
    TextRecords own{row("Ende", "Quit"), row("Gelernt"), row("Info")};
    testsupport::writeFile(data.filePath("translate.dat"), serializeTextTable(own));
    TextTable table;
    const AppFolders folders{program.path(), data.path()};
    EXPECT_TRUE(LoadTable(table, folders));
    EXPECT_EQ(table.Translate("Ende"), "Quit");
    EXPECT_EQ(table.Translate("Neu"), "New");
    EXPECT_EQ(table.Translate("Info"), "About");
    EXPECT_EQ(table.records()[1].columns[0], "Gelernt");
    // The table saves to the user's copy, not to the shipped file.
    EXPECT_EQ(table.savePath(), data.filePath("translate.dat"));
}

TEST(LoadTable, DamagedOrMissingFilesLoadWhatIsValid)
{
    QTemporaryDir program, data;
    TextTable table;
    const AppFolders folders{program.path(), data.path()};
    // With neither file present, loading succeeds with an empty table.
    EXPECT_TRUE(LoadTable(table, folders));
    EXPECT_TRUE(table.records().empty());

    const QByteArray good = serializeTextTable({row("Ende", "Exit"), row("Neu", "New")});
    // The shipped file is cut 10 bytes short: LoadTable returns false but keeps the rows that
    // parse, so Ende still translates.
    testsupport::writeFile(program.filePath("translate.dat"), good.left(good.size() - 10));
    EXPECT_FALSE(LoadTable(table, folders));
    EXPECT_EQ(table.Translate("Ende"), "Exit");
    // The damaged shipped copy is never written; a learned text goes to the data folder.
    table.Translate("Weiter");
    // Two rows, Ende and Weiter, land in the data folder's file, while the cut program file keeps
    // every byte.
    EXPECT_EQ(readBack(data.filePath("translate.dat")).size(), 2u);
    EXPECT_EQ(testsupport::readFile(program.filePath("translate.dat")), good.left(good.size() - 10));
}

TEST(TranslationSource, ParsesEscapesAndRejectsBadRows)
{
    // The header lists eleven language codes in this order; every data row needs eleven
    // tab-separated cells, '#' lines are skipped and \n in a cell becomes a line break.
    const QString header = "de\ten\tit\tsv\tfr\tes\tru\tpt\tnl\tpl\tcs\n";
    const auto parsed = parseTranslationSource(
        header + "# comment\nZeile\\nzwei\tLine\\ntwo\t\t\t\t\t\t\t\t\t\n", "x.tsv");
    ASSERT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
    ASSERT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.records[0].columns[0], "Zeile\nzwei");
    EXPECT_EQ(parsed.records[0].columns[1], "Line\ntwo");

    // Rejected: a row with only two cells, a key that starts with a blank, and a header that is
    // not the expected one.
    EXPECT_FALSE(parseTranslationSource(header + "Nur\tzwei\n", "x.tsv").error.isEmpty());
    EXPECT_FALSE(parseTranslationSource(header + " Blank\t\t\t\t\t\t\t\t\t\t\n", "x.tsv").error.isEmpty());
    EXPECT_FALSE(parseTranslationSource("en\tde\n", "x.tsv").error.isEmpty());

    // Merging one source succeeds; merging it with itself fails because Ende is then given twice.
    const auto a = parseTranslationSource(header + "Ende\tExit\t\t\t\t\t\t\t\t\t\n", "a.tsv");
    EXPECT_TRUE(mergeTranslationSources({a}).error.isEmpty());
    EXPECT_FALSE(mergeTranslationSources({a, a}).error.isEmpty()) << "a key given twice";
}

TEST(TranslationExport, UntranslatedAndAllTexts)
{
    TextRecords records{row("Ende", "Exit"), row("Neu", "New\r\nline"), row("Leer")};
    records[0].columns[2] = "Fine";
    // One file for each of the nine languages after German and English, listing the English text
    // of every row whose cell in that language is empty. CR LF inside a text becomes two blanks,
    // and each line ends in CR LF. Ende has Italian text, so the Italian file lists only "New
    // line"; Leer has no English and appears nowhere.
    const auto untranslated = exportUntranslated(records);
    ASSERT_EQ(untranslated.size(), 9u);
    EXPECT_EQ(untranslated[0].fileName, "outtrans_Italian.txt");
    EXPECT_EQ(untranslated[0].contents, QByteArray("New  line\r\n"));
    EXPECT_EQ(untranslated[1].fileName, "outtrans_Swedish.txt");
    EXPECT_EQ(untranslated[1].contents, QByteArray("Exit\r\nNew  line\r\n"));

    records[0].columns[6] = "Выход";
    // One file per column, eleven in all, each headed by its language name and listing every row,
    // with an empty cell as an empty line; the Russian file shows the text is written as UTF-8.
    const auto all = exportAllTexts(records);
    ASSERT_EQ(all.size(), 11u);
    EXPECT_EQ(all[0].fileName, "outdbltx_German.txt");
    EXPECT_EQ(all[0].contents, QByteArray("German\r\nEnde\r\nNeu\r\nLeer\r\n"));
    EXPECT_EQ(all[6].contents, QString("Russian\r\nВыход\r\n\r\n\r\n").toUtf8());

    QTemporaryDir dir;
    QString error;
    ASSERT_TRUE(writeExportFiles(all, dir.path(), &error)) << error.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("outdbltx_Czech.txt")));
    // A target folder that does not exist makes the write fail with an error text.
    EXPECT_FALSE(writeExportFiles(all, dir.filePath("missing/sub"), &error));
}
