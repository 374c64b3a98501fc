#pragma once

#include "ui/widgets/UserPrompts.h"

#include <QStringList>

#include <vector>

// Message boxes for widget tests: each box is recorded as "caption|text";
// questions take the queued answers front to back, then answer.
class RecordingPrompts : public UserPrompts {
public:
    void information(QWidget*, const QString& caption, const QString& text) override { record(caption, text); }
    void error(QWidget*, const QString& caption, const QString& text) override { record(caption, text); }
    QMessageBox::StandardButton question(QWidget*, const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons) override
    {
        record(caption, text);
        if (answers.empty())
            return answer;
        const QMessageBox::StandardButton next = answers.front();
        answers.erase(answers.begin());
        return next;
    }

    QStringList shown;
    std::vector<QMessageBox::StandardButton> answers;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;

private:
    void record(const QString& caption, const QString& text) { shown << caption + QStringLiteral("|") + text; }
};
