#include "platform/font/FontEngine.h"
#include "platform/font/FontResolver.h"
#include "writers/TrueTypeOutput.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

using namespace writers;

// The DXF and G-code the TrueType page writes for one fixed text, held by the
// SHA-256 of their bytes. Speed work on the outline engine, the arc fitting
// and the writers must leave every byte as it was; the hashes were taken
// from the output of the straightforward code with the fonts of
// fonts-liberation2 and fonts-urw-base35 (a CFF face, so its cubics go
// through the quadratic conversion too) as Debian 12 ships them.

namespace {

enum class Format { Dxf, GCode };

struct FixedTextCase {
    const char* name;
    const char* font;
    // The face file fontconfig must find, or the hash says nothing.
    const char* faceFile;
    Format format;
    bool arcs;
    // Variations of the page beyond the default subdivision "8".
    int subdivision = 3;
    bool circle = false;
    bool fill = false;
    bool centred = false;
    // G-code with height and width given apart: the writer adjusts every
    // arc's points before its circle is taken.
    bool stretched = false;
};

void PrintTo(const FixedTextCase& c, std::ostream* os) { *os << c.name; }

// SHA-256 of each case's bytes from the reference run.
const std::pair<const char*, const char*> kReferenceHashes[] = {
    {"SansDxf", "d590d1b1cbd71d24d16118725818408f6d5866106896a9fe38d295c5dc7c40dc"},
    {"SansDxfArcs", "066d4d998eb8d5b4bf507b56dd66ccb2c76ed6a930d2be8aec427ca8fa632536"},
    {"SansGCode", "61e21a71ce48bb4fde3dd303302a05fcd9123b16860b6fc83a6ee6675c2a93b8"},
    {"SansGCodeArcs", "719382e5404196b328607a044bd06fe01cecb17d0ed40ed268c55c34be37259e"},
    {"SerifDxf", "2545d01da8c22d2558a4757f3e0ac4cfc19025558789551863eb5d42dec69f8b"},
    {"SerifDxfArcs", "9940b3b5b0965ac6d040724e1e0a72dc9284f5e8ef07d908fd85947dc3f32de4"},
    {"SerifGCode", "e71534462f8c620360ebc374b6f6b2f33ede9254df7bf2e583c9124d1cfadb26"},
    {"SerifGCodeArcs", "e98d9f0b61d742a82fd96face66a02f5eec1fb19525f8530df83ba5ac44c7b77"},
    {"UrwDxf", "97c7f709696d576ce8d5dd3b3c6f6dae923a6e33806b574d07a25ca91d1e4ea1"},
    {"UrwDxfArcs", "a91b9ff24abb55d988b2523fd2fc8b063ae6a7f3c032ec820ee9bab3355c0956"},
    {"UrwGCode", "0f7616044fe4d1c5c4ba7dd510949d070378ab445a608f97b1860502f712af67"},
    {"UrwGCodeArcs", "d2f9432022680bddedd5d08009752958853a17abf9c352bc4726a633f1b6a85e"},
    {"SansDxfArcsCircleFine", "51d6d503e7ee3b1db4d2ef4d4e6766d124ac5a96f575caa37a468dc98724325f"},
    {"UrwGCodeArcsCentredCoarse", "664287d09645af821b2912c6a8ab950b59ae0bd15391f79ad406437e5d0049fd"},
    {"SerifDxfFill", "96b96730126cb44f08fdce1ce5621ca1875b9593279b27b4ccae144627e0ff53"},
    {"SerifGCodeArcsStretched", "83d58ede717c7f87a48f97e011d354efe218b620822166f276ccf26380d0ba6b"},
};

std::string referenceHash(const char* name)
{
    for (const auto& [caseName, hash] : kReferenceHashes) {
        if (std::strcmp(caseName, name) == 0)
            return hash;
    }
    return {};
}

const QStringList kText{QStringLiteral("Größe 12,5 mm: Quality & @"), QStringLiteral("(CNC) Xylophon jagt Würfel!")};

TrueTypeText fixedText(const FixedTextCase& c)
{
    TrueTypeText text;
    text.settings.fontName = QString::fromLatin1(c.font);
    text.settings.arcs = c.arcs;
    text.settings.subdivision = c.subdivision;
    text.settings.fill = c.fill;
    text.settings.fillStep = 7;
    if (c.centred)
        text.settings.alignment = outline::Alignment::Centre;
    text.lines = kText;
    if (c.circle) {
        text.circle.enabled = true;
        text.circle.radius = 40;
        text.circle.xScale = 1.25;
    }
    return text;
}

QByteArray output(platform::FontEngine& fonts, const FixedTextCase& c)
{
    const TrueTypeText text = fixedText(c);
    if (c.format == Format::Dxf)
        return trueTypeDxf(fonts, text, DxfTextOptions{});
    GCodeSettings settings;
    settings.round = true;
    settings.decimals = 3;
    if (c.stretched) {
        settings.size = SizeRule::Independent;
        settings.width = 150;
    }
    const ProgramResult program = trueTypeGCode(fonts, text, settings, measureTrueType(fonts, text));
    EXPECT_TRUE(program.ok());
    return programFileContents(program.lines);
}

class FixedTextOutput : public ::testing::TestWithParam<FixedTextCase> {};

} // namespace

