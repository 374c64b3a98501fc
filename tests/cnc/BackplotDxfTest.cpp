/*
 * Checks the DXF export of a backplot path and the batch commands built on the interpreter. The
 * export tests run a program and write its path into a buffer in memory. They compare the bytes
 * with a fixed header, polyline records built by vertex, and a fixed trailer. One test reads a
 * written file back with Python's ezdxf reader and skips when that module is absent. The batch
 * tests call runToolpathStats, runEval and runToolpathDxf with argument lists and text streams,
 * and check the printed numbers and the exit codes 0, 1 and 2.
 */
#include "CncTestSupport.h"
#include "TestSupport.h"

#include "cnc/BackplotDxf.h"
#include "cnc/BatchCommands.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using cnctest::ProgramRun;

namespace {

// The exact text the writer puts before any entity: a tables section, then the opening of the
// entities section. Every expected export starts with it, even an empty one.
const char kHeader[] = " 0\r\nSECTION\r\n  2\r\nTABLES\r\n 0\r\nTABLE\r\n 2\r\nLTYPE\r\n70\r\n1\r\n0\r\nLTYPE\r\n2\r\n"
                       "AUSGEZOGEN\r\n70\r\n0\r\n3\r\nAusgezogenen Linie\r\n72\r\n65\r\n73\r\n0\r\n40\r\n0.0\r\n0\r\n"
                       "ENDTAB\r\n 0\r\nTABLE\r\n 2\r\nLAYER\r\n70\r\n1\r\n0\r\nLAYER\r\n2\r\n0\r\n70\r\n0\r\n62\r\n7\r\n"
                       "6\r\nAUSGEZOGEN\r\n 0\r\nENDTAB\r\n 0\r\nENDSEC\r\n 0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
// Closes the entities section and the file, and is expected after the last polyline.
const char kTrailer[] = "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// Writes the path to a buffer in memory so the test compares bytes without touching disk. A failed
// write is recorded as a test failure, but whatever bytes were written are still returned for
// comparison.
QByteArray exportText(const BackplotPath& path)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(writeBackplotDxf(path, buffer));
    return buffer.data();
}

// Builds one vertex record as the writer spells it. The coordinates are passed as text so each
// expected number is the exact string the export prints, such as "2.5" or "-0.1", not a rounded
// double.
QByteArray vertex(const char* x, const char* y, const char* z)
{
    return QByteArray("0\r\nVERTEX\r\n8\r\n0\r\n70\r\n32\r\n10\r\n") + x + "\r\n20\r\n" + y + "\r\n30\r\n" + z + "\r\n";
}

// kPolyline opens a chain of vertices and kSeqend closes it.
const QByteArray kPolyline = "0\r\nPOLYLINE\r\n8\r\n0\r\n70\r\n8\r\n66\r\n1\r\n";
const QByteArray kSeqend = "0\r\nSEQEND\r\n";

TEST(BackplotDxf, EmptyProgramHasOnlyHeaderAndTrailer)
{
    ProgramRun run("");
    // Even an empty program leaves the axis records in the interpreter's path, so this shows those
    // records are left out of the export.
    EXPECT_EQ(exportText(run.interpreter.lines()), QByteArray(kHeader) + kTrailer);
}

TEST(BackplotDxf, RapidAndFeedMovesFormOnePolylineFromTheOrigin)
{
    ProgramRun run("G0 X1\nG1 Y2.5 Z-0.1\n");
    // The chain starts at the origin, where the tool is before the first block, so two moves give
    // three vertices, and the rapid and the feed move share one polyline.
    EXPECT_EQ(exportText(run.interpreter.lines()), QByteArray(kHeader) + kPolyline + vertex("0", "0", "0")
                                                       + vertex("1", "0", "0") + vertex("1", "2.5", "-0.1") + kSeqend
                                                       + kTrailer);
}

TEST(BackplotDxf, AnInvisibleRecordStartsANewPolyline)
{
    const QByteArray text = "G1 X1\nG1 X2\nG1 Y3\n";
    TextLineSource source(text);
    GcodeInterpreter interpreter;
    // setPlotFrom takes a byte offset into the text, so the move to X1 comes before it and is
    // invisible; the polyline therefore begins at that move's end point (1, 0, 0).
    interpreter.setPlotFrom(text.indexOf("X2"));
    interpreter.start(InterpreterOptions{}, source);
    interpreter.runToEnd();
    EXPECT_EQ(exportText(interpreter.lines()),
              QByteArray(kHeader) + kPolyline + vertex("1", "0", "0") + vertex("2", "0", "0") + vertex("2", "3", "0")
                  + kSeqend + kTrailer);
}

TEST(BackplotDxf, UvwAddAndRotaryAxesTurn)
{
    // U adds to X, so the first block ends at X 3; the C word in the second block is a quarter
    // turn in radians.
    ProgramRun run("G1 X1 U2\nG1 C1.5707963267948966\n");
    // C turns the pair (Y, X): the point (3, 0) goes to (0, -3) up to rounding.
    const QByteArray text = exportText(run.interpreter.lines());
    EXPECT_TRUE(text.contains(vertex("3", "0", "0"))) << text.constData();
    // The cosine of a quarter turn is not exactly zero in double arithmetic, which leaves this
    // tiny x.
    EXPECT_TRUE(text.contains(vertex("0.0000000000000001837", "-3", "0"))) << text.constData();
}

