/*
 * Adds the DNC menu's send, receive and port settings items and runs transfers over the configured
 * port. A transfer creates a DncSender or DncReceiver, locks the editor's program with a
 * ProgramLock and opens a window-modal progress dialog whose stop button, Escape or close box call
 * stop. When the transfer's finished signal arrives, the progress dialog, the lock and the
 * transfer object are released, errors are reported and transferEnded is emitted. Port settings
 * come from the settings store and from the port index array shared with the editor window through
 * DncHost.
 */
#include "ui/cnc/DncMenu.h"

#include "dnc/DncTransfer.h"
#include "dnc/StoredPortSettings.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "ui/cnc/PortSettingsDialog.h"
#include "ui/cnc/ProgramLock.h"
#include "ui/editor/TextEditor.h"
#include "ui/widgets/TranslateAll.h"
#include "ui/widgets/UserPrompts.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QAction* addItem(QMenu* menu, const char16_t* german)
{
    QAction* action = menu->addAction(QString::fromUtf16(german));
    // The German caption is kept in data, so it stays available after the visible text is
    // translated.
    action->setData(QString::fromUtf16(german));
    return action;
}

} // namespace

DncMenu::DncMenu(QMenu* menu, TextEditor* editor, DncHost host, QObject* parent)
    : QObject(parent), editor_(editor), host_(std::move(host))
{
    connect(addItem(menu, u"Senden"), &QAction::triggered, this, &DncMenu::send);
    connect(addItem(menu, u"Empfangen"), &QAction::triggered, this, &DncMenu::receive);
    menu->addSeparator();
    connect(addItem(menu, u"Port Einstellungen..."), &QAction::triggered, this, &DncMenu::portSettings);
    // Items are disabled, not hidden, while busy, and are re-checked each time the menu opens.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        for (QAction* a : menu->actions())
            a->setEnabled(!isBusy());
    });
}

DncMenu::~DncMenu()
{
    // The lock is released before the transfer objects are deleted.
    lock_.reset();
    delete sender_;
    delete receiver_;
}

PortSettings DncMenu::settings() const
{
    return storedPortSettings(*host_.settings, *host_.portIndexes);
}

PortSettingsDialog* DncMenu::settingsDialog()
{
    // Made once on first use, translated once, and parented to the editor's window.
    if (!dialog_) {
        dialog_ = new PortSettingsDialog(editor_->window());
        TranslateAll(*host_.texts, dialog_);
    }
    return dialog_;
}

void DncMenu::portSettings()
{
    PortSettingsDialog* dialog = settingsDialog();
    dialog->setSettings(settings());
    if (dialog->exec() == QDialog::Accepted) {
        storePortSettings(*host_.settings, dialog->settings(), *host_.portIndexes);
        (*host_.portIndexes)[0] = std::max(0, dialog->portIndex());
        host_.settings->sync();
    }
    // Closing the dialog writes the options file, as the window does.
    if (host_.saveOptions)
        host_.saveOptions();
}

void DncMenu::showError(const QString& message)
{
    host_.prompts->error(editor_->window(), QString(), message);
}

