/*
 * Wraps one INI-format QSettings. Each access joins window and key as "window/key", so every
 * window becomes its own INI section.
 */
#include "frame/SettingsStore.h"

namespace {

// For example, "TMainForm" and "arcscheck.Checked" give "TMainForm/arcscheck.Checked".
QString fullKey(const QString& window, const QString& key) { return window + QLatin1Char('/') + key; }

} // namespace

SettingsStore::SettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat))
{
}

QVariant SettingsStore::value(const QString& window, const QString& key, const QVariant& fallback) const
{
    return settings_->value(fullKey(window, key), fallback);
}

void SettingsStore::setValue(const QString& window, const QString& key, const QVariant& value)
{
    settings_->setValue(fullKey(window, key), value);
}

bool SettingsStore::contains(const QString& window, const QString& key) const
{
    return settings_->contains(fullKey(window, key));
}

bool SettingsStore::sync()
{
    settings_->sync();
    // The status after the flush tells whether writing the file, or an earlier read of it, failed.
    return settings_->status() == QSettings::NoError;
}

QString SettingsStore::fileName() const { return settings_->fileName(); }
