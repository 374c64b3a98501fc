/*
 * Turns the dialog's list indexes and the command-line names into QSerialPort values. Indexes stay
 * plain ints, so the options file can hold them as they are. clampIndexes repairs stored values,
 * and every getter clamps again, so an index never reaches past its array. The setters return
 * false on an unknown value and leave the field unchanged.
 */
#include "dnc/PortSettings.h"

#include <QSerialPortInfo>

#include <algorithm>

// In the dialog's order; index 5, 9600, is the default.
const std::array<qint32, 8> PortSettings::kBaudRates{300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
const std::array<int, 3> PortSettings::kDataBits{6, 7, 8};
// Must stay in the same order as parityTexts and the names in setParity.
const std::array<QSerialPort::Parity, 5> PortSettings::kParities{QSerialPort::EvenParity, QSerialPort::MarkParity,
                                                                 QSerialPort::NoParity, QSerialPort::OddParity,
                                                                 QSerialPort::SpaceParity};

QStringList PortSettings::baudTexts()
{
    QStringList out;
    for (qint32 b : kBaudRates)
        out << QString::number(b);
    return out;
}

QStringList PortSettings::dataBitsTexts()
{
    // Must match kDataBits item for item.
    return {QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
}

QStringList PortSettings::stopBitsTexts()
{
    return {QStringLiteral("1"), QStringLiteral("2")};
}

QStringList PortSettings::parityTexts()
{
    return {QStringLiteral("Gerade/Even Parity"), QStringLiteral("Mark Parity"), QStringLiteral("Keine Parität"),
            QStringLiteral("Ungerade/Odd Parity"), QStringLiteral("Space Parity")};
}

void PortSettings::clampIndexes()
{
    auto clamp = [](int& index, std::size_t count, int fallback) {
        if (index < 0 || index >= int(count))
            index = fallback;
    };
    // Each fallback equals the struct's start value: 9600 baud, 7 data bits, even parity, one stop
    // bit.
    clamp(baudIndex, kBaudRates.size(), 5);
    clamp(dataBitsIndex, kDataBits.size(), 1);
    clamp(parityIndex, kParities.size(), 0);
    clamp(stopBitsIndex, 2, 0);
    // Limited to between 1 second and 86400 seconds, one day.
    writeTimeoutSeconds = std::clamp(writeTimeoutSeconds, 1, 86400);
    // Anything outside one byte means no character; for example 300 becomes −1.
    if (startChar < -1 || startChar > 255)
        startChar = -1;
    if (endChar < -1 || endChar > 255)
        endChar = -1;
}

qint32 PortSettings::baudRate() const
{
    // A free rate set from the command line takes precedence over the list.
    if (otherBaudRate > 0)
        return otherBaudRate;
    // Unlike clampIndexes, this clamps to the nearest end: baudIndex 12 gives 38400 here, but
    // clampIndexes would reset it to 9600.
    return kBaudRates[std::size_t(std::clamp(baudIndex, 0, int(kBaudRates.size()) - 1))];
}

QSerialPort::DataBits PortSettings::dataBits() const
{
    // 6, 7 and 8 equal the values of QSerialPort's Data6, Data7 and Data8.
    return QSerialPort::DataBits(kDataBits[std::size_t(std::clamp(dataBitsIndex, 0, 2))]);
}

QSerialPort::Parity PortSettings::parity() const
{
    return kParities[std::size_t(std::clamp(parityIndex, 0, 4))];
}

QSerialPort::StopBits PortSettings::stopBits() const
{
    // Any index other than 1 means one stop bit.
    return stopBitsIndex == 1 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

QSerialPort::FlowControl PortSettings::flowControl() const
{
    switch (flow) {
    case Flow::RtsCts:
        return QSerialPort::HardwareControl;
    case Flow::XonXoff:
        return QSerialPort::SoftwareControl;
    case Flow::None:
        break;
    }
    return QSerialPort::NoFlowControl;
}

QByteArray PortSettings::lineEndBytes() const
{
    switch (lineEnd) {
    case LineEnd::CrLf:
        return QByteArrayLiteral("\r\n");
    case LineEnd::Lf:
        return QByteArrayLiteral("\n");
    case LineEnd::Cr:
        return QByteArrayLiteral("\r");
    case LineEnd::None:
        break;
    }
    return {};
}

QString PortSettings::systemLocation() const
{
    // A name containing '/' is taken as a path; otherwise QSerialPortInfo resolves it, for example
    // "ttyUSB0" to its device path.
    if (device.contains(QLatin1Char('/')))
        return device;
    return QSerialPortInfo(device).systemLocation();
}

namespace {

template <typename T, std::size_t N>
bool pick(const QString& name, const std::pair<const char*, T> (&names)[N], T& out)
{
    // Comparison is exact and case-sensitive, so "CRLF" is refused and out is left as it was.
    for (const auto& [text, value] : names)
        if (name == QLatin1String(text)) {
            out = value;
            return true;
        }
    return false;
}

} // namespace

bool PortSettings::setLineEnd(const QString& name)
{
    static const std::pair<const char*, LineEnd> names[] = {
        {"crlf", LineEnd::CrLf}, {"lf", LineEnd::Lf}, {"cr", LineEnd::Cr}, {"none", LineEnd::None}};
    return pick(name, names, lineEnd);
}

bool PortSettings::setFlow(const QString& name)
{
    static const std::pair<const char*, Flow> names[] = {
        {"none", Flow::None}, {"rtscts", Flow::RtsCts}, {"xonxoff", Flow::XonXoff}};
    return pick(name, names, flow);
}

bool PortSettings::setParity(const QString& name)
{
    // In the order of the dialog's list.
    static const std::pair<const char*, int> names[] = {
        {"even", 0}, {"mark", 1}, {"none", 2}, {"odd", 3}, {"space", 4}};
    return pick(name, names, parityIndex);
}

bool PortSettings::setBaudRate(qint32 baud)
{
    const auto it = std::find(kBaudRates.begin(), kBaudRates.end(), baud);
    if (it != kBaudRates.end()) {
        // A listed rate clears otherBaudRate so the index is used; for example 9600 selects index
        // 5, while 57600 is kept in otherBaudRate and baudIndex keeps its old value.
        baudIndex = int(it - kBaudRates.begin());
        otherBaudRate = 0;
        return true;
    }
    if (baud <= 0)
        return false;
    otherBaudRate = baud;
    return true;
}

bool PortSettings::setDataBits(int bits)
{
    const auto it = std::find(kDataBits.begin(), kDataBits.end(), bits);
    if (it == kDataBits.end())
        return false;
    dataBitsIndex = int(it - kDataBits.begin());
    return true;
}

bool PortSettings::setStopBits(int bits)
{
    if (bits != 1 && bits != 2)
        return false;
    // 1 becomes index 0 and 2 becomes index 1, as stopBits() reads them.
    stopBitsIndex = bits - 1;
    return true;
}
