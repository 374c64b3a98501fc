/*
 * Loads and saves the port settings, which live in two places: the four list indexes in the
 * options file's portIndexes array and the rest in a section of the settings store.
 * storedPortSettings joins both and repairs them; storePortSettings splits them again. runDncSend
 * sends a program from the command line: it starts from the stored settings, applies the options
 * over them, then runs a DncSender in a local event loop until it finishes. It returns 2 for usage
 * errors, 1 for file, port or transfer failures, and 0 on success.
 */
#include "dnc/StoredPortSettings.h"

#include "cncoptions/CncWindowOptions.h"
#include "common/Folders.h"
#include "dnc/DncTransfer.h"
#include "frame/SettingsStore.h"

#include <QEventLoop>
#include <QFile>

namespace {

const QString kSection = QString::fromUtf16(kPortSettingsSection);

} // namespace

PortSettings storedPortSettings(const SettingsStore& store, const std::array<int, 5>& indexes)
{
    PortSettings s;
    s.baudIndex = indexes[CncWindowOptions::BaudRate];
    s.dataBitsIndex = indexes[CncWindowOptions::DataBits];
    s.stopBitsIndex = indexes[CncWindowOptions::StopBits];
    s.parityIndex = indexes[CncWindowOptions::Parity];
    s.device = store.value(kSection, QStringLiteral("Device")).toString();
    const int lineEnd = store.value(kSection, QStringLiteral("LineEnd"), 0).toInt();
    // A stored value outside the enum falls back to CR LF; a missing key reads 0, which is also CR
    // LF.
    s.lineEnd = lineEnd >= 0 && lineEnd <= 3 ? PortSettings::LineEnd(lineEnd) : PortSettings::LineEnd::CrLf;
    const int flow = store.value(kSection, QStringLiteral("Flow"), 0).toInt();
    s.flow = flow >= 0 && flow <= 2 ? PortSettings::Flow(flow) : PortSettings::Flow::None;
    s.writeTimeoutSeconds = store.value(kSection, QStringLiteral("WriteTimeout"), s.writeTimeoutSeconds).toInt();
    s.startChar = store.value(kSection, QStringLiteral("StartChar"), -1).toInt();
    s.endChar = store.value(kSection, QStringLiteral("EndChar"), -1).toInt();
    // Repairs the indexes taken from the options file as well as the time-out and characters read
    // from the store.
    s.clampIndexes();
    return s;
}

void storePortSettings(SettingsStore& store, const PortSettings& s, std::array<int, 5>& indexes)
{
    // The four indexes go only into the caller's array; the store gets the rest, with enums as the
    // ints that storedPortSettings reads back.
    indexes[CncWindowOptions::BaudRate] = s.baudIndex;
    indexes[CncWindowOptions::DataBits] = s.dataBitsIndex;
    indexes[CncWindowOptions::StopBits] = s.stopBitsIndex;
    indexes[CncWindowOptions::Parity] = s.parityIndex;
    store.setValue(kSection, QStringLiteral("Device"), s.device);
    store.setValue(kSection, QStringLiteral("LineEnd"), int(s.lineEnd));
    store.setValue(kSection, QStringLiteral("Flow"), int(s.flow));
    store.setValue(kSection, QStringLiteral("WriteTimeout"), s.writeTimeoutSeconds);
    store.setValue(kSection, QStringLiteral("StartChar"), s.startChar);
    store.setValue(kSection, QStringLiteral("EndChar"), s.endChar);
}

std::array<int, 5> storedPortIndexes(const AppFolders& folders)
{
    CncWindowOptions file;
    const QString path = folders.findReadable(QString::fromUtf16(kCncOptionsFileName));
    // Without a readable options file, the array holds whatever a default-constructed
    // CncWindowOptions holds.
    if (!path.isEmpty())
        file.read(path);
    return file.portIndexes;
}

int runDncSend(const QStringList& args, const SettingsStore& store, const AppFolders& folders, TextTable& texts,
               QTextStream& out, QTextStream& err)
{
    PortSettings settings = storedPortSettings(store, storedPortIndexes(folders));
    QStringList positional;
    // Options and positional arguments may be mixed, and each "--" option takes the next argument
    // as its value.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith(QLatin1String("--"))) {
            positional << a;
            continue;
        }
        if (i + 1 >= args.size()) {
            err << "lettrax: " << a << " needs a value" << Qt::endl;
            return 2;
        }
        const QString value = args[++i];
        bool number = false;
        // Parsed once for every option; only the three numeric options look at it, so "--baud
        // 57600" is accepted as a free rate and "--baud fast" is a bad value.
        const int n = value.toInt(&number);
        bool ok = false;
        if (a == QLatin1String("--baud"))
            ok = number && settings.setBaudRate(n);
        else if (a == QLatin1String("--data-bits"))
            ok = number && settings.setDataBits(n);
        else if (a == QLatin1String("--stop-bits"))
            ok = number && settings.setStopBits(n);
        else if (a == QLatin1String("--parity"))
            ok = settings.setParity(value);
        else if (a == QLatin1String("--line-end"))
            ok = settings.setLineEnd(value);
        else if (a == QLatin1String("--flow"))
            ok = settings.setFlow(value);
        else {
            err << "lettrax: unknown option " << a << " for --dnc-send" << Qt::endl;
            return 2;
        }
        if (!ok) {
            err << "lettrax: " << a << ": bad value " << value << Qt::endl;
            return 2;
        }
    }
    // The first positional argument is the program, the second the device, which replaces the
    // stored device.
    if (positional.size() != 2) {
        err << "lettrax: --dnc-send needs PROGRAM and DEVICE" << Qt::endl;
        return 2;
    }
    QFile program(positional[0]);
    if (!program.open(QIODevice::ReadOnly)) {
        err << "lettrax: cannot read " << positional[0] << ": " << program.errorString() << Qt::endl;
        return 1;
    }
    settings.device = positional[1];
    const qint64 size = program.size();
    DncSender sender(
        [&program](qint64 pos, qint64 len) {
            program.seek(pos);
            return program.read(len);
        },
        size, settings);
    // A failed start emits nothing, so it has to be reported here, before the loop.
    if (!sender.start()) {
        err << "lettrax: " << dncErrorMessage(sender.error(), texts) << Qt::endl;
        return 1;
    }
    QEventLoop loop;
    // Connecting after start() is enough, because start() only schedules the first refill and
    // nothing can finish before exec().
    QObject::connect(&sender, &DncSender::finished, &loop, &QEventLoop::quit);
    loop.exec();
    if (sender.error().kind != DncError::None) {
        err << "lettrax: " << dncErrorMessage(sender.error(), texts) << Qt::endl;
        return 1;
    }
    // The line count includes the lines made by a printable start or end character.
    out << sender.linesSent() << " lines, " << sender.bytesSent() << " bytes sent to " << settings.device << Qt::endl;
    return 0;
}
