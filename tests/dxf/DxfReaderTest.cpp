#include "DxfTestUtil.h"
#include "dxf/DxfReader.h"

#include <gtest/gtest.h>

using namespace dxftest;

TEST(DxfReader, HandleSeedSetsTheHighestHandleUnlessAnEntityHasALargerOne)
{
    DxfDrawing d = load(drawing(text({"  0", "LINE", "  5", "1A", "  8", "Kontur"}), "AC1015", "2F"));
    EXPECT_EQ(d.maxhandle(), 0x2E);
    EXPECT_EQ(d.text().line(d.index().handleseedpos), QByteArrayView("2F"));
    d = load(drawing(text({"  0", "LINE", "  5", "5A"}), "AC1015", "2F"));
    EXPECT_EQ(d.maxhandle(), 0x5A);
    EXPECT_EQ(d.index().polys[0].han, 0x5A);
}

TEST(DxfReader, VersionComesFromAcadverAndIsKeptWithoutOne)
{
    DxfDrawing d = load(drawing({}, "AC1009"));
    EXPECT_EQ(d.cadver(), 1009);
    EXPECT_TRUE(d.isOld());
    d.setText(drawing({}, "AC1015"));
    EXPECT_EQ(d.cadver(), 1015);
    d.setText(text({"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC"}));
    EXPECT_EQ(d.cadver(), 1015);
    EXPECT_EQ(DxfDrawing().cadver(), 0);
}

TEST(DxfReader, TablesGiveLayersLineTypesAndTheirInsertPositions)
{
    const QByteArray bytes = text({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LTYPE", "  5", "40",
                                   "  0", "LTYPE", "  2", "DASHED", "  3", "__ __", " 49", "0.5", " 49", "-0.25",
                                   "  0", "ENDTAB", "  0", "TABLE", "  2", "LAYER", "  0", "LAYER", "  2", "A",
                                   " 70", "4", " 62", "-3", "  6", "DASHED", "370", "25", "390", "F", "  0", "LAYER",
                                   "  2", "B", "  0", "ENDTAB", "  0", "ENDSEC", "  0", "EOF"});
    const DxfDrawing d = load(bytes);
    const DxfIndex& ix = d.index();
    ASSERT_EQ(ix.anzlt(), 1);
    EXPECT_EQ(ix.linetype[0].name, QStringLiteral("DASHED"));
    EXPECT_EQ(ix.linetype[0].desc, QStringLiteral("__ __"));
    EXPECT_EQ(ix.linetype[0].parts, (std::vector<float>{0.5f, -0.25f}));
    EXPECT_EQ(d.text().line(ix.ltypeinsetlinenr), QByteArrayView("  0"));
    EXPECT_EQ(d.text().line(ix.ltypeinsetlinenr + 1), QByteArrayView("ENDTAB"));
    ASSERT_EQ(ix.anzlayer(), 2);
    const TLayer& a = ix.layers[0];
    EXPECT_EQ(a.name, QStringLiteral("A"));
    EXPECT_EQ(a.flag, 4);
    EXPECT_EQ(a.colornr, -3);
    EXPECT_TRUE(a.colorpresent);
    EXPECT_EQ(a.ltname, QStringLiteral("DASHED"));
    EXPECT_EQ(a.lineweight, 25);
    EXPECT_EQ(d.text().line(a.colorlinenr), QByteArrayView("-3"));
    EXPECT_FALSE(ix.layers[1].colorpresent);
    EXPECT_EQ(ix.plotstylereaded, QStringLiteral("F"));
    EXPECT_EQ(d.text().line(ix.layerinsertlinenr + 1), QByteArrayView("ENDTAB"));
    EXPECT_EQ(ix.maxhandle, 0x40);
    EXPECT_EQ(ix.insertlinepos, -1);
}

TEST(DxfReader, EntitiesKnowTheirLinesAndCommonGroups)
{
    const DxfDrawing d = load(drawing(text({"  0", "LINE", "  5", "31", "330", "1F", "  8", " Kontur ", "  6",
                                            "DASHED", " 62", "1", "370", "50", " 67", "1", " 10", "0", " 20", "0",
                                            " 11", "1", " 21", "1", "  0", "3DFACE", "  8", "0", "  0", "CIRCLE",
                                            "  8", "Kontur", " 10", "5", " 20", "5", " 40", "2", "370", "13"})));
    const DxfIndex& ix = d.index();
    ASSERT_EQ(ix.anzpoly(), 2); // the 3DFACE is skipped
    const tpoly line = d.poly(0);
    EXPECT_EQ(d.text().line(line.linefrom + 1), QByteArrayView("LINE"));
    EXPECT_EQ(d.text().line(line.linebis), QByteArrayView("1"));
    EXPECT_EQ(line.layer, QStringLiteral("Kontur"));
    EXPECT_EQ(line.ltname, QStringLiteral("DASHED"));
    EXPECT_EQ(line.colornr, 1);
    EXPECT_EQ(line.lineweight, 50);
    EXPECT_EQ(line.han, 0x31);
    EXPECT_EQ(line.layhan, 0x1F);
    EXPECT_TRUE(line.ispaperspace);
    EXPECT_EQ(d.text().line(line.layerlinenr), QByteArrayView(" Kontur "));
    EXPECT_EQ(line.nr, -1);
    // Circles keep their line weight too, so a later change rewrites it.
    const tpoly circle = d.poly(1);
    EXPECT_TRUE(circle.linweightpresent);
    EXPECT_EQ(circle.lineweight, 13);
    EXPECT_EQ(d.text().line(ix.insertlinepos + 1), QByteArrayView("ENDSEC"));
}

