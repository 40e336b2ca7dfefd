#pragma once
// Initialisation files (the connection profile, report definitions) read and
// written with the rules the system's files were made for: section and key
// names in any case, the first match wins, the value trimmed and stripped of
// one pair of enclosing quotes and cut at 255 characters; files kept in their
// own encoding (Windows-1252 unless they already are UTF-8) and line ends.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zbt::settings {

// The longest value a read gives back.
inline constexpr int kIniValueMax = 255;

// The key's value; the default (trailing blanks removed) when the file, the
// section or the key is missing; "" when the key is there with no value.
QString LeerINI(const QString& path, const QString& section, const QString& key, const QVariant& defaultValue = {});

// A file read once and answered key by key with the same rules as LeerINI,
// for readers that take many keys from one file (report definitions).
class IniSnapshot {
 public:
  explicit IniSnapshot(const QString& path);
  bool exists() const { return exists_; }
  QString value(const QString& section, const QString& key, const QVariant& defaultValue = {}) const;

 private:
  QStringList lines_;
  bool exists_ = false;
};

// Writes key=value in the section, creating the file, the section and the key
// when missing; false when the file could not be written.
bool EscribirINI(const QString& path, const QString& section, const QString& key, const QVariant& value);

}  // namespace zbt::settings
