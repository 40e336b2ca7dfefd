// The box-and-unit sales item dialog over a ticket, opened by the documents
// window: its load by the document's currency, rate and sale mode; the save
// by box or by unit under the section's switches, with prices kept to their
// decimals and a tolerance of 0.1; the fields the list price and the product
// view fill; the lookup by currency; and a save the server refuses or loses
// leaving the document's lines as they were.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <atomic>
#include <thread>

#include "CerrojoPrueba.h"
#include "Teclear.h"
#include "TiqueteCajas.h"
#include "VentanaModal.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/vb/Format.h"
#include "tests/support/ScriptedDialogs.h"

using zbt::ui::Answer;
using zbt::vb::Currency;
using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

// The document window as the dialog sees it, its credit answer chosen by
// the test (what it was asked is kept).
class PadreCredito : public PadreItems {
 public:
  // Wraps the dialog's real parent. The other calls go straight through to it, so the dialog keeps
  // working on the window's own rows and fields while the credit answer comes from puede.
  PadreCredito(PadreItems& real, bool puede) : real_(real), puede_(puede) {}
  BotonesStandard& Botones() override { return real_.Botones(); }
  zbt::recordset::RecordsetPtr RsSecondary() override { return real_.RsSecondary(); }
  MatrizCampos& txtST() override { return real_.txtST(); }
  Currency SubTotal(const QString& n) override { return real_.SubTotal(n); }
  // Notes the amount as text and gives the fixed answer without asking the real window, so a case
  // can refuse credit whatever the customer's balance is.
  bool PuedeAdicionar(Currency v) override {
    pedidos << v.toString();
    return puede_;
  }
  void ActualizarPlan(QString& c, Currency& d) override { real_.ActualizarPlan(c, d); }
  // One entry per request, in the order made. An empty list tells a test that the save stopped
  // before reaching the credit, or did not consult it.
  QStringList pedidos;

 private:
  // Borrowed, not owned: the real window has to outlive this object.
  PadreItems& real_;
  bool puede_;
};

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class DialogoCajas : public zbt::test::TiqueteCajas {};

// The question the load cases script an answer for. Its text goes with the one the dialog shows,
// line break included, so the two have to change together.
const QString kPregunta = QStringLiteral("Si la venta no es en Moneda Local [TasaCambio] no debe ser << 1 >> \r\n"
                                         "¿Desea continual con Tasa de Cambio  << 1 >>?");