TEST(DxfReader, DrawingWithoutEntitiesSectionHasNoInsertPosition)
{
    const DxfDrawing d = load(text({"  0", "SECTION", "  2", "HEADER", "  0", "ENDSEC", "  0", "EOF"}));
    EXPECT_EQ(d.index().insertlinepos, -1);
    EXPECT_EQ(d.index().anzpoly(), 0);
}

TEST(DxfReader, ReleaseTwelveHasModelAndLayoutTabsAndPaperSpaceFlags)
{
    const DxfDrawing d = load(drawing(text({"  0", "LINE", " 67", "1", " 10", "0", "  0", "LINE", " 10", "1"}),
                                      "AC1009"));
    EXPECT_EQ(d.index().tabs, (QStringList{"Model", "Layout1"}));
    EXPECT_TRUE(d.index().layouts.empty());
    EXPECT_TRUE(d.index().polys[0].ispaperspace);
    EXPECT_FALSE(d.index().polys[1].ispaperspace);
}

TEST(DxfReader, LayoutsAreSortedByOrderWithModelFirst)
{
    auto layout = [](const char* name, const char* order, const char* owner) {
        return text({"  0", "LAYOUT", "  5", "70", "330", "1A", "100", "AcDbLayout", "  1"}) + name + "\n" +
               text({" 71"}) + order + "\n" + text({" 10", "1", " 20", "2", " 14", "-5", " 25", "9", "330"}) + owner +
               "\n";
    };
    const QByteArray bytes = text({"  0", "SECTION", "  2", "OBJECTS"}) + layout("Zwei", "2", "2B") +
                             layout("Eins", "1", "2A") + layout("Model", "7", "1F") +
                             text({"  0", "DICTIONARY", "  5", "99", "  0", "ENDSEC", "  0", "EOF"});
    const DxfDrawing d = load(bytes);
    const DxfIndex& ix = d.index();
    EXPECT_EQ(ix.tabs, (QStringList{"Model", "Eins", "Zwei"}));
    EXPECT_EQ(ix.layouts[0].layhan, 0x1F); // the last 330 of the object
    EXPECT_EQ(ix.layouts[1].lminx, 1);
    EXPECT_EQ(ix.layouts[1].lminy, 2);
    EXPECT_EQ(ix.layouts[1].eminx, -5);
    EXPECT_EQ(ix.layouts[1].emaxy, 9);
    // Handles of other objects count as well, so new ones stay unique.
    EXPECT_EQ(ix.maxhandle, 0x99);
}

TEST(DxfReader, LayoutLimitsAndExtentsComeFromTheirOwnGroups)
{
    // Each value is its group code, so a corner read from the wrong group shows.
    QByteArray layout = text({"  0", "SECTION", "  2", "OBJECTS", "  0", "LAYOUT", "  1", "Blatt"});
    const std::pair<int, double Tlayout::*> corners[] = {
        {10, &Tlayout::lminx}, {20, &Tlayout::lminy}, {30, &Tlayout::lminz},
        {11, &Tlayout::lmaxx}, {21, &Tlayout::lmaxy}, {31, &Tlayout::lmaxz},
        {14, &Tlayout::eminx}, {24, &Tlayout::eminy}, {34, &Tlayout::eminz},
        {15, &Tlayout::emaxx}, {25, &Tlayout::emaxy}, {35, &Tlayout::emaxz}};
    for (const auto& [code, field] : corners)
        layout += QByteArray::number(code).rightJustified(3, ' ') + "\n" + QByteArray::number(code) + "\n";
    layout += text({"  0", "ENDSEC", "  0", "EOF"});
    const DxfDrawing d = load(layout);
    ASSERT_EQ(d.index().layouts.size(), 1u);
    const Tlayout& l = d.index().layouts[0];
    EXPECT_EQ(l.name, QStringLiteral("Blatt"));
    for (const auto& [code, field] : corners)
        EXPECT_EQ(l.*field, code) << code;
}

