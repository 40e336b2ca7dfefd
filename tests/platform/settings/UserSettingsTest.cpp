/*
 * Saves, reads and deletes settings as one sequence, in which each expectation depends on the
 * calls before it.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "platform/settings/UserSettings.h"

using namespace zbt::settings;

TEST(UserSettings, StoredByApplicationSectionAndKeyInAnyCase) {
  QTemporaryDir dir;
  // Comes before the first access, so that the user's files are created under the temporary
  // directory and not in the real profile.
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
  EXPECT_EQ(GetSetting("ZerbatSQL", "Opciones", "Ruta", "nada"), "nada");
  SaveSetting("ZerbatSQL", "Opciones", "Ruta", "/srv/zerbat");
  SaveSetting("ZerbatSQL", "COM", "Mostrar sugerencias al iniciar", 0);
  EXPECT_EQ(GetSetting("ZerbatSQL", "opciones", "RUTA"), "/srv/zerbat");
  SaveSetting("ZerbatSQL", "OPCIONES", "ruta", "/otra");
  EXPECT_EQ(GetSetting("ZerbatSQL", "Opciones", "Ruta"), "/otra");
  EXPECT_EQ(GetSetting("ZerbatSQL", "COM", "Mostrar sugerencias al iniciar"), "0");
  EXPECT_EQ(GetSetting("OtraApp", "Opciones", "Ruta", "-"), "-");
  EXPECT_TRUE(settingsFile("ZerbatSQL").startsWith(dir.path()));
  DeleteSetting("ZerbatSQL", "opciones", "ruta");
  EXPECT_EQ(GetSetting("ZerbatSQL", "Opciones", "Ruta", "-"), "-");
  // Without a key the whole section goes, here named in another case than when it was saved.
  DeleteSetting("ZerbatSQL", "com");
  EXPECT_EQ(GetSetting("ZerbatSQL", "COM", "Mostrar sugerencias al iniciar", "-"), "-");
}
