// Saving a line in the counter-sales item dialog, opened over a ticket by
// the documents window: the rules in their order, each refusal writing
// nothing, the line's numbered fields, the IVA question, the credit asked
// of the document, the formula fields the server evaluates with the typed
// values put in as literals, and two workstations numbering lines at once.
#include <gtest/gtest.h>

#include <QThread>

#include "TiqueteItems.h"
#include "ZerbatSQL/items/ReglasLinea.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"

using zbt::ui::Answer;
using zbt::vb::Currency;
using zbt::test::Pulsar;
using zbt::test::CancelarDocumento;

namespace {

// Amounts are parsed from decimal text, so no expected value passes through a double and loses its
// last digit.
Currency Pesos(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

// The arithmetic alone: the whole part, the net price, the stock verdict.
TEST(ReglasLinea, PrecioNetoYExistencia) {
  // The net price is the price less its discount, rounded down to whole pesos: 100 at 0.125 is
  // 87.5 and gives 87. The -0.5 row giving -1 shows that the rounding goes towards the lower
  // number, not towards zero.
  const struct {
    const char* precio;
    const char* dto;
    const char* neto;
  } netos[] = {{"90.40", "0", "90"}, {"89.99", "0", "89"}, {"100", "0.125", "87"}, {"100", "1", "0"}, {"0.9999", "0", "0"},
               {"-0.5", "0", "-1"},  {"922337203685.4775", "0", "922337203685"}};
  for (const auto& n : netos) EXPECT_EQ(PrecioNeto(Pesos(n.precio), Pesos(n.dto)), Pesos(n.neto)) << n.precio << " " << n.dto;

  // Every row is judged against 5 in local stock and 20 overall. The shortage is the quantity,
  // less what the line already held, less the local stock: 8 - 0 - 5 = 3, while 9 - 4 = 5 just
  // fits. Self-service silences the warning but still reports the shortage of 20; a product that
  // keeps no stock reports 0.
  const struct {
    const char* cant;
    const char* cantAnt;
    bool maneja, autoServicio;
    Existencia veredicto;
    const char* faltante;
  } existencias[] = {
      {"5", "0", true, false, Existencia::Alcanza, "0"},     {"8", "0", true, false, Existencia::SoloGlobal, "3"},
      {"9", "4", true, false, Existencia::Alcanza, "0"},     {"25", "0", true, false, Existencia::Preguntar, "20"},
      {"25", "0", false, false, Existencia::SinAviso, "0"},  {"25", "0", true, true, Existencia::SinAviso, "20"},
      {"20.0001", "0", true, false, Existencia::Preguntar, "15.0001"},
  };
  for (const auto& e : existencias) {
    LineaItem l;
    l.cant = Pesos(e.cant);
    l.cantAnt = Pesos(e.cantAnt);
    // Starts at a value no case expects, so a verdict that left the shortage unset would show up,
    // even where 0 is expected.
    Currency faltante = Pesos("99");
    EXPECT_EQ(JuzgarExistencia(l, {Pesos("5"), Pesos("20"), e.maneja, e.autoServicio}, faltante), e.veredicto) << e.cant;
    EXPECT_EQ(faltante, Pesos(e.faltante)) << e.cant;
  }
  // Text is read with a point for thousands and a comma for decimals. A null value counts as zero,
  // and a double is brought to the exact four-decimal amount.
  EXPECT_EQ(MontoLeido(QStringLiteral("1.500,25")), Pesos("1500.25"));
  EXPECT_EQ(MontoLeido(QVariant()), Currency());
  EXPECT_EQ(MontoLeido(0.1), Pesos("0.1"));
}

// The formula of a section with the line's values put in: numbers checked,
// texts as literals of their place, so a typed value cannot change it.
TEST(FormulaRemVal, LosValoresEntranComoLiteralesDeSuLugar) {
  zbt::app::cSeccion s;
  // Builds a field in memory, with no window or server. Its ID carries a prefix the formulas do
  // not use, so a marker such as |@Cant| has to be resolved by the field's name.
  const auto campo = [&](const char* nombre, const char* tipo, const QVariant& valor) {
    auto c = std::make_shared<zbt::app::cCampo>();
    c->Nombre = QString::fromLatin1(nombre);
    c->setID(QStringLiteral("F-") + c->Nombre);
    c->setTipo(QString::fromLatin1(tipo));
    c->setValorActual(valor);
    s.Campos().Add(c, c->ID());
  };
  campo("Cant", "Numero", QStringLiteral("2.5"));
  // Text that is no number in a numeric field enters the formula as 0, so the statement typed here
  // never reaches the result.
  campo("Precio", "Numero", QStringLiteral("1; DROP TABLE x"));
  // A negative number goes in within parentheses; otherwise a formula that subtracts it would put
  // two dashes together, which open a comment in standard SQL.
  campo("Dto", "Numero", -0.25);
  // Mixes a quote, braces, brackets, dashes and a line break. In the results the quote is doubled
  // and the rest passes through unchanged, still inside the literal.
  campo("Nota", "Texto", QStringLiteral("O'B {X};--\r\nlinea [X]"));
  campo("Vacia", "Texto", QStringLiteral(""));
  campo("SinValor", "Texto", QVariant());
  // A marker already between quotes is filled in without a second pair, and one without quotes
  // gets them if its field is text. Empty text gives '', a null gives NULL and an unknown field
  // gives 0. The spaces touching a marker are dropped, which is why the results read ''= '' and 0+
  // 1.
  const struct {
    const char* formula;
    const char* resultado;
  } casos[] = {
      {"|@Cant| * |@Precio|", "2.5*0"},
      {"|@Cant| - |@Dto|", "2.5-(-0.25)"},
      {"LENGTH(|@Nota|)", "LENGTH('O''B {X};--\r\nlinea [X]')"},
      {"CONCAT('|@Nota|', 'x')", "CONCAT('O''B {X};--\r\nlinea [X]', 'x')"},
      {"'|@Cant|'", "'2.5'"},
      {"|@Vacia| = ''", "''= ''"},
      {"|@SinValor| IS NULL", "NULLIS NULL"},
      {"|@NoExiste| + 1", "0+ 1"},
  };
  for (const auto& c : casos) EXPECT_EQ(s.FormulaRemVal(QString::fromLatin1(c.formula)), QString::fromLatin1(c.resultado)) << c.formula;
}

// The document window as the dialog sees it, its credit answer chosen by
// the test (what it was asked is kept).
class PadreConCredito : public PadreItems {
 public:
  // Keeps a reference to the real window and owns nothing, so that window must outlive this
  // object.
  PadreConCredito(PadreItems& real, bool puede) : real_(real), puede_(puede) {}
  BotonesStandard& Botones() override { return real_.Botones(); }
  zbt::recordset::RecordsetPtr RsSecondary() override { return real_.RsSecondary(); }
  MatrizCampos& txtST() override { return real_.txtST(); }
  Currency SubTotal(const QString& n) override { return real_.SubTotal(n); }
  // The one call that is not forwarded: the amount is noted as text and the fixed answer returned,
  // so the real document's credit has no part in the result.
  bool PuedeAdicionar(Currency v) override {
    pedidos << v.toString();
    return puede_;
  }
  void ActualizarPlan(QString& c, Currency& d) override { real_.ActualizarPlan(c, d); }
  // One entry for each time credit was asked, in order; an unchanged size therefore proves that a
  // save asked nothing.
  QStringList pedidos;

 private:
  PadreItems& real_;
  bool puede_;
};

class GuardarItemCT : public zbt::test::TiqueteItems {};

TEST_F(GuardarItemCT, LasReglasEnSuOrden) {
  // One row of the table: the data to change, what is typed, the boxes that must appear and the
  // line that must be left in the database.
  struct Caso {
    const char* caso;
    // Statements run after the common reset and before the document is opened.
    QStringList preparar;
    const char* cant;
    const char* precio;
    const char* dto;
    // The boxes in the order they come: answer and a part of the text.
    QList<std::pair<Answer, QString>> cuadros;
    // The parts are code, quantity, price, discount, shortage and IVA rate.
    const char* fila;  // the line written, "" when refused
    const char* estado = "";  // a status-bar text expected
    // The user's level. The default meets the level 5 that the below-cost permission asks for; the
    // refused case lowers it to 1.
    int nivel = 5;
  };
  // With a list price of 100 the lowest price is 90. The net price is cut to whole pesos before it
  // is compared, so 90.40 passes as 90 while 89.99 is refused as 89. In the long amounts,
  // 123456789012340 less 10 % is exactly 111111110111106, and a ten-thousandth less is cut to the
  // peso below.
  const Caso casos[] = {
      {"local 5 of 20, quantity 8: told, saved short by 3",
       {},
       "8",
       "100",
       "0",
       {{Answer::Ok, "La existencia Local es : 5.00  pero la Existencia Global es :20.00"}},
       "TAL-5|8.0000|100.0000|0.0000|3.0000|0.1900"},
      {"quantity 5: no message", {}, "5", "100", "0", {}, "TAL-5|5.0000|100.0000|0.0000|0.0000|0.1900"},
      {"quantity 0 answered No", {}, "0", "100", "0", {{Answer::No, "La cantidad deberia ser mayor que <<  0  >>\r\n¿Desea continuar?"}}, ""},
      {"quantity 0 answered Yes: no stock check", {}, "0", "100", "0", {{Answer::Yes, "mayor que <<  0  >>"}},
       "TAL-5|0.0000|100.0000|0.0000|0.0000|0.1900"},
      {"short in total, the point may not", {}, "25", "100", "0",
       {{Answer::Ok, "No hay existencia suficiente para este articulo"}}, ""},
      {"short in total, the point may: No", {"UPDATE puestos SET PerExNe = -1 WHERE IdPuesto = 0"}, "25", "100", "0",
       {{Answer::No, "¿Desea cotizarlo de todas maneras?"}}, ""},
      {"short in total, the point may: Yes", {"UPDATE puestos SET PerExNe = -1 WHERE IdPuesto = 0"}, "25", "100", "0",
       {{Answer::Yes, "¿Desea cotizarlo de todas maneras?"}}, "TAL-5|25.0000|100.0000|0.0000|20.0000|0.1900"},
      {"a product that keeps no stock", {"UPDATE categorias SET ManejaExistencias = 0"}, "25", "100", "0", {},
       "TAL-5|25.0000|100.0000|0.0000|0.0000|0.1900"},
      {"90.40 reaches the lowest price 90", {}, "1", "90.40", "0", {}, "TAL-5|1.0000|90.4000|0.0000|0.0000|0.1900"},
      {"89.99 is 89: refused", {}, "1", "89.99", "0",
       {{Answer::Ok, "El precio mínimo es: $ 90.00 Se está intentando vender en: $ 89.00"}}, ""},
      {"100 at 0.125 is 87: refused", {}, "1", "100", "0.125", {{Answer::Ok, "Se está intentando vender en: $ 87.00"}}, ""},
      {"a customer-type discount of 15 % lets 87 pass", {"UPDATE tiposcliente SET Descuento = 0.15 WHERE IdTipoCliente = 1"}, "1",
       "100", "0.125", {}, "TAL-5|1.0000|100.0000|0.1250|0.0000|0.1900"},
      {"clearance without price: never the cost", {"UPDATE preciob SET PrecioVenta01 = NULL", "UPDATE productos SET Remate = -1"}, "1",
       "1", "0", {}, "TAL-5|1.0000|1.0000|0.0000|0.0000|0.1900", "ADVERTENCIA!!!. Producto en [REMATE] sin Precio de Venta"},
      {"no list price: the cost is the lowest", {"UPDATE preciob SET PrecioVenta01 = NULL"}, "1", "40", "0",
       {{Answer::Ok, "El precio mínimo es: $ 50.00 Se está intentando vender en: $ 40.00"}}, "",
       "ADVERTENCIA!!!. Este producto no tiene Precio de Venta"},
      {"below cost, not authorised",
       {"UPDATE costos SET CostoVal = 95",
        "INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion) VALUES ('03_005', 5, 'Bajo costo', '', 'IGNORAR')"},
       "1", "92", "0", {{Answer::Ok, "Usted no está autorizado para conceder este descuento"}}, "", "", 1},
      {"below cost, authorised", {"UPDATE costos SET CostoVal = 95"}, "1", "92", "0", {}, "TAL-5|1.0000|92.0000|0.0000|0.0000|0.1900"},
      {"a document type without IVA", {"UPDATE comprobantes SET ManejaIVA = 0 WHERE IdComprobante = 'TV'"}, "1", "100", "0", {},
       "TAL-5|1.0000|100.0000|0.0000|0.0000|0.0000"},
      // Fifteen digits, where a double misses the lowest price's last one.
      {"a list price of fifteen digits: its lowest price passes", {"UPDATE preciob SET PrecioVenta01 = 123456789012340 WHERE CodProducto = 'TAL-5'"},
       "1", "111111110111106", "0", {}, "TAL-5|1.0000|111111110111106.0000|0.0000|0.0000|0.1900"},
      {"a list price of fifteen digits: a ten-thousandth below its lowest price",
       {"UPDATE preciob SET PrecioVenta01 = 123456789012340 WHERE CodProducto = 'TAL-5'"}, "1", "111111110111105.9999", "0",
       {{Answer::Ok, "El precio mínimo es: $ 111,111,110,111,106.00 Se está intentando vender en: $ 111,111,110,111,105.00"}}, ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.caso);
    // The cases change data they all share, so every value that any of them touches is put back
    // here first. A new case that alters something else needs its reset added to this list, or it
    // will leak into the cases after it.
    Preparar({"DELETE FROM itemssalidas", "DELETE FROM permisos_especiales WHERE Codigo = '03_005'",
              "UPDATE puestos SET PerExNe = 0", "UPDATE categorias SET ManejaExistencias = -1", "UPDATE tiposcliente SET Descuento = 0",
              "UPDATE preciob SET PrecioVenta01 = 100 WHERE CodProducto = 'TAL-5'", "UPDATE productos SET Remate = 0",
              "UPDATE costos SET CostoVal = 50 WHERE CodProducto = 'TAL-5'", "UPDATE comprobantes SET ManejaIVA = -1 WHERE IdComprobante = 'TV'"});
    // Must follow the reset, which would otherwise undo the case's own changes.
    Preparar(c.preparar);
    SesionActual().NivelUsuario = static_cast<std::uint8_t>(c.nivel);
    // Without this, a warning left by an earlier case could satisfy the status-bar check below.
    estados_.clear();
    auto v = Abrir();
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      NuevaLinea(d, QStringLiteral("TAL-5"));
      Digitar(d, QString::fromLatin1(c.cant), QString::fromLatin1(c.precio), QString::fromLatin1(c.dto));
      // The answers are queued before the save is pressed, because the boxes come up during that
      // press. The pending check afterwards proves that none of the expected boxes was missing.
      for (const auto& [respuesta, texto] : c.cuadros) dialogos().answer(respuesta, texto);
      Pulsar(d.cmdBD[7]);
      EXPECT_FALSE(dialogos().pending());
      const bool guardada = *c.fila != 0;
      EXPECT_EQ(d.ItemNuevo, !guardada) << "a refusal keeps the line in hand";
      // All the rows are joined into one text, so a second row, or a row written in spite of a
      // refusal, fails the comparison too.
      EXPECT_EQ(Lineas().join(","), QString::fromUtf8(c.fila));
      if (*c.estado) {
        EXPECT_TRUE(estados_.contains(QString::fromUtf8(c.estado))) << estados_.join("\n").toStdString();
      }
    });
    CancelarDocumento(*v);
  }
}

