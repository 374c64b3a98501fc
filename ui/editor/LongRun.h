#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QDialog;
class QProgressBar;
class QTimer;
class QWidget;

// Drives a piece-by-piece operation (a search or a replace through a large
// document) from a timer, so the window keeps painting and the user can
// cancel. Short runs finish inside start() and never show anything; after
// a moment a window-modal progress dialog with a cancel button appears.
// The run deletes itself once finish has been called.
class LongRun : public QObject {
    Q_OBJECT
public:
    // step does a piece of the work and returns true when all is done;
    // progress reports 0…1000; finish is called once, with cancelled set
    // when the user stopped the run.
    LongRun(QWidget* owner, QString title, std::function<bool()> step, std::function<int()> progress,
            std::function<void(bool cancelled)> finish);
    ~LongRun() override;

    // Work done inside start() before the rest moves to the timer.
    static constexpr int kInlineMs = 150;
    // Delay before the progress dialog shows.
    static constexpr int kDialogDelayMs = 400;

    void start();
    bool isRunning() const { return running_; }
    void cancel();

private:
    void tick();
    void end(bool cancelled);

    QPointer<QWidget> owner_;
    QString title_;
    std::function<bool()> step_;
    std::function<int()> progress_;
    std::function<void(bool)> finish_;
    QTimer* timer_;
    QDialog* dialog_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QElapsedTimer clock_;
    bool running_ = false;
};
