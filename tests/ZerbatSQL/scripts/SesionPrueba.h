#pragma once
// A known session for the script and view tests: every global back to its
// start, then a working date, month, branch and workstation set as the login
// would leave them, and a scratch folder for definition files.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/shell/Globales.h"

namespace zbt::test {

inline void FijarSesion() {
  ReiniciarGlobales();
  auto& g = Global();
  g.FechaPrograma = QDate(2026, 3, 15);
  g.PrimerDiaAnio = QDate(2026, 1, 1);
  g.UltimoDiaAnio = QDate(2026, 12, 31);
  g.PrimerDiaMes = QDate(2026, 3, 1);
  g.UltimoDiaMes = QDate(2026, 3, 31);
  g.MesActivo = QStringLiteral("2603");
  g.MesAnterior = QStringLiteral("2602");
  g.MesInicial = QStringLiteral("2601");
  g.MesCero = QStringLiteral("2600");
  g.AnioBD = QStringLiteral("2026");
  g.SucursalActiva = 2;
  g.PuestoActivo = 4;
  g.UsuarioActivo = QStringLiteral("GERENTE");
}

class SesionPrueba : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptedDialogs().reset();
    FijarSesion();
    ASSERT_TRUE(carpeta_.isValid());
  }
  void TearDown() override {
    EXPECT_FALSE(scriptedDialogs().pending());
    ReiniciarGlobales();
  }
  // A file in the scratch folder with the given text (CR LF line ends).
  QString archivo(const QString& nombre, QString texto) const {
    const QString ruta = carpeta_.filePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toUtf8());
    return ruta;
  }

  QTemporaryDir carpeta_;
};

}  // namespace zbt::test