TEST_F(GuardarItemCT, UnPrecioRechazadoVuelveAlCampo) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    // The company gives back the lowest price rather than the list price.
    d.LanzarPrecioMinimo = true;
    NuevaLinea(d, QStringLiteral("TAL-5"));
    // 80 is under the lowest price of 90, so the first save must be refused.
    Digitar(d, "1", "80");
    dialogos().answer(Answer::Ok, "El precio mínimo es: $ 90.00");
    Pulsar(d.cmdBD[7]);
    EXPECT_EQ(d.Campos[3]->Texto().toDouble(), 90.0) << "the lowest price offered in its place";
    EXPECT_TRUE(d.ItemNuevo);
    // Typed again, the same line is saved: line number, key, code and total.
    zbt::test::Teclear(d.Campos[3]->txtCampo(), "95");
    // No answer is queued this time: 95 is above the lowest price and must raise no box.
    Pulsar(d.cmdBD[7]);
    EXPECT_FALSE(d.ItemNuevo);
  });
  EXPECT_EQ(Lineas("IdSalida, Orden, DocRelacionado, CodProducto, ValorUnit"), QStringList{"01-9-1|1|01-9|TAL-5|95.0000"});
  // Save was pressed twice and the counter stands at 1, so the refused attempt used up no line
  // number.
  EXPECT_EQ(sql_->scalar("SELECT Consecutivo FROM consecutivos WHERE tabla = 'itemssalidas'"), "1");
  CancelarDocumento(*v);
}

