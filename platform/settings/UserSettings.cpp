/*
 * Keeps each application's settings as text in its own INI file through QSettings, opened afresh
 * for every call. Section and key are first turned into the spelling already stored, then read,
 * written or removed under "section/key"; changes are synced before the call returns.
 */
#include "platform/settings/UserSettings.h"

#include <QSettings>
#include <memory>

namespace zbt::settings {

namespace {

// Every application of the system keeps its own file in one folder.
constexpr const char* kOrganisation = "Zerbat";

std::unique_ptr<QSettings> open(const QString& appName) {
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation),
                                     appName);
}

// The spelling under which a name is stored already, so "opciones" finds "Opciones".
QString stored(const QStringList& names, const QString& wanted) {
  for (const QString& n : names)
    if (n.compare(wanted, Qt::CaseInsensitive) == 0) return n;
  return wanted;
}

QString groupOf(QSettings& s, const QString& section) { return stored(s.childGroups(), section); }

// The group is entered so that childKeys lists this section's keys, and left again before groupOf
// runs a second time, because childGroups is relative to the current group. With "Opciones/Puerto"
// stored, "opciones" and "PUERTO" give "Opciones/Puerto"; a name not stored yet keeps the caller's
// spelling.
QString keyOf(QSettings& s, const QString& section, const QString& key) {
  s.beginGroup(groupOf(s, section));
  const QString k = stored(s.childKeys(), key);
  s.endGroup();
  return groupOf(s, section) + QLatin1Char('/') + k;
}

}  // namespace

QString GetSetting(const QString& appName, const QString& section, const QString& key, const QString& defaultValue) {
  auto s = open(appName);
  return s->value(keyOf(*s, section, key), defaultValue).toString();
}

void SaveSetting(const QString& appName, const QString& section, const QString& key, const QVariant& value) {
  auto s = open(appName);
  s->setValue(keyOf(*s, section, key), value.toString());
  s->sync();
}

void DeleteSetting(const QString& appName, const QString& section, const QString& key) {
  auto s = open(appName);
  s->remove(key.isEmpty() ? groupOf(*s, section) : keyOf(*s, section, key));
  s->sync();
}

QString settingsFile(const QString& appName) { return open(appName)->fileName(); }

}  // namespace zbt::settings
