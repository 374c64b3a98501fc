/*
 * Edits the settings of a serial port. The editable port box is filled from QSerialPortInfo with
 * each port's system location as text and its description as item data; the label below shows the
 * description of the entry whose text matches. The other boxes map their indexes to PortSettings
 * fields, and the start and end character boxes go through kSpecialCharacters. setSettings clamps
 * a copy before filling the controls, and settings() reads them back and clamps again.
 */
#include "ui/cnc/PortSettingsDialog.h"

#include "ui/widgets/DialogControls.h"
#include "ui/widgets/TranslateAll.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSerialPortInfo>
#include <QVBoxLayout>

using namespace dialogcontrols;

// Entry i is the character for combo index i; index 0 holds -1 for "Keines". The order must match
// specialCharacterTexts().
const std::array<int, 7> PortSettingsDialog::kSpecialCharacters{-1, '%', 0x12, 0x14, 0x02, 0x03, 0x04};

namespace {

// data = true passes the box to keepUntranslated; baud, data bits and stop bits use it, parity,
// line end, flow and the character boxes do not.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, bool data)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    if (data)
        keepUntranslated(box);
    return box;
}

QStringList specialCharacterTexts()
{
    return {QStringLiteral("Keines"), QStringLiteral("%"), QStringLiteral("DC2 (12h)"), QStringLiteral("DC4 (14h)"),
            QStringLiteral("STX (02h)"), QStringLiteral("ETX (03h)"), QStringLiteral("EOT (04h)")};
}

// A character not in the table maps to index 0, "Keines". Example: 0x14 is at index 3, "DC4
// (14h)".
int indexOfCharacter(int c)
{
    const auto& all = PortSettingsDialog::kSpecialCharacters;
    const auto it = std::find(all.begin(), all.end(), c);
    return it == all.end() ? 0 : int(it - all.begin());
}

} // namespace

PortSettingsDialog::PortSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TPortConfigForm"));
    setWindowTitle(QStringLiteral("Port Einstellungen"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    port_ = new QComboBox(this);
    port_->setObjectName(QStringLiteral("PortNummer"));
    // Editable so that a device not in the list can be typed.
    port_->setEditable(true);
    port_->setMinimumContentsLength(24);
    keepUntranslated(port_);
    addRow(grid, this, u"Port Nummer:", port_);
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("PortBeschreibung"));
    keepUntranslated(description_);
    grid->addWidget(description_, grid->rowCount(), 1);
    baud_ = list(this, "BaudRate", PortSettings::baudTexts(), true);
    dataBits_ = list(this, "DataBits", PortSettings::dataBitsTexts(), true);
    parity_ = list(this, "Parity", PortSettings::parityTexts(), false);
    stopBits_ = list(this, "StopBits", PortSettings::stopBitsTexts(), true);
    addRow(grid, this, u"Baud Rate:", baud_);
    addRow(grid, this, u"Anzahl der Datenbits:", dataBits_);
    addRow(grid, this, u"Parität:", parity_);
    addRow(grid, this, u"Stop Bits:", stopBits_);
    lineEnd_ = list(this, "LineEnd", {QStringLiteral("CR LF"), QStringLiteral("LF"), QStringLiteral("CR"), QStringLiteral("Keines")}, false);
    flow_ = list(this, "Flow", {QStringLiteral("Keine"), QStringLiteral("RTS/CTS"), QStringLiteral("XON/XOFF")}, false);
    timeout_ = integerEdit(this, "WriteTimeout", 30, 1, 86400);
    start_ = list(this, "StartChar", specialCharacterTexts(), false);
    end_ = list(this, "EndChar", specialCharacterTexts(), false);
    addRow(grid, this, u"Zeilenende:", lineEnd_);
    addRow(grid, this, u"Flusssteuerung:", flow_);
    addRow(grid, this, u"Zeitlimit beim Senden:", timeout_, u"Sekunden");
    addRow(grid, this, u"Startzeichen:", start_);
    addRow(grid, this, u"Endzeichen:", end_);
    layout->addLayout(grid);
    layout->addWidget(okCancelButtons(this));
    // Both signals, so the label follows a chosen entry as well as typed text.
    connect(port_, &QComboBox::currentIndexChanged, this, &PortSettingsDialog::showDescription);
    connect(port_, &QComboBox::editTextChanged, this, &PortSettingsDialog::showDescription);
    // With no device, the first listed port stays selected after filling, if there is one.
    fillPorts(QString());
}

