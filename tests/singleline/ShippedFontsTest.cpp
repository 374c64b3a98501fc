/*
 * Loads every font shipped under data/fonts and checks that each is whole and named. It checks
 * that each covers Latin letters, digits, umlauts, ß, ł and the euro sign, and holds only line
 * segments inside a bounded box. Two further tests check the Cyrillic letters of Hershey Serif and
 * that Arial carries Arial's advance widths.
 */
#include "TestSupport.h"
#include "singleline/FontList.h"

#include <gtest/gtest.h>

using namespace singleline;

TEST(ShippedFonts, EveryShippedFontLoadsWholeWithLettersAndUmlauts)
{
    const auto fonts = listMlfFonts({testsupport::sourceDir() + "/data/fonts"});
    // At least eight shipped fonts, one of them named Arial.
    ASSERT_GE(fonts.size(), 8u);
    EXPECT_EQ(findOffered(fonts, "Arial") >= 0, true);
    for (const OfferedFont& entry : fonts) {
        FontStore font;
        const MlfReadResult result = OpenMLFontFile(entry.path, font, "Unbekannt");
        EXPECT_EQ(result.status, MlfStatus::Loaded) << entry.name.toStdString();
        EXPECT_TRUE(result.nameRead);
        for (int code : {int('A'), int('z'), int('0'), 0xC4, 0xDF, 0x142, 0x20AC})
            EXPECT_FALSE(font.buchstaben(code).empty()) << entry.name.toStdString() << " " << code;
        EXPECT_GT(font.buchstaben(0xC4).size(), font.buchstaben('A').size()) << "Ä is A with two dots";
        EXPECT_GT(font.advance(' '), 0.1);
        for (int code : font.filledCodes()) {
            for (const TSeg& s : font.buchstaben(code)) {
                ASSERT_EQ(s.kind, kLineSeg);
                // Only each segment's first point is bounded: x from -0.5 to 2.5, y from -1.5 to
                // 0.6.
                ASSERT_TRUE(s.x1 >= -0.5 && s.x1 <= 2.5 && s.y1 >= -1.5 && s.y1 <= 0.6) << code;
            }
        }
    }
}

TEST(ShippedFonts, SerifHasTheCyrillicAlphabet)
{
    FontStore font;
    ASSERT_EQ(OpenMLFontFile(testsupport::sourceDir() + "/data/fonts/Hershey Serif.mlf", font, "?").status,
              MlfStatus::Loaded);
    // The 64 codes from 0x410 to 0x44F each need a glyph.
    for (int code = 0x410; code <= 0x44F; ++code)
        EXPECT_FALSE(font.buchstaben(code).empty()) << code;
    EXPECT_GT(font.buchstaben(0x401).size(), font.buchstaben(0x415).size()) << "Ё is Е with two dots";
    // э is the small one.
    double top = 0;
    for (const TSeg& s : font.buchstaben(0x44D))
        top = std::min({top, s.y1, s.y2});
    EXPECT_GT(top, -0.6);
}

TEST(ShippedFonts, ArialHasTheArialMetricWidths)
{
    FontStore font;
    ASSERT_EQ(OpenMLFontFile(testsupport::sourceDir() + "/data/fonts/Arial.mlf", font, "Unbekannt").status,
              MlfStatus::Loaded);
    EXPECT_EQ(font.buchstabenbreite(), QStringLiteral("Arial"));
    // Advances in 2048ths of the em, as the Arial metrics give them.
    EXPECT_DOUBLE_EQ(font.advance('A'), 1366.0 / 2048);
    EXPECT_DOUBLE_EQ(font.advance(' '), 569.0 / 2048);
    EXPECT_DOUBLE_EQ(font.advance('i'), 455.0 / 2048);
    EXPECT_DOUBLE_EQ(font.advance('W'), 1933.0 / 2048);
}
