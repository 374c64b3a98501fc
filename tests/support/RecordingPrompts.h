#pragma once

#include "ui/frame/UserPrompts.h"

#include <QStringList>

// Message boxes for widget tests: each box is recorded as "caption|text",
// and every question gets the answer the test set.
class RecordingPrompts : public UserPrompts {
public:
    void information(QWidget*, const QString& caption, const QString& text) override { record(caption, text); }
    void error(QWidget*, const QString& caption, const QString& text) override { record(caption, text); }
    QMessageBox::StandardButton question(QWidget*, const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons) override
    {
        record(caption, text);
        return answer;
    }

    QStringList shown;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;

private:
    void record(const QString& caption, const QString& text) { shown << caption + QStringLiteral("|") + text; }
};
