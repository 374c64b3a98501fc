// The paint box during a run: the picture the run built slice by slice, with
// the axis symbol on top, is the picture a redraw of the finished list gives,
// and a click finds the same segment either way.

#include "TestSupport.h"

#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "ui/cnc/BackplotRun.h"
#include "ui/cnc/BackplotWidget.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/AppContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Feeds, rapids and arcs enough for many slices of a run.
QByteArray longProgram(int blocks)
{
    QByteArray out = "G90 G21 G17\n";
    char buf[80];
    for (int i = 0; i < blocks; ++i) {
        const double x = (i % 300) * 0.2, y = (i / 300) * 0.2;
        if (i % 10 == 0)
            std::snprintf(buf, sizeof buf, "G0 X%.3f Y%.3f\n", x, y);
        else if (i % 10 < 7)
            std::snprintf(buf, sizeof buf, "G1 X%.3f Y%.3f F500\n", x, y);
        else
            std::snprintf(buf, sizeof buf, "G2 X%.3f Y%.3f R2\n", x, y);
        out += buf;
    }
    return out;
}

} // namespace

TEST(BackplotLiveWidget, ARunInSlicesShowsWhatOneRedrawShows)
{
    QTemporaryDir dir;
    TextTable texts;
    SettingsStore store(dir.filePath("settings.ini"));
    AppContext context{AppFolders{dir.path(), dir.path()}, texts, store};
    context.commandLine = true;
    TextEditor editor;
    BackplotWidget view;
    view.resize(500, 400);
    BackplotRun run{context, editor, view};
    // Long enough to take several slices of stepping with the interpreter at
    // its present speed.
    editor.insertText(longProgram(60000));
    editor.setCaretPosition(0);
    view.view().zoom = 5;
    view.viewChanged();
    BackplotStyle style = view.style();
    style.marks = EndpointMarks::All;
    view.setStyle(style);

    run.refresh();
    int turns = 0;
    while (run.running()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        view.picture(); // what a repaint between slices shows
        ++turns;
    }
    QCoreApplication::processEvents();
    ASSERT_GT(turns, 2); // it really came in pieces
    const QImage live = view.picture().copy();
    std::vector<qint64> livePicks;
    for (int y = 0; y < view.height(); y += 60)
        for (int x = 0; x < view.width(); x += 60)
            livePicks.push_back(view.segmentAt(x, y));

    view.viewChanged();
    EXPECT_TRUE(live == view.picture());
    std::size_t i = 0;
    for (int y = 0; y < view.height(); y += 60)
        for (int x = 0; x < view.width(); x += 60)
            ASSERT_EQ(livePicks[i++], view.segmentAt(x, y)) << x << "," << y;
}
