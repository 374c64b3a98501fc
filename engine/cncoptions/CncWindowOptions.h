#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <array>

// The CNC window's options file: the serial port choices and five values of
// the DXF conversion page, 64 bytes little-endian:
//
//   0  int32 × 5  item indexes of "Port Nummer:", "Baud Rate:",
//                 "Anzahl der Datenbits:", "Stop Bits:", "Parität:"
//   20 int32      0, reserved (ignored on reading)
//   24 double × 5 "Sicherer Z Abstand:", "Frästiefe:", "Vorschub:",
//                 "Länge Anschnitt:", "Länge Anschnitt Kreis:"
//
// The window keeps it under its own name beside the main window's
// options.dat, whose layout differs.
struct CncWindowOptions {
    static constexpr qsizetype kFileSize = 64;

    // Order of portIndexes, as in the file.
    enum PortChoice { PortNummer, BaudRate, DataBits, StopBits, Parity, PortChoices };

    // COM1, 9600 baud, 7 data bits, 1 stop bit, even parity.
    std::array<int, PortChoices> portIndexes{0, 5, 1, 0, 0};
    double sicher = -1;
    double tiefe = 1;
    double vorschub = 0.5;
    double langschn = 10;
    double langschnkreis = 20;

    // Takes each field that data holds completely; the rest keep their
    // values. A value that is not a finite number is left out too. The
    // indexes are taken as stored: the port dialog checks them against its
    // lists.
    void readBytes(QByteArrayView data);
    QByteArray toBytes() const;

    // readBytes on the file's first 64 bytes. False, with nothing changed,
    // when the file cannot be opened.
    bool read(const QString& path);
    // Writes the whole layout atomically; false when it could not be written.
    bool write(const QString& path) const;

    friend bool operator==(const CncWindowOptions&, const CncWindowOptions&) = default;
};

inline constexpr char16_t kCncOptionsFileName[] = u"cncoptions.dat";
