/*
 * Drives DncSender and DncReceiver against a pseudo-terminal pair and checks several things: the
 * exact bytes that reach the far end, the serial settings written to the port, XON/XOFF pausing
 * and stalls, a far end that closes mid-transfer, open failures on devices that are not terminals,
 * and the --dnc-send command line. Most tests build PortSettings through settingsFor and wrap a
 * sender in Sending so its finished signal is recorded. They then call start and spin pumpUntil,
 * so the event loop runs while the pty collects what arrived. Expected output comes from
 * withLineEnds, which rewrites every line end of the input the way the sender must.
 */
#include "PtyPair.h"

#include "dnc/DncTransfer.h"
#include "TestSupport.h"
#include "texttable/TextTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <termios.h>

namespace {

// The program as a control must receive it: every line end (CR LF, LF, lone
// CR) made eol, and one after a last line that has none.
QByteArray withLineEnds(QByteArray program, const QByteArray& eol)
{
    // Whether the last line lacks an end is decided before any replacing, so a program ending in
    // neither LF nor CR gets one eol appended. An empty program stays empty. For "G0\r\nG1" with
    // eol "" the result is "G0G1", and the appended eol adds nothing.
    const bool open = !program.isEmpty() && !program.endsWith('\n') && !program.endsWith('\r');
    // CR LF is folded first so it counts as one line end; turning lone CRs into LF first would
    // make it two LFs and double the line. For example "G2\r\n" becomes "G2\n" and, with eol "\r",
    // "G2\r".
    program.replace("\r\n", "\n");
    program.replace('\r', '\n');
    // Every line end is now a single LF, so one replace handles any eol, including the empty one
    // that joins the lines.
    program.replace("\n", eol);
    if (open)
        program += eol;
    return program;
}

// Defaults to CR LF and no flow control; only device, data bits, parity, line end and flow are
// filled, the rest keep their PortSettings defaults.
PortSettings settingsFor(const PtyPair& pty, PortSettings::LineEnd end = PortSettings::LineEnd::CrLf,
                         PortSettings::Flow flow = PortSettings::Flow::None)
{
    PortSettings s;
    s.device = pty.nearPath();
    // A pseudo-terminal keeps 8 data bits without parity whatever it is told.
    s.dataBitsIndex = 2;
    s.parityIndex = 2;
    s.lineEnd = end;
    s.flow = flow;
    return s;
}

// The callbacks capture this, so the sender reads this object's program and writes this object's
// finished and ok flags.
struct Sending {
    QByteArray program;
    std::unique_ptr<DncSender> sender;
    bool finished = false;
    bool ok = false;

    Sending(QByteArray text, const PortSettings& settings) : program(std::move(text))
    {
        // The sender pulls the program in slices by position and length instead of holding it; mid
        // returns fewer bytes when the slice runs past the end, and the total size tells the
        // sender where to stop.
        sender = std::make_unique<DncSender>(
            [this](qint64 pos, qint64 len) { return program.mid(pos, len); }, program.size(), settings);
        // Records the outcome for the pumpUntil predicates; ok keeps the bool the signal carried.
        QObject::connect(sender.get(), &DncSender::finished, [this](bool result) {
            finished = true;
            ok = result;
        });
    }
};

// A literal with its NUL bytes.
template <std::size_t N>
QByteArray bytes(const char (&text)[N])
{
    // N counts the literal's terminating NUL, so N - 1 keeps every byte including embedded NULs.
    // For example "G1\0X5\n" has N = 7 and gives 6 bytes.
    return QByteArray(text, N - 1);
}

QByteArray corpusProgram(const char* name)
{
    // Callers check the result is non-empty, or large enough, before relying on it.
    return testsupport::readFile(testsupport::corpusDir() + QStringLiteral("/gcode/") + QLatin1String(name));
}

} // namespace

