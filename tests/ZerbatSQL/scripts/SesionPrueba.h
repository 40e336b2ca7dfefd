#pragma once
// A known session for the script and view tests: every global back to its
// start, then a working date, month, branch and workstation set as the login
// would leave them, and a scratch folder for definition files.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "EntornoPrueba.h"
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

// The same session with a data environment on a scratch database of the
// test server (skipped without one, failed under CI).
class SesionConBase : public SesionPrueba {
 protected:
  void SetUp() override {
    SesionPrueba::SetUp();
    auto server = serverConfig();
    if (!server) {
      if (runningInCi()) FAIL() << "no test server";
      GTEST_SKIP() << "no test server";
    }
    db_ = std::make_unique<ScratchDatabase>(*server, QStringLiteral("qa"));
    ASSERT_TRUE(Conectar(ed_, *server, db_->name())) << ed_.LastErrorDesc().toStdString();
  }

  std::unique_ptr<ScratchDatabase> db_;
  ado::ZbtADO ed_;
};

}  // namespace zbt::test
