// A company that lacks a table of the schema (an older one, without the
// split payments' documentossal_fp): the level accounts make no table, so a
// privileged login makes it and gives the levels their rights on it at
// once; SUPERVISOR (level 3) then posts the day's sales from "Interface
// Contable" with the manager's authorisation, as on a new company.
#include <QPushButton>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/accounting/frmInterface.h"
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "tests/support/Teclear.h"
#include "tests/support/VentanaModal.h"

namespace zbt::test {
namespace {

using zbt::ado::ValorSQL;
using zbt::ui::Answer;

class TablasFaltantes : public ProgramaDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("tfl"); }
  QString Existe(const QString& tabla) {
    return Valor(QStringLiteral("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = %1")
                     .arg(ValorSQL(tabla)));
  }
};

TEST_F(TablasFaltantes, ElSupervisorContabilizaTrasUnIngresoPrivilegiado) {
  Preparar({QStringLiteral("DROP TABLE documentossal_fp"),
            QStringLiteral("INSERT INTO privilegios (CodUser, CodForm, Ver, Buscar, PriInsertar, PriEditar, PriEliminar, SecInsertar, "
                           "SecEditar, SecEliminar, Filtro) VALUES ('SUPERVISOR', 'C0630', -1, -1, 0, 0, 0, 0, 0, 0, '')")});
  Entrar(QStringLiteral("GERENTE"));
  ASSERT_EQ(Existe(QStringLiteral("documentossal_fp")), QStringLiteral("1")) << Textos().join(" | ").toStdString();
  // The shared account of level 3 writes it as its business data: granted
  // at the login that made it, not at the next one.
  ServerConfig nivel3 = *server_;
  nivel3.user = QStringLiteral("Nivel3");
  nivel3.password = claveIncorporada(nivel3.user);
  TestConnection c(nivel3, db_->name());
  ASSERT_TRUE(c.ok()) << c.error().toStdString();
  EXPECT_TRUE(c.exec(QStringLiteral("SELECT COUNT(*) FROM documentossal_fp"))) << c.error().toStdString();
  EXPECT_FALSE(c.attempt(QStringLiteral("CREATE TABLE zbt_propia (x int)")));

  Entrar(QStringLiteral("SUPERVISOR"));
  const Sesion& s = SesionActual();
  const QString dia = ValorSQL(s.FechaPrograma.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 10:30:00"));
  Preparar({QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, CodTercero, "
                           "FormaPago, Plazo, NumeroRef) VALUES ('D-7', 'FV', '5007', %1, %2, 0, '79555123C', 1, 0, 'Mostrador; -- {X}')")
                .arg(dia, ValorSQL(s.MesActivo)),
            QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, IVA) VALUES "
                           "('D-7-1', 'D-7', 1, 'HER001', 2, 35000.50, 0.19)")});
  frmInterface* v = nullptr;
  for (const OpcionLanzador& o : OpcionesDe(*Menu()))
    if (o.titulo == QLatin1String("Interface Contable")) Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
  QCoreApplication::processEvents();
  for (QWidget* w : Hijas())
    if (auto* i = qobject_cast<frmInterface*>(w)) v = i;
  ASSERT_TRUE(v) << "the launcher opens the posting screen";

  AlMostrarse<dlgAutorizar> autoriza([](dlgAutorizar& d) {
    Teclear(d.txtUserName, QStringLiteral("GERENTE"));
    Teclear(d.txtPassword, QStringLiteral("gerente"));
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  dialogos().reset();
  dialogos().answer(Answer::Yes, QStringLiteral("Desea Contabilizar Estos Documentos"));
  dialogos().answer(Answer::No, QStringLiteral("Proceso Terminado"));
  QTest::mouseClick(v->cmdContab(1), Qt::LeftButton);
  EXPECT_TRUE(autoriza.mostrada());
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT t.TipoComprobante, t.NumeroComp, ROUND(SUM((l.Debito - l.Credito) * l.Cambio), 4) FROM "
                                      "documentossalida d JOIN transacciones t ON t.IdTransaccion = d.Transaccion JOIN diario l ON "
                                      "l.CodTransaccion = t.IdTransaccion WHERE d.IdDocSal = 'D-7' GROUP BY t.IdTransaccion")),
            QStringList{QStringLiteral("FV|5007|0.0000")});
}

}  // namespace
}  // namespace zbt::test
