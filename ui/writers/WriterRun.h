#pragma once

#include "writers/RunProgress.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QProgressDialog;
class QThread;
class QTimer;
class QWidget;

namespace outline {
class FontEngineInterface;
}

// One writer pass on a worker thread, so the window stays responsive: the
// work gets a font engine of its own and a RunProgress; a progress dialog
// with "Abbrechen" appears when the work takes longer than a moment.
// `finished` runs on the window's thread with whether the work completed
// (false when cancelled or failed). The run deletes itself afterwards.
class WriterRun : public QObject {
    Q_OBJECT
public:
    using Work = std::function<void(outline::FontEngineInterface& fonts, writers::RunProgress& progress)>;
    using Finished = std::function<void(bool completed)>;

    // totalCharacters: what the progress counts up to (characters times
    // passes).
    static WriterRun* start(QWidget* parent, const QString& label, const QString& cancelText,
                            std::int64_t totalCharacters, Work work, Finished finished);

    ~WriterRun() override;

    // Asks the work to stop at its next character.
    void cancel();
    // nullptr once the work has ended.
    QProgressDialog* progressDialog() const { return dialog_; }

private:
    WriterRun(QWidget* parent, const QString& label, const QString& cancelText, std::int64_t totalCharacters,
              Work work, Finished finished);
    void workDone();

    writers::RunProgress progress_;
    Finished finished_;
    QThread* thread_ = nullptr;
    QProgressDialog* dialog_ = nullptr;
    QTimer* timer_ = nullptr;
    std::int64_t total_ = 0;
    int scale_ = 1;
    bool completed_ = false;
};
