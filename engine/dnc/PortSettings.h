#pragma once

#include <QByteArray>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include <array>

// The serial port choices of "Port Einstellungen": the item indexes of the
// dialog's lists (as the options file keeps them) and what the lists add for
// older controls: the line end between blocks, flow control, a write time-out
// and optional start and end characters around the program.
struct PortSettings {
    enum class LineEnd { CrLf, Lf, Cr, None };
    enum class Flow { None, RtsCts, XonXoff };

    // The device: a name of the system's port list ("ttyUSB0") or a path.
    QString device;
    int baudIndex = 5;     // "9600"
    int dataBitsIndex = 1; // "7"
    int parityIndex = 0;   // "Gerade/Even Parity"
    int stopBitsIndex = 0; // "1"
    // A rate outside the list (command line only); 0 uses baudIndex.
    qint32 otherBaudRate = 0;
    LineEnd lineEnd = LineEnd::CrLf;
    Flow flow = Flow::None;
    // Seconds without a byte going out before a transfer counts as stalled.
    int writeTimeoutSeconds = 30;
    // −1: none; a printable character is sent as a line of its own, a
    // control character (DC2, DC4) as it is.
    int startChar = -1;
    int endChar = -1;

    // The dialog's lists, in item order.
    static const std::array<qint32, 8> kBaudRates;
    static const std::array<int, 3> kDataBits;
    static const std::array<QSerialPort::Parity, 5> kParities;
    static QStringList baudTexts();
    static QStringList dataBitsTexts();
    static QStringList stopBitsTexts();
    // German captions of the parity list.
    static QStringList parityTexts();

    // Indexes outside their lists fall back to the start values.
    void clampIndexes();

    qint32 baudRate() const;
    QSerialPort::DataBits dataBits() const;
    QSerialPort::Parity parity() const;
    QSerialPort::StopBits stopBits() const;
    QSerialPort::FlowControl flowControl() const;
    QByteArray lineEndBytes() const;

    // What the device name stands for on this system: a path as given, a
    // bare name as the port of that name.
    QString systemLocation() const;

    // Command-line values: "crlf|lf|cr|none", "none|rtscts|xonxoff",
    // "none|even|odd|mark|space"; false for anything else.
    bool setLineEnd(const QString& name);
    bool setFlow(const QString& name);
    bool setParity(const QString& name);
    // A rate of the list selects its item; any other positive rate is used
    // as it is.
    bool setBaudRate(qint32 baud);
    bool setDataBits(int bits);
    bool setStopBits(int bits);
};
