#pragma once

#include "dnc/PortSettings.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QSpinBox;

// "Port Einstellungen": the device (the system's serial ports with their
// descriptions, or a typed path), the line settings of the control, and
// what older controls need: line end, flow control, a send time-out and
// start and end characters.
class PortSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PortSettingsDialog(QWidget* parent = nullptr);

    // Fills the controls; the port list is read from the system again.
    void setSettings(const PortSettings& settings);
    PortSettings settings() const;
    // Index of the device in the port list (−1 for a typed path).
    int portIndex() const;

    // The start and end character choices, in list order (−1: none).
    static const std::array<int, 7> kSpecialCharacters;

    QComboBox* portBox() const { return port_; }
    QComboBox* baudBox() const { return baud_; }
    QComboBox* dataBitsBox() const { return dataBits_; }
    QComboBox* parityBox() const { return parity_; }
    QComboBox* stopBitsBox() const { return stopBits_; }
    QComboBox* lineEndBox() const { return lineEnd_; }
    QComboBox* flowBox() const { return flow_; }
    QSpinBox* timeoutEdit() const { return timeout_; }
    QComboBox* startBox() const { return start_; }
    QComboBox* endBox() const { return end_; }

private:
    void fillPorts(const QString& device);
    void showDescription();

    QComboBox* port_;
    QLabel* description_;
    QComboBox* baud_;
    QComboBox* dataBits_;
    QComboBox* parity_;
    QComboBox* stopBits_;
    QComboBox* lineEnd_;
    QComboBox* flow_;
    QSpinBox* timeout_;
    QComboBox* start_;
    QComboBox* end_;
};
