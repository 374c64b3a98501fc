/*
 * Starts socat so that two pseudo-terminals are linked under the temporary folder as "near" and
 * "far", then opens the far link raw and non-blocking. The test reads from the far end with
 * drain() and writes to it with writeFar(). pumpUntil() alternates draining, checking done() and
 * running the Qt event loop, so the program's near side can work on its data while the test
 * watches what arrives.
 */
#include "PtyPair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include <fcntl.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    const QString link = QStringLiteral("pty,raw,echo=0,link=%1");
    socat_.start(QStringLiteral("socat"), {link.arg(dir_.filePath(QStringLiteral("near"))),
                                           link.arg(dir_.filePath(QStringLiteral("far")))});
    if (!socat_.waitForStarted(5000))
        return;
    QElapsedTimer clock;
    clock.start();
    // socat creates the links only after it has started, so this polls for up to 5 s in 10 ms
    // steps. If a link never appears, open fails, farFd_ stays -1 and ok() reports false.
    while (clock.elapsed() < 5000) {
        if (QFileInfo::exists(dir_.filePath(QStringLiteral("near"))) && QFileInfo::exists(dir_.filePath(QStringLiteral("far"))))
            break;
        QThread::msleep(10);
    }
    farFd_ = ::open(QFile::encodeName(dir_.filePath(QStringLiteral("far"))).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
}

PtyPair::~PtyPair()
{
    if (farFd_ >= 0)
        ::close(farFd_);
    cut();
}

QString PtyPair::nearPath() const
{
    return dir_.filePath(QStringLiteral("near"));
}

void PtyPair::drain()
{
    char buffer[65536];
    for (;;) {
        // The descriptor is non-blocking, so read returns -1 once nothing is waiting. This ends
        // the loop instead of blocking the test.
        const ssize_t n = ::read(farFd_, buffer, sizeof buffer);
        if (n <= 0)
            return;
        received_.append(buffer, n);
    }
}

void PtyPair::writeFar(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(farFd_, bytes.constData() + done, size_t(bytes.size() - done));
        // Partial writes move the offset on. A full buffer is retried every 1 ms, with no time
        // limit.
        if (n > 0)
            done += n;
        else
            QThread::msleep(1);
    }
}

void PtyPair::cut()
{
    if (socat_.state() != QProcess::NotRunning) {
        socat_.kill();
        socat_.waitForFinished(5000);
    }
}

bool pumpUntil(PtyPair& pty, const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        pty.drain();
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    // After the time runs out there is one last drain and check, so data that arrives right at the
    // end still counts.
    pty.drain();
    return done();
}