void PortSettingsDialog::fillPorts(const QString& device)
{
    port_->clear();
    // The manufacturer is appended only when the description doesn't already contain it, with ", "
    // only after a non-empty description. Example: "USB Serial" and "Maker" give "USB Serial,
    // Maker".
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString description = info.description();
        if (!info.manufacturer().isEmpty() && !description.contains(info.manufacturer()))
            description += (description.isEmpty() ? QString() : QStringLiteral(", ")) + info.manufacturer();
        port_->addItem(info.systemLocation(), description);
    }
    // A listed device is selected; an unlisted one is put into the edit text; an empty one leaves
    // the first entry.
    const int index = port_->findText(device);
    if (index >= 0)
        port_->setCurrentIndex(index);
    else if (!device.isEmpty())
        port_->setEditText(device);
    showDescription();
}

void PortSettingsDialog::showDescription()
{
    // The description comes from the entry whose text equals the current text, so a typed unknown
    // port hides the label.
    const int index = port_->findText(port_->currentText());
    description_->setText(index >= 0 ? port_->itemData(index).toString() : QString());
    description_->setVisible(!description_->text().isEmpty());
}

void PortSettingsDialog::setSettings(const PortSettings& s)
{
    PortSettings settings = s;
    settings.clampIndexes();
    QString device = settings.device;
    // A device name without '/' is replaced by settings.systemLocation() so it can match the
    // entries, which are system locations.
    if (!device.isEmpty() && !device.contains(QLatin1Char('/')))
        device = settings.systemLocation();
    fillPorts(device);
    baud_->setCurrentIndex(settings.baudIndex);
    dataBits_->setCurrentIndex(settings.dataBitsIndex);
    parity_->setCurrentIndex(settings.parityIndex);
    stopBits_->setCurrentIndex(settings.stopBitsIndex);
    lineEnd_->setCurrentIndex(int(settings.lineEnd));
    flow_->setCurrentIndex(int(settings.flow));
    timeout_->setValue(settings.writeTimeoutSeconds);
    start_->setCurrentIndex(indexOfCharacter(settings.startChar));
    end_->setCurrentIndex(indexOfCharacter(settings.endChar));
}

PortSettings PortSettingsDialog::settings() const
{
    PortSettings s;
    s.device = port_->currentText().trimmed();
    s.baudIndex = baud_->currentIndex();
    s.dataBitsIndex = dataBits_->currentIndex();
    s.parityIndex = parity_->currentIndex();
    s.stopBitsIndex = stopBits_->currentIndex();
    // max(0, …) turns the -1 of a box with no selection into the first value; clampIndexes at the
    // end covers the other index fields.
    s.lineEnd = PortSettings::LineEnd(std::max(0, lineEnd_->currentIndex()));
    s.flow = PortSettings::Flow(std::max(0, flow_->currentIndex()));
    s.writeTimeoutSeconds = timeout_->value();
    // Keeps the table index at 0 or above, so no selection reads as -1, no start character.
    s.startChar = kSpecialCharacters[std::size_t(std::max(0, start_->currentIndex()))];
    s.endChar = kSpecialCharacters[std::size_t(std::max(0, end_->currentIndex()))];
    s.clampIndexes();
    return s;
}

int PortSettingsDialog::portIndex() const
{
    // -1 when the text is a typed device that is not in the list.
    return port_->findText(port_->currentText());
}
