#include "ui/writers/WriterRun.h"

#include "platform/font/FontEngine.h"

#include <QProgressDialog>
#include <QThread>
#include <QTimer>
#include <climits>

namespace {

// The progress bar counts in ints; long runs are shown in steps.
int stepsOf(std::int64_t total)
{
    int scale = 1;
    while (total / scale > INT_MAX / 2)
        scale *= 2;
    return scale;
}

} // namespace

WriterRun* WriterRun::start(QWidget* parent, const QString& label, const QString& cancelText,
                            std::int64_t totalCharacters, Work work, Finished finished)
{
    return new WriterRun(parent, label, cancelText, totalCharacters, std::move(work), std::move(finished));
}

WriterRun::WriterRun(QWidget* parent, const QString& label, const QString& cancelText, std::int64_t totalCharacters,
                     Work work, Finished finished)
    : QObject(parent), finished_(std::move(finished)), total_(std::max<std::int64_t>(totalCharacters, 1)),
      scale_(stepsOf(total_))
{
    dialog_ = new QProgressDialog(label, cancelText, 0, int(total_ / scale_), parent);
    dialog_->setObjectName(QStringLiteral("WriterProgress"));
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(400);
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    connect(dialog_, &QProgressDialog::canceled, this, &WriterRun::cancel);

    timer_ = new QTimer(this);
    timer_->setInterval(100);
    connect(timer_, &QTimer::timeout, this, [this] {
        dialog_->setValue(int(std::min(progress_.characters.load(), total_) / scale_));
    });

    thread_ = QThread::create([this, work = std::move(work)] {
        try {
            platform::FontEngine fonts;
            work(fonts, progress_);
            completed_ = true;
        } catch (const writers::RunCancelled&) {
        } catch (const std::exception&) {
            // Out of memory and the like: the run did not complete.
        }
    });
    connect(thread_, &QThread::finished, this, &WriterRun::workDone, Qt::QueuedConnection);
    timer_->start();
    dialog_->setValue(0);
    thread_->start();
}

WriterRun::~WriterRun()
{
    if (thread_) {
        progress_.cancel = true;
        thread_->wait();
        delete thread_;
    }
    delete dialog_;
}

void WriterRun::cancel() { progress_.cancel = true; }

void WriterRun::workDone()
{
    timer_->stop();
    // The dialog goes now, not with the run: `finished` may open a modal
    // dialog whose event loop keeps this run alive, and the progress
    // dialog's own show timer would put it, application-modal, over that
    // dialog.
    delete dialog_;
    dialog_ = nullptr;
    thread_->wait();
    const bool completed = completed_ && !progress_.cancel.load();
    Finished finished = std::move(finished_);
    deleteLater();
    if (finished)
        finished(completed);
}