TEST(DncSend, BytesAreTheProgramWithTheChosenLineEnds)
{
    const QByteArray corpus = corpusProgram("O210003.nc");
    ASSERT_FALSE(corpus.isEmpty());
    struct Case {
        PortSettings::LineEnd end;
        QByteArray eol;
        QByteArray program;
    };
    // The cases cover each line-end choice: the corpus file for CR LF and LF, and a hand-written
    // mix of lone CR, LF, a blank line and CR LF for CR. The None case has its line ends removed,
    // giving "G0G1".
    const Case cases[] = {
        {PortSettings::LineEnd::CrLf, "\r\n", corpus},
        {PortSettings::LineEnd::Lf, "\n", corpus},
        {PortSettings::LineEnd::Cr, "\r", "G0 X1\rG1 X2\n\nG2\r\n"},
        {PortSettings::LineEnd::None, "", "G0\r\nG1"},
        // NUL bytes go out as they are; a megabyte line with no end gets one.
        {PortSettings::LineEnd::CrLf, "\r\n", bytes("G1\0X5\n") + QByteArray(1 << 20, 'Y')},
    };
    for (const Case& c : cases) {
        // Each case gets its own pty pair, so bytes left over from one case cannot be counted in
        // the next.
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        Sending run(c.program, settingsFor(pty, c.end));
        ASSERT_TRUE(run.sender->start()) << run.sender->error().systemText.toStdString();
        const QByteArray expected = withLineEnds(c.program, c.eol);
        // Finished alone is not enough; the predicate also waits until every expected byte has
        // been read on the far side. The 20 s limit covers the megabyte case.
        ASSERT_TRUE(pumpUntil(pty, [&] { return run.finished && pty.received().size() >= expected.size(); }, 20000));
        EXPECT_TRUE(run.ok);
        EXPECT_EQ(pty.received().size(), expected.size());
        // The streamed int names the failing case by its line-end value.
        EXPECT_TRUE(pty.received() == expected) << int(c.end);
        EXPECT_EQ(run.sender->bytesSent(), expected.size());
        // Line count: each LF plus each CR, less one for every CR LF pair counted twice, plus one
        // if the last line has no end. For "G0 X1\rG1 X2\n\nG2\r\n" that is 3 + 2 - 1 = 4, the
        // blank line included; for "G0\r\nG1" it is 1 + 1 - 1 + 1 = 2.
        EXPECT_EQ(run.sender->linesSent(), c.program.count('\n') + c.program.count('\r') - c.program.count("\r\n")
                                               + (c.program.endsWith('\n') || c.program.endsWith('\r') ? 0 : 1));
    }
}

TEST(DncSend, EmptyProgramSendsNothingAndStartEndCharacters)
{
    {
        PtyPair pty;
        ASSERT_TRUE(pty.ok());
        PortSettings s = settingsFor(pty);
        // A start character is set to show that an empty program sends nothing at all, not even
        // that character.
        s.startChar = '%';
        Sending run({}, s);
        ASSERT_TRUE(run.sender->start());
        ASSERT_TRUE(pumpUntil(pty, [&] { return run.finished; }, 5000));
        EXPECT_TRUE(run.ok);
        // The short wait and drain pull in any late bytes before the emptiness check, since the
        // finished flag can be set before bytes reach the far side.
        QThread::msleep(50);
        pty.drain();
        EXPECT_TRUE(pty.received().isEmpty());
    }
    PtyPair pty;
    PortSettings s = settingsFor(pty);
    s.startChar = 0x12; // DC2
    s.endChar = '%';
    Sending run("G1\r\n", s);
    ASSERT_TRUE(run.sender->start());
    // 8 bytes: the start character (1), "G1\r\n" (4), then the end character followed by its own
    // line end (3). The start character gets no line end of its own.
    ASSERT_TRUE(pumpUntil(pty, [&] { return run.finished && pty.received().size() >= 8; }, 5000));
    EXPECT_EQ(pty.received(), QByteArray("\x12G1\r\n%\r\n"));
}