TEST(BackplotDxf, ReadBackByAnIndependentReader)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("p.nc");
    const QString dxf = dir.filePath("out.dxf");
    testsupport::writeFile(program, "G0 X1 Y1\nG1 Z-1\nG2 X3 Y1 I1\nG0 Z5\nG0 X10\nG1 Z-1\n");
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // Writes the DXF to disk through the batch command; a non-zero return ends the test and shows
    // the error text.
    ASSERT_EQ(runToolpathDxf({program, dxf}, out, err), 0) << errText.toStdString();

    // Uses the system path when that file exists, otherwise relies on PATH to find the
    // interpreter.
    const QString python = QFile::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
    QProcess p;
    // For each entity the script prints its type, its vertex count and its last vertex to six
    // decimals, so one string compare checks both the count and the end point.
    p.start(python, {"-c", "import sys, ezdxf\n"
                           "doc = ezdxf.readfile(sys.argv[1])\n"
                           "for e in doc.modelspace():\n"
                           "    pts = [v.dxf.location for v in e.vertices]\n"
                           "    print(e.dxftype(), len(pts), '%.6f %.6f %.6f' % tuple(pts[-1]))\n",
                     dxf});
    ASSERT_TRUE(p.waitForFinished(60000));
    // Skips only when the failure is a missing module; any other non-zero exit fails below.
    if (p.exitCode() != 0 && p.readAllStandardError().contains("No module named"))
        GTEST_SKIP() << "python3-ezdxf is not installed";
    EXPECT_EQ(p.exitCode(), 0);
    // One chain: origin, rapid, plunge, 100 arc points, lift, rapid, plunge.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
              QStringLiteral("POLYLINE 106 10.000000 1.000000 -1.000000"));
}

TEST(BatchCommands, StatsEvalAndErrors)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("p.nc");
    // The rapid from (0, 0) to (3, 4) is 5 long; the feeds add 3 along X and 4 down Y, so feed
    // length is 7 and drawn length is 12.
    testsupport::writeFile(program, "G0 X3 Y4\nG1 X6\nG1 Y0\n");
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    ASSERT_EQ(runToolpathStats({program}, out, err), 0);
    out.flush();
    // 5 mm at 5000 mm/min is 0.001 minute, printed as 0.06, so the time lines are in seconds.
    EXPECT_EQ(outText, "segments 3\ndrawn_length 12\nrapid_length 5\nfeed_length 7\nmin_x 0\nmin_y 0\nmin_z 0\n"
                       "max_x 6\nmax_y 4\nmax_z 0\n"
                       // No F: the feed moves take no time; 5 mm of rapids at 5000 mm/min.
                       "time 0.06\nfeed_time 0\nrapid_time 0.06\n");
    outText.clear();
    // At 3000 mm/min the same 5 mm take 5 / 3000 × 60 = 0.1 seconds.
    ASSERT_EQ(runToolpathStats({program, "--rapid-rate", "3000"}, out, err), 0);
    out.flush();
    EXPECT_TRUE(outText.endsWith("time 0.1\nfeed_time 0\nrapid_time 0.1\n")) << outText.toStdString();
    // Zero, negative, non-numeric and infinite rates are all rejected with 2, the code for bad
    // arguments.
    for (const char* bad : {"0", "-5", "fast", "inf"})
        EXPECT_EQ(runToolpathStats({program, "--rapid-rate", bad}, out, err), 2) << bad;

    outText.clear();
    ASSERT_EQ(runEval({"2 + 3 * 4"}, out, err), 0);
    out.flush();
    EXPECT_EQ(outText, "14\n");
    // The root of a negative number makes the evaluation fail with 1.
    EXPECT_EQ(runEval({"SQRT[-1]"}, out, err), 1);

    // The program jumps back to N1 forever, so only the block limit stops it; the run then fails
    // with 1 and names the limit.
    testsupport::writeFile(program, "N1 G1 X1\nGOTO1\n");
    errText.clear();
    EXPECT_EQ(runToolpathStats({program, "--max-blocks", "1000"}, out, err), 1);
    err.flush();
    EXPECT_TRUE(errText.contains("block limit of 1000")) << errText.toStdString();

    // An unknown dialect and a missing argument are usage errors (2); a missing input file is a
    // run failure (1).
    EXPECT_EQ(runToolpathStats({program, "--dialect", "plasma"}, out, err), 2);
    EXPECT_EQ(runToolpathStats({}, out, err), 2);
    EXPECT_EQ(runToolpathStats({dir.filePath("missing.nc")}, out, err), 1);
    // A missing output folder gives 1; the small block limit keeps the looping program short.
    EXPECT_EQ(runToolpathDxf({program, dir.filePath("no/such/dir/out.dxf"), "--max-blocks", "10"}, out, err), 1);
}

TEST(BatchCommands, DxfWriteFailureIsReported)
{
    QTemporaryDir dir;
    const QString program = dir.filePath("p.nc");
    testsupport::writeFile(program, "G1 X1\n");
    // A directory stands where the DXF should go, so opening that path for writing fails.
    QDir(dir.path()).mkdir("taken");
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    EXPECT_EQ(runToolpathDxf({program, dir.filePath("taken")}, out, err), 1);
    err.flush();
    EXPECT_TRUE(errText.startsWith("cannot write")) << errText.toStdString();
    // The failed write must leave the directory in place.
    EXPECT_TRUE(QFileInfo(dir.filePath("taken")).isDir());
}

} // namespace
