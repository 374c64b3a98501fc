/*
 * Checks DxfDrawing as a whole. It covers undo of single edits and of grouped line edits, and
 * unknown sections kept through an edit and a save. It also covers the window caption, what failed
 * opens and saves leave behind, new drawings from the template files, and that every message has
 * text in each language. Drawings are built from group-code text with the dxftest helpers and
 * loaded. They are then changed through DxfWriter or the line-level calls and compared line by
 * line with allLines.
 */
#include "DxfTestUtil.h"
#include "TestSupport.h"
#include "common/Folders.h"
#include "dxf/DxfWriter.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace dxftest;

namespace {

// Everything but the $HANDSEED value, which keeps the raised counter.
QList<QByteArray> withoutSeed(const DxfDrawing& d)
{
    // A negative handleseedpos means no seed line was found, and the list is then compared whole.
    QList<QByteArray> l = allLines(d);
    if (d.index().handleseedpos >= 0)
        l[d.index().handleseedpos] = "seed";
    return l;
}

} // namespace

TEST(DxfDrawing, EditAndUndoRestoreTheTextExceptTheHandleSeed)
{
    // The loaded drawing holds one LINE; the two writer calls add a POINT and a CIRCLE, giving
    // three entities.
    DxfDrawing d = load(drawing(text({"  0", "LINE", "  8", "Kontur", " 10", "0", " 20", "0", " 11", "1", " 21", "1"})));
    const QList<QByteArray> original = withoutSeed(d);
    DxfWriter w(d);
    ASSERT_TRUE(w.AddPoint({1, 1, 0}).ok);
    ASSERT_TRUE(w.AddCircle({0, 0, 0}, {1, 0, 0}).ok);
    EXPECT_EQ(d.index().anzpoly(), 3);
    // Two undos take back both additions and leave the one LINE; the seed keeps its raised value
    // and the drawing stays marked changed.
    d.Undo();
    d.Undo();
    EXPECT_EQ(withoutSeed(d), original);
    EXPECT_EQ(d.text().line(d.index().handleseedpos), QByteArrayView("32"));
    EXPECT_EQ(d.index().anzpoly(), 1);
    EXPECT_TRUE(d.changed);
    EXPECT_FALSE(d.canUndo());
    d.Undo(); // an empty journal does nothing
    EXPECT_EQ(withoutSeed(d), original);
}

TEST(DxfDrawing, MixedGroupsAreTakenBackInReverse)
{
    DxfDrawing d = load(drawing(text({"  0", "LINE", "  8", "Kontur", " 10", "0", " 20", "0", " 11", "1", " 21", "1"})));
    const QList<QByteArray> original = allLines(d);
    const tpoly line = d.poly(0);
    // Every edit between begin and end forms one group, so one Undo takes all five back in reverse
    // order. Replacing the same line twice must still restore the first value.
    d.beginUndoGroup();
    d.replaceLine(line.ps[0].linex, "5");
    d.replaceLine(line.ps[0].linex, "6"); // the same line twice
    d.insertLines(line.linefrom + 2, {" 62", "1"});
    d.deleteLines(line.linefrom + 2, 2);
    d.insertLines(line.linefrom + 2, {"  6", "DASHED"});
    d.endUndoGroup();
    // The edits change only text; processdxf rebuilds the index so poly sees x = 6 and the DASHED
    // line type.
    d.processdxf();
    EXPECT_EQ(d.poly(0).ps[0].x, 6);
    EXPECT_EQ(d.poly(0).ltname, QStringLiteral("DASHED"));
    d.Undo();
    EXPECT_EQ(allLines(d), original);
    // A group that recorded nothing is dropped.
    d.beginUndoGroup();
    d.endUndoGroup();
    EXPECT_FALSE(d.canUndo());
    // Deletion undone puts the lines back where they were.
    d.beginUndoGroup();
    // Deletes the whole entity from linefrom to linebis inclusive, hence the + 1; undo must put
    // the lines back at the same place.
    d.deleteLines(line.linefrom, line.linebis - line.linefrom + 1);
    d.endUndoGroup();
    d.processdxf();
    EXPECT_EQ(d.index().anzpoly(), 0);
    d.Undo();
    EXPECT_EQ(allLines(d), original);
}

