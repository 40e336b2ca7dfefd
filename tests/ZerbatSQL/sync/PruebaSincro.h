#pragma once
// A master and one node on two servers: the master is the session's scratch
// company on the first server, the node a scratch company on the second
// (127.0.0.2 at the same port, as the session reaches another server). Both
// carry the fixture tables a run exchanges, with the trigger that keeps the
// Sinc rule, and the master lists them in sincrobd: "sinc_prueba" from the
// master to the node, "sinc_retorno" the other way.
#include <gtest/gtest.h>

#include <memory>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sync/cSincro.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/SesionDosServidores.h"

namespace zbt::test {

class PruebaSincro : public SesionDosServidores {
 protected:
  QString etiqueta() const override { return QStringLiteral("sincm"); }

  void SetUp() override {
    SesionDosServidores::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    AbrirOtroServidor("the node", QStringLiteral("sincn"), nodo_, nodoSql_);
    if (IsSkipped() || HasFatalFailure()) return;
    auto& s = SesionActual();
    s.UsuarioActivo = QStringLiteral("GERENTE");
    s.NivelUsuario = 5;
    for (const char* t : {"sinc_prueba", "sinc_retorno"}) {
      Tabla(*sql_, QLatin1String(t));
      Tabla(*nodoSql_, QLatin1String(t));
    }
    Preparar({QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal, IP_NODO, NombreBD) VALUES "
                             "(7, 'BODEGA NORTE', 1, '%1', '%2')").arg(otro_->host, nodo_->name()),
              QStringLiteral("INSERT INTO sincrobd (Orden, NomTabla, NomLlave, IdxLlave, SepTD, Origen, Destino) VALUES "
                             "(1, 'sinc_prueba', 'Codigo', 0, '''', 'Master', 'Nodo'), "
                             "(2, 'sinc_retorno', 'Codigo', 0, '''', 'NODO', 'MASTER')")});
  }

  // A synchronised table as the exchange expects it: every kind of column
  // a row carries, Sinc and IdSinc, and the trigger that keeps the rule.
  static void Tabla(TestConnection& c, const QString& nombre) {
    for (const QString& s :
         {QStringLiteral("CREATE TABLE `%1` (Codigo varchar(20) NOT NULL, Nombre varchar(255) DEFAULT '', Nota text NULL, "
                         "Momento datetime NULL, Valor decimal(19,4) DEFAULT 0, Cantidad int DEFAULT 0, Medida double "
                         "NULL, Sinc char(1) DEFAULT 'N', IdSinc varchar(200) DEFAULT '', PRIMARY KEY (Codigo))"),
          QStringLiteral("CREATE TRIGGER `tri_sinc_%1_bu` BEFORE UPDATE ON `%1` FOR EACH ROW BEGIN "
                         "IF NEW.Sinc = 'Z' THEN SET NEW.Sinc = 'S'; ELSEIF OLD.Sinc = 'S' THEN SET NEW.Sinc = 'M'; "
                         "END IF; END")})
      ASSERT_TRUE(c.exec(s.arg(nombre))) << c.error().toStdString();
  }

  // The rows of a fixture table as the test compares them.
  static QStringList Filas(TestConnection& c, const QString& tabla, const QString& donde = QStringLiteral("1")) {
    return c.rows(QStringLiteral("SELECT Codigo, Nombre, IFNULL(Nota, '<null>'), IFNULL(Momento, '<null>'), Valor, "
                                 "Cantidad, IFNULL(Medida, '<null>'), Sinc, IdSinc FROM `%1` WHERE %2 ORDER BY Codigo")
                      .arg(tabla, donde));
  }

  std::unique_ptr<cSincro> Sincro() {
    auto s = std::make_unique<cSincro>(SesionCompartida());
    s->ListarNodos();
    return s;
  }
  // One run with the node at IdxNodo, confirmed, the messages it gives
  // (texts they hold) acknowledged.
  void Correr(cSincro& s, int IdxNodo = 0, const QStringList& avisos = {}) {
    dialogos().answer(ui::Answer::Yes, QStringLiteral("<< Enviar y Recibir Cambios >>"));
    for (const QString& a : avisos) dialogos().answer(ui::Answer::Ok, a);
    s.BuscarCambios(QStringLiteral("CAMBIOS"), IdxNodo);
    EXPECT_FALSE(s.Procesando);
  }

  std::unique_ptr<CompanyDatabase> nodo_;
  std::unique_ptr<TestConnection> nodoSql_;
};

}  // namespace zbt::test
