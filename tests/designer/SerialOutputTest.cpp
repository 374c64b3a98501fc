// "Seriendruck": one file per data row, checked before anything is written.
#include "cnc/Interpreter.h"
#include "cnc/ProgramBuffer.h"
#include "designer/DesignerPrograms.h"
#include "designer/SerialOutput.h"
#include "platform/font/FontEngine.h"

#include "../singleline/Ezdxf.h"
#include "TestSupport.h"
#include "PlacedObject.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using designer::DesignerObject;
using designer::SerialJob;

namespace {

// A read failure is recorded as a test failure, and the table is returned anyway.
designer::DataTable table(const QByteArray& csv)
{
    designer::DataTable t;
    EXPECT_TRUE(designer::readDataTable(csv, t, nullptr));
    return t;
}

class SerialOutput : public ::testing::Test {
protected:
    // Two objects whose texts use the fields {name} and {serial}, written in the given format to
    // the temporary folder.
    SerialJob job(const QByteArray& csv, const char* pattern, designer::SerialFormat format = designer::SerialFormat::Dxf)
    {
        SerialJob j;
        j.objects = {placedObject(0, "Liberation Sans", "{name}", 2, 0, 0), placedObject(1, "Arial", "Nr. {serial}", 1, 0, 300)};
        j.data = table(csv);
        j.namePattern = QString::fromUtf8(pattern);
        j.folder = dir.path();
        j.format = format;
        return j;
    }

    QTemporaryDir dir;
    platform::FontEngine trueTypeFonts;
    singleline::FontStore storeFont;
    designer::SingleLineFontCache cache{singleline::listMlfFonts({testsupport::sourceDir() + "/data/fonts"}),
                                        storeFont, "Unbekannt"};
};

} // namespace