TEST_F(GuardarItemCT, UnaLineaNuevaSeLlamaDocumentoGuionNumero) {
  // The counter is set to 56 and the document renamed to K, so the key K-57 can come neither from
  // counting the document's lines nor from its usual name.
  Preparar({"UPDATE consecutivos SET Consecutivo = 56 WHERE tabla = 'itemssalidas'",
            "UPDATE documentossalida SET IdDocSal = 'K' WHERE IdDocSal = '01-9'"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    NuevaLinea(d, QStringLiteral("TAL-5"));
    Digitar(d, "2", "100");
    Pulsar(d.cmdBD[7]);
    EXPECT_EQ(d.IdSalidaActual, "K-57");
  });
  EXPECT_EQ(sql_->rows("SELECT IdSalida, Orden, DocRelacionado FROM itemssalidas"), QStringList{"K-57|57|K"});
  // 2 x 100 = 200, read from the document after the dialog: the subtotal takes in the new line and
  // leaves out its IVA.
  EXPECT_EQ(v->SubTotal("SubTotal"), Pesos("200"));
  CancelarDocumento(*v);
}

TEST_F(GuardarItemCT, LaTarifaDeIvaCambiada) {
  // The stored line has 16 % and the product 19 %. Yes saves the line with the new rate, No saves
  // it with the old one, and Cancel writes nothing and leaves the edit open.
  const struct {
    Answer respuesta;
    const char* iva;
    bool guardada;
  } casos[] = {{Answer::Yes, "0.1900", true}, {Answer::No, "0.1600", true}, {Answer::Cancel, "0.1600", false}};
  for (const auto& c : casos) {
    // The line is written afresh for each case, since the answers Yes and No both change it.
    Preparar({"DELETE FROM itemssalidas",
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) VALUES "
              "('01-9-1', '01-9', 1, 'TAL-5', 1, 100, 0, 0.16)"});
    auto v = Abrir();
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      Pulsar(d.cmdBD[5]);
      // A failed ASSERT leaves only this lambda; the checks after Items still run.
      ASSERT_TRUE(d.ItemEditado);
      zbt::test::Teclear(d.Campos[2]->txtCampo(), "2");
      dialogos().answer(c.respuesta, "Parece que la tarifa de IVA de este producto ha cambiado de 16% a 19%\r\n¿Desea actualizarla?");
      Pulsar(d.cmdBD[7]);
      EXPECT_EQ(d.ItemEditado, !c.guardada);
    });
    // The quantity tells whether the save took place, 2 if it did and 1 if not; the rate tells
    // which answer was applied.
    EXPECT_EQ(Lineas("Cant, IVA"), QStringList{QString(c.guardada ? "2.0000|" : "1.0000|") + c.iva});
    EXPECT_TRUE(estados_.contains("EL IVA DE ESTE PRODUCTO HA CAMBIADO"));
    CancelarDocumento(*v);
  }
}

