#pragma once

#include <QDialog>

// "Info": what the program is and who made it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};