TEST(DxfDrawing, UnknownSectionsSurviveEditAndSave)
{
    // A THUMBNAILIMAGE section, a 999 comment and a 3DSOLID with data lines are not drawn by the
    // reader, yet they must come back from the save unchanged.
    const QByteArray bytes = text({"  0", "SECTION", "  2", "THUMBNAILIMAGE", " 90", "3", "310", "0A0B0C", "  0",
                                   "ENDSEC", "999", "a comment", "  0", "SECTION", "  2", "ENTITIES", "  0", "3DSOLID",
                                   "  1", "ACIS data", "  0", "ENDSEC", "  0", "EOF"});
    DxfDrawing d = load(bytes);
    ASSERT_TRUE(DxfWriter(d).AddPoint({1, 2, 0}).ok);
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("a.dxf"));
    ASSERT_TRUE(d.SaveFileUnder(file).ok);
    DxfText saved;
    saved.setBytes(testsupport::readFile(file));
    QList<QByteArray> lines = saved.lines(0, saved.size());
    DxfText orig;
    orig.setBytes(bytes);
    QList<QByteArray> expected = orig.lines(0, orig.size());
    // Only the new POINT was added, before ENDSEC of ENTITIES.
    const int at = int(expected.indexOf("ACIS data")) + 1;
    lines.erase(lines.begin() + at, lines.begin() + at + 12); // release 12: no subclass lines
    EXPECT_EQ(lines, expected);
    // The saved bytes must use CR LF and keep the 310 data line exactly as written.
    EXPECT_TRUE(testsupport::readFile(file).contains("\r\n310\r\n0A0B0C\r\n"));
}

TEST(DxfDrawing, CaptionShowsNameAndChangedMark)
{
    TextTable table;
    DxfDrawing d;
    // With no file name the caption shows the untitled name; a changed drawing gets * after the
    // base name, and the folder is left out.
    EXPECT_EQ(d.caption(table), QStringLiteral("DXF Editor - [unbenannt.dxf]"));
    d.afilename = QStringLiteral("/tmp/sub/teil.dxf");
    d.SetChanged();
    EXPECT_EQ(d.caption(table), QStringLiteral("DXF Editor - [teil.dxf*]"));
}

TEST(DxfDrawing, OpenFailuresKeepThePreviousDrawingAndSay)
{
    QTemporaryDir tmp;
    DxfDrawing d = load(drawing(text({"  0", "POINT", " 10", "1"})));
    d.afilename = QStringLiteral("alt.dxf");
    ASSERT_TRUE(DxfWriter(d).AddPoint({1, 2, 0}).ok);
    const QString missing = tmp.filePath(QStringLiteral("fehlt.dxf"));
    // Opening a missing file fails with the path as detail and keeps the two entities and the old
    // name; only the undo journal is cleared.
    DxfStatus s = d.openfilewithname(missing);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QString::fromUtf16(dxftexts::kOpenFailed));
    EXPECT_EQ(s.detail, missing);
    EXPECT_EQ(d.index().anzpoly(), 2);
    EXPECT_EQ(d.afilename, QStringLiteral("alt.dxf"));
    EXPECT_FALSE(d.canUndo()); // the journal is emptied either way

    const QString binary = tmp.filePath(QStringLiteral("bin.dxf"));
    // The length is given so the NUL bytes go into the file.
    testsupport::writeFile(binary, QByteArray("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25));
    s = d.openfilewithname(binary);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QString::fromUtf16(dxftexts::kBinaryRefused));

    TextTable table;
    // The status text is the message followed directly by the path.
    EXPECT_EQ(s.text(table), QString::fromUtf16(dxftexts::kBinaryRefused) + binary);
}

