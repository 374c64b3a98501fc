#pragma once

#include "dnc/PortSettings.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>

class QSerialPort;
class QTimer;
class TextTable;

// Why a transfer did not complete.
struct DncError {
    enum Kind { None, Open, Configure, Incomplete, Stalled, Cancelled };
    Kind kind = None;
    // The system's error number (opening, configuring) or 0.
    int number = 0;
    // The system's text for the error.
    QString systemText;
    // Stalled: the time-out in seconds.
    int seconds = 0;
};

// The message box text for an error, in the table's language: editor
// message 11 with the number and the system's text for a port that cannot
// be opened, 9 for settings the device refuses, 8 (with the system's text)
// for a transfer that broke off, and a text of its own for a stall.
QString dncErrorMessage(const DncError& error, TextTable& texts);

// Opens a serial device for reading and writing, alone, and sets it up
// from the settings. False with error set when that fails.
bool openSerialPort(QSerialPort& port, const PortSettings& settings, DncError* error);

// Sends a program through a serial port without blocking: the program's
// bytes are read a piece at a time, each line end (CR LF, LF or a lone CR)
// is written as the chosen one (a last line without one gets it too), and
// only a small amount waits in the port's buffer, so a cancel or a pause of
// the far end (RTS/CTS, XON/XOFF, both honoured by the driver) takes effect
// at once. Other bytes, NUL bytes included, go out as they are. Runs in the
// caller's event loop.
class DncSender : public QObject {
    Q_OBJECT
public:
    using Reader = std::function<QByteArray(qint64 pos, qint64 len)>;

    DncSender(Reader reader, qint64 size, const PortSettings& settings, QObject* parent = nullptr);
    ~DncSender() override;

    // Opens and sets up the port and begins; false (error set, nothing
    // emitted) when the port cannot be used. An empty program finishes
    // without writing.
    bool start();
    void cancel();
    bool isRunning() const { return running_; }

    qint64 linesSent() const { return linesSent_; }
    qint64 bytesSent() const { return bytesSent_; }
    // 0…1000 of the program read so far.
    int progress() const;
    const DncError& error() const { return error_; }

signals:
    void progressed();
    // Emitted once; ok when every byte went out.
    void finished(bool ok);

private:
    void refill();
    void onBytesWritten(qint64 n);
    void onError();
    void checkStall();
    void end(DncError::Kind kind, const QString& text = {});
    void queue(const QByteArray& bytes);
    void queueSpecial(int character);

    Reader reader_;
    qint64 size_;
    PortSettings settings_;
    QByteArray lineEnd_;
    std::unique_ptr<QSerialPort> port_;
    QTimer* stallTimer_;
    QElapsedTimer lastProgress_;
    qint64 readPos_ = 0;
    bool pendingCr_ = false;
    bool lineOpen_ = false;
    bool allQueued_ = false;
    bool running_ = false;
    qint64 queued_ = 0;
    qint64 bytesSent_ = 0;
    qint64 linesSent_ = 0;
    // Stream offsets where queued lines end, oldest first.
    std::deque<qint64> lineEnds_;
    DncError error_;
};

// Receives a program from a control: every byte that arrives is kept until
// the end character arrives or the user stops. With a start character the
// bytes before it are dropped; start and end characters that are control
// characters are not kept, printable ones ("%") are.
class DncReceiver : public QObject {
    Q_OBJECT
public:
    explicit DncReceiver(const PortSettings& settings, QObject* parent = nullptr);
    ~DncReceiver() override;

    bool start();
    // Ends the reception, keeping what arrived.
    void stop();
    bool isRunning() const { return running_; }
    qint64 bytesReceived() const { return received_; }
    const QByteArray& text() const { return text_; }
    const DncError& error() const { return error_; }

signals:
    void progressed();
    // ok: the end character arrived or the user stopped; otherwise the
    // device failed (what arrived is kept).
    void finished(bool ok);

private:
    void onReadyRead();
    void onError();
    void end(bool ok);

    PortSettings settings_;
    std::unique_ptr<QSerialPort> port_;
    QByteArray text_;
    qint64 received_ = 0;
    bool started_ = false;
    bool running_ = false;
    DncError error_;
};
