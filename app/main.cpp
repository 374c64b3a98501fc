#include "AppSetup.h"
#include "CommandLine.h"
#include "frame/CommandLineJob.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/app/WindowSet.h"
#include "ui/dxfeditor/DxfEditorWindow.h"
#include "ui/truetype/TrueTypeWriters.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/DesktopConventions.h"
#include "ui/widgets/ProgramInfo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

QStringList argumentsOf(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Jobs and commands run without a display: no GUI application is made, so
// no window-system connection or platform plugin is needed.
int runHeadless(int argc, char** argv, const QStringList& arguments)
{
    // Printing to PDF needs fonts, which only a GUI application has; it
    // draws off screen, so no display is needed.
    std::unique_ptr<QCoreApplication> app;
    if (arguments.first() == QLatin1String("--dxf-pdf")) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.first().startsWith(QLatin1String("--")))
        return runCommand(arguments, out, err);
    const SplitArguments split = splitArguments(arguments);
    if (!split.options.isEmpty()) {
        err << "lettrax: unknown option " << split.options.first() << " (see lettrax --help)" << Qt::endl;
        return 2;
    }
    return runJob(split.positional, err);
}

bool displayAvailable()
{
#if defined(Q_OS_LINUX) || defined(Q_OS_FREEBSD)
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

// A start with one or two parameters writes the TrueType page's text as
// DXF to the file named first when the main window closes.
QString exitDxfFile(const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--cnc") || arguments.first() == QLatin1String("--dxf"))
        return {};
    const SplitArguments split = splitArguments(arguments);
    return split.positional.size() == 1 || split.positional.size() == 2 ? split.positional.first() : QString();
}

// "--cnc [FILE]": the CNC editor on its own, as a file manager opens a
// program. The program ends when that window closes.
void openCncEditor(WindowSet& windows, const QStringList& files)
{
    QApplication::setQuitOnLastWindowClosed(true);
    // The translation pass runs before the file is loaded, so the caption
    // with the file name is never looked up as a text.
    windows.mainWindow().startUp();
    auto* cnc = windows.get<CncEditorWindow>(QStringLiteral("TCNCForm"));
    cnc->show();
    if (!files.isEmpty())
        cnc->OpenFileWithName(files.first());
}

// "--dxf [FILE]": the DXF editor on its own, as a file manager opens a
// drawing. The program ends when that window closes.
void openDxfEditor(WindowSet& windows, const QStringList& files)
{
    QApplication::setQuitOnLastWindowClosed(true);
    windows.mainWindow().startUp();
    auto* editor = windows.get<DxfEditorWindow>(QStringLiteral("TDXFMainForm"));
    editor->show();
    if (!files.isEmpty())
        editor->openfilewithname(files.first());
}

int runWindows(int argc, char** argv, const QStringList& arguments)
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "lettrax: no display to show the windows on (DISPLAY is not set).\n"
                             "Jobs with three or more parameters run without one; see lettrax --help.\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromUtf16(kApplicationTitle));
    // Closing the main window ends the program, whatever else is open.
    QApplication::setQuitOnLastWindowClosed(false);
    desktopconventions::install();
    const auto setup = AppSetup::load();
    AppContext context{setup->folders, setup->texts, *setup->settings};
    WindowSet windows(context);
    if (!arguments.isEmpty() && arguments.first() == QLatin1String("--cnc"))
        openCncEditor(windows, arguments.mid(1));
    else if (!arguments.isEmpty() && arguments.first() == QLatin1String("--dxf"))
        openDxfEditor(windows, arguments.mid(1));
    else
        windows.mainWindow().show();
    const int result = app.exec();
    const QString dxf = exitDxfFile(arguments);
    if (!dxf.isEmpty() && !writeExitDxf(*windows.mainWindow().trueTypePage(), dxf)) {
        std::fprintf(stderr, "lettrax: the text was not written to %s\n", qPrintable(dxf));
        return result == 0 ? 1 : result;
    }
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    if (!startsWindows(arguments) || isHeadlessCommand(arguments))
        return runHeadless(argc, argv, arguments);
    return runWindows(argc, argv, arguments);
}