// Each row stores a document, opens the dialog over it and compares what the load took from the
// header. A foreign document at rate 1 raises the question first: No closes the dialog, Yes goes
// on with 1. A local document works at rate 1 whatever it stores, so 4000 is read as 1.
TEST_F(DialogoCajas, LaCargaLeeMonedaTasaYModoDelDocumento) {
  // An older company may leave the sale mode empty.
  Preparar({"ALTER TABLE documentossalida MODIFY TipoES VARCHAR(10) NULL"});
  const struct {
    const char* caso;
    int moneda;
    const char* tasa;
    // An SQL literal with its own quotes, so that a row can also give a bare NULL.
    const char* tipoES;
    // Takes TasaCambio out of the window's definition. The document still stores 4000, yet the
    // question about a rate of 1 is expected, because the dialog has no rate to read.
    bool sinColumnaTasa;
    Answer respuesta;  // Cancel: no question expected
    bool abre;
    // This and the two values after it are compared just for the rows that open; where abre is
    // false the check returns before reaching them.
    double tasaDialogo;
    const char* tipoDialogo;
    const char* formato;
  } casos[] = {
      {"local, rate 1", 1, "1", "'PORCAJA'", false, Answer::Cancel, true, 1, "PORCAJA", "Currency"},
      {"local, any rate", 1, "4000", "'PORUND'", false, Answer::Cancel, true, 1, "PORUND", "Currency"},
      {"foreign, rate 1: No", 2, "1", "'PORCAJA'", false, Answer::No, false, 1, "PORCAJA", ""},
      {"foreign, rate 1: Yes", 2, "1", "'PORCAJA'", false, Answer::Yes, true, 1, "PORCAJA", "##,###.###0"},
      {"foreign, the header without the rate", 3, "4000", "'PORCAJA'", true, Answer::No, false, 1, "PORCAJA", ""},
      {"foreign, 1.0001", 2, "1.0001", "'PORCAJA'", false, Answer::Cancel, true, 1.0001, "PORCAJA", "##,###.###0"},
      {"foreign, 0.5; mode Null is by unit", 2, "0.5", "NULL", false, Answer::Cancel, true, 0.5, "PORUND", "##,###.###0"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Documento(c.moneda, QString::fromLatin1(c.tasa), QString::fromLatin1(c.tipoES));
    QList<std::pair<QString, QString>> cambios;
    if (c.sinColumnaTasa) {
      // The header without the column, and without its field.
      const QString texto = zbt::text::readResourceText(QStringLiteral("FORMS03"), QStringLiteral("P0317"));
      const qsizetype i = texto.indexOf(QStringLiteral("Cmp13 = 13 ¬ TasaCambio"));
      // A definition without that field would give -1, which must not go on to the cut below as a
      // position.
      ASSERT_GE(i, 0);
      // Cuts the field's whole line, its line break included: for a line starting at 100 with the
      // break at 180, the length is 180 + 2 - 100 = 82.
      cambios.append({texto.mid(i, texto.indexOf(QStringLiteral("\r\n"), i) + 2 - i), QString()});
      // The column leaves the query as well as the field list, so neither of them can supply the
      // rate.
      cambios.append({QStringLiteral("Puesto, TasaCambio, Sincronizado"), QStringLiteral("Puesto, Sincronizado")});
    }
    // The section names just ControlExis. ControlCxC is left out on purpose: the check below
    // expects a switch that is not named to be off.
    auto v = AbrirCajas(QStringLiteral("ControlExis = -1"), cambios);
    ASSERT_TRUE(v);
    // Cancel stands for "no question", so nothing is scripted for those rows.
    if (c.respuesta != Answer::Cancel) dialogos().answer(c.respuesta, kPregunta);
    // Its sense depends on the row: where the dialog should open, that the check ran on it; where
    // No should close it, that it was still showing after the wait. Either way it must equal abre
    // at the end.
    bool visto = false;
    zbt::test::AlMostrarse<FrmItemsDS> usuario([&](FrmItemsDS& d) {
      // A dialog on its way out after No may still be caught showing: it
      // must be gone once the events are through.
      if (!c.abre) {
        QTest::qWait(100);
        visto = d.isVisible();
        // Only a failing run gets here: the exit command itself closes the
        // dialog whatever its buttons show, so the next case starts clean.
        if (visto) d.cmdBD_Click(8);
        return;
      }
      visto = true;
      EXPECT_DOUBLE_EQ(d.TasaCambio, c.tasaDialogo);
      EXPECT_EQ(d.TipoES, c.tipoDialogo);
      EXPECT_EQ(d.FormatoPrecio, c.formato);
      zbt::app::cCampoPtr precio;
      ASSERT_TRUE(d.SecCfg->Campos().ExisteCmp(QStringLiteral("VALORUNIT"), precio));
      // The format has to reach the section's own field as well as the box on the form, since the
      // two are read separately.
      EXPECT_EQ(precio->Formato, c.formato) << "written on the definition";
      EXPECT_EQ(d.Campos[3]->Formato, c.formato);
      EXPECT_TRUE(d.ControlExis);
      EXPECT_FALSE(d.ControlCxC);
      // False because no line is in hand here: the dialog was opened and looked at, with nothing
      // begun.
      zbt::test::SalirDelDialogo(d, false);
    });
    // The watcher above must exist before this click. The dialog runs modally inside it, and the
    // lambda is what inspects and closes it meanwhile.
    Pulsar(v->CmdItems);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(visto, c.abre);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "No closes the dialog";
    // Opening and leaving the dialog, or refusing the question, writes no line.
    EXPECT_TRUE(Lineas().isEmpty());
    CancelarDocumento(*v);
  }
}

// The unit price's field shows prices in the foreign currency's format.
TEST_F(DialogoCajas, ElPrecioSeMuestraEnElFormatoDeLaMoneda) {
  Documento(2, "4000");
  Preparar({"UPDATE preciob SET PrecioVenta01 = 5030 WHERE CodProducto = 'TAL-5'"});
  auto v = AbrirCajas();
  ASSERT_TRUE(v);
  ItemsDS(*v, [&](FrmItemsDS& d) {
    NuevaLinea(d, QStringLiteral("TAL-5"));
    EXPECT_EQ(d.Campos[3]->Formato, "##,###.###0");
    // The format keeps four decimals, so 1234.2575 is not cut to cents. The zero in its last place
    // makes the places before it show too, which is why 90 gives 90.0000.
    EXPECT_EQ(zbt::vb::Format(1234.2575, d.Campos[3]->Formato).toStdString(), "1,234.2575");
    EXPECT_EQ(zbt::vb::Format(90, d.Campos[3]->Formato).toStdString(), "90.0000");
  });
  CancelarDocumento(*v);
}

// A line already taken into the cost refuses the edit before anything changes: the buttons stay as
// when browsing and the section's fields keep their values.
TEST_F(DialogoCajas, UnaLineaConCostoAfectadoNoSeEdita) {
  Documento(1, "1");
  // The voucher type must affect costs and the row must carry its mark, both with -1 as true. The
  // column is added just where the scratch company's table lacks it.
  Preparar({"UPDATE comprobantes SET AfectaCostos = -1 WHERE IdComprobante = 'TV'",
            "ALTER TABLE itemssalidas ADD COLUMN IF NOT EXISTS AfectoCosto SMALLINT DEFAULT 0",
            "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, Cant, ValorUnit, AfectoCosto) "
            "VALUES ('01-9-1', '01-9', 1, 'TAL-5', 1, 12, 12, 100, -1)"});
  auto v = AbrirCajas();
  ASSERT_TRUE(v);
  ItemsDS(*v, [&](FrmItemsDS& d) {
    zbt::app::cCampoPtr cajas;
    ASSERT_TRUE(d.SecCfg->Campos().ExisteCmp(QStringLiteral("CantCajas"), cajas));
    // A marker value: the stored line has 1 box, so a 7 still there after the refusal shows that
    // the row was not loaded into the section.
    cajas->setValorActual(QStringLiteral("7"));
    dialogos().answer(Answer::Ok, "Este Item ya Afectó Costo. No se puede modificar en este momento");
    Pulsar(d.cmdBD[5]);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_FALSE(d.ItemEditado);
    EXPECT_FALSE(d.cmdBD[7]->isEnabled()) << "still browsing";
    EXPECT_TRUE(d.cmdBD[5]->isEnabled());
    EXPECT_EQ(cajas->ValorActual().toString(), "7") << "the section untouched";
  });
  CancelarDocumento(*v);
}

// One save: the state it starts from, what is typed, the boxes expected, and what the save leaves
// behind.
struct CasoGuardar {
  const char* caso;
  // Run after the common values are restored, so that these statements win over them.
  QStringList preparar;
  const char* switches;
  int moneda;
  const char* tipoES;
  const char* cajas;  // by unit: the quantity
  const char* precio;
  const char* dto;
  // The message boxes in the order the save should raise them, with the answer given to each.
  QList<std::pair<Answer, QString>> cuadros;
  // Also empty in rows that compare just the amount asked of the credit, such as the by-unit ones;
  // an empty text alone does not mean a refusal.
  const char* fila;  // CantCajas|UndEmp|Cant|ValorUnit|DtoDir, "" when refused
  bool credito = true;  // the document allows what the line adds
  // The line's net amount. 3 boxes of 12 at 100 ask for 3600; one unit at 100 with a discount of
  // 0.125 asks for 87.5.
  const char* pedido = "";  // what the credit was asked for
  // The user's level. Rows that set 1 fall below the level 5 that permission 03_005 requires; the
  // default of 5 meets it.
  int nivel = 5;
};

const char* kSiempre = "ControlExis = -1\r\nControlCxC = -1";
// 5 units at point 0 and 15 elsewhere: the stock of 20 that a line of 36 goes beyond.
const char* kVeinte = "UPDATE existencias SET EntPAP = IF(Puesto = 0, 5, 15) WHERE CodProducto = 'TAL-5'";
// Requires level 5 and lists no users, so a row at level 1 is refused as soon as the permission is
// consulted.
const char* kUnauth =
    "INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion) VALUES ('03_005', 5, 'Bajo costo', '', 'IGNORAR')";

// Runs the save through its rules one case at a time: quantity, stock, lowest price, cost and
// credit. The tolerance is 0.1 on both price limits. Against a lowest price of 90, 89.95 passes
// and 89.85 does not. A local price of 100 over a cost of 99.95 is within 0.1 and asks for the
// permission, while over 99.8 it is not and goes through.
TEST_F(DialogoCajas, LasReglasDelGuardado) {
  const QString mes = SesionActual().MesActivo;
  const CasoGuardar casos[] = {
      {"3 boxes of 12 are 36: the point's 36 cover them",
       {QStringLiteral("UPDATE existencias SET EntPAP = 36 WHERE Puesto = 0 AND CodProducto = 'TAL-5'")}, kSiempre, 1, "PORCAJA", "3",
       "100", "0", {}, "3.00|12.0000|36.0000|100.0000|0.0000", true, "3600"},
      {"3 boxes of 12 are 36: the point's 35 do not",
       {QStringLiteral("UPDATE existencias SET EntPAP = 35 WHERE Puesto = 0 AND CodProducto = 'TAL-5'")}, kSiempre, 1, "PORCAJA", "3",
       "100", "0", {{Answer::Ok, "La existencia Local es : 35.00  pero la Existencia Global es :50.00"}},
       "3.00|12.0000|36.0000|100.0000|0.0000"},
      {"36 beyond the stock of 20", {kVeinte}, kSiempre, 1, "PORCAJA", "3", "100", "0",
       {{Answer::Ok, "No hay existencia suficiente para este articulo"}}, ""},
      {"no stock control: 36 beyond 20 saved untold", {kVeinte}, "ControlExis = 0\r\nControlCxC = -1", 1, "PORCAJA", "3", "100", "0", {},
       "3.00|12.0000|36.0000|100.0000|0.0000"},
      {"by unit: the quantity is Cant", {}, kSiempre, 1, "PORUND", "4", "100", "0", {}, "", true, "400"},
      {"no boxes: asked, No", {}, kSiempre, 1, "PORCAJA", "0", "100", "0",
       {{Answer::No, "La cantidad deberia ser mayor que <<  0  >>\r\n¿Desea continuar?"}}, ""},
      {"no boxes with PermitirCN: told and saved", {}, "ControlExis = -1\r\nControlCxC = -1\r\nPermitirCN = -1", 1, "PORCAJA", "0",
       "100", "0", {{Answer::Ok, "La cantidad deberia ser mayor que <<  0  >>"}}, "0.00|12.0000|0.0000|100.0000|0.0000"},
      {"credit refused", {}, kSiempre, 1, "PORCAJA", "1", "100", "0", {}, "", false, "1200"},
      {"no credit control: refused credit saved", {}, "ControlExis = -1\r\nControlCxC = 0", 1, "PORCAJA", "1", "100", "0", {},
       "1.00|12.0000|12.0000|100.0000|0.0000", false},
      {"89.95 passes the lowest price 90", {}, kSiempre, 1, "PORUND", "1", "89.95", "0", {}, "", true, "89.95"},
      {"89.85 fails it", {}, kSiempre, 1, "PORUND", "1", "89.85", "0",
       {{Answer::Ok, "El precio mínimo es: $ 90.00 y se está intentando vender en: $ 89.85"}}, ""},
      {"100 at 0.125 is 87.50", {"UPDATE tiposcliente SET Descuento = 0.15 WHERE IdTipoCliente = 1"}, kSiempre, 1, "PORUND", "1",
       "100", "0.125", {}, "", true, "87.5"},
      {"local, 0.05 above the cost: 03_005 asked", {"UPDATE costos SET CostoVal = 99.95", kUnauth}, kSiempre, 1, "PORUND", "1",
       "100", "0", {{Answer::Ok, "Usted no está autorizado para conceder este descuento"}}, "", true, "", 1},
      {"local, 0.2 above the cost: not asked", {"UPDATE costos SET CostoVal = 99.8", kUnauth}, kSiempre, 1, "PORUND", "1", "100",
       "0", {}, "", true, "100", 1},
      {"local, below the lowest and the cost: the cost named", {"UPDATE costos SET CostoVal = 95"}, kSiempre, 1, "PORUND", "1", "85",
       "0", {{Answer::Ok, "El precio mínimo es: $ 95.00 y se está intentando vender en: $ 85.00"}}, ""},
      {"foreign, below the lowest and the cost: the lowest named",
       {"UPDATE costos SET CostoVal = 95", "UPDATE monedas SET Cambio = 1 WHERE IdMoneda = 2"}, kSiempre, 2, "PORUND", "1", "85",
       "0", {{Answer::Ok, "El precio mínimo es: 90.0000 y se está intentando vender en: 85.0000"}}, ""},
      {"foreign: never compared with the cost", {kUnauth}, kSiempre, 2, "PORUND", "1", "0.025", "0", {}, "", true, "0.025", 1},
      // A lowest price of 6210.00315 is 6210.0032 (halves to even), where a
      // double gives 6210.0031: 0.1 below it passes, a ten-thousandth more does not.
      {"foreign 6900.0035 less 10 %: 6209.9032 passes",
       {"UPDATE monedas SET Cambio = 1 WHERE IdMoneda = 2", "UPDATE preciob SET PrecioVenta01 = 6900.0035 WHERE CodProducto = 'TAL-5'"},
       kSiempre, 2, "PORUND", "1", "6209.9032", "0", {}, "", true, "6209.9032"},
      {"foreign 6900.0035 less 10 %: 6209.9031 fails it",
       {"UPDATE monedas SET Cambio = 1 WHERE IdMoneda = 2", "UPDATE preciob SET PrecioVenta01 = 6900.0035 WHERE CodProducto = 'TAL-5'"},
       kSiempre, 2, "PORUND", "1", "6209.9031", "0",
       {{Answer::Ok, "El precio mínimo es: 6,210.0032 y se está intentando vender en: 6,209.9031"}}, ""},
  };
  for (const CasoGuardar& c : casos) {
    SCOPED_TRACE(c.caso);
    // Brings back the lines, permission, discount, cost, currency rate and stock that earlier
    // cases may have changed. Without it a cost of 95 would carry over and change the limit the
    // next case meets.
    Preparar({"DELETE FROM itemssalidas", "DELETE FROM permisos_especiales WHERE Codigo = '03_005'",
              "UPDATE tiposcliente SET Descuento = 0", "UPDATE costos SET CostoVal = 50 WHERE CodProducto = 'TAL-5'",
              "UPDATE monedas SET Cambio = 4000 WHERE IdMoneda = 2",
              QStringLiteral("UPDATE existencias SET EntPAP = IF(Puesto = 0, 40, 15) WHERE CodProducto = 'TAL-5' AND Mes = '%1'").arg(mes)});
    Preparar(c.preparar);
    Documento(c.moneda, c.moneda == 1 ? "1" : "4000", QStringLiteral("'%1'").arg(c.tipoES));
    // Set in each case, because the session is shared and would otherwise keep the level of the
    // case before.
    SesionActual().NivelUsuario = static_cast<std::uint8_t>(c.nivel);
    auto v = AbrirCajas(QString::fromLatin1(c.switches));
    ASSERT_TRUE(v);
    ItemsDS(*v, [&](FrmItemsDS& d) {
      PadreItems* real = d.FrmPadre;
      PadreCredito padre(*real, c.credito);
      d.FrmPadre = &padre;
      if (QString::fromLatin1(c.tipoES) == "PORUND") {
        NuevaLinea(d, QStringLiteral("TAL-5"));
        zbt::app::cCampoPtr cant;
        ASSERT_TRUE(d.SecCfg->Campos().ExisteCmp(QStringLiteral("Cant"), cant));
        // By unit the quantity goes directly on the section's Cant field, and the boxes field is
        // then typed as 0. A request for 400 from 4 units at 100 therefore proves that Cant was
        // used and not the boxes.
        cant->setValorActual(QString::fromLatin1(c.cajas));
        zbt::test::Teclear(d.Campos[2]->txtCampo(), QStringLiteral("0"));
        zbt::test::Teclear(d.Campos[3]->txtCampo(), QString::fromLatin1(c.precio));
        zbt::test::Teclear(d.Campos[4]->txtCampo(), QString::fromLatin1(c.dto));
      } else {
        Cajas(d, QStringLiteral("TAL-5"), QString::fromLatin1(c.cajas), QString::fromLatin1(c.precio), QString::fromLatin1(c.dto));
      }
      // Scripted before the save button is pressed, since the boxes come up while that click is
      // still running.
      for (const auto& [respuesta, texto] : c.cuadros) dialogos().answer(respuesta, texto);
      const bool nuevo = d.ItemNuevo;
      Pulsar(d.cmdBD[7]);
      EXPECT_FALSE(dialogos().pending());
      // value(0) gives an empty text when no request was made, so a save that skips the credit
      // fails the comparison without reading beyond the list.
      if (*c.pedido) EXPECT_EQ(padre.pedidos.value(0).toStdString(), c.pedido);
      if (*c.fila) {
        EXPECT_FALSE(d.ItemNuevo);
        EXPECT_EQ(Lineas("CantCajas, UndEmp, Cant, ValorUnit, DtoDir").join(",").toStdString(), c.fila);
      } else if (padre.pedidos.isEmpty() || !c.credito) {
        // Reached when a save was stopped, either by a box before the credit or by the credit
        // itself. "Credit refused" has no boxes and one request, so 0 + 1 > 0 and the line must
        // still be new.
        EXPECT_EQ(d.ItemNuevo, nuevo && c.cuadros.size() + padre.pedidos.size() > 0);
      }
      // A refused line is still in hand and is cancelled here, so that the dialog can be left
      // without an open line.
      if (d.ItemNuevo) Pulsar(d.cmdBD[6]);
      d.FrmPadre = real;
    });
    // With neither a row nor an amount expected, the save was refused, and the table must be as
    // empty as the case began.
    if (!*c.fila && !*c.pedido) EXPECT_TRUE(Lineas().isEmpty());
    CancelarDocumento(*v);
  }
}

// Editing a box line: the previous quantity from the row's boxes and units
// per box, told when the rows lack either; the code shown written.
TEST_F(DialogoCajas, EditarUnaLineaPorCaja) {
  Documento(1, "1");
  // The stored line is another product, GRANEL, with 1 box of 12. The edit changes both code and
  // boxes, so the final row shows whether the new code was written.
  const QString fila = QStringLiteral(
      "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, Cant, ValorUnit, DtoDir, IVA) "
      "VALUES ('01-9-1', '01-9', 1, 'GRANEL', 1, 12, 12, 100, 0, 0.19)");
  const struct {
    const char* caso;
    const char* switches;
    // The quantity columns the query returns. Leaving one out takes it from the dialog's rows
    // while the table still has it.
    const char* columnas;
    QStringList avisos;
  } casos[] = {
      {"the rows give both", kSiempre, "i.CantCajas, i.UndEmp, i.Cant,", {}},
      {"the rows lack UndEmp", kSiempre, "i.CantCajas, i.Cant,", {"Falta el campo [UndEmp] en la Configuración de este formulario"}},
      {"the rows lack CantCajas", kSiempre, "i.UndEmp, i.Cant,", {"Falta el campo [CantCajas] en la Configuración de este formulario"}},
      {"no stock control: nothing told", "ControlExis = 0\r\nControlCxC = -1", "i.Cant,", {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"DELETE FROM itemssalidas", fila, "UPDATE existencias SET EntPAP = 40 WHERE Puesto = 0 AND CodProducto = 'TAL-5'"});
    auto v = AbrirCajas(QString::fromLatin1(c.switches));
    ASSERT_TRUE(v);
    ItemsDS(*v, [&](FrmItemsDS& d) {
      // The rows as an older definition reads them.
      d.RsPrimary = v->Botones->EntornoDatos()->OpenRS(QStringLiteral("SELECT i.DocRelacionado, i.Orden, i.IdSalida, i.CodProducto, ") +
                                                       c.columnas + QStringLiteral(" i.ValorUnit, i.DtoDir, i.IVA FROM itemssalidas i"));
      ASSERT_TRUE(d.RsPrimary);
      // The edit works on the row the set stands on, so it must stand on one.
      d.RsPrimary->moveFirst();
      Pulsar(d.cmdBD[5]);
      ASSERT_TRUE(d.ItemEditado);
      zbt::test::Teclear(d.txtCodigo, QStringLiteral("TAL-5"));
      QTest::keyClick(d.txtCodigo, Qt::Key_Return);
      zbt::test::Teclear(d.Campos[2]->txtCampo(), QStringLiteral("2"));
      zbt::test::Teclear(d.Campos[3]->txtCampo(), QStringLiteral("100"));
      // Entering the units-per-box field brings the product's 12 from the view, which the total
      // needs.
      Entrar(d, 5);
      for (const QString& a : c.avisos) dialogos().answer(Answer::Ok, a);
      Pulsar(d.cmdBD[7]);
      EXPECT_FALSE(dialogos().pending());
      EXPECT_FALSE(d.ItemEditado);
    });
    // 2 boxes of 12 are 24 units. The result is the same in all four cases: a missing column is
    // told but does not stop the save.
    EXPECT_EQ(Lineas("CodProducto, CantCajas, UndEmp, Cant"), QStringList{"TAL-5|2.00|12.0000|24.0000"});
    CancelarDocumento(*v);
  }
}

// The status-bar warning of a section without an "Iva" field, by the document type.
TEST_F(DialogoCajas, SinCampoIvaSoloAvisaFueraDeCotizacionesYPedidos) {
  Documento(1, "1");
  // The customers' orders as a type of their own, like the sale.
  Preparar({"CREATE TEMPORARY TABLE itc_tipo SELECT * FROM comprobantes WHERE IdComprobante = 'TV'",
            "UPDATE itc_tipo SET IdComprobante = 'PC', Descripcion = 'PEDIDO DE CLIENTE'",
            "INSERT IGNORE INTO comprobantes SELECT * FROM itc_tipo"});
  for (const char* tipo : {"TV", "CT", "PC"}) {
    SCOPED_TRACE(tipo);
    // The stored document takes the type under test; the definition changes below make the window
    // look for that same type.
    Preparar({"DELETE FROM itemssalidas", QStringLiteral("UPDATE documentossalida SET TipoDocumento = '%1'").arg(tipo),
              "UPDATE existencias SET EntPAP = 40 WHERE Puesto = 0 AND CodProducto = 'TAL-5'"});
    // Drops the messages of the previous type, so that a warning given for TV is not taken for one
    // of CT or PC.
    estados_.clear();
    // The first and third changes point the window's query and its type field at this document
    // type; the second renames the IVA field to IVAX, so that looking for IVA finds nothing.
    auto v = AbrirCajas(kSiempre, {{"TipoDocumento = 'TV' ORDER BY", QStringLiteral("TipoDocumento = '%1' ORDER BY").arg(tipo)},
                                   {"Cmp8  = 8 ¬ IVA ¬ IVA ¬ 1400", "Cmp8  = 8 ¬ IVAX ¬ IVA ¬ 1400"},
                                   {"NORMAL ¬  ¬ TV ¬ 0 ¬  ¬ documentossalida ¬ TipoDocumento",
                                    QStringLiteral("NORMAL ¬  ¬ %1 ¬ 0 ¬  ¬ documentossalida ¬ TipoDocumento").arg(tipo)}});
    ASSERT_TRUE(v);
    ItemsDS(*v, [&](FrmItemsDS& d) {
      ASSERT_TRUE(d.FUENTE);
      Cajas(d, QStringLiteral("TAL-5"), "1", "100");
      Pulsar(d.cmdBD[7]);
      // The warning is just information: the line is saved with or without it.
      EXPECT_FALSE(d.ItemNuevo);
    });
    EXPECT_EQ(estados_.contains("Este formulario parece estar desactualizado, deberia tener un campo para [IVA]"),
              QString::fromLatin1(tipo) == "TV");
    CancelarDocumento(*v);
  }
}

// PRECIOLIS gives the list price on every focus of a new line; VISTAVAL the
// product row's value on every focus, also on an edited line.
TEST_F(DialogoCajas, CamposDelPrecioDeListaYDeLaVista) {
  Documento(1, "1");
  // The line is stored with 5 units per box although the view gives 12 for TAL-5, so the two
  // sources can be told apart. GRANEL gets 0 to try a product without units per box.
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, Cant, ValorUnit) "
            "VALUES ('01-9-1', '01-9', 1, 'TAL-5', 1, 5, 5, 100)",
            "UPDATE productos SET UndEmpaque = 0 WHERE IdProd = 'GRANEL'"});
  auto v = AbrirCajas();
  ASSERT_TRUE(v);
  ItemsDS(*v, [&](FrmItemsDS& d) {
    // An edited line: the view's 12 over the row's 5.
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 5.0);
    Pulsar(d.cmdBD[5]);
    Entrar(d, 5);
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 12.0);
    Pulsar(d.cmdBD[6]);
    // A new line: the list price each time the field is entered.
    NuevaLinea(d, QStringLiteral("TAL-5"));
    Entrar(d, 3);
    EXPECT_EQ(d.Campos[3]->Texto().toDouble(), 100.0);
    EXPECT_EQ(d.Campos[3]->toolTip(), "Precio de Lista: $ 100.00");
    // A typed price does not outlast another visit to the field: 77 becomes 100 again when it is
    // entered anew.
    d.Campos[3]->setTexto(QStringLiteral("77"));
    // The focus has to leave field 3 first, because the price is put in when the field is entered.
    Entrar(d, 4);
    Entrar(d, 3);
    EXPECT_EQ(d.Campos[3]->Texto().toDouble(), 100.0);
    // A product without units per box gives the view's 1.
    zbt::test::Teclear(d.txtCodigo, QStringLiteral("GRANEL"));
    QTest::keyClick(d.txtCodigo, Qt::Key_Return);
    Entrar(d, 5);
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 1.0);
    Pulsar(d.cmdBD[6]);
  });
  CancelarDocumento(*v);
}

