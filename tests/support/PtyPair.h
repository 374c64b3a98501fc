#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// Two pseudo-terminals joined by socat, as a serial cable between this
// program (near end) and a control (far end). The far end is opened raw and
// non-blocking for the test to read and write.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    bool ok() const { return farFd_ >= 0; }
    QString nearPath() const;
    // Everything the far end received so far is appended to received().
    void drain();
    QByteArray& received() { return received_; }
    void writeFar(const QByteArray& bytes);
    // Ends socat: the near end loses its partner.
    void cut();

private:
    QTemporaryDir dir_;
    QProcess socat_;
    int farFd_ = -1;
    QByteArray received_;
};

// Runs the event loop, draining the far end, until done() or timeoutMs.
bool pumpUntil(PtyPair& pty, const std::function<bool()>& done, int timeoutMs);