void DncMenu::openProgress(const QString& title, const QString& button)
{
    auto* dialog = new QDialog(editor_->window());
    dialog->setObjectName(QStringLiteral("DncProgress"));
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    progressText_ = new QLabel(dialog);
    progressText_->setMinimumWidth(320);
    layout->addWidget(progressText_);
    progressBar_ = new QProgressBar(dialog);
    // The bar runs from 0 to 1000; the sender's progress value is set on it directly.
    progressBar_->setRange(0, 1000);
    layout->addWidget(progressBar_);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* stopButton = buttons->addButton(button, QDialogButtonBox::RejectRole);
    stopButton->setObjectName(QStringLiteral("stop"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &DncMenu::stop);
    // Escape and the close box end the transfer the same way.
    connect(dialog, &QDialog::rejected, this, &DncMenu::stop);
    progress_ = dialog;
    // open returns at once; the transfer goes on through the event loop and its signals.
    dialog->open();
}

void DncMenu::closeProgress()
{
    if (progress_) {
        // Disconnecting first keeps the dialog's signals from reaching stop after the transfer has
        // ended.
        progress_->disconnect(this);
        progress_->hide();
        progress_->deleteLater();
    }
    progress_ = nullptr;
    progressText_ = nullptr;
    progressBar_ = nullptr;
}

void DncMenu::stop()
{
    if (sender_)
        sender_->cancel();
    if (receiver_)
        receiver_->stop();
}

void DncMenu::send()
{
    if (isBusy() || editor_->isBusy())
        return;
    EditorDocument& doc = editor_->document();
    // The sender reads the document in pieces by position and length, up to the size taken now;
    // the lock below keeps the text from changing meanwhile.
    auto* sender = new DncSender([&doc](qint64 pos, qint64 len) { return doc.mem().getdata(pos, len); }, doc.size(),
                                 settings(), this);
    // When the start fails, nothing is locked and no dialog opens.
    if (!sender->start()) {
        showError(dncErrorMessage(sender->error(), *host_.texts));
        delete sender;
        return;
    }
    sender_ = sender;
    // The text is read while it goes out: it stays as it is until then.
    lock_ = std::make_unique<ProgramLock>(editor_);
    TextTable& texts = *host_.texts;
    openProgress(texts.Translate(u"Senden"), texts.Translate(u"Abbrechen"));
    auto show = [this, sender, &texts] {
        // Checked because progress can still arrive after closeProgress has cleared the label.
        if (!progressText_)
            return;
        progressText_->setText(texts.Translate(u"Gesendet: %1 Zeilen, %2 Bytes")
                                   .arg(sender->linesSent())
                                   .arg(sender->bytesSent()));
        progressBar_->setValue(sender->progress());
    };
    show();
    connect(sender, &DncSender::progressed, this, show);
    connect(sender, &DncSender::finished, this, [this, sender](bool ok) {
        closeProgress();
        lock_.reset();
        sender_ = nullptr;
        sender->deleteLater();
        // A cancel by the user ends without an error message.
        if (!ok && sender->error().kind != DncError::Cancelled)
            showError(dncErrorMessage(sender->error(), *host_.texts));
        emit transferEnded(ok);
    });
}

void DncMenu::receive()
{
    if (isBusy() || editor_->isBusy())
        return;
    // The new program may ask to save; if that is refused, the port is never opened.
    if (host_.newProgram && !host_.newProgram())
        return;
    const PortSettings port = settings();
    auto* receiver = new DncReceiver(port, this);
    if (!receiver->start()) {
        showError(dncErrorMessage(receiver->error(), *host_.texts));
        delete receiver;
        return;
    }
    receiver_ = receiver;
    lock_ = std::make_unique<ProgramLock>(editor_);
    TextTable& texts = *host_.texts;
    openProgress(texts.Translate(u"Empfangen"), texts.Translate(u"Empfang beenden"));
    // A range of 0 to 0 shows a busy bar, since the amount to receive is not known.
    progressBar_->setRange(0, 0);
    progressText_->setText(texts.Translate(u"Warte auf Daten vom Port %1").arg(port.device));
    connect(receiver, &DncReceiver::progressed, this, [this, receiver, &texts] {
        if (progressText_)
            progressText_->setText(texts.Translate(u"Empfangen: %1 Bytes").arg(receiver->bytesReceived()));
    });
    connect(receiver, &DncReceiver::finished, this, [this, receiver](bool ok) {
        closeProgress();
        lock_.reset();
        receiver_ = nullptr;
        receiver->deleteLater();
        // What arrived is kept, also when the line broke off.
        if (!receiver->text().isEmpty()) {
            editor_->insertText(receiver->text());
            // The caret goes to the start of the inserted text.
            editor_->setCaretPosition(0);
        }
        if (!ok)
            showError(dncErrorMessage(receiver->error(), *host_.texts));
        emit transferEnded(ok);
    });
}
