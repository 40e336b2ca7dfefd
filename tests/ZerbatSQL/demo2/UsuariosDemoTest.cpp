// The users form of the demo company, opened from its launcher entry: a user
// saved gets his row with the password hashed on the server, and the account
// routine gives a level-4 user his own account on the company database only,
// while a level-1 user gets none. The stored digest never reaches the form.
#include <gtest/gtest.h>

#include <QLineEdit>


#include "ClienteMariaDB.h"
#include "EmpresaDemo.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"

using zbt::ui::Answer;

namespace {

enum { kUsuario, kNombre, kClave, kNivel, kGrupo, kPuesto };

class UsuariosDemo : public zbt::test::SesionDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("dus"); }
  void SetUp() override {
    SesionDemo::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Programa().ADOUsuarios = std::make_shared<zbt::ado::ZbtADO>();
    ASSERT_TRUE(zbt::test::Conectar(*Programa().ADOUsuarios, *server_, QStringLiteral("mysql")));
  }
  void TearDown() override {
    for (const QString& n : creados_) sql_->exec(sentenciaEliminarCuenta(n));
    SesionDemo::TearDown();
  }
  // Whether the account logs in to the company database with that password.
  bool Entra(const QString& usuario, const QString& clave) {
    zbt::test::ServerConfig s = *server_;
    s.user = usuario;
    s.password = clave;
    return zbt::test::correrHerramienta(s, "mariadb", {"-N", "-e", "SELECT COUNT(*) FROM usuarios", db_->name()}).ok;
  }
  QStringList creados_;
};

TEST_F(UsuariosDemo, ASavedUserGetsTheAccountOfHisLevel) {
  auto v = Abrir<frmMaestroDetalles>("12.2.20");
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->campo(kClave).Texto().toString().isEmpty()) << "no digest reaches the form";
  // What is typed there is a password: the box never shows it.
  EXPECT_EQ(v->campo(kClave).txtCampo()->echoMode(), QLineEdit::Password);
  struct Caso {
    QString nivel, grupo;
    bool cuenta;
  };
  const Caso casos[] = {{"4", "CONTABILIDAD", true}, {"1", "BODEGA", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nivel.toStdString());
    const QString nombre = QStringLiteral("du") + zbt::test::uniqueName(QString()).right(6);
    const QString clave = QStringLiteral("Cl'a;--{X}[Y]");
    creados_ << nombre;
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    const QString valores[] = {nombre, "Jefe 'uno' [X]", clave, c.nivel, c.grupo, "0"};
    for (int i = 0; i < 6; ++i) v->campo(i).setTexto(valores[i]);
    if (c.cuenta) {
      dialogos().answer(Answer::Ok, "Este usuario no Existe en MySQL, Se Creara a Continuacion");
      dialogos().answer(Answer::Ok, "Se agrego el Usuario << " + nombre);
    }
    v->Botones->cmdBD_Click(ComandoBarra::Guardar);
    ASSERT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Uno("SELECT CONCAT_WS('|', Nombre, Nivel, GrupoUser, Password = PASSWORD(" + zbt::ado::ValorSQL(clave) +
                  ")) FROM usuarios WHERE IdUsuario = " + zbt::ado::ValorSQL(nombre)),
              ("Jefe 'uno' [X]|" + c.nivel + "|" + c.grupo + "|1").toStdString());
    EXPECT_TRUE(v->campo(kClave).Texto().toString().isEmpty()) << "the saved record shows no digest";
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM mysql.user WHERE User = " + zbt::ado::ValorSQL(nombre)), c.cuenta ? "1" : "0");
    if (!c.cuenta) continue;
    EXPECT_TRUE(Entra(nombre, clave));
    const QString permisos = sql_->rows("SHOW GRANTS FOR " + zbt::ado::ValorSQL(nombre) + "@'%'").join("\n");
    for (const QString& linea : permisos.split("\n"))
      if (!linea.startsWith("GRANT USAGE ON *.*")) EXPECT_TRUE(linea.contains("ON `" + db_->name() + "`")) << linea.toStdString();
  }

  // Editing a user without typing a password keeps the stored one.
  const QString primero = creados_.first();
  v->Botones->BuscarPASU("IdUsuario = " + zbt::ado::ValorSQL(primero), 0);
  ASSERT_EQ(v->campo(kUsuario).Texto().toString(), primero);
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  v->campo(kNombre).setTexto("Otro; --");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', Nombre, Password = PASSWORD('Cl''a;--{X}[Y]')) FROM usuarios WHERE IdUsuario = " +
                zbt::ado::ValorSQL(primero)),
            "Otro; --|1");
  EXPECT_TRUE(Entra(primero, "Cl'a;--{X}[Y]"));
}

// A demo user's rights show in the detail grid under his row.
TEST_F(UsuariosDemo, AUsersRightsShowUnderHisRow) {
  auto v = Abrir<frmMaestroDetalles>("12.2.20");
  ASSERT_TRUE(v);
  v->Botones->BuscarPASU("IdUsuario = 'VENDEDOR'", 0);
  ASSERT_EQ(v->campo(kUsuario).Texto().toString(), "VENDEDOR");
  QStringList formas;
  const auto& celdas = v->RejillaEsp2->Celdas();
  for (int f = 1; f < celdas.Rows(); ++f)
    if (!celdas.TextMatrix(f, 2).isEmpty()) formas << celdas.TextMatrix(f, 2);
  formas.sort();
  EXPECT_EQ(formas.join(',').toStdString(),
            Uno("SELECT GROUP_CONCAT(CodForm ORDER BY CodForm) FROM privilegios WHERE CodUser = 'VENDEDOR'"));
}

}  // namespace
