// The counter-sales item dialog on a scratch company, opened over a sale
// ticket by the documents window's own opener and worked as a user does
// while it is up: its load and edge cases, the record commands, the lookup
// of a typed or scanned code and the search list, and closing it with a
// line in hand. Prompts are answered by the scripted dialogs; rows are read
// back with the test's own SQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "PagoItems.h"
#include "PruebaItemsCT.h"
#include "Teclear.h"
#include "SesionEmpresa.h"
#include "VentanaModal.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/LimitesDescuento.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/settings/UserSettings.h"
#include "platform/text/Resources.h"
#include "platform/vb/VbError.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/ZerbatSQL/documents/SesionDocumentos.h"

using zbt::ui::Answer;
using zbt::vb::Currency;
using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

zbt::vb::Decimal D(const char* t) { return *zbt::vb::Decimal::parse(QByteArrayView(t)); }

// The pieces that need no database: list price, lowest price, the search
// clauses and the discount limits.
TEST(ConsultaProducto, PreciosClausulasYLimites) {
  const struct {
    const char* precio;  // "" Null
    const char* origenCompra;
    const char* lista;
  } precios[] = {{"98.75", "NAL", "98"}, {"98.75", "nal", "98"}, {"98.75", "IMP", "98.75"}, {"", "NAL", "0"}, {"0.9999", "NAL", "0"}};
  for (const auto& c : precios) {
    const QVariant v = *c.precio ? QVariant(QString::fromLatin1(c.precio)) : QVariant();
    EXPECT_EQ(PrecioLista(v, QString::fromLatin1(c.origenCompra)), Currency::fromString(QString::fromLatin1(c.lista)))
        << c.precio << " " << c.origenCompra;
  }
  // Imported goods (any case) by their own limit; a customer-type discount over both.
  EXPECT_EQ(PrecioMinimo(Currency::fromString("200"), FactorDescuento(false, {}, "imp", D("0.2"), D("0.1"))), Currency::fromString("180"));
  EXPECT_EQ(PrecioMinimo(Currency::fromString("200"), FactorDescuento(false, {}, "NAL", D("0.2"), D("0.1"))), Currency::fromString("160"));
  EXPECT_EQ(PrecioMinimo(Currency::fromString("200"), FactorDescuento(true, D("0.05"), "IMP", D("0.2"), D("0.1"))), Currency::fromString("190"));

  const struct {
    const char* texto;
    bool porCodigo;
    const char* cw;
    const char* sw;
  } clausulas[] = {
      {"tornillo 3/8", false, "WHERE (NombreProd LIKE '%tornillo%' ESCAPE '!') and (NombreProd LIKE '%3/8%' ESCAPE '!')",
       " (NombreProd LIKE '%tornillo%' ESCAPE '!') and (NombreProd LIKE '%3/8%' ESCAPE '!')"},
      {"AB 12", true, "WHERE (CodProducto LIKE 'AB%' ESCAPE '!') and (CodProducto LIKE '%12%' ESCAPE '!')",
       " (CodProducto LIKE 'AB%' ESCAPE '!') and (CodProducto LIKE '%12%' ESCAPE '!')"},
      {"O'B 100%", true, "WHERE (CodProducto LIKE 'O''B%' ESCAPE '!') and (CodProducto LIKE '%100!%%' ESCAPE '!')",
       " (CodProducto LIKE 'O''B%' ESCAPE '!') and (CodProducto LIKE '%100!%%' ESCAPE '!')"},
      {"  ", false, "", "-1"},
  };
  for (const auto& c : clausulas) {
    const auto r = ArmarClausulas(QString::fromLatin1(c.texto), c.porCodigo);
    EXPECT_EQ(r.ClausulaCW, QString::fromLatin1(c.cw)) << c.texto;
    EXPECT_EQ(r.ClausulaSW, QString::fromLatin1(c.sw)) << c.texto;
  }
  // Nine words are as good as two.
  EXPECT_EQ(ArmarClausulas("a b c d e f g h i", false).ClausulaCW.count("LIKE"), 9);

  LimitesItems l{D("0.1"), D("0.2")};
  EXPECT_EQ(AplicarLimites(l, D("1.5"), D("1")), QStringList{"No se permite un descuento mayor al 100% en Mercancia Nacional.\r\nValor digitado << 150% >>"});
  EXPECT_EQ(l.MaxDN, D("0.1"));
  EXPECT_EQ(l.MaxDI, D("1"));
  EXPECT_TRUE(AplicarLimites(l, D("1"), D("0.333333")).isEmpty());
  EXPECT_EQ(l.MaxDN, D("1"));
  EXPECT_EQ(l.MaxDI, D("0.333333")) << "kept on every digit";
}

