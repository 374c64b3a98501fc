/*
 * Runs a piece-by-piece job in time slices. start() calls step repeatedly for up to kInlineMs. If
 * work remains, a zero-interval timer keeps calling tick(), which works about 50 ms per call and
 * then returns to the event loop. Once kDialogDelayMs have passed since start, tick opens a
 * window-modal progress dialog whose bar is fed from progress. Completion and cancel both go
 * through end(), which stops the timer, removes the dialog, calls finish once and schedules the
 * object's own deletion.
 */
#include "ui/editor/LongRun.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

LongRun::LongRun(QWidget* owner, QString title, std::function<bool()> step, std::function<int()> progress,
                 std::function<void(bool)> finish)
    : QObject(owner), owner_(owner), title_(std::move(title)), step_(std::move(step)),
      progress_(std::move(progress)), finish_(std::move(finish)), timer_(new QTimer(this))
{
    // A zero interval fires whenever the event loop has no other work, so painting and input are
    // handled between slices.
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, &LongRun::tick);
}

LongRun::~LongRun()
{
    delete dialog_;
}

void LongRun::start()
{
    running_ = true;
    clock_.start();
    // A job that finishes here ends inside start(): finish runs before start returns and no dialog
    // ever appears.
    while (clock_.elapsed() < kInlineMs) {
        if (step_()) {
            end(false);
            return;
        }
    }
    timer_->start();
}

void LongRun::tick()
{
    // A timeout already queued when end() ran is ignored.
    if (!running_)
        return;
    QElapsedTimer slice;
    slice.start();
    // About 50 ms of work between two looks at the event queue.
    while (slice.elapsed() < 50) {
        if (step_()) {
            end(false);
            return;
        }
    }
    // owner_ is a QPointer, so no dialog is created once the owner widget is gone.
    if (!dialog_ && clock_.elapsed() >= kDialogDelayMs && owner_) {
        dialog_ = new QDialog(owner_->window());
        dialog_->setWindowTitle(title_);
        dialog_->setWindowModality(Qt::WindowModal);
        auto* layout = new QVBoxLayout(dialog_);
        bar_ = new QProgressBar(dialog_);
        bar_->setRange(0, 1000);
        layout->addWidget(bar_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, dialog_);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::rejected, this, &LongRun::cancel);
        // Closing the dialog through Esc or its frame also counts as cancel.
        connect(dialog_, &QDialog::rejected, this, &LongRun::cancel);
        dialog_->open();
    }
    if (bar_)
        bar_->setValue(progress_());
}

void LongRun::cancel()
{
    if (running_)
        end(true);
}

void LongRun::end(bool cancelled)
{
    running_ = false;
    timer_->stop();
    if (dialog_) {
        // The dialog is cut from this object first, so none of its later signals can call cancel.
        dialog_->disconnect(this);
        dialog_->hide();
        dialog_->deleteLater();
        dialog_ = nullptr;
        bar_ = nullptr;
    }
    if (finish_) {
        // finish_ is moved out and cleared before the call, so it runs only once even if finish
        // re-enters the run.
        auto finish = std::move(finish_);
        finish_ = nullptr;
        finish(cancelled);
    }
    // The object deletes itself once control returns to the event loop.
    deleteLater();
}