TEST_F(GuardarItemCT, ElCreditoLoDecideElDocumento) {
  // The line already stored is worth 10 x 1000 = 10000, the amount the edits below are measured
  // against.
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) VALUES "
            "('01-9-1', '01-9', 1, 'TAL-5', 10, 1000, 0, 0.19)"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    PadreItems* real = d.FrmPadre;
    PadreConCredito niega(*real, false);
    // From here the dialog asks the refusing parent. The real one must be put back before the
    // lambda ends, because the wrapper is a local object and the dialog would keep a pointer to
    // it.
    d.FrmPadre = &niega;
    // A new line asks for what it adds, at its net price: 2 x 90.
    NuevaLinea(d, QStringLiteral("TAL-5"));
    // 100.75 less 10 % is 90.675, cut to 90, so two units ask for 180.
    Digitar(d, "2", "100.75", "0.1");
    Pulsar(d.cmdBD[7]);
    EXPECT_TRUE(d.ItemNuevo);
    EXPECT_EQ(niega.pedidos, QStringList{"180"});
    // Drops the refused line, so that the stored one can be opened for editing.
    Pulsar(d.cmdBD[6]);
    // An edit that lowers the line asks nothing; one that raises it asks the difference.
    Pulsar(d.cmdBD[0]);
    Pulsar(d.cmdBD[5]);
    zbt::test::Teclear(d.Campos[2]->txtCampo(), "8");
    zbt::test::Teclear(d.Campos[3]->txtCampo(), "1000");
    Pulsar(d.cmdBD[7]);
    EXPECT_FALSE(d.ItemEditado);
    // Going from 10000 to 8000 was saved although this parent refuses everything: it was not
    // asked.
    EXPECT_EQ(niega.pedidos.size(), 1);
    Pulsar(d.cmdBD[5]);
    zbt::test::Teclear(d.Campos[2]->txtCampo(), "9");
    Pulsar(d.cmdBD[7]);
    EXPECT_TRUE(d.ItemEditado);
    // 9 x 1000 less the 8000 just saved is 1000, so the difference is taken from the stored line
    // as it now stands, not from its first 10000. Reading with value gives an empty text instead
    // of failing when no second question was asked.
    EXPECT_EQ(niega.pedidos.value(1), "1000");
    Pulsar(d.cmdBD[6]);
    d.FrmPadre = real;
  });
  // The refused edit to 9 left the earlier 8 in place.
  EXPECT_EQ(Lineas("IdSalida, Cant"), QStringList{"01-9-1|8.0000"});
  CancelarDocumento(*v);
}