// The lowest price is the list price less the limit's part of it on every
// digit, kept as an amount (halves to even): where a double misses a digit
// (a price of fifteen digits, a limit of 33.3333 %, a half at the fifth
// decimal) the amount is still the one the decimals give. The limits are
// read from the parameters' texts as CDbl reads them, on every digit.
TEST(ConsultaProducto, ElPrecioMinimoSeCalculaSobreCadaDigito) {
  const struct {
    const char *lista, *factor, *minimo;
  } casos[] = {
      {"123456789012340", "0.1", "111111110111106"},          // a double gives 111111110111105.9968
      {"123456789012345.6789", "0.1", "111111110111111.111"},  // 111111110111111.1110|1
      {"6900.0035", "0.1", "6210.0032"},                      // 6210.00315, half to even up; a double gives 6210.0031
      {"6900.0065", "0.1", "6210.0058"},                      // 6210.00585, half to even down; a double gives 6210.0059
      {"10000", "0.333333", "6666.67"},
      {"0.3", "0.1", "0.27"},
      {"6900", "0", "6900"},
      {"6900", "1", "0"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(PrecioMinimo(Currency::fromString(QString::fromLatin1(c.lista)), D(c.factor)), Currency::fromString(QString::fromLatin1(c.minimo)))
        << c.lista << " less " << c.factor;
  }
  EXPECT_EQ(FraccionExacta(QStringLiteral("0.333333")), D("0.333333"));
  EXPECT_EQ(FraccionExacta(QStringLiteral(" 1E-1 ")), D("0.1"));
  EXPECT_EQ(FraccionExacta(QString()), D("0"));
  EXPECT_EQ(FraccionExacta(QVariant(0.15)), D("0.15"));
  EXPECT_EQ(FraccionExacta(QVariant::fromValue(D("0.1234567"))), D("0.1234567"));
  EXPECT_THROW(FraccionExacta(QStringLiteral("diez")), zbt::vb::VbError) << "as CDbl, error 13";
}

class ItemsCT : public PruebaItemsCT {};

TEST_F(ItemsCT, LaCargaYSusBordes) {
  // An installation whose documents keep the goods' origin.
  Preparar({"ALTER TABLE documentossalida ADD OrigenCompra VARCHAR(3) DEFAULT 'NAL'"});
  const struct {
    const char* caso;
    QList<std::pair<QString, QString>> cambios;
    QStringList preparar;
    int controles;  // field controls made (two hidden + the visible ones)
    int tc;
    bool aplicaDto;
    QString origenCompra;
    double tasa;
    bool exisNeg;
  } casos[] = {
      {"the ticket as shipped: a zero width stops the fields", {}, {}, 6, 2, true, "NAL", 1.0, false},
      {"a zero width in the middle stops the rest",
       {{"Cmp4  = 4 ¬ DtoDir ¬ Descuento ¬ 1400 ¬ 1500", "Cmp4  = 4 ¬ DtoDir ¬ Descuento ¬ 1400 ¬ 0"}},
       {},
       4,
       2,
       true,
       "NAL",
       1.0,
       false},
      {"origin in lower case: no exchange rate read",
       {{"TasaCambio FROM documentossalida", "TasaCambio, OrigenCompra FROM documentossalida"}},
       {"UPDATE documentossalida SET OrigenCompra = 'imp', TasaCambio = 4000"},
       6,
       2,
       true,
       "imp",
       1.0,
       false},
      {"origin IMP: the document's rate",
       {{"TasaCambio FROM documentossalida", "TasaCambio, OrigenCompra FROM documentossalida"}},
       {"UPDATE documentossalida SET OrigenCompra = 'IMP', TasaCambio = 4000"},
       6,
       2,
       true,
       "IMP",
       4000.0,
       false},
      {"a customer type the company lacks", {}, {"UPDATE clientes SET TipoCliente = 9"}, 6, 1, false, "NAL", 1.0, false},
      {"the point allows going below stock", {}, {"UPDATE puestos SET PerExNe = -1 WHERE IdPuesto = 0"}, 6, 2, true, "NAL", 1.0, true},
      {"a quotation always may",
       {{"WHERE TipoDocumento = 'TV'", "WHERE TipoDocumento = 'CT'"}},
       {"UPDATE documentossalida SET TipoDocumento = 'CT'"},
       6,
       2,
       true,
       "NAL",
       1.0,
       true},
      {"a transfer never may",
       {{"WHERE TipoDocumento = 'TV'", "WHERE TipoDocumento = 'TS'"}},
       {"UPDATE documentossalida SET TipoDocumento = 'TS'", "UPDATE puestos SET PerExNe = -1 WHERE IdPuesto = 0"},
       6,
       2,
       true,
       "NAL",
       1.0,
       false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"UPDATE clientes SET TipoCliente = 2", "UPDATE puestos SET PerExNe = 0",
              "UPDATE documentossalida SET TipoDocumento = 'TV', OrigenCompra = 'NAL', TasaCambio = 1"});
    Preparar(c.preparar);
    auto v = Abrir(c.cambios);
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      EXPECT_FALSE(d.ErrorCarga);
      ASSERT_EQ(int(d.Campos.size()), c.controles);
      EXPECT_FALSE(d.Campos[0]->isVisible());
      EXPECT_FALSE(d.Campos[1]->isVisible());
      for (int i = 3; i < c.controles; ++i) {
        EXPECT_EQ(d.Campos[i]->y(), d.Campos[i - 1]->y() + d.Campos[i - 1]->height()) << i;
        EXPECT_EQ(d.Campos[i]->x(), d.Campos[2]->x()) << i;
        EXPECT_TRUE(d.Campos[i]->isVisible());
      }
      EXPECT_EQ(d.Campos[2]->NombreCampo, "Cant");
      EXPECT_EQ(int(d.TC), c.tc);
      EXPECT_EQ(d.AplicaDtoTipoCliente, c.aplicaDto);
      EXPECT_EQ(d.OrigenCompra, c.origenCompra);
      EXPECT_DOUBLE_EQ(d.TasaCambio, c.tasa);
      EXPECT_EQ(d.PermitirExisNeg, c.exisNeg);
      // It starts on the window's current item: the first line.
      EXPECT_EQ(d.txtCodigo->text(), "MAR-1");
      EXPECT_EQ(d.Panel(1), "1 / 3");
      EXPECT_TRUE(d.txtCodigo->isReadOnly());
    });
    CancelarDocumento(*v);
  }
}

