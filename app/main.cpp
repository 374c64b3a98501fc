#include "AppSetup.h"
#include "CommandLine.h"
#include "frame/CommandLineJob.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/MainWindow.h"
#include "ui/frame/ProgramInfo.h"
#include "ui/frame/WindowSet.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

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
    QCoreApplication app(argc, argv);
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

int runWindows(int argc, char** argv)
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
    const auto setup = AppSetup::load();
    AppContext context{setup->folders, setup->texts, *setup->settings};
    WindowSet windows(context);
    windows.mainWindow().show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = argumentsOf(argc, argv);
    if (!startsWindows(arguments) || isHeadlessCommand(arguments))
        return runHeadless(argc, argv, arguments);
    return runWindows(argc, argv);
}
