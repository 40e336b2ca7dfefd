#pragma once
// Session tests: a scratch company database (a new company's rows) with the
// session's data environment connected to it and registered as fmED, the
// per-user settings in a temporary folder, every session value back to its
// start, and the logged-in user "root" (level 5) on 15/03/2024 with the
// initial month 2400.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "CompanyDatabase.h"
#include "EntornoPrueba.h"
#include "ScriptedDialogs.h"
#include "ZerbatSQL/data/EntornoSesion.h"
#include "ZerbatSQL/sesion/ParametrosSesion.h"
#include "ZerbatSQL/shell/Globales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

class PruebaSesion : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogos().reset();
    ASSERT_TRUE(carpeta_.isValid());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, carpeta_.filePath("config"));
    ReiniciarGlobales();
    ParametrosPrg().Limpiar();
    auto server = zbt::test::serverConfig();
    if (!server) {
      if (zbt::test::runningInCi()) FAIL() << "no test server";
      GTEST_SKIP() << "no test server";
    }
    server_ = *server;
    db_ = std::make_unique<zbt::test::CompanyDatabase>(server_, QStringLiteral("ses"));
    ASSERT_TRUE(db_->ok()) << db_->error().toStdString();
    ASSERT_TRUE(zbt::test::Conectar(ed_, server_, db_->name())) << ed_.LastErrorDesc().toStdString();
    sql_ = std::make_unique<zbt::test::TestConnection>(server_, db_->name());
    zbt::data::RegistrarEntornoSesion(&ed_);
    auto& g = Global();
    g.UsuarioActivo = QStringLiteral("root");
    g.NivelUsuario = 5;
    g.FechaPrograma = QDate(2024, 3, 15);
    g.AnioBD = g.AnioSesion = QStringLiteral("2024");
    Preparar({QStringLiteral("UPDATE parametros SET Valor = '2400' WHERE Variable = 'MesInicial'"),
              QStringLiteral("UPDATE empresas SET MesIni = '2400'")});
  }
  void TearDown() override {
    zbt::data::RegistrarEntornoSesion(nullptr);
    EXPECT_FALSE(dialogos().pending()) << "answers left in the queue";
    ReiniciarGlobales();
  }

  // Runs statements on a plain connection (foreign key checks off) and fails on error.
  void Preparar(const QStringList& sentencias) {
    ASSERT_TRUE(sql_->exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")));
    for (const QString& s : sentencias) ASSERT_TRUE(sql_->exec(s)) << s.toStdString() << ": " << sql_->error().toStdString();
  }
  // A server session variable of fmED's connection.
  QString Variable(const QString& nombre) {
    return ed_.ObtenerDato(QStringLiteral("SELECT @") + nombre + QStringLiteral(" AS v"), {}, {}, QStringLiteral("v"),
                           QStringLiteral("'"), QStringLiteral("<null>"))
        .toString();
  }
  // The texts of every prompt shown so far.
  QStringList Textos() const {
    QStringList t;
    for (const auto& p : zbt::test::scriptedDialogs().prompts()) t << p.text;
    return t;
  }
  zbt::test::ScriptedDialogs& dialogos() { return zbt::test::scriptedDialogs(); }

  QTemporaryDir carpeta_;
  zbt::test::ServerConfig server_;
  std::unique_ptr<zbt::test::CompanyDatabase> db_;
  std::unique_ptr<zbt::test::TestConnection> sql_;
  zbt::ado::ZbtADO ed_;
};