// A new line with no code typed has no product row for the view's field to read. The status bar
// says so and the field stays at 1 without a message box.
TEST_F(DialogoCajas, UnCampoDeLaVistaSinProductoAvisaEnLaBarra) {
  Documento(1, "1");
  auto v = AbrirCajas();
  ASSERT_TRUE(v);
  ItemsDS(*v, [&](FrmItemsDS& d) {
    Pulsar(d.cmdBD[4]);
    Entrar(d, 5);
    EXPECT_TRUE(estados_.contains("Hay un error en la configuracion del Formulario"));
    EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 1.0) << "the definition's default";
    Pulsar(d.cmdBD[6]);
  });
  CancelarDocumento(*v);
}

// A barcode that names no product, or several, replaces the product found
// before: the view's field then has no row to read and says so.
TEST_F(DialogoCajas, UnCodigoDeBarrasFallidoDejaLaVistaSinProducto) {
  Documento(1, "1");
  // The internal code of one product is the maker's code of another.
  Preparar({"UPDATE productos SET CodBarras = 'TAL-5' WHERE IdProd = 'GRANEL'"});
  auto v = AbrirCajas();
  ASSERT_TRUE(v);
  ItemsDS(*v, [&](FrmItemsDS& d) {
    const struct {
      const char* caso;
      const char* codigo;
      bool varios;
    } casos[] = {{"no product", "NADA'{X};--", false}, {"several", "TAL-5", true}};
    for (const auto& c : casos) {
      SCOPED_TRACE(c.caso);
      NuevaLinea(d, QStringLiteral("TAL-5"));
      Entrar(d, 5);
      EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 12.0) << "the product's row";
      // Switches the lookup to barcodes. The same TAL-5 that found one product by its code now
      // also matches GRANEL's CodBarras, so it names two.
      d.UsarLector = 1;
      // Declared outside the condition so that the list's watcher is still alive during the lookup
      // below; the "no product" case opens no list and leaves it empty.
      std::unique_ptr<zbt::test::AlMostrarse<OrigenFilas>> lista;
      if (c.varios) {
        dialogos().answer(Answer::Ok, "Hay mas de 1 Articulo con el Mismo Codigo del Fabricante");
        lista = std::make_unique<zbt::test::AlMostrarse<OrigenFilas>>(
            [](OrigenFilas& l) { QTest::keyClick(l.grdOrigen(), Qt::Key_Escape); });
      }
      QString codigo = QString::fromUtf8(c.codigo);
      EXPECT_FALSE(d.EstaEnLista(codigo));
      EXPECT_FALSE(dialogos().pending());
      // A failed barcode leaves the product set open, without rows in the "no product" case, and
      // not null as when the view itself cannot be opened.
      ASSERT_TRUE(d.RsProducto);
      if (!c.varios) EXPECT_EQ(d.RsProducto->recordCount(), 0);
      estados_.clear();
      // Going to field 4 and back makes field 5 be entered again, which is when it reads the
      // product row.
      Entrar(d, 4);
      Entrar(d, 5);
      EXPECT_TRUE(estados_.contains("Hay un error en la configuracion del Formulario"));
      EXPECT_EQ(d.Campos[5]->Texto().toDouble(), 1.0) << "the definition's default, not the earlier product's 12";
      // Both cases share one dialog, and the next one begins by finding TAL-5 by its code, which
      // needs the reader off.
      d.UsarLector = 0;
      Pulsar(d.cmdBD[6]);
    }
  });
  CancelarDocumento(*v);
}

