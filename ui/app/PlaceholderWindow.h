#pragma once

#include <QDialog>

// A window of the program whose content has not been built yet: it exists
// with its caption so the rest of the program can already name and show it.
class PlaceholderWindow : public QDialog {
    Q_OBJECT
public:
    PlaceholderWindow(const QString& className, const QString& caption, QWidget* parent = nullptr);
};
