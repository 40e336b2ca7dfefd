#pragma once
// The per-user settings store: values kept by application, section and key,
// as the original kept them for each user (program folder, serial port,
// printer choices, window options). Names match without regard to case.
#include <QString>
#include <QVariant>

namespace zbt::settings {

QString GetSetting(const QString& appName, const QString& section, const QString& key,
                   const QString& defaultValue = {});
void SaveSetting(const QString& appName, const QString& section, const QString& key, const QVariant& value);
// Removes one key, or the whole section when key is empty.
void DeleteSetting(const QString& appName, const QString& section, const QString& key = {});

// The file that holds one application's settings (INI format, under the user's configuration folder).
QString settingsFile(const QString& appName);

}  // namespace zbt::settings
