#pragma once

#include <QPointer>
#include <QString>
#include <vector>

class QAction;
class QObject;
class QWidget;
class SettingsStore;

// Keeps a window's position and a list of its control values in the settings
// store, the way each window lists its stored properties. Restore when the
// window is first shown, save when it closes.
//
//   FormSettings stored(settings, "TMainForm", this);
//   stored.add("arcscheck.Checked", ui.arcsCheck);   // QCheckBox, QAction
//   stored.add("FontHeight1Ed.Value", ui.height);     // QSpinBox, QDoubleSpinBox
//   stored.add("keinestege.Text", ui.noBridges);      // QLineEdit
//   stored.add("Anzlinien.ItemIndex", ui.pieces);     // QComboBox
class FormSettings {
public:
    FormSettings(SettingsStore& store, QString section, QWidget* window);

    void add(const QString& property, QObject* control);

    void restore();
    void save();

private:
    struct Entry {
        QString property;
        QPointer<QObject> control;
    };
    SettingsStore& store_;
    QString section_;
    QPointer<QWidget> window_;
    std::vector<Entry> entries_;
};
