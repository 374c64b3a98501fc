#pragma once

#include "dnc/DncTransfer.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class PortSettingsDialog;
class ProgramLock;
class QDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class SettingsStore;
class TextEditor;
class TextTable;
class UserPrompts;

// What the "DNC" menu needs from its window.
struct DncHost {
    TextTable* texts = nullptr;
    SettingsStore* settings = nullptr;
    UserPrompts* prompts = nullptr;
    // The port indexes of the window's options file, and how to save it.
    std::array<int, 5>* portIndexes = nullptr;
    std::function<void()> saveOptions;
    // Makes an empty program the editor's text, asking about unsaved
    // changes first; false when the user keeps the current one.
    std::function<bool()> newProgram;
};

// The "DNC" menu of the CNC editor: "Senden" writes the program to the
// serial port with progress (lines, bytes) and "Abbrechen", the window
// staying usable; "Empfangen" reads a program from the control into a new
// text; "Port Einstellungen..." sets the port up.
class DncMenu : public QObject {
    Q_OBJECT
public:
    DncMenu(QMenu* menu, TextEditor* editor, DncHost host, QObject* parent = nullptr);
    ~DncMenu() override;

    void send();
    void receive();
    void portSettings();

    // The stored settings.
    PortSettings settings() const;
    PortSettingsDialog* settingsDialog();
    // The progress window of a transfer under way (null when none).
    QDialog* progressDialog() const { return progress_; }
    bool isBusy() const { return sender_ || receiver_; }
    // Ends a transfer: a send is cancelled, a reception keeps what arrived.
    void stop();

signals:
    // A transfer has ended (and its message, if any, was shown).
    void transferEnded(bool ok);

private:
    void openProgress(const QString& title, const QString& button);
    void closeProgress();
    void showError(const QString& message);

    TextEditor* editor_;
    DncHost host_;
    QPointer<PortSettingsDialog> dialog_;
    QPointer<QDialog> progress_;
    QLabel* progressText_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QPointer<DncSender> sender_;
    QPointer<DncReceiver> receiver_;
    std::unique_ptr<ProgramLock> lock_;
};