TEST_F(ItemsCT, UnItemSinProductoNoImpideAbrirlos) {
  // The window's current line has no product: the dialog opens on the first row.
  Preparar({"UPDATE itemssalidas SET CodProducto = NULL WHERE IdSalida = '01-7-1'"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    EXPECT_FALSE(d.ErrorCarga);
    EXPECT_EQ(d.Panel(1), "1 / 3");
    Pulsar(d.cmdBD[2]);
    EXPECT_EQ(d.txtCodigo->text(), "CINTA");
  });
  // A dialog that cannot load tells it and closes at once.
  CancelarDocumento(*v);
  v = Abrir();
  Preparar({"DELETE FROM parametros"});
  SesionActual().ParametrosApp = {};
  dialogos().answer(Answer::Ok, "Ocurrio un error cargando el Formulario Items");
  Pulsar(v->CmdItems);
  EXPECT_FALSE(dialogos().pending());
  CancelarDocumento(*v);
}

TEST_F(ItemsCT, LosComandos) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    // The ends hold.
    Pulsar(d.cmdBD[1]);
    EXPECT_EQ(d.Panel(1), "1 / 3");
    Pulsar(d.cmdBD[3]);
    Pulsar(d.cmdBD[2]);
    EXPECT_EQ(d.Panel(1), "3 / 3");
    EXPECT_EQ(d.txtCodigo->text(), "O'B{X}--");
    EXPECT_EQ(d.lblProducto->text(), "BROCA [X]; 3/8 BOSCH");
    Pulsar(d.cmdBD[0]);
    EXPECT_EQ(d.txtCodigo->text(), "MAR-1");

    // A delete answered No leaves the line; Yes removes it and stays on the
    // row that followed.
    dialogos().answer(Answer::No, "Esta seguro que desea eliminar el Item seleccionado");
    Pulsar(d.cmdBD[9]);
    EXPECT_EQ(Filas(), "01-7-1,01-7-2,01-7-3");
    dialogos().answer(Answer::Yes, "Esta seguro");
    Pulsar(d.cmdBD[9]);
    EXPECT_EQ(Filas(), "01-7-2,01-7-3");
    EXPECT_EQ(d.txtCodigo->text(), "CINTA");
    EXPECT_EQ(d.Panel(1), "1 / 2");
    // The last one deleted: on the new last.
    Pulsar(d.cmdBD[3]);
    dialogos().answer(Answer::Yes, "Esta seguro");
    Pulsar(d.cmdBD[9]);
    EXPECT_EQ(Filas(), "01-7-2");
    EXPECT_EQ(d.txtCodigo->text(), "CINTA");
    EXPECT_EQ(d.Panel(1), "1 / 1");

    // New: the fields take their defaults, the code box opens, Esc cancels.
    Pulsar(d.cmdBD[4]);
    EXPECT_TRUE(d.ItemNuevo);
    EXPECT_FALSE(d.txtCodigo->isReadOnly());
    EXPECT_EQ(d.Campos[2]->Texto().toDouble(), 1.0);
    EXPECT_FALSE(d.cmdBD[8]->isEnabled());
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_FALSE(d.ItemNuevo);
    EXPECT_TRUE(d.isVisible()) << "Esc in a new line cancels the line, not the dialog";
    EXPECT_EQ(d.txtCodigo->text(), "CINTA");
  });
  CancelarDocumento(*v);
}