TEST(DncSend, PortIsConfiguredFromTheSettings)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    PortSettings s = settingsFor(pty);
    s.baudIndex = 6;     // 19200
    s.dataBitsIndex = 2; // 8
    s.parityIndex = 2;   // none
    s.stopBitsIndex = 0; // 1
    // openSerialPort is called directly, and the attributes are read back from the file handle
    // with tcgetattr, so the checks see what the terminal actually holds.
    QSerialPort port;
    DncError error;
    ASSERT_TRUE(openSerialPort(port, s, &error));
    termios t{};
    ASSERT_EQ(tcgetattr(int(port.handle()), &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_FALSE(t.c_cflag & PARENB);
    EXPECT_FALSE(t.c_cflag & CSTOPB);
    port.close();

    // The same QSerialPort is reopened after close with two stop bits and XON/XOFF; only CSTOPB
    // and the input flag IXON are checked.
    s.stopBitsIndex = 1; // 2
    s.flow = PortSettings::Flow::XonXoff;
    ASSERT_TRUE(openSerialPort(port, s, &error));
    ASSERT_EQ(tcgetattr(int(port.handle()), &t), 0);
    EXPECT_TRUE(t.c_cflag & CSTOPB);
    EXPECT_TRUE(t.c_iflag & IXON);
}

TEST(DncSend, XoffPausesUntilXonAndALongPauseIsAStall)
{
    const QByteArray program = corpusProgram("sample.gcode");
    // The program must be large so the sender is still writing when DC3 arrives; a short one could
    // finish before the pause.
    ASSERT_GT(program.size(), 200000);
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    PortSettings s = settingsFor(pty, PortSettings::LineEnd::Lf, PortSettings::Flow::XonXoff);
    s.writeTimeoutSeconds = 60; // the pause below is no stall
    Sending run(program, s);
    ASSERT_TRUE(run.sender->start());
    // DC3 goes out only after the first bytes arrive, so the sender is known to be running.
    ASSERT_TRUE(pumpUntil(pty, [&] { return !pty.received().isEmpty(); }, 5000));
    pty.writeFar("\x13"); // DC3
    // What was under way arrives; then nothing more.
    pumpUntil(pty, [] { return false; }, 300);
    // The count after 300 ms of settling is the paused level; the next 700 ms must add nothing,
    // and the sender must not have finished.
    const qsizetype paused = pty.received().size();
    pumpUntil(pty, [] { return false; }, 700);
    EXPECT_EQ(pty.received().size(), paused);
    EXPECT_FALSE(run.finished);
    // Fewer bytes than the whole converted program arrived, so the pause came before the end.
    EXPECT_LT(paused, withLineEnds(program, "\n").size());
    // DC1 resumes; the full comparison then requires that no byte was lost or repeated across the
    // pause.
    pty.writeFar("\x11"); // DC1
    const QByteArray expected = withLineEnds(program, "\n");
    ASSERT_TRUE(pumpUntil(pty, [&] { return run.finished && pty.received().size() >= expected.size(); }, 20000));
    EXPECT_TRUE(run.ok);
    EXPECT_TRUE(pty.received() == expected);

    // Held longer than the time-out: reported, not waited for forever.
    PtyPair second;
    PortSettings quick = settingsFor(second, PortSettings::LineEnd::Lf, PortSettings::Flow::XonXoff);
    // With a one-second time-out, holding with DC3 and never resuming must end the transfer with
    // ok false and a Stalled error, well inside the 5 s wait.
    quick.writeTimeoutSeconds = 1;
    Sending held(program, quick);
    ASSERT_TRUE(held.sender->start());
    ASSERT_TRUE(pumpUntil(second, [&] { return !second.received().isEmpty(); }, 5000));
    second.writeFar("\x13");
    ASSERT_TRUE(pumpUntil(second, [&] { return held.finished; }, 5000));
    EXPECT_FALSE(held.ok);
    EXPECT_EQ(held.sender->error().kind, DncError::Stalled) << held.sender->error().systemText.toStdString();
    TextTable texts;
    // dncErrorMessage builds the text through the TextTable; the check only requires it to contain
    // 1, the value writeTimeoutSeconds was given.
    EXPECT_TRUE(dncErrorMessage(held.sender->error(), texts).contains(QStringLiteral("1")));
}

TEST(DncSend, FarEndClosedMidTransferEndsWithAMessage)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // 4 << 20 is 4194304 bytes, enough to keep the transfer going after the first 1000 bytes so
    // cut lands mid-stream.
    Sending run(QByteArray(4 << 20, 'X'), settingsFor(pty));
    ASSERT_TRUE(run.sender->start());
    ASSERT_TRUE(pumpUntil(pty, [&] { return pty.received().size() > 1000; }, 5000));
    // The far side goes away while the sender still has data; it must finish with ok false and an
    // Incomplete error instead of waiting.
    pty.cut();
    ASSERT_TRUE(pumpUntil(pty, [&] { return run.finished; }, 10000));
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.sender->error().kind, DncError::Incomplete);
    TextTable texts;
    EXPECT_TRUE(dncErrorMessage(run.sender->error(), texts).startsWith(QStringLiteral("Es konnte nicht alles übertragen werden.")));
}

