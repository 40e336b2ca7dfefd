// The connection the documents window works on, on a scratch company: the
// session's when it holds no transaction, one of its own beside an open
// transaction (each committing or rolling back apart, the own one closed
// with the window), and a refused load when neither can be had.
#include <gtest/gtest.h>

#include "ConexionCerrada.h"
#include "QtPrinters.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/EntornoDocumentos.h"
#include "libs/ZbtAdoDB/Conexion.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace {

class EntornoDocumentosTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("edo"); }
  ContextoVentana Contexto(zbt::ado::ZbtADO& ed) { return {SesionCompartida(), &ed, nullptr}; }
  QString Conexiones(const QString& id) {
    return sql_->scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + id).value_or("?");
  }
  QStringList Vendedores() { return sql_->rows("SELECT Nombre FROM vendedores WHERE IdVendedor LIKE 'D9%' ORDER BY IdVendedor"); }
};

TEST_F(EntornoDocumentosTest, SinTransaccionTrabajaEnLaConexionDeLaSesion) {
  std::unique_ptr<zbt::ado::ZbtADO> propia;
  EXPECT_EQ(EntornoDocumentos(Contexto(ed_), propia), &ed_);
  EXPECT_FALSE(propia);
  EXPECT_TRUE(dialogos().prompts().isEmpty());
}

TEST_F(EntornoDocumentosTest, JuntoAUnaTransaccionAbiertaTrabajaEnUnaPropia) {
  ASSERT_TRUE(ed_.BEGIN());
  ASSERT_TRUE(ed_.ExecuteSQL("INSERT INTO vendedores (IdVendedor, Nombre) VALUES ('D90', 'DE LA SESION')"));
  std::unique_ptr<zbt::ado::ZbtADO> propia;
  zbt::ado::ZbtADO* ed = EntornoDocumentos(Contexto(ed_), propia);
  ASSERT_TRUE(ed && ed == propia.get());
  EXPECT_NE(ed->ConectionID(), ed_.ConectionID());
  EXPECT_EQ(ed->BaseDatosActiva(), ed_.BaseDatosActiva());
  EXPECT_FALSE(ed->TransaccionIniciada()) << "the window's work is outside the open transaction";
  EXPECT_EQ(ed->ZbtUsuario(), SesionActual().UsuarioActivo);

  // Each connection ends its own work: the window's document stays, the
  // session's transaction is rolled back where it began.
  ASSERT_TRUE(ed->BEGIN());
  ASSERT_TRUE(ed->ExecuteSQL("INSERT INTO vendedores (IdVendedor, Nombre) VALUES ('D91', 'DE LA VENTANA ''{X}'' --')"));
  ASSERT_TRUE(ed->COMMIT());
  EXPECT_EQ(Vendedores(), QStringList{"DE LA VENTANA '{X}' --"});
  EXPECT_TRUE(ed_.TransaccionIniciada());
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(Vendedores(), QStringList{"DE LA VENTANA '{X}' --"});

  // And the other way round: the window rolls back, the session commits.
  ASSERT_TRUE(ed_.BEGIN());
  ASSERT_TRUE(ed_.ExecuteSQL("INSERT INTO vendedores (IdVendedor, Nombre) VALUES ('D92', 'SESION')"));
  ASSERT_TRUE(ed->BEGIN());
  ASSERT_TRUE(ed->ExecuteSQL("DELETE FROM vendedores WHERE IdVendedor = 'D91'"));
  ASSERT_TRUE(ed->ROLLBACK());
  ASSERT_TRUE(ed_.COMMIT());
  EXPECT_EQ(Vendedores(), (QStringList{"DE LA VENTANA '{X}' --", "SESION"}));

  // Closing the window closes its connection.
  const QString id = QString::number(ed->CN()->IdServidor());
  EXPECT_EQ(Conexiones(id), "1");
  propia->CerrarCN();
  EXPECT_TRUE(ConexionCerrada(*sql_, id));
}

TEST_F(EntornoDocumentosTest, UnaConexionQueNoSeTieneRechazaLaCarga) {
  // The session's connection lost and not re-established.
  auto perdido = OtroEntorno();
  perdido->CerrarCN();
  dialogos().answer(zbt::ui::Answer::No, "Ha perdido conexión con el Servidor ¿desea reestablecerla?");
  std::unique_ptr<zbt::ado::ZbtADO> propia;
  EXPECT_EQ(EntornoDocumentos(Contexto(*perdido), propia), nullptr);
  EXPECT_FALSE(propia);

  // An open transaction on an account that can no longer log in: the own
  // connection cannot be opened and the load is refused.
  Preparar({"DROP USER IF EXISTS 'doc_temp'@'%'", "CREATE USER 'doc_temp'@'%' IDENTIFIED BY 'x''1'",
            "GRANT ALL ON `" + db_->name() + "`.* TO 'doc_temp'@'%'"});
  zbt::test::ServerConfig cuenta = *server_;
  cuenta.user = "doc_temp";
  cuenta.password = "x'1";
  zbt::ado::ZbtADO ajeno;
  ASSERT_TRUE(zbt::test::Conectar(ajeno, cuenta, db_->name())) << ajeno.LastErrorDesc().toStdString();
  ASSERT_TRUE(ajeno.BEGIN());
  Preparar({"DROP USER 'doc_temp'@'%'"});
  dialogos().answer(zbt::ui::Answer::Ok);
  EXPECT_EQ(EntornoDocumentos(Contexto(ajeno), propia), nullptr);
  EXPECT_FALSE(propia);
  EXPECT_EQ(Textos().last(), "Parece que ha perdido conexion con el Servidor << " + server_->host + " >> La Base de Datos << " +
                                 db_->name() + " >> No se Abrio");
  EXPECT_TRUE(ajeno.ROLLBACK());
}

}  // namespace