// Looks one product up under four set-ups. Local prices drop their decimals without rounding,
// 4567.8 giving 4567. A foreign price is the list price over the rate, 5030 / 4000 = 1.2575, kept
// whole in PrecioLis and shown as 1.26 in the panel. A null price counts as 0, and a document type
// without IVA gives a rate of 0.
TEST_F(DialogoCajas, LaConsultaDelProductoPorMoneda) {
  const struct {
    const char* caso;
    int moneda;
    const char* precio;
    bool manejaIva;
    const char* precioLis;
    const char* panel2;
    double iva;
  } casos[] = {
      {"local: whole pesos", 1, "4567.8", true, "4567", "PV: $ 4,567.00", 0.19},
      {"foreign: PrecioVentaME", 2, "5030", true, "1.2575", "PV: $ 1.26", 0.19},
      {"foreign without price", 2, "NULL", true, "0", "PV: $ 0.00", 0.19},
      {"a type without IVA", 1, "100", false, "100", "PV: $ 100.00", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Documento(c.moneda, c.moneda == 1 ? "1" : "4000");
    Preparar({QStringLiteral("UPDATE preciob SET PrecioVenta01 = %1 WHERE CodProducto = 'TAL-5'").arg(c.precio),
              QStringLiteral("UPDATE comprobantes SET ManejaIVA = %1 WHERE IdComprobante = 'TV'").arg(c.manejaIva ? -1 : 0)});
    auto v = AbrirCajas();
    ASSERT_TRUE(v);
    ItemsDS(*v, [&](FrmItemsDS& d) {
      NuevaLinea(d, QStringLiteral("TAL-5"));
      // Compared as text, so that all four decimals count: a list price rounded to 1.26 would fail
      // here though the panel shows just that.
      EXPECT_EQ(d.PrecioLis.toString(), c.precioLis);
      EXPECT_EQ(d.Panel(2), c.panel2);
      EXPECT_EQ(d.Panel(3), "Exis. Glob: 20.00");
      EXPECT_DOUBLE_EQ(d.IVA, c.iva);
      EXPECT_EQ(d.lblProducto->text(), "TALADRO BOSCH");
      ASSERT_TRUE(d.RsProducto);
      EXPECT_EQ(d.RsProducto->value(u"Codigo").toString(), "TAL-5") << "kept on the product found";
      Pulsar(d.cmdBD[6]);
    });
    CancelarDocumento(*v);
  }
}

// A section naming a view that does not exist still opens its dialog; the trouble comes with the
// first lookup, which fails and leaves no product set at all.
TEST_F(DialogoCajas, UnaVistaQueNoAbreSeNombra) {
  Documento(1, "1");
  auto v = AbrirCajas(QStringLiteral("ControlExis = -1\r\nVistaVal = 03VistaQueNoExiste"));
  ASSERT_TRUE(v);
  ItemsDS(*v, [&](FrmItemsDS& d) {
    Pulsar(d.cmdBD[4]);
    zbt::test::Teclear(d.txtCodigo, QStringLiteral("TAL-5"));
    // Two boxes in this order: first the view is named as undefined, then the product list that
    // could not be opened from it.
    dialogos().answer(Answer::Ok, "La vista << 03VistaQueNoExiste >> No esta definida");
    dialogos().answer(Answer::Ok, "No se pudo Abrir el DataSet para listar productos << 03VistaQueNoExiste >>");
    EXPECT_FALSE(d.EstaEnLista(QStringLiteral("TAL-5"), QString()));
    EXPECT_FALSE(dialogos().pending());
    EXPECT_FALSE(d.RsProducto);
    Pulsar(d.cmdBD[6]);
  });
  CancelarDocumento(*v);
}

// A line the server refuses, and one whose connection is killed while the
// server writes it: the document keeps the lines it had.
TEST_F(DialogoCajas, UnGuardadoFallidoDejaLasLineasComoEstaban) {
  Documento(2, "4000");
  // The earlier line goes in before the trigger exists, which would refuse it too. The stock of
  // 100 covers the 36 units saved later, so that the save gets as far as the insert.
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, CantCajas, UndEmp, Cant, ValorUnit) "
            "VALUES ('01-9-1', '01-9', 1, 'TAL-5', 1, 12, 12, 0.025)",
            "UPDATE existencias SET EntPAP = 100 WHERE Puesto = 0 AND CodProducto = 'TAL-5'"});
  // Taken before either failure; the lines are compared with it after each one.
  const QString antes = Lineas("IdSalida, CantCajas, Cant, ValorUnit").join(",");
  // The line being written waits on the test's lock, and is killed there.
  zbt::test::CerrojoPrueba cerrojo(*sql_);
  const struct {
    const char* caso;
    QString disparador;
    bool matar;
  } casos[] = {
      {"a trigger refuses it",
       "CREATE TRIGGER itc_rechazo BEFORE INSERT ON itemssalidas FOR EACH ROW "
       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Linea [X] rechazada; -- {X}'",
       false},
      {"the connection is killed mid-save",
       "CREATE TRIGGER itc_rechazo BEFORE INSERT ON itemssalidas FOR EACH ROW SET @espera = " + cerrojo.Esperar(), true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"DROP TRIGGER IF EXISTS itc_rechazo", c.disparador});
    auto v = AbrirCajas();
    ASSERT_TRUE(v);
    zbt::ado::ZbtADO* ed = v->Botones->EntornoDatos();
    ASSERT_TRUE(ed);
    ItemsDS(*v, [&](FrmItemsDS& d) {
      Cajas(d, QStringLiteral("TAL-5"), "3", "0.0250");
      // fin tells the other thread to give up waiting; cortada tells this one whether the kill was
      // carried out. Both threads touch them, hence atomic.
      std::atomic<bool> fin{false}, cortada{false};
      std::thread otro;
      if (c.matar) {
        // Read before the save starts and copied into the thread, which then has no need to touch
        // the dialog's connection while it is busy.
        const unsigned long id = ed->ConectionID().toULong();
        // The kill needs a thread of its own, because this one is held inside the save button's
        // click while the server waits on the lock.
        otro = std::thread([&, id] {
          if (!zbt::test::CerrojoPrueba::EsperaEn(*server_, id, fin)) return;
          // A connection of the thread's own: the dialog's is blocked in the insert, and the
          // test's belongs to the main thread and holds the lock.
          zbt::test::TestConnection k(*server_, db_->name());
          cortada = k.exec(QStringLiteral("KILL %1").arg(id));
        });
      }
      dialogos().answer(Answer::Ok, "Ocurrio un error. El registro no se guardó");
      Pulsar(d.cmdBD[7]);
      // Must come before the join: if the insert did not reach the lock, the other thread would
      // still be waiting for it and the join would wait with it.
      fin = true;
      if (otro.joinable()) otro.join();
      EXPECT_EQ(cortada, c.matar) << "the line never waited on the lock";
      EXPECT_FALSE(dialogos().pending());
      EXPECT_TRUE(d.ItemNuevo) << "the line stays in hand";
      // The cancel shows the line the rows stand on, looked up again: a lost
      // connection is made anew by that read, so the window binding its
      // rows once the dialog is gone has nothing to ask.
      Pulsar(d.cmdBD[6]);
      EXPECT_FALSE(d.lblProducto->text().isEmpty());
    });
    // Removed before the window's document is cancelled, so that the trigger affects nothing
    // beyond the save under test.
    Preparar({"DROP TRIGGER IF EXISTS itc_rechazo"});
    EXPECT_EQ(Lineas("IdSalida, CantCajas, Cant, ValorUnit").join(","), antes);
    CancelarDocumento(*v);
  }
}

}  // namespace
