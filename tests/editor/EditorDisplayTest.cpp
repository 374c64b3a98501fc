/*
 * Checks what the editor draws and how it reads files: pixels grabbed from the viewport for G-code
 * colours and selection, the window title as the document changes and is saved, reading only the
 * visible part of a large file, a file that shrinks on disk, line marking through the LineSource
 * interface, and printing to PDF. Each test builds an EditorWindow, loads bytes and inspects the
 * screen, the document or the files written.
 */
#include "EditorTestSupport.h"

#include "TestSupport.h"

#include <QElapsedTimer>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts pixels of a colour (within a tolerance) in a rectangle.
int countColour(const QImage& image, const QRect& rect, QColor colour, int tolerance = 60)
{
    // Sums the absolute differences of the three channels; a pixel counts when the sum is below
    // tolerance, e.g. (200,10,10) against (221,0,0) gives 21+10+10=41, under the default 60.
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                    + std::abs(c.blue() - colour.blue())
                < tolerance)
                ++n;
        }
    }
    return n;
}

QRect cellAround(TextEditor* e, qint64 pos)
{
    // One W wide and one line high, centred on the cell, so it covers the glyph drawn at pos.
    const QPoint c = e->cellCenter(pos);
    const QFontMetrics fm(e->editorFont());
    const int w = fm.horizontalAdvance(QLatin1Char('W'));
    return QRect(c.x() - w / 2, c.y() - fm.height() / 2, w, fm.height());
}

TEST(EditorDisplay, GcodeColoursAndSelectionInversion)
{
    EditorWindow w;
    w.load("G1 #5=2 (note 7)\r\nX");
    TextEditor* e = w.editor;
    // In the loaded text, positions 0, 1, 3 and 14 are the G, the 1, the # and the 7 inside the
    // comment.
    e->setDoCNCHilight(true);
    QImage image = e->viewport()->grab().toImage();
    EXPECT_GT(countColour(image, cellAround(e, 0), Qt::blue), 0);              // G
    EXPECT_GT(countColour(image, cellAround(e, 1), QColor(221, 0, 0)), 0);     // 1
    EXPECT_GT(countColour(image, cellAround(e, 3), QColor(0, 128, 0)), 0);     // #
    EXPECT_GT(countColour(image, cellAround(e, 14), QColor(128, 128, 128)), 0); // 7 in the comment
    // The digit inside the comment must not get the number colour.
    EXPECT_EQ(countColour(image, cellAround(e, 14), QColor(221, 0, 0)), 0);

    e->document().setSelection(0, 2);
    image = e->viewport()->grab().toImage();
    // Inverted: a dark cell with light (inverted blue: yellow) ink.
    const QRect g = cellAround(e, 0);
    EXPECT_GT(countColour(image, g, Qt::black), g.width() * g.height() / 2);
    EXPECT_GT(countColour(image, g, Qt::yellow), 0);
    // The # at 3 lies outside the selection 0 to 2, so it has no black background.
    EXPECT_EQ(countColour(image, cellAround(e, 3), Qt::black, 30), 0);
}

TEST(EditorDisplay, CaptionFollowsChangesAndSaves)
{
    EditorWindow w;
    TextEditor* e = w.editor;
    e->FileNew();
    // The title shows the file name, with an asterisk while changes are unsaved.
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Main - [unbenannt.txt]"));
    QTest::keyClicks(e, "G0");
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Main - [unbenannt.txt*]"));
    const QString path = w.dir.filePath(QStringLiteral("part.nc"));
    ASSERT_TRUE(e->SaveAsFile(path));
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Main - [part.nc]"));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("G0"));
    QTest::keyClicks(e, "1");
    ASSERT_TRUE(e->SaveAsFile(path)); // over the open file
    EXPECT_EQ(testsupport::readFile(path), QByteArray("G01"));
    // Saving over the open file keeps the undo history.
    EXPECT_TRUE(e->CanUndo());

    // A failed save says so and changes nothing.
    QTest::keyClicks(e, "2");
    EXPECT_FALSE(e->SaveAsFile(w.dir.filePath(QStringLiteral("no/such/folder.nc"))));
    EXPECT_TRUE(w.prompts.shown.value(0).startsWith(QStringLiteral("|Die Datei konnte nicht erzeugt werden!")));
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Main - [part.nc*]"));

    w.prompts.shown.clear();
    // Opening a missing file records a message and keeps the current text.
    EXPECT_FALSE(e->OpenFileWithName(w.dir.filePath(QStringLiteral("missing.nc"))));
    EXPECT_TRUE(w.prompts.shown.value(0).startsWith(QStringLiteral("|Die Datei konnte nicht geöffnet werden!")));
    EXPECT_EQ(w.text(), QByteArray("G012"));

    // With setDoNotSetCaption the title goes back to the bare window name and no longer follows
    // edits.
    e->setDoNotSetCaption(true);
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Main"));
    QTest::keyClicks(e, "3");
    EXPECT_EQ(w.window.windowTitle(), QStringLiteral("Main"));
}