TEST_F(ItemsCT, UnCostoYaAfectadoNoSeEdita) {
  // An installation whose lines keep the cost flag, and a ticket that affects costs.
  Preparar({"ALTER TABLE itemssalidas ADD COLUMN IF NOT EXISTS AfectoCosto TINYINT(1) DEFAULT 0",
            "UPDATE itemssalidas SET AfectoCosto = -1 WHERE IdSalida = '01-7-1'",
            "UPDATE comprobantes SET AfectaCostos = -1 WHERE IdComprobante = 'TV'"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    dialogos().answer(Answer::Ok, "Este Item ya Afectó Costo. No se puede modificar en este momento");
    Pulsar(d.cmdBD[5]);
    EXPECT_FALSE(d.ItemEditado);
    Pulsar(d.cmdBD[2]);
    Pulsar(d.cmdBD[5]);
    EXPECT_TRUE(d.ItemEditado);
    EXPECT_EQ(d.IdSalidaActual, "01-7-2");
  });
  CancelarDocumento(*v);
}

TEST_F(ItemsCT, CerrarConUnaLineaEnManoPregunta) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    Pulsar(d.cmdBD[4]);
    QTest::keyClicks(d.txtCodigo, "cin");
    dialogos().choose(1, "Este documento esta en modo Edicion, si lo cierra perdera los cambios no guardados");
    EXPECT_FALSE(d.close());
    ASSERT_TRUE(d.isVisible());
    // Back to the document: the line and the rows are still there to work on.
    EXPECT_TRUE(d.ItemNuevo);
    EXPECT_EQ(d.txtCodigo->text(), "CIN");
    Pulsar(d.cmdBD[6]);
    Pulsar(d.cmdBD[3]);
    EXPECT_EQ(d.Panel(1), "3 / 3");
    Pulsar(d.cmdBD[5]);
    dialogos().choose(0, "modo Edicion");
    EXPECT_TRUE(d.close());
    EXPECT_FALSE(d.ItemEditado);
  });
  EXPECT_EQ(Filas(), "01-7-1,01-7-2,01-7-3");
  CancelarDocumento(*v);
}