TEST_F(SerialOutput, ChecksBeforeWritingAnything)
{
    namespace T = designer::SerialText;
    struct Case {
        const char* name;
        QByteArray csv;
        const char* pattern;
        const char16_t* error;
        QStringList args;
        const char* objectText = nullptr;
    };
    // Errors name the unknown field or blank pattern, or for clashing names the two data lines and
    // the later file name. Clashes are found without regard to case and after the names are made
    // safe, as "a/b" and "a:b" both become "a_b.dxf".
    const Case cases[] = {
        {"field only in a text", "name\nAnna\n", "{name}", T::kUnknownField, {"serial"}},
        {"field only in the pattern", "name,serial\nAnna,1\n", "{nummer}.dxf", T::kUnknownField, {"nummer"}},
        {"no pattern", "name,serial\nAnna,1\n", "  ", T::kNoNamePattern, {}},
        {"same name twice", "name,serial\nAnna,1\nBen,2\nAnna,3\n", "{name}", T::kSameName, {"2", "4", "Anna.dxf"}},
        {"same name but for case", "name,serial\nanna,1\nANNA,2\n", "{name}", T::kSameName, {"2", "3", "ANNA.dxf"}},
        {"same name once made safe", "name,serial\na/b,1\na:b,2\n", "{name}", T::kSameName, {"2", "3", "a_b.dxf"}},
    };
    // Each case must fail in planning, with its message text and arguments.
    for (const Case& c : cases) {
        const SerialJob j = job(c.csv, c.pattern);
        designer::SerialPlan plan;
        designer::DataMessage error;
        EXPECT_FALSE(designer::planSerialOutput(j, plan, &error)) << c.name;
        EXPECT_EQ(error.text, QString::fromUtf16(c.error)) << c.name;
        EXPECT_EQ(error.args, c.args) << c.name;
    }
    // A folder that does not exist is refused when planning, before any file is written.
    SerialJob missingFolder = job("name,serial\nAnna,1\n", "{serial}");
    missingFolder.folder = dir.filePath("gone");
    designer::SerialPlan plan;
    designer::DataMessage error;
    EXPECT_FALSE(designer::planSerialOutput(missingFolder, plan, &error));
    EXPECT_EQ(error.text, QString::fromUtf16(designer::SerialText::kNoFolder));
    // Planning wrote nothing into the folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SerialOutput, EachRowIsADrawingEzdxfReadsWithTheObjectsWherePlaced)
{
    // The second serial "../../2" shows that field values pass through safeFileName: it becomes
    // "____2".
    const SerialJob j = job("name,serial\nAnna,1\nBen,../../2\n\"Müller, J.\",3\n", "Schild {serial}");
    designer::SerialPlan plan;
    ASSERT_TRUE(designer::planSerialOutput(j, plan, nullptr));
    // The pattern has no extension, so ".dxf" is added to each name.
    EXPECT_EQ(plan.fileNames, (QStringList{"Schild 1.dxf", "Schild ____2.dxf", "Schild 3.dxf"}));
    const designer::SerialResult result = designer::writeSerialFiles(j, plan, trueTypeFonts, cache);
    EXPECT_TRUE(result.error.isEmpty());
    EXPECT_EQ(result.written, 3);
    EXPECT_EQ(testsupport::fileNames(dir.path()).size(), 3);

    QStringList files;
    for (const QString& name : plan.fileNames)
        files << dir.filePath(name);
    // The third file must match byte for byte the DXF of the objects with that row's fields filled
    // in.
    std::vector<DesignerObject> third = j.objects;
    third[0].text = "Müller, J.";
    third[1].text = "Nr. 3";
    EXPECT_EQ(testsupport::readFile(files[2]), designer::designerDxf(third, trueTypeFonts, cache, j.settings));

    const QJsonObject read = readWithEzdxf(files, dir.path());
    for (const QString& f : files) {
        const QJsonObject file = read[f].toObject();
        EXPECT_TRUE(file["errors"].toArray().isEmpty()) << f.toStdString();
        // The name stands on y = 0, the number below it on y = −3.
        double nameBottom = 1e300, numberBottom = 1e300;
        // Points above y −1.5 belong to the name object on y 0, lower ones to the number object on
        // y −3.
        for (const QJsonValue& v : file["entities"].toArray())
            for (const QJsonValue& y : v.toObject()["y"].toArray())
                (y.toDouble() > -1.5 ? nameBottom : numberBottom) =
                    std::min(y.toDouble() > -1.5 ? nameBottom : numberBottom, y.toDouble());
        EXPECT_NEAR(numberBottom, -3, 0.3) << f.toStdString();
        EXPECT_LT(nameBottom, 0.01) << f.toStdString();
    }
}

TEST_F(SerialOutput, GCodeFilesShareTheFirstRowsScaleAndOurInterpreterReadsThem)
{
    // The G-code height is set only for the first row's drawing; the second file must keep the
    // same scale.
    SerialJob j = job("name,serial\nAl,1\nBartholomew,2\n", "{serial}", designer::SerialFormat::GCode);
    j.gcode.height = 40;
    designer::SerialPlan plan;
    ASSERT_TRUE(designer::planSerialOutput(j, plan, nullptr));
    ASSERT_EQ(designer::writeSerialFiles(j, plan, trueTypeFonts, cache).written, 2);
    double heights[2] = {};
    for (int i = 0; i < 2; ++i) {
        ProgramBuffer source(testsupport::readFile(dir.filePath(plan.fileNames[i])));
        GcodeInterpreter interpreter;
        interpreter.start(InterpreterOptions{}, source);
        interpreter.runToEnd();
        EXPECT_EQ(interpreter.error(), RunError::None);
        double minY = 1e300, maxY = -1e300;
        for (qint64 k = 0; k < interpreter.lines().size(); ++k) {
            const BackplotSegment s = interpreter.lines().at(k);
            // Only cutting moves, below z 0 and tied to a source line, count toward the height.
            if (s.textStart >= 0 && s.z < 0) {
                minY = std::min(minY, s.y);
                maxY = std::max(maxY, s.y);
            }
        }
        heights[i] = maxY - minY;
    }
    // The first row's drawing was scaled to the asked height of 40.
    EXPECT_NEAR(heights[0], 40, 0.5);
    // "Bartholomew" has no descender "Al" lacks and the same caps: same size.
    EXPECT_NEAR(heights[1], heights[0], 0.5);
}

TEST_F(SerialOutput, StopsAtAFileThatCannotBeWrittenOrWhenCancelled)
{
    const SerialJob j = job("name,serial\nAnna,1\nBen,2\nCarl,3\n", "{serial}");
    designer::SerialPlan plan;
    ASSERT_TRUE(designer::planSerialOutput(j, plan, nullptr));
    // A folder named like the second file makes that file impossible to write, so writing stops
    // after the first.
    ASSERT_TRUE(QDir(dir.path()).mkdir("2.dxf")); // a folder where the second file goes
    designer::SerialResult result = designer::writeSerialFiles(j, plan, trueTypeFonts, cache);
    EXPECT_EQ(result.written, 1);
    EXPECT_EQ(result.error.text, QString::fromUtf16(designer::SerialText::kCannotWrite));
    EXPECT_FALSE(QFile::exists(dir.filePath("3.dxf")));

    writers::RunProgress progress;
    // Cancelled before the first file, so nothing is written and no error is reported.
    progress.cancel = true;
    QDir(dir.path()).rmdir("2.dxf");
    QFile::remove(dir.filePath("1.dxf"));
    result = designer::writeSerialFiles(j, plan, trueTypeFonts, cache, &progress);
    EXPECT_EQ(result.written, 0);
    EXPECT_TRUE(result.error.isEmpty());
    // The folder was emptied beforehand, so an empty folder shows that the cancelled run wrote
    // nothing.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// The outcome names the files written; one file is said as one.
TEST(SerialOutputMessage, OneFileIsSaidAsOne)
{
    const struct {
        qint64 written;
        const char16_t* text;
        QStringList args;
    } cases[] = {
        {0, designer::SerialText::kWritten, {"0"}},
        {1, designer::SerialText::kWrittenOne, {}},
        {2, designer::SerialText::kWritten, {"2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // One file gets the singular text without arguments; every other count, 0 included, gets
        // kWritten with the count.
        const designer::DataMessage message = designer::serialWrittenMessage(c.written);
        EXPECT_EQ(message.text, QString::fromUtf16(c.text));
        EXPECT_EQ(message.args, c.args);
    }
}
