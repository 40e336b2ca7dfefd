// A month of the demo company: a purchase typed in "Facturas de Compra" and
// costed when it is saved (the weighted average cost of its product); the
// day's documents pre-approved from "Interface Contable" (the purchase's
// stock); a transfer to the BODEGA made with its button, once; a sale of
// the bought product; then "Cierre de Mes" reviews and pre-approves the
// month, and the statement of results computed in "Estado de Resultados" is
// closed: the results voucher carries the change of the inventory.
#include <QPushButton>

#include "PruebaCiclo.h"
#include "ZerbatSQL/accounting/frmCierreMes.h"
#include "ZerbatSQL/accounting/frmInterface.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/items/FrmItemsDE.h"
#include "ZerbatSQL/items/FrmItemsFV.h"
#include "ZerbatSQL/items/FrmItemsTS.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "platform/vb/Format.h"

using zbt::test::AlMostrarse;
using zbt::test::PruebaCiclo;
using namespace zbt::test::persona;
using zbt::ui::Answer;

namespace {

class CompraCierre : public PruebaCiclo {
 protected:
  QString etiqueta() const override { return QStringLiteral("cic"); }

  // The valued stock of a product at a workstation: entries less exits of
  // the pre-approved documents of the year to the active month.
  double Valorizada(const QString& producto, int puesto = 0) {
    return Valor("SELECT IFNULL(SUM(EntraPAP - SalidPAP), 0) FROM existencias WHERE Puesto = " + QString::number(puesto) +
                 " AND CodProducto = " + Sql(producto))
        .toDouble();
  }
  QString Costo(const QString& producto) { return Valor("SELECT CostoBase + 0 FROM costos WHERE CodProducto = " + Sql(producto)); }

  // A line typed in the entry item dialog: "Nuevo", the code, Enter, then
  // the quantity and the unit value in their boxes, "Guardar".
  static void LineaCompra(FrmItemsDE& d, const QString& codigo, const QString& cantidad, const QString& valor) {
    Clic(d.cmdBD[4]);
    Escribir(codigo);
    Tecla(Qt::Key_Return);
    for (const auto& [columna, texto] : {std::pair{QStringLiteral("Cant"), cantidad}, {QStringLiteral("ValorUnit"), valor}}) {
      Clic(Caja(*d.Area->Control(columna)));
      if (auto* caja = qobject_cast<QLineEdit*>(Foco())) caja->selectAll();
      Escribir(texto);
    }
    // The sale prices the save offers to review are left as they are.
    AlMostrarse<dlgAutorizar> precios([](dlgAutorizar& a) { Clic(a.cmdCancel); });
    Clic(d.cmdBD[7]);
    EXPECT_TRUE(precios.mostrada());
  }
  // A line typed in the transfer or sales item dialog.
  static void LineaSalida(FrmItemsTS& d, const QString& codigo, const QString& cantidad, const QString& valor) {
    Clic(d.cmdBD[4]);
    Escribir(codigo);
    Tecla(Qt::Key_Return);
    Escribir(cantidad);
    Tecla(Qt::Key_Return);
    if (auto* caja = qobject_cast<QLineEdit*>(Foco())) caja->selectAll();
    Escribir(valor);
    Clic(d.cmdBD[7]);
  }
};

}  // namespace

