#pragma once
// A clean program start for each test: the program folder and the per-user
// settings in a temporary folder, every global back to its start value, the
// shell's windows registered.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "ScriptedDialogs.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/VentanasShell.h"
#include "platform/settings/IniFile.h"

// Settings and program folder inside the folder, globals back to their start,
// the shell's windows registered.
inline void ArranqueLimpio(const QTemporaryDir& carpeta) {
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta.filePath("config"));
  FijarRutaApp(carpeta.filePath("ZerbatSQL"));
  ReiniciarPrograma();
  RegistrarVentanasShell();
}

class EntornoShell : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(carpeta_.isValid());
    ArranqueLimpio(carpeta_);
  }
  void TearDown() override { ReiniciarPrograma(); }

  QString ruta(const QString& nombre) const { return RutaApp() + "/" + nombre; }
  QString ini() const { return ruta("vbZerbatMnu.ini"); }
  void escribir(const QString& seccion, const QString& clave, const QString& valor) const {
    zbt::settings::EscribirINI(ini(), seccion, clave, valor);
  }
  QString leer(const QString& seccion, const QString& clave) const {
    return zbt::settings::LeerINI(ini(), seccion, clave, "<falta>");
  }
  // A profile file with one MySQL profile, as the run command writes it.
  void perfilUnico(const QString& comentario = "Local") const {
    escribir("CONEXION", "TipoBD", "MYSQL50");
    escribir("CN1", "Comentario", comentario);
    escribir("CN1", "Host", "127.0.0.1");
    escribir("CN1", "Puerto", "3307");
    escribir("CN1", "BaseDatos", "Demo");
    escribir("CN1", "AÑO", "0000");
  }
  zbt::test::ScriptedDialogs& dialogos() { return zbt::test::scriptedDialogs(); }

  QTemporaryDir carpeta_;
};