TEST_F(ItemsCT, CtrlPConMediosDePago) {
  Preparar({zbt::test::kPagoMultiple});
  auto v = Abrir();
  ASSERT_TRUE(v);
  zbt::test::CerrarVentanasDelDocumento<FrmItemsCT> cerrar;
  bool imprimir = false;
  Items(*v, [&](FrmItemsCT& d) {
    // A new line with no code is dropped, then the split is asked against
    // the document's exact total: 2 × 190 + 98 + 3 × 9.5 = 506.5.
    Pulsar(d.cmdBD[4]);
    zbt::test::RepartoPago(dialogos(), "500", "6");
    dialogos().answer(Answer::Ok, "Faltan: $ 0.50");
    zbt::test::RepartoPago(dialogos(), "506.5", "0");
    // The window's save asks the split again (kept as it is) and its print.
    zbt::test::RepartoPago(dialogos(), "506.5", "0", Answer::No);
    dialogos().answer(Answer::Ok, "No se han podido obtener los Reportes");
    QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
    EXPECT_FALSE(d.ItemNuevo);
    EXPECT_FALSE(d.isVisible());
    imprimir = d.Imprimir;
  });
  EXPECT_TRUE(imprimir);
  EXPECT_EQ(sql_->rows("SELECT ID, FormaPago, Valor FROM documentossal_fp ORDER BY ID"), QStringList{"01-7-1|1|506.5000"});
}

TEST_F(ItemsCT, LaConsultaDeUnCodigo) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    Pulsar(d.cmdBD[4]);
    // Typed by hand: the code as it is; the price of list 2, whole pesos in a
    // national document; the customer's 5 % under any origin.
    ASSERT_TRUE(d.EstaEnLista("CINTA", ""));
    EXPECT_EQ(d.PrecioLis, Currency::fromString("98"));
    EXPECT_EQ(d.PrecioMinDto, Currency::fromString("93.1"));
    EXPECT_DOUBLE_EQ(d.IVA, 0.05);
    EXPECT_TRUE(d.REMATE);
    EXPECT_EQ(d.GramosUndCom, 1);
    EXPECT_EQ(d.Panel(2), "PV: $ 98.00");
    EXPECT_EQ(d.Panel(3), "Exis. Glob: 7.00");
    ASSERT_TRUE(d.EstaEnLista("MAR-1", ""));
    EXPECT_EQ(d.GramosUndCom, 12);
    EXPECT_EQ(d.Origen, "imp");
    EXPECT_DOUBLE_EQ(d.ExisGlo, 80);
    EXPECT_DOUBLE_EQ(d.ExisLoc, 20);
    EXPECT_EQ(d.PrecioCos, Currency::fromString("36500"));
    // A code with a quote and the markers is looked up as it is.
    ASSERT_TRUE(d.EstaEnLista("O'B{X}--", ""));
    EXPECT_EQ(d.PrecioLis, Currency::fromString("9"));
    EXPECT_EQ(d.GramosUndCom, 1) << "a unit the company lacks";
    // Not found: nothing of the last product changes.
    EXPECT_FALSE(d.EstaEnLista("7701", ""));
    EXPECT_EQ(d.lblProducto->text(), "BROCA [X]; 3/8 BOSCH");

    // The reader: one barcode, a code that is another's barcode (the list),
    // none (no message).
    d.UsarLector = 1;
    QString codigo = "7701";
    ASSERT_TRUE(d.EstaEnLista(codigo));
    EXPECT_EQ(codigo, "MAR-1");
    EXPECT_EQ(d.txtCodigo->text(), "MAR-1");
    dialogos().answer(Answer::Ok, "Hay mas de 1 Articulo con el Mismo Codigo del Fabricante");
    zbt::test::AlMostrarse<OrigenFilas> lista([](OrigenFilas& l) {
      EXPECT_EQ(l.datOrigen->recordCount(), 2);
      QTest::keyClick(l.grdOrigen(), Qt::Key_Down);
      QTest::keyClick(l.grdOrigen(), Qt::Key_Return);
    });
    codigo = "MAR-1";
    EXPECT_FALSE(d.EstaEnLista(codigo));
    EXPECT_TRUE(lista.mostrada());
    EXPECT_EQ(codigo, d.txtCodigo->text());
    EXPECT_TRUE(codigo == "CINTA" || codigo == "MAR-1");
    codigo = "X' OR '1'='1";
    EXPECT_FALSE(d.EstaEnLista(codigo));

    // A company in the simplified regime charges no IVA.
    d.UsarLector = 0;
    SesionActual().RegimenEmpresa = QStringLiteral("SIMPLIFICADO");
    ASSERT_TRUE(d.EstaEnLista("CINTA", ""));
    EXPECT_DOUBLE_EQ(d.IVA, 0);

    // The stock per point: name and stock, the document's total, the credit.
    Pulsar(d.cmdBD[6]);
    Pulsar(d.cmdBD[0]);
    ASSERT_EQ(d.DGprod->model()->rowCount(), 2);
    EXPECT_EQ(d.DGprod->model()->index(0, 0).data().toString(), "PRINCIPAL");
    EXPECT_EQ(d.DGprod->model()->index(0, 1).data().toString(), "20");
    EXPECT_EQ(d.DGprod->model()->index(1, 0).data().toString(), "BODEGA NORTE");
    EXPECT_EQ(d.lblDisp->text(), "$ 0.00");

    // The grid again for the same code, for one stocked nowhere and back: the
    // rows as the view gives them each time, the stock to the right, and a
    // row the user had selected let go.
    const QString codigoFila = d.txtCodigo->text();
    ASSERT_FALSE(codigoFila.isEmpty());
    const auto celdas = [&] {
      QStringList t;
      for (int f = 0; f < d.DGprod->model()->rowCount(); ++f)
        t << d.DGprod->model()->index(f, 0).data().toString() + "|" + d.DGprod->model()->index(f, 1).data().toString();
      return t.join(";");
    };
    const QString antes = celdas();
    d.DGprod->selectRow(1);
    d.MostrarExistencias(codigoFila);
    EXPECT_EQ(celdas(), antes);
    EXPECT_FALSE(d.DGprod->selectionModel()->hasSelection());
    d.MostrarExistencias("X' OR '1'='1");
    EXPECT_EQ(d.DGprod->model()->rowCount(), 0);
    d.MostrarExistencias(codigoFila);
    EXPECT_EQ(celdas(), antes);
    EXPECT_EQ(d.DGprod->model()->index(1, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
  });
  CancelarDocumento(*v);
}