TEST(DncSend, DevicesThatAreNotSerialPortsGiveTheOpenMessage)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plain.nc"));
    // A real file is named as a device so the test can check that a failed open does not write
    // into it; the last check reads it back.
    testsupport::writeFile(file, "G1\r\n");
    struct Case {
        QString device;
        int number;
    };
    // Each path fails for its own reason and must report its own errno: a missing path gives
    // ENOENT, a plain file and /dev/null give ENOTTY, and a directory gives EISDIR.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing")), ENOENT},
        {file, ENOTTY},
        {dir.path(), EISDIR},
        {QStringLiteral("/dev/null"), ENOTTY},
    };
    TextTable texts;
    for (const Case& c : cases) {
        PortSettings s;
        s.device = c.device;
        const QByteArray program = "G1\r\n";
        // The read callback captures program by reference; program is declared before sender, so
        // it outlives the sender.
        DncSender sender([&](qint64 pos, qint64 len) { return program.mid(pos, len); }, program.size(), s);
        EXPECT_FALSE(sender.start()) << c.device.toStdString();
        EXPECT_EQ(sender.error().kind, DncError::Open);
        EXPECT_EQ(sender.error().number, c.number) << c.device.toStdString();
        // The expected text is the open-failure template filled with the errno number and its
        // strerror text in the local encoding.
        EXPECT_EQ(dncErrorMessage(sender.error(), texts),
                  QStringLiteral("Das Öffnen des Ports schlug fehl. Fehlernummer: %1; %2")
                      .arg(c.number)
                      .arg(QString::fromLocal8Bit(std::strerror(c.number))));
    }
    EXPECT_EQ(testsupport::readFile(file), QByteArray("G1\r\n")) << "a file named as the device stays as it was";
}