TEST_F(CompraCierre, LaCompraCosteaYElCierreLlevaElCambioDelInventario) {
  const QString producto = QStringLiteral("HER002");
  const double existencia = Valor("SELECT SUM(EntPAP - SalPAP) FROM existencias WHERE CodProducto = " + Sql(producto)).toDouble();
  const double costo = Costo(producto).toDouble();
  const double valorizada = Valorizada(producto);

  // The purchase: its header, two dozen screwdrivers at 7000 in the entry
  // item dialog, then "Guardar": costed at once, the prices left for later.
  auto c = Ventana_<frmDocumentosES>(QStringLiteral("02.1.05"));
  ASSERT_TRUE(c);
  BotonesStandard& b = *c->Botones;
  Pulsar(b, ComandoBarra::Nuevo);
  Digitar(*c, QStringLiteral("CodTercero"), QStringLiteral("900777888E"));
  Digitar(*c, QStringLiteral("NumeroRef"), QStringLiteral("FAC-'9001'; --"));
  {
    AlMostrarse<FrmItemsDE> items([&](FrmItemsDE& d) {
      LineaCompra(d, producto, QStringLiteral("24"), QStringLiteral("7000"));
      Clic(d.cmdBD[8]);
    });
    Clic(c->CmdItems);
    ASSERT_TRUE(items.mostrada()) << Textos().join(" | ").toStdString();
  }
  dialogos().type(QStringLiteral("Si"), "¿Desea ponderar costos ahora?").answer(Answer::No, "¿Desea revisar precios de venta ahora?");
  Pulsar(b, ComandoBarra::Guardar);
  ASSERT_FALSE(b.EsEditado()) << Textos().join(" | ").toStdString();
  const QString compra = b.IdRS.toString();
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', CodProducto, Cant + 0, ValorUnit + 0, AfectoCosto) FROM itemsentradas "
                       "WHERE DocRelacionado = " + Sql(compra)),
            QStringList{"HER002|24.0000|7000.0000|-1"});
  // The base cost, the weighted average of the stock before and the purchase.
  EXPECT_NEAR(Valor("SELECT CostoBase FROM costos WHERE CodProducto = " + Sql(producto)).toDouble(),
              (existencia * costo + 24 * 7000) / (existencia + 24), 0.0001)
      << existencia << " at " << costo;
  c.reset();
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();

  // The day pre-approved: the purchase is in the valued stock.
  {
    auto i = Ventana_<frmInterface>(QStringLiteral("06.1.30"));
    ASSERT_TRUE(i);
    const QString hoy = zbt::vb::Format(SesionActual().FechaPrograma, QStringLiteral("Short Date"));
    dialogos()
        .type(QStringLiteral("0"), "TodoElMes")
        .answer(Answer::Yes, "¿Acepta estos valores?")
        .answer(Answer::Ok, "Se han PreAprobado correctamente los Documentos del dia " + hoy);
    Clic(i->cmdAP(0));
    ASSERT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  }
  EXPECT_EQ(Valor("SELECT PreAprobado FROM documentosentrada WHERE IdDocEnt = " + Sql(compra)), "-1");
  EXPECT_DOUBLE_EQ(Valorizada(producto), valorizada + 24) << "no other document of the day moves it";

  // The transfer of six to the BODEGA, effected with its button; a second
  // press makes no second entry.
  auto ts = Ventana_<frmDocumentosES>(QStringLiteral("01.1.15"));
  ASSERT_TRUE(ts);
  Pulsar(*ts->Botones, ComandoBarra::Nuevo);
  Digitar(*ts, QStringLiteral("CodTercero"), QStringLiteral("BODEGA"));
  {
    AlMostrarse<FrmItemsTS> items([&](FrmItemsTS& d) {
      LineaSalida(d, producto, QStringLiteral("6"), QStringLiteral("7000"));
      Clic(d.cmdBD[8]);
    });
    Clic(ts->CmdItems);
    ASSERT_TRUE(items.mostrada()) << Textos().join(" | ").toStdString();
  }
  Pulsar(*ts->Botones, ComandoBarra::Guardar);
  ASSERT_FALSE(ts->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  const QString traslado = ts->Botones->IdRS.toString();
  auto* efectuar = qobject_cast<QPushButton*>(ts->Marcos().Control(QStringLiteral("CmdET")));
  ASSERT_TRUE(efectuar);
  Clic(efectuar);
  Clic(efectuar);
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', e.TipoDocumento, e.Puesto, i.CodProducto, i.Cant + 0) FROM traslados t "
                       "JOIN documentosentrada e ON e.IdDocEnt = t.IdDocEnt JOIN itemsentradas i ON i.DocRelacionado = e.IdDocEnt "
                       "WHERE t.IdDocSal = " + Sql(traslado)),
            QStringList{"TE|1|HER002|6.0000"});
  ts.reset();

  // The sale of five, cash.
  auto v = Ventana_<frmDocumentosES>(QStringLiteral("03.1.10"));
  ASSERT_TRUE(v);
  Pulsar(*v->Botones, ComandoBarra::Nuevo);
  Digitar(*v, QStringLiteral("CodTercero"), QStringLiteral("79555123C"));
  {
    AlMostrarse<FrmItemsFV> items([&](FrmItemsFV& d) {
      LineaSalida(d, producto, QStringLiteral("5"), QStringLiteral("11900"));
      Clic(d.cmdBD[8]);
    });
    Clic(v->CmdItems);
    ASSERT_TRUE(items.mostrada()) << Textos().join(" | ").toStdString();
  }
  Pulsar(*v->Botones, ComandoBarra::Guardar);
  ASSERT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  const QString venta = v->Botones->IdRS.toString();
  v.reset();

  // The month close: every review empty, then the month pre-approved.
  auto cierre = Ventana_<frmCierreMes>(QStringLiteral("06.1.35"));
  ASSERT_TRUE(cierre);
  for (const char* r : {"Mes Incoherente", "Comprobantes de Cartera", "Comprobantes de Contenedores", "Comprobantes de Diario"}) {
    dialogos().answer(Answer::Ok, QStringLiteral("No hay inconsistencias perceptibles en ") + r);
    Clic(cierre->cmdOpcion(0));
  }
  ASSERT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  const QString mes = SesionActual().MesActivo;
  dialogos()
      .answer(Answer::Yes, "¿Esta realmente seguro(a) de PreAprobar todas las transacciones de mes " + mes + "?")
      .answer(Answer::Ok, "Se han PreAprobado correctamente los Documentos del Mes << " + mes + " >>");
  Clic(cierre->cmdAprobarMes());
  ASSERT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->rows("SELECT PreAprobado FROM documentossalida WHERE IdDocSal IN (" + Sql(traslado) + ", " + Sql(venta) + ")"),
            QStringList({"-1", "-1"}));
  EXPECT_DOUBLE_EQ(Valorizada(producto, 1), 6) << "the BODEGA had none";
  cierre.reset();

  // An income of the month on the ledger: the demo's own vouchers are dated
  // days before the server's today, which early in January is last year.
  const Sesion& s = SesionActual();
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Ok, Concepto) "
            "VALUES ('CIC-R''1', 'NC', '9801', " + Sql(s.FechaPrograma.toString("yyyy-MM-dd")) + ", " + Sql(s.MesActivo) +
                ", " + QString::number(s.SucursalActiva) + ", -1, 'Ingreso del mes -- {X}')",
            "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito) VALUES "
            "('CIC-R1-1', 'CIC-R''1', 1, '110505', 1000, 0), ('CIC-R1-2', 'CIC-R''1', 2, '413536', 0, 1000)"});

  // The month's statement of results, computed and closed: the results
  // voucher moves the inventory by its change.
  auto pyg = Ventana_<frmMaestroDetalles>(QStringLiteral("06.1.55"));
  ASSERT_TRUE(pyg);
  BotonesStandard& p = *pyg->Botones;
  while (p.Field(QStringLiteral("IdPeriodo"), QString()).toString() != QLatin1String("MES") && !p.ConjuntoDatos()->eof())
    Pulsar(p, ComandoBarra::Siguiente);
  ASSERT_EQ(p.Field(QStringLiteral("IdPeriodo"), QString()).toString(), "MES");
  const auto boton = [&](const char* caption) {
    for (QPushButton* b : pyg->findChildren<QPushButton*>())
      if (b->text() == QLatin1String(caption) && b->isVisible()) return b;
    ADD_FAILURE() << "no button " << caption;
    return static_cast<QPushButton*>(nullptr);
  };
  dialogos().answer(Answer::Ok, "Proceso Terminado");
  Clic(boton("Calcular P y G."));
  dialogos().answer(Answer::Ok, "Proceso terminado, Busque la transaccion < CR > en Transacciones");
  Clic(boton("Cierre de Resultados"));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  const auto linea = [&](const char* campo) {
    return Valor(QStringLiteral("SELECT SUM(IFNULL(p.Valor1, 0) + IFNULL(p.Valor2, 0) + IFNULL(p.Valor3, 0) + IFNULL(p.Valor4, 0)) "
                                "FROM estresper p JOIN estres e ON e.Item = p.Item WHERE p.IdPer = 'MES' AND e.Campo = '%1'")
                     .arg(QLatin1String(campo)));
  };
  const double cambio = linea("InvFinal").toDouble() - linea("InvInicial").toDouble();
  EXPECT_NE(cambio, 0);
  EXPECT_EQ(Valor("SELECT CONCAT_WS('|', ROUND(SUM(l.Debito), 2), ROUND(SUM(l.Credito), 2)) FROM transacciones t "
                  "JOIN diario l ON l.CodTransaccion = t.IdTransaccion WHERE t.TipoComprobante = 'CR' AND l.Cuenta = '143505'"),
            cambio > 0 ? QString::number(cambio, 'f', 2) + "|0.00" : "0.00|" + QString::number(-cambio, 'f', 2));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
}