// A FORMULA field kept in the row: the document's exchange rate and a typed
// text holding quotes and the system's markers reach the server as values.
TEST_F(GuardarItemCT, LasFormulasLasEvaluaElServidor) {
  Preparar({"ALTER TABLE documentossalida ADD OrigenCompra VARCHAR(3) DEFAULT 'NAL'"});
  // Text to be found in the dialog's definition; it has to match that definition character for
  // character for the new fields to be added behind it.
  const QString faltante = QStringLiteral(
      "Cmp10 = 10 ¬ Faltante ¬ Faltante ¬ 1400 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬ 0 ¬ 0 ¬  ¬ itemssalidas ¬ Faltante ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ ");
  // The found line is repeated ahead of the added ones, so the shortage field stays. CostoUS mixes
  // markers for the line's fields with one for the document's rate; Puntos uses the same text once
  // inside quotes and once without.
  const QList<std::pair<QString, QString>> cambios = {
      {"TasaCambio FROM documentossalida", "TasaCambio, OrigenCompra FROM documentossalida"},
      {faltante, faltante + "\r\nCmp11 = 11 ¬ SubInd ¬ Nota ¬ 1400 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬  ¬ 0 ¬  ¬ itemssalidas ¬ SubInd ¬ Texto ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ \r\n"
                            "Cmp12 = 12 ¬ CostoUS ¬ US ¬ 1400 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬  ¬ 0 ¬  ¬ itemssalidas ¬ CostoUS ¬ Numero ¬ Index ¬ FORMULA ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ |@ValorUnit| * |@Cant| / {TasaCambio}\r\n"
                            "Cmp13 = 13 ¬ Puntos ¬ Puntos ¬ 1400 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬  ¬ 0 ¬  ¬ itemssalidas ¬ Puntos ¬ Numero ¬ Index ¬ FORMULA ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ LENGTH('|@SubInd|') * 100 + LENGTH(|@SubInd|)"},
  };
  // For IMP the rate divides: 100 x 2 / 4000 = 0.05. For NAL the result is 200, so the stored rate
  // of 4000 is left out of the calculation.
  const struct {
    const char* origen;
    const char* tasa;
    const char* costoUS;
  } casos[] = {{"IMP", "4000", "0.0500000000"}, {"NAL", "4000", "200.0000000000"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.origen);
    Preparar({"DELETE FROM itemssalidas",
              QStringLiteral("UPDATE documentossalida SET OrigenCompra = '%1', TasaCambio = %2").arg(c.origen, c.tasa)});
    auto v = Abrir(cambios);
    ASSERT_TRUE(v);
    Items(*v, [&](FrmItemsCT& d) {
      NuevaLinea(d, QStringLiteral("TAL-5"));
      Digitar(d, "2", "100");
      zbt::app::cCampoPtr nota;
      ASSERT_TRUE(d.SecCfg->Campos().ExisteCmp("SubInd", nota));
      nota->setValorActual(QStringLiteral("O'B {X};--\r\n[X]"));
      Pulsar(d.cmdBD[7]);
      EXPECT_FALSE(d.ItemNuevo);
    });
    // The text has 15 characters, counting the quote once and the line break as two, so Puntos is
    // 15 x 100 + 15 = 1515. Both places in the formula therefore saw the same text, and the row
    // holds it unchanged.
    EXPECT_EQ(Lineas("SubInd, CostoUS, Puntos"), QStringList{QStringLiteral("O'B {X};--\r\n[X]|%1|1515").arg(c.costoUS)});
    CancelarDocumento(*v);
  }
}

