#pragma once
// A known session for the script and view tests: every program-wide value
// back to its start, then a working date, month, branch and workstation set as the login
// would leave them, and a scratch folder for definition files.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "EntornoPrueba.h"
#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"

namespace zbt::test {

// The values the login would leave in the session in force.
inline void FijarValoresSesion() {
  auto& g = SesionActual();
  g.FechaPrograma = QDate(2026, 3, 15);
  g.PrimerDiaAnio = QDate(2026, 1, 1);
  g.UltimoDiaAnio = QDate(2026, 12, 31);
  g.PrimerDiaMes = QDate(2026, 3, 1);
  g.UltimoDiaMes = QDate(2026, 3, 31);
  g.MesActivo = QStringLiteral("2603");
  g.MesAnterior = QStringLiteral("2602");
  g.MesInicial = QStringLiteral("2601");
  g.MesCero = QStringLiteral("2600");
  Programa().AnioBD = QStringLiteral("2026");
  g.SucursalActiva = 2;
  g.PuestoActivo = 4;
  g.UsuarioActivo = QStringLiteral("GERENTE");
}

inline void FijarSesion() {
  ReiniciarPrograma();
  FijarValoresSesion();
}

// A script text with that identifier, declaration and body, run as one transaction.
inline QString TextoScript(const QString& id, const QString& parametros, const QString& cuerpo) {
  return "[CONFIG]\nIdScript = " + id + "\nModoExecute = Transaccion\nParametros = " + parametros +
         "\n[FINSECCION]\n[SCRIPT]\n" + cuerpo + "\n[FINSECCION]\n";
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
    ReiniciarPrograma();
  }
  // A file in the scratch folder with the given text (CR LF line ends).
  QString archivo(const QString& nombre, const QString& texto) const { return EscribirArchivo(carpeta_, nombre, texto); }

  QTemporaryDir carpeta_;
};

// The same session values on the shared session over a scratch company
// database (skipped without a server, failed under CI).
class SesionConBase : public SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("qa"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    FijarValoresSesion();
  }
};

}  // namespace zbt::test