TEST_P(FixedTextOutput, BytesAreThoseOfTheReferenceRun)
{
    const FixedTextCase& c = GetParam();
    const auto faces = platform::resolveFont(QString::fromLatin1(c.font), 400, false);
    ASSERT_FALSE(faces.empty());
    ASSERT_EQ(QFileInfo(faces[0].file).completeBaseName(), QString::fromLatin1(c.faceFile))
        << "the reference output was taken with this face";
    platform::FontEngine fonts;
    const QByteArray bytes = output(fonts, c);
    ASSERT_GT(bytes.size(), 1000);
    EXPECT_EQ(c.arcs, bytes.contains(c.format == Format::Dxf ? "\r\n42\r\n" : "G02") || bytes.contains("G03"))
        << "arcs written exactly when asked for";
    EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString(),
              referenceHash(c.name));
}

INSTANTIATE_TEST_SUITE_P(
    ThreeFonts, FixedTextOutput,
    ::testing::Values(
        FixedTextCase{"SansDxf", "Liberation Sans", "LiberationSans-Regular", Format::Dxf, false},
        FixedTextCase{"SansDxfArcs", "Liberation Sans", "LiberationSans-Regular", Format::Dxf, true},
        FixedTextCase{"SansGCode", "Liberation Sans", "LiberationSans-Regular", Format::GCode, false},
        FixedTextCase{"SansGCodeArcs", "Liberation Sans", "LiberationSans-Regular", Format::GCode, true},
        FixedTextCase{"SerifDxf", "Liberation Serif", "LiberationSerif-Regular", Format::Dxf, false},
        FixedTextCase{"SerifDxfArcs", "Liberation Serif", "LiberationSerif-Regular", Format::Dxf, true},
        FixedTextCase{"SerifGCode", "Liberation Serif", "LiberationSerif-Regular", Format::GCode, false},
        FixedTextCase{"SerifGCodeArcs", "Liberation Serif", "LiberationSerif-Regular", Format::GCode, true},
        FixedTextCase{"UrwDxf", "C059", "C059-Roman", Format::Dxf, false},
        FixedTextCase{"UrwDxfArcs", "C059", "C059-Roman", Format::Dxf, true},
        FixedTextCase{"UrwGCode", "C059", "C059-Roman", Format::GCode, false},
        FixedTextCase{"UrwGCodeArcs", "C059", "C059-Roman", Format::GCode, true},
        // The arcs of a line bent onto a circle, centred lines, the finest
        // and the coarsest subdivision, and fill lines.
        FixedTextCase{"SansDxfArcsCircleFine", "Liberation Sans", "LiberationSans-Regular", Format::Dxf, true, 7,
                      true},
        FixedTextCase{"UrwGCodeArcsCentredCoarse", "C059", "C059-Roman", Format::GCode, true, 0, false, false,
                      true},
        FixedTextCase{"SerifDxfFill", "Liberation Serif", "LiberationSerif-Regular", Format::Dxf, false, 2, false,
                      true},
        FixedTextCase{"SerifGCodeArcsStretched", "Liberation Serif", "LiberationSerif-Regular", Format::GCode, true,
                      3, false, false, false, true}),
    [](const ::testing::TestParamInfo<FixedTextCase>& info) { return std::string(info.param.name); });
