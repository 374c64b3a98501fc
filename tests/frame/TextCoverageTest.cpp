// Every German text the program shows must have an English translation in
// the shipped table: texts looked up while every window is built and
// translated, and texts passed to Translate as literals anywhere in the code.

#include "FrameFixture.h"

#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <set>

namespace {

// Keys without any letter, such as numbers or punctuation, need no translation.
bool needsTranslation(const QString& key)
{
    return std::any_of(key.begin(), key.end(), [](QChar c) { return c.isLetter(); });
}

QStringList missingEnglish(const TextTable& shipped, const std::set<QString>& keys)
{
    QStringList missing;
    for (const QString& key : keys) {
        if (!needsTranslation(key))
            continue;
        // A key is missing when the table has no row for it or when its English column is blank
        // after trimming.
        const int row = shipped.findRecord(key);
        if (row < 0 || shipped.records()[row].columns[1].trimmed().isEmpty())
            missing.append(key);
    }
    return missing;
}

class TextCoverage : public FrameFixture {
protected:
    // Loads from the share folder with an empty data folder, so only shipped rows count and not
    // rows learned while the test ran.
    TextTable shipped()
    {
        TextTable table;
        QTemporaryDir empty;
        LoadTable(table, AppFolders{testsupport::shareDir(), empty.path()});
        return table;
    }
};

} // namespace

TEST_F(TextCoverage, EveryTextOfEveryWindowHasEnglish)
{
    std::set<QString> seen;
    // The observer collects every key looked up while the windows are built and translated; more
    // than 100 keys shows it was called.
    texts.setLookupObserver([&](const QString& key) { seen.insert(key); });
    WindowSet windows(*context);
    windows.mainWindow().startUp();
    ASSERT_GT(seen.size(), 100u);
    const QStringList missing = missingEnglish(shipped(), seen);
    EXPECT_TRUE(missing.isEmpty()) << "no English for:\n" << missing.join('\n').toStdString();
}

TEST_F(TextCoverage, EveryLiteralPassedToTranslateHasEnglish)
{
    // The literal may be split into adjacent pieces over several lines.
    static const QRegularExpression call(
        R"re(Translate\(\s*(?:QStringLiteral\(\s*)?((?:u?"(?:[^"\\]|\\.)*"\s*)+))re");
    // call captures the run of adjacent literals after "Translate(", with or without
    // QStringLiteral; piece then joins the contents of each literal.
    static const QRegularExpression piece(R"re(u?"((?:[^"\\]|\\.)*)")re");
    std::set<QString> literals;
    // Each of these folders below the source folder is searched, subfolders included.
    for (const char* folder : {"engine", "ui", "app", "platform"}) {
        QDirIterator it(testsupport::sourceDir() + "/" + folder, {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString source = QString::fromUtf8(testsupport::readFile(it.next()));
            for (const auto& match : call.globalMatch(source)) {
                QString text;
                for (const auto& part : piece.globalMatch(match.captured(1)))
                    text += part.captured(1);
                // Quote, newline and backslash escapes are undone before the text is compared with
                // the table keys.
                text.replace("\\\"", "\"").replace("\\n", "\n").replace("\\\\", "\\");
                literals.insert(text.trimmed());
            }
        }
    }
    const QStringList missing = missingEnglish(shipped(), literals);
    EXPECT_TRUE(missing.isEmpty()) << "no English for:\n" << missing.join('\n').toStdString();
}