TEST(DxfReader, BlockEntitiesKnowTheirBlockAndItsBasePoint)
{
    const QByteArray bytes =
        text({"  0", "SECTION", "  2", "BLOCKS", "  0", "BLOCK", "  5", "20", "330", "1F", "  2", "Schild", " 10",
              "5", " 20", "6", " 30", "0", "  3", "Schild", "  0", "LINE", "  8", "0", " 10", "5", " 20", "6", " 11",
              "9", " 21", "6", "  0", "ENDBLK", "  5", "22", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES",
              "  0", "INSERT", "  2", "Schild", " 10", "100", " 20", "50", " 41", "3", "  0", "ENDSEC", "  0", "EOF"});
    const DxfDrawing d = load(bytes);
    const DxfIndex& ix = d.index();
    ASSERT_EQ(ix.blocks.size(), 1u);
    EXPECT_EQ(ix.blocks[0].blockname, QStringLiteral("Schild"));
    EXPECT_EQ(ix.blocks[0].hand, 0x1F);
    EXPECT_EQ(d.text().line(ix.blocks[0].linetoinsert + 1), QByteArrayView("ENDBLK"));
    ASSERT_EQ(ix.anzpoly(), 2);
    const tpoly inBlock = d.poly(0);
    EXPECT_TRUE(inBlock.isblock);
    EXPECT_EQ(inBlock.theblockname, QStringLiteral("Schild"));
    EXPECT_EQ(inBlock.layhan, 0x1F);
    EXPECT_EQ(inBlock.blockbasex, 5);
    EXPECT_EQ(inBlock.blockbasey, 6);
    const tpoly insert = d.poly(1);
    EXPECT_FALSE(insert.isblock);
    EXPECT_EQ(insert.blockbasex, 0);
    EXPECT_EQ(insert.insertstr, QStringLiteral("Schild"));
    ASSERT_EQ(insert.anzp, 1);
    EXPECT_EQ(insert.ps[0].x, 100);
    EXPECT_EQ(insert.ps[0].linex, 0); // no edit link

    // Without group 3 the block is known by its group 2.
    QByteArray only2 = bytes;
    only2.replace("  3\nSchild\n", "");
    EXPECT_EQ(load(only2).index().blocks[0].blockname, QStringLiteral("Schild"));
}

TEST(DxfReader, TruncatedTextEndsTheEntityWhereTheTextEnds)
{
    QByteArray bytes = drawing(text({"  0", "LWPOLYLINE", " 10", "0", " 20", "0", " 10", "5", " 20", "5"}));
    bytes.truncate(bytes.indexOf(" 20\n5") + 4); // cut inside the value pair
    const DxfDrawing d = load(bytes);
    ASSERT_EQ(d.index().anzpoly(), 1);
    const tpoly p = d.poly(0);
    EXPECT_EQ(p.anzp, 2);
    EXPECT_EQ(p.linebis, d.text().size() - 2);
    EXPECT_EQ(d.index().insertlinepos, -1);
    EXPECT_FALSE(d.index().eof);
}

TEST(DxfReader, EndOfEntitiesWithoutEofStillGivesTheInsertPosition)
{
    const DxfDrawing d = load(text({"  0", "SECTION", "  2", "ENTITIES", "  0", "POINT", " 10", "1", "  0", "ENDSEC"}));
    EXPECT_EQ(d.index().insertlinepos, 8);
}

TEST(DxfReader, MissingEndtabDoesNotSwallowTheEntities)
{
    const DxfDrawing d = load(text({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", "  0", "LAYER",
                                    "  2", "X", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES", "  0", "POINT",
                                    "  0", "ENDSEC"}));
    EXPECT_EQ(d.index().anzlayer(), 1);
    EXPECT_EQ(d.index().anzpoly(), 1);
    EXPECT_EQ(d.index().layerinsertlinenr, -1);
}

TEST(DxfReader, CodePageDecidesHowNamesAreShown)
{
    QByteArray header = text({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1015", "  9",
                              "$DWGCODEPAGE", "  3", "ANSI_1251", "  0", "ENDSEC"});
    QByteArray tables = text({"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", "  0", "LAYER",
                              "  2"}) + QByteArray("\xcf\xf0\xe8") + "\n" +
                        text({"  0", "ENDTAB", "  0", "ENDSEC", "  0", "EOF"});
    DxfDrawing d = load(header + tables);
    EXPECT_EQ(d.index().layers[0].name, QStringLiteral("При"));
    EXPECT_EQ(d.index().layers[0].rawname, QByteArray("\xcf\xf0\xe8"));
    header.replace("ANSI_1251", "ANSI_1252");
    d.setText(header + tables);
    EXPECT_EQ(d.index().layers[0].name, QStringLiteral("Ïðè"));
    header.replace("AC1015", "AC1021");
    tables.replace("\xcf\xf0\xe8", "Ma\xc3\x9f");
    d.setText(header + tables);
    EXPECT_EQ(d.index().layers[0].name, QStringLiteral("Maß"));
}

TEST(DxfReader, CodecEncodesWhatTheCodePageLacksAsUnicodeEscape)
{
    const DxfCodec cp1252(1015, "ANSI_1252");
    EXPECT_EQ(cp1252.encode(u"Maß €"), QByteArray("Ma\xdf \x80"));
    EXPECT_EQ(cp1252.encode(u"Ж"), QByteArray("\\U+0416"));
    EXPECT_EQ(DxfCodec(1021, "ANSI_1252").encode(u"Ж"), QByteArray("\xd0\x96"));
    EXPECT_EQ(DxfCodec(1015, "ANSI_1251").encode(u"Ж"), QByteArray("\xc6"));
    EXPECT_EQ(DxfCodec(1015, "NONSENSE").name(), QByteArray("windows-1252"));
}