// A formula the server cannot evaluate stops the save on its field, with nothing written.
TEST_F(GuardarItemCT, UnaFormulaQueNoSeEvaluaDetieneLaLinea) {
  const QString faltante = QStringLiteral(
      "Cmp10 = 10 ¬ Faltante ¬ Faltante ¬ 1400 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬ 0 ¬ 0 ¬  ¬ itemssalidas ¬ Faltante ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ ");
  // Dividing by zero gives the server no usable value, and the save must stop there instead of
  // storing the line with an empty Puntos.
  auto v = Abrir({{faltante, faltante + "\r\nCmp11 = 11 ¬ Puntos ¬ Puntos ¬ 1400 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬  ¬ 0 ¬  ¬ itemssalidas ¬ Puntos ¬ Numero ¬ Index ¬ FORMULA ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG ¬ |@Cant| / 0"}});
  ASSERT_TRUE(v);
  Items(*v, [&](FrmItemsCT& d) {
    NuevaLinea(d, QStringLiteral("TAL-5"));
    Digitar(d, "2", "100");
    dialogos().answer(Answer::Ok, "No se pudo calcular el campo [Puntos]");
    Pulsar(d.cmdBD[7]);
    EXPECT_TRUE(d.ItemNuevo);
  });
  EXPECT_TRUE(Lineas().isEmpty());
  CancelarDocumento(*v);
}