TEST(EditorDisplay, LargeFileOpensAndScrollsReadingOnlyWhatIsShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.nc"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray block;
        for (int i = 0; i < 1000; ++i)
            block += "G01 X" + QByteArray::number(i) + " Y" + QByteArray::number(i * 2) + "\r\n";
        // Writes whole 1000-line blocks until the file reaches 10 MiB.
        while (file.size() < 10 * 1024 * 1024)
            file.write(block);
    }
    EditorWindow w;
    TextEditor* e = w.editor;
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(e->OpenFileWithName(path));
    e->viewport()->repaint();
    const BlockStore& mem = e->document().mem();
    // Opening and painting the first screen reads less than 100 KiB of the 10 MiB file.
    EXPECT_LT(mem.bytesReadFromFile(), 100 * 1024);
    const qint64 before = mem.bytesReadFromFile();
    QTest::keyClick(e, Qt::Key_End, Qt::ControlModifier);
    e->viewport()->repaint();
    EXPECT_LT(mem.bytesReadFromFile() - before, 200 * 1024);
    EXPECT_EQ(w.caret(), e->document().size());
    // The scroll bar runs 0 to 65535, its value proportional to posy over the document size.
    EXPECT_EQ(e->verticalScrollBar()->value(), int(e->document().posy() * 65535 / e->document().size()));
    EXPECT_EQ(mem.allocatedBlockBytes(), 0);

    // Typing at the end loads one block.
    QTest::keyClicks(e, "M30");
    // Typing three bytes loads at most two blocks into memory.
    EXPECT_LE(mem.allocatedBlockBytes(), 2 * 4096);
    EXPECT_LT(clock.elapsed(), 5000);

    // Dragging the thumb to the middle shows a row start there.
    e->verticalScrollBar()->setSliderPosition(32768);
    const qint64 top = e->document().posy();
    const qint64 thumb = e->document().size() * 32768 / 65535;
    EXPECT_LE(top, thumb);
    EXPECT_GT(top, thumb - 30);
    EXPECT_EQ(e->document().mem().getdata(top - 2, 2), QByteArray("\r\n"));
}

TEST(EditorDisplay, AFileThatShrinksUnderneathIsReportedOnce)
{
    EditorWindow w;
    // Cuts the file under the open document to 10 bytes; reads past that fail, and the repeated
    // jumps must still report it once.
    const QString path = w.load(QByteArray(100000, 'A'));
    testsupport::writeFile(path, QByteArray(10, 'A'));
    QTest::keyClick(w.editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(w.editor, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(w.editor, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(w.prompts.shown.size(), 1);
    EXPECT_TRUE(w.prompts.shown[0].startsWith(QStringLiteral("|Die Datei konnte nicht gelesen werden!")));
    // Saving what can no longer be read fails rather than writing zeros.
    EXPECT_FALSE(w.editor->SaveAsFile(w.dir.filePath(QStringLiteral("copy.nc"))));
}

TEST(EditorDisplay, MarkLineSelectsAndShowsTheCurrentLine)
{
    QByteArray text;
    for (int i = 0; i < 300; ++i)
        text += "N" + QByteArray::number(i).rightJustified(3, '0') + "\r\n";
    EditorWindow w;
    w.load(text);
    TextEditor* e = w.editor;
    // TextEditor is used through its LineSource interface.
    LineSource& lines = *e;
    ASSERT_TRUE(lines.GetLinenr(250));
    EXPECT_EQ(lines.line(), QByteArray("N250"));
    lines.MarkLine();
    EXPECT_EQ(e->document().selStart(), 1500);
    EXPECT_EQ(e->document().selEnd(), 1506);
    EXPECT_LE(e->document().posy(), 1500);
    EXPECT_GE(e->cellCenter(1500).y(), 0);
}

TEST(EditorDisplay, PrintsPagesToPdf)
{
    QByteArray text;
    for (int i = 0; i < 200; ++i)
        text += i % 10 == 0 ? QByteArray("\r\n") : "G01 X" + QByteArray::number(i) + "\tY1\r\n";
    EditorWindow w;
    w.load(text);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = w.dir.filePath(QStringLiteral("out.pdf"));
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4));
    ASSERT_TRUE(w.editor->Drucken(QStringLiteral("CNC Quellcode"), &printer));
    const QByteArray bytes = testsupport::readFile(pdf);
    // Counts page objects by the key followed by each separator it may have, which leaves /Type
    // /Pages out.
    const int pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ")
                      + bytes.count("/Type /Page/");
    // 200 lines of 11 pt on A4 less 25 mm margins: four to five pages.
    EXPECT_GE(pages, 3);
    EXPECT_LE(pages, 6);
}

} // namespace
