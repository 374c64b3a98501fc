/*
 * Runs each file in the corpus gcode folder through the interpreter in four dialects, with and
 * without semicolon comments and with diameter mode on. Each run must end without being left
 * inside a render and without hitting the segment limit or the call depth limit. The test is
 * skipped when the folder holds no files.
 */
#include "TestSupport.h"

#include "cnc/Interpreter.h"
#include "common/LineSource.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Every real program runs to its end in every dialect and comment style.
TEST(Corpus, EveryProgramRunsToItsEnd)
{
    const QDir dir(testsupport::corpusDir() + "/gcode");
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    if (files.isEmpty())
        GTEST_SKIP() << "no corpus at " << dir.path().toStdString();
    for (const QString& name : files) {
        const QByteArray text = testsupport::readFile(dir.filePath(name));
        for (Dialect dialect : {Dialect::Mill, Dialect::LatheA, Dialect::LatheB, Dialect::Essi}) {
            for (bool semicolon : {false, true}) {
                InterpreterOptions options;
                options.dialect = dialect;
                options.semicolonComments = semicolon;
                options.diameterMode = true;
                // Subprogram calls are looked up in the corpus folder itself.
                options.subprogramFolder = dir.path();
                options.maxBlocks = 50000; // 3001.nc loops: it writes WHILE as "WH"
                TextLineSource source(text);
                GcodeInterpreter interpreter;
                ASSERT_TRUE(interpreter.start(options, source));
                interpreter.runToEnd();
                EXPECT_FALSE(interpreter.inrender()) << name.toStdString();
                EXPECT_NE(interpreter.error(), RunError::SegmentLimit) << name.toStdString();
                EXPECT_NE(interpreter.error(), RunError::CallDepth) << name.toStdString();
            }
        }
    }
}

} // namespace