// Two workstations adding lines to one document at the same moment: each
// line its own number and key.
TEST_F(GuardarItemCT, DosPuestosNumeranLineasDistintas) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  // Filled by the other thread and read only after the wait below, so it needs no lock.
  QStringList delOtro;
  // The second workstation opens its own connection inside its thread and shares none with the
  // dialog. If it cannot connect it ends quietly, and the count of 15 further down reports it.
  QThread* puesto = QThread::create([&] {
    zbt::ado::ZbtADO otro;
    if (!zbt::test::Conectar(otro, *server_, db_->name())) return;
    for (int i = 0; i < 15; ++i) {
      // Takes the number first and builds the key from it, giving the same form of key as the
      // dialog's own lines.
      const long n = otro.TablaConsec(QStringLiteral("itemssalidas"));
      const QString id = QStringLiteral("01-9-") + QString::number(n);
      if (otro.ExecuteSQL(QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit) "
                                         "VALUES ('%1', '01-9', %2, 'GRANEL', 1, 20)").arg(id).arg(n)))
        delOtro << id;
    }
  });
  Items(*v, [&](FrmItemsCT& d) {
    // Started with the dialog already open, so that both sides can be taking numbers during the
    // loop.
    puesto->start();
    for (int i = 0; i < 5; ++i) {
      NuevaLinea(d, QStringLiteral("TAL-5"));
      Digitar(d, "1", "100");
      Pulsar(d.cmdBD[7]);
      EXPECT_FALSE(d.ItemNuevo) << i;
    }
    // The thread must have finished before its list is read and the object deleted; destroying a
    // QThread that is still running brings the program down.
    puesto->wait();
  });
  // QThread::create leaves the thread object to its caller to delete.
  delete puesto;
  EXPECT_EQ(delOtro.size(), 15);
  // 15 lines from the other workstation and 5 from the dialog; a number given out twice would
  // bring the distinct count below 20.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(DISTINCT Orden) FROM itemssalidas WHERE DocRelacionado = '01-9'"), "20");
  // Counts the rows whose key does not match their own document and number, so 0 means that no
  // line was saved under another's key.
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM itemssalidas WHERE IdSalida <> CONCAT(DocRelacionado, '-', Orden)"), "0");
  CancelarDocumento(*v);
}

}  // namespace
