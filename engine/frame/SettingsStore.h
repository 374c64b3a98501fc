#pragma once

#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>

// The per-window settings store: one group per window (named after the
// window's class, for example "TMainForm"), keys named after the stored
// property ("arcscheck.Checked"). Kept as an INI file in the data folder so
// a user can read, copy or delete it.
class SettingsStore {
public:
    explicit SettingsStore(const QString& iniPath);

    QVariant value(const QString& window, const QString& key, const QVariant& fallback = {}) const;
    void setValue(const QString& window, const QString& key, const QVariant& value);
    bool contains(const QString& window, const QString& key) const;

    // Writes pending changes; false when the file cannot be written.
    bool sync();
    QString fileName() const;

private:
    std::unique_ptr<QSettings> settings_;
};
