#pragma once

#include <QString>

class QWidget;

// The open and save dialogs of the single-line fonts and writers; tests put
// an answering stand-in in their place.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;

    // Filters are in the dialog's form ("Mittellinien Schriftart (*.mlf)").
    // Empty when cancelled.
    virtual QString openFileName(QWidget* parent, const QString& folder, const QString& filter);
    // Asks before overwriting; adds defaultSuffix to a name without one.
    virtual QString saveFileName(QWidget* parent, const QString& folder, const QString& filter,
                                 const QString& defaultSuffix);
};