TEST_F(ItemsCT, LaListaDeBusqueda) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    Pulsar(d.cmdBD[4]);
    // Capitals as typed, "ñ" kept.
    QTest::keyClicks(d.txtCodigo, "cinta ");
    QKeyEvent enie(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("ñ"));
    QApplication::sendEvent(d.txtCodigo, &enie);
    EXPECT_EQ(d.txtCodigo->text(), "CINTA ñ");
    // Words over the name: the one product whose name holds both.
    zbt::test::Teclear(d.txtCodigo, "broca 3/8");
    {
      zbt::test::AlMostrarse<OrigenFilas> lista([](OrigenFilas& l) {
        EXPECT_EQ(l.datOrigen->recordCount(), 1);
        QTest::keyClick(l.grdOrigen(), Qt::Key_Return);
      });
      QTest::keyClick(d.txtCodigo, Qt::Key_F11);
      EXPECT_TRUE(lista.mostrada());
    }
    EXPECT_EQ(d.txtCodigo->text(), "O'B{X}--");
    EXPECT_EQ(d.PrecioLis, Currency::fromString("9.5")) << "the list's price, not rounded";
    // Shift+F11: words over the code's start; a quote in the words is a quote.
    zbt::test::Teclear(d.txtCodigo, "o'b");
    {
      zbt::test::AlMostrarse<OrigenFilas> lista([](OrigenFilas& l) {
        EXPECT_EQ(l.datOrigen->recordCount(), 1);
        QTest::keyClick(l.grdOrigen(), Qt::Key_Escape);
      });
      QTest::keyClick(d.txtCodigo, Qt::Key_F11, Qt::ShiftModifier);
      EXPECT_TRUE(lista.mostrada());
    }
    EXPECT_EQ(d.txtCodigo->text(), "O'B") << "closed without a choice: the box keeps its text";
    // No rows.
    zbt::test::Teclear(d.txtCodigo, "zzz");
    dialogos().answer(Answer::Ok, "No hay articulos que coincidan con el criterio de busqueda");
    QTest::keyClick(d.txtCodigo, Qt::Key_F11);

    // No words: the warning's three answers.
    zbt::test::Teclear(d.txtCodigo, "*");
    dialogos().choose(1, "Esta consulta sin especificar un criterio de busqueda puede ser extremadamente lenta.");
    QTest::keyClick(d.txtCodigo, Qt::Key_F11);
    EXPECT_EQ(d.txtCodigo->text(), "");
    // "Sí" lists every product with stock; "Ignorar Siempre" the same, asked
    // again: here only the featured ones, the box kept for this definition.
    const struct {
      int respuesta;
      bool destacados;
      int filas;
    } avisos[] = {{0, false, 3}, {2, true, 1}};
    for (const auto& a : avisos) {
      if (d.ChkDestacados->isChecked() != a.destacados) QTest::mouseClick(d.ChkDestacados, Qt::LeftButton, {}, QPoint(5, 5));
      dialogos().choose(a.respuesta, "¿Desea continuar sin especificar un criterio de busqueda?");
      zbt::test::AlMostrarse<OrigenFilas> lista([&](OrigenFilas& l) {
        EXPECT_EQ(l.datOrigen->recordCount(), a.filas);
        QTest::keyClick(l.grdOrigen(), Qt::Key_Escape);
      });
      QTest::keyClick(d.txtCodigo, Qt::Key_F11);
      EXPECT_TRUE(lista.mostrada());
    }
    EXPECT_EQ(zbt::settings::GetSetting("ZerbatSQL", d.FrmCfg->ID, "SoloDetacados", "0"), "1");
    QTest::mouseClick(d.ChkDestacados, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(zbt::settings::GetSetting("ZerbatSQL", d.FrmCfg->ID, "SoloDetacados", "1"), "0");
    // In navigation F11 lists nothing.
    Pulsar(d.cmdBD[6]);
    QTest::keyClick(d.txtCodigo, Qt::Key_F11);
  });
  CancelarDocumento(*v);

  // A section with its own list view: every search opens it, never warning.
  v = Abrir({{"Llave                     = IdSalida\r\nInterfaceItems", "Llave                     = IdSalida\r\nVistaLst = 03ExistenciasGlbVentasCD\r\nInterfaceItems"}});
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    Pulsar(d.cmdBD[4]);
    zbt::test::AlMostrarse<OrigenFilas> lista([](OrigenFilas& l) { QTest::keyClick(l.grdOrigen(), Qt::Key_Escape); });
    QTest::keyClick(d.txtCodigo, Qt::Key_F11);
    EXPECT_TRUE(lista.mostrada());
  });
  CancelarDocumento(*v);

  // The view of a search without words: the views table may name another.
  Preparar({"CREATE TABLE vistas35 (ID VARCHAR(20) PRIMARY KEY, Titulo VARCHAR(100))"});
  const struct {
    const char* vistaLst;
    const char* texto;
    const char* fila;  // the views table's 03_00_061 row, "" none
    const char* id;
    bool avisar;
  } vistas[] = {
      {"MI_LISTA", "", "", "MI_LISTA", false},
      {"", "tornillo", "OTRA", "03ExistenciasGlbVentasCD", false},
      {"", "", "", "03ExistenciasGlbVentasCD", true},
      {"", " ", "OTRA", "OTRA", false},
      {"", "", "03existenciasglbventascd", "03existenciasglbventascd", true},
  };
  for (const auto& c : vistas) {
    Preparar({"DELETE FROM vistas35"});
    if (*c.fila) Preparar({QStringLiteral("INSERT INTO vistas35 VALUES ('03_00_061', '%1')").arg(c.fila)});
    const auto r = ElegirVistaBusqueda(ed_, c.vistaLst, c.texto, "vistas35");
    EXPECT_EQ(r.id, c.id) << c.fila;
    EXPECT_EQ(r.Avisar, c.avisar) << c.fila;
  }
}

}  // namespace