TEST(DncReceive, UntilTheEndCharacterOrAStop)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    // With both characters set to %, reception starts at the first % and ends at the second, with
    // what comes before and after dropped.
    PortSettings s = settingsFor(pty);
    s.startChar = '%';
    s.endChar = '%';
    DncReceiver receiver(s);
    bool finished = false;
    QObject::connect(&receiver, &DncReceiver::finished, [&](bool) { finished = true; });
    ASSERT_TRUE(receiver.start());
    // Noise ahead of the start character must not appear in the text.
    pty.writeFar("noise\r\n%\r\nO1 G1 X5\r\n");
    // The pause splits the input into two reads, so the receiver has to carry its state from one
    // chunk to the next; the second chunk also carries a NUL byte.
    pumpUntil(pty, [] { return false; }, 200);
    pty.writeFar(bytes("N2\0G0\r\n%\r\nafter"));
    ASSERT_TRUE(pumpUntil(pty, [&] { return finished; }, 5000));
    // The text runs from the first % through the second, both kept, with the NUL in place and
    // "after" dropped.
    EXPECT_EQ(receiver.text(), bytes("%\r\nO1 G1 X5\r\nN2\0G0\r\n%"));
    // The kept text is 21 bytes, so a count of at least 30 shows bytesReceived also counts bytes
    // outside the text, such as the noise.
    EXPECT_GE(receiver.bytesReceived(), 30);

    PtyPair other;
    // Without start or end characters the receiver keeps everything until stop is called.
    DncReceiver plain(settingsFor(other));
    ASSERT_TRUE(plain.start());
    other.writeFar("G1 X1\r\n");
    // 7 is the length of "G1 X1\r\n"; waiting on the count makes sure every byte arrived before
    // stop.
    ASSERT_TRUE(pumpUntil(other, [&] { return plain.bytesReceived() == 7; }, 5000));
    plain.stop();
    EXPECT_EQ(plain.text(), QByteArray("G1 X1\r\n"));
    EXPECT_FALSE(plain.isRunning());
}

TEST(DncCommandLine, SendsAndReportsFailures)
{
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    QTemporaryDir home;
    const QString program = testsupport::corpusDir() + QStringLiteral("/gcode/O220001.nc");
    QProcess lettrax;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // HOME and XDG_DATA_HOME point into a temporary folder, so the child process keeps its data
    // and settings there.
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    lettrax.setProcessEnvironment(env);
    // Runs the application binary in --dnc-send mode with every port option on the command line;
    // LF line ends let withLineEnds give the expected bytes.
    lettrax.start(testsupport::binaryPath(), {QStringLiteral("--dnc-send"), program, pty.nearPath(),
                                              QStringLiteral("--baud"), QStringLiteral("115200"),
                                              QStringLiteral("--data-bits"), QStringLiteral("8"),
                                              QStringLiteral("--parity"), QStringLiteral("none"),
                                              QStringLiteral("--line-end"), QStringLiteral("lf"),
                                              QStringLiteral("--flow"), QStringLiteral("rtscts")});
    const QByteArray expected = withLineEnds(testsupport::readFile(program), "\n");
    // The process must have exited and every byte must have arrived; stderr is printed on failure.
    ASSERT_TRUE(pumpUntil(pty, [&] { return lettrax.state() == QProcess::NotRunning && pty.received().size() >= expected.size(); }, 20000))
        << lettrax.readAllStandardError().toStdString();
    EXPECT_EQ(lettrax.exitCode(), 0) << lettrax.readAllStandardError().toStdString();
    EXPECT_TRUE(pty.received() == expected);

    struct Case {
        QStringList args;
        int exitCode;
        const char* stderrPart;
    };
    // Exit code 1 is expected for a device or program file that cannot be opened or read, and 2
    // for a bad option value or a missing argument. Each case is recognised by part of its stderr
    // text.
    const Case cases[] = {
        {{program, home.filePath(QStringLiteral("nodevice"))}, 1, "No such file or directory"},
        {{home.filePath(QStringLiteral("none.nc")), pty.nearPath()}, 1, "cannot read"},
        {{program, pty.nearPath(), QStringLiteral("--parity"), QStringLiteral("sometimes")}, 2, "bad value"},
        {{program, pty.nearPath(), QStringLiteral("--data-bits"), QStringLiteral("9")}, 2, "bad value"},
        {{program}, 2, "PROGRAM and DEVICE"},
    };
    for (const Case& c : cases) {
        QProcess failing;
        failing.setProcessEnvironment(env);
        // Each case's arguments follow the --dnc-send switch.
        failing.start(testsupport::binaryPath(), QStringList{QStringLiteral("--dnc-send")} + c.args);
        ASSERT_TRUE(failing.waitForFinished(20000));
        EXPECT_EQ(failing.exitCode(), c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(failing.readAllStandardError().contains(c.stderrPart)) << c.stderrPart;
    }
}