TEST(DxfDrawing, SaveFailureMarksChangedAndKeepsTheOldName)
{
    QTemporaryDir tmp;
    DxfDrawing d = load(drawing({}));
    const QString good = tmp.filePath(QStringLiteral("gut.dxf"));
    // A successful SaveAs takes the new name and clears changed.
    ASSERT_TRUE(d.SaveAs(good).ok);
    EXPECT_EQ(d.afilename, good);
    EXPECT_FALSE(d.changed);
    const QString bad = tmp.filePath(QStringLiteral("kein/ordner/x.dxf"));
    // A path under folders that do not exist fails; the name stays the old one and the drawing is
    // marked changed.
    const DxfStatus s = d.SaveAs(bad);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QString::fromUtf16(dxftexts::kSaveFailed));
    EXPECT_EQ(s.detail, bad);
    EXPECT_EQ(d.afilename, good);
    EXPECT_TRUE(d.changed);
    // A name that is a folder cannot be written either.
    d.afilename = tmp.path();
    EXPECT_FALSE(d.SaveTheFile().ok);
    EXPECT_TRUE(d.changed);
}

TEST(DxfDrawing, NewDrawingsStartFromTheShippedTemplates)
{
    AppFolders folders;
    // The data folder points nowhere, so the templates can only come from the source tree's data
    // folder.
    folders.programDir = testsupport::sourceDir() + QStringLiteral("/data/dxf");
    folders.dataDir = QStringLiteral("/nonexistent");
    DxfDrawing d;
    // false gives a template with cadver 1015 and true one with 1009. Both must have a seed,
    // insert positions for entities, layers and line types, and the two tabs.
    ASSERT_TRUE(d.NewDrawing(folders, false).ok);
    EXPECT_TRUE(d.afilename.isEmpty());
    EXPECT_FALSE(d.changed);
    EXPECT_EQ(d.cadver(), 1015);
    EXPECT_GE(d.index().handleseedpos, 0);
    EXPECT_GE(d.index().insertlinepos, 0);
    EXPECT_GE(d.index().layerinsertlinenr, 0);
    EXPECT_GE(d.index().ltypeinsetlinenr, 0);
    EXPECT_EQ(d.index().layers.front().name, QStringLiteral("0"));
    EXPECT_EQ(d.index().tabs, (QStringList{"Model", "Layout1"}));
    ASSERT_TRUE(d.NewDrawing(folders, true).ok);
    EXPECT_EQ(d.cadver(), 1009);
    EXPECT_EQ(d.index().tabs, (QStringList{"Model", "Layout1"}));
    EXPECT_GE(d.index().handleseedpos, 0);
    EXPECT_GE(d.index().layerinsertlinenr, 0);
    EXPECT_GE(d.index().ltypeinsetlinenr, 0);

    folders.programDir = QStringLiteral("/nonexistent");
    // Without a template folder NewDrawing fails with the open message.
    const DxfStatus s = d.NewDrawing(folders, false);
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.message, QString::fromUtf16(dxftexts::kOpenFailed));
}

TEST(DxfDrawing, EveryMessageHasItsTranslations)
{
    QTemporaryDir data;
    AppFolders folders;
    folders.programDir = testsupport::shareDir();
    folders.dataDir = data.path();
    TextTable table;
    ASSERT_TRUE(LoadTable(table, folders));
    table.setSavePath({});
    for (const char16_t* text :
         {dxftexts::kOpenFailed, dxftexts::kBinaryRefused, dxftexts::kTooLarge, dxftexts::kSaveFailed,
          dxftexts::kNoEntitiesSection, dxftexts::kInvalidCoordinates, dxftexts::kNoSplines, dxftexts::kNoEllipses,
          dxftexts::kNoXlines, dxftexts::kNoRays, dxftexts::kNoLineWeights, dxftexts::kNoMultilineText,
          dxftexts::kUntitled}) {
        const QString german = QString::fromUtf16(text);
        // Each message is looked up by its trimmed text; columns 1 to 10 of its record must all be
        // non-empty.
        const int row = table.findRecord(german.trimmed());
        ASSERT_GE(row, 0) << german.toStdString();
        for (int language = 1; language <= 10; ++language)
            EXPECT_FALSE(table.records()[std::size_t(row)].columns[language].isEmpty()) << german.toStdString();
    }
}
