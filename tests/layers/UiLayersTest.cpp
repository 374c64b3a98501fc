/*
 * Holds the ui/ folder include order to its own rule, using the functions in UiLayers.cpp. The
 * first test walks every header and source under ui/ and gathers every message that
 * includeProblems returns. The second test feeds it one-line files covering each kind of message
 * and allowed includes. The third checks that the README quotes the order string exactly.
 */
#include "UiLayers.h"

#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <gtest/gtest.h>

using layers::includeProblems;

TEST(UiLayers, NoIncludeUnderUiRunsUpwardsOrSideways)
{
    const QDir root(testsupport::sourceDir());
    // Subdirectories recurses into every folder under ui/, so a file nested deeper still counts
    // for its top folder.
    QDirIterator files(root.filePath(QStringLiteral("ui")), {"*.h", "*.cpp", "*.cxx", "*.hpp"}, QDir::Files,
                       QDirIterator::Subdirectories);
    QStringList scanned;
    QStringList problems;
    while (files.hasNext()) {
        const QString file = files.next();
        // Paths are made relative to the source root, since folderOf expects them to start with
        // "ui/".
        const QString path = root.relativeFilePath(file);
        scanned << path;
        // Messages from every file are gathered first, so one failure lists every bad include in
        // the tree at once.
        problems << includeProblems(path, testsupport::readFile(file));
    }
    // A scan that found nothing would pass whatever the tree holds.
    ASSERT_TRUE(scanned.contains(QStringLiteral("ui/app/MainWindow.cpp"))) << root.path().toStdString();
    ASSERT_TRUE(scanned.contains(QStringLiteral("ui/widgets/AppContext.h")));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST(UiLayers, TheRuleCatchesUpwardSidewaysAndUnrankedIncludes)
{
    struct Case {
        const char* path;
        const char* line;
        // The expected text only has to be contained in the single message returned, not equal to
        // it.
        const char* problem; // part of the message; nullptr: allowed
    };
    const Case cases[] = {
        {"ui/writers/TextWriters.cpp", "#include \"ui/app/MainWindow.h\"", "ui/app is above ui/writers"},
        {"ui/textpage/TextPage.cpp", "#include \"ui/writers/TextWriters.h\"", "ui/writers is above ui/textpage"},
        {"ui/widgets/DialogControls.h", "#include \"ui/editor/TextEditor.h\"", "ui/editor is above ui/widgets"},
        {"ui/singleline/SingleLinePage.cpp", "#include \"ui/truetype/TrueTypePage.h\"", "same rank"},
        {"ui/stencil/StencilPage.cpp", "#include \"ui/cnc/CncEditorWindow.h\"", "same rank"},
        {"ui/macro/VariablesWindow.cpp", "#include \"ui/texttable/TranslationEditor.h\"", "same rank"},
        {"ui/truetype/TrueTypePage.cpp", "  #  include <ui/app/WindowSet.h>", "ui/app is above ui/truetype"},
        {"ui/truetype/TrueTypePage.cpp", "#include \"ui/shapes/Shape.h\"", "ui/shapes is not in the order"},
        {"ui/shapes/ShapePage.cpp", "#include \"ui/widgets/AppContext.h\"", "ui/shapes is not in the order"},
        {"ui/cnc/CncEditorWindow.cpp", "#include \"ui/macro/VariablesWindow.h\"", nullptr},
        {"ui/cnc/CncEditorWindow.cpp", "#include \"ui/cnc/BackplotPage.h\"", nullptr},
        {"ui/designer/DesignerPage.cpp", "#include \"ui/writers/GCodeDialog.h\"", nullptr},
        {"ui/truetype/TrueTypePage.cpp", "#include \"ui/textpage/TextPage.h\"", nullptr},
        {"ui/app/WindowSet.cpp", "#include \"ui/dxfeditor/DxfEditor.h\"", nullptr},
        {"ui/writers/TextWriters.cpp", "// #include \"ui/app/MainWindow.h\"", nullptr},
        {"ui/writers/TextWriters.cpp", "#include \"writers/TrueTypeOutput.h\"", nullptr},
    };
    for (const Case& c : cases) {
        const QByteArray content = QByteArray("#pragma once\n\n") + c.line + "\n";
        const QStringList problems = includeProblems(QString::fromLatin1(c.path), content);
        if (!c.problem) {
            EXPECT_TRUE(problems.isEmpty()) << c.path << " " << c.line << ": " << problems.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(problems.size(), 1) << c.path << " " << c.line;
        EXPECT_TRUE(problems[0].contains(QString::fromLatin1(c.problem))) << problems[0].toStdString();
        // Two messages name no line: one for an unranked file's own folder, which is returned
        // before any line is read, and one for an unranked folder it includes, which the test
        // skips here as well.
        if (!problems[0].contains(QLatin1String("not in the order")))
            EXPECT_TRUE(problems[0].contains(QStringLiteral(":3 includes"))) << "names the line: " << problems[0].toStdString();
    }
}

TEST(UiLayers, TheReadmeNamesTheFoldersInTheOrderOfTheCheck)
{
    // simplified() collapses line breaks and runs of spaces, so the README may wrap the order
    // across lines and still match.
    const QString readme = QString::fromUtf8(testsupport::readFile(testsupport::sourceDir() + "/README.md"))
                               .simplified();
    EXPECT_TRUE(readme.contains(layers::uiOrder())) << layers::uiOrder().toStdString();
}
