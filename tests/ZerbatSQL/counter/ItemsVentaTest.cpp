// The counter window's item lines on the scratch company: the keys, the add
// and change sequences under the stock rule and the lowest-price rule, the
// insert in one transaction (a connection lost before the commit leaves no
// line), the total after a delete, the discount limits by permission, and
// the catalogue's and the lines' web pages with their photos.
#include "Esperar.h"
#include "VentanaVenta.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

#include "ParametrosGuionados.h"
#include "Pulsar.h"
#include "Teclear.h"
#include "TodoONada.h"
#include "VentanaModal.h"
#include "ZerbatSQL/views/dlgParametros.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/counter/ItemsVenta.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtParametros.h"

using zbt::ui::Answer;
using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

// The parse result is dereferenced without a check, so the literal must be a valid number. Both
// helpers start from text and not from a double, which lets the fifteen-digit cases arrive with
// every digit in place.
Decimal D(const char* t) { return *Decimal::parse(QString::fromLatin1(t)); }
Currency C(const char* t) { return Currency::fromString(QString::fromLatin1(t)); }

// Each row goes through DecidirPrecio on its own, without a window or database. For a price of
// 10000 and a floor of 8000, a 10 % limit puts the lowest price at 9000, above the floor, so 8999
// is refused outright. A 30 % limit reaches down to 7000, so 7500 lies within the limit but under
// the floor and asks for the permission, while 8000 is simply saved.
TEST(ReglasItemsVenta, ElPrecioMasBajoYElPermisoBajoCosto) {
  const QString bajo = QStringLiteral("El precio mínimo es: ");
  const struct {
    const char* caso;
    const char *venta, *minimo;
    bool remate;
    const char *limite, *valor, *dto;
    DecisionPrecio::Tipo tipo;
    const char* mensaje;  // the start of the message, "" none
  } casos[] = {
      {"clearance at its price", "10000", "8000", true, "0.30", "10000", "0", DecisionPrecio::Guardar, ""},
      {"clearance one peso below", "10000", "8000", true, "0.30", "10000", "0.0001", DecisionPrecio::Rechazar,
       "Este producto está en << REMATE >> \r\nEl precio mínimo es: "},
      {"floor 8000, limit 10 %: 9000.40", "10000", "8000", false, "0.10", "9000.40", "0", DecisionPrecio::Guardar, ""},
      {"floor 8000, limit 10 %: 8999", "10000", "8000", false, "0.10", "8999", "0", DecisionPrecio::Rechazar, "El precio mínimo es: "},
      {"limit 10 % typed as discount", "10000", "8000", false, "0.10", "10000", "0.1", DecisionPrecio::Guardar, ""},
      {"floor 8000, limit 30 %: 7500", "10000", "8000", false, "0.30", "10000", "0.25", DecisionPrecio::Permiso, ""},
      {"floor 8000, limit 30 %: 8000", "10000", "8000", false, "0.30", "8000", "0", DecisionPrecio::Guardar, ""},
      {"floor above the price: no discount", "10000", "12000", false, "0.30", "10000", "0.01", DecisionPrecio::Rechazar, ""},
      {"floor above the price: at the price", "10000", "12000", false, "0.30", "10000", "0", DecisionPrecio::Guardar, ""},
      {"no sale price: the floor", "0", "500", false, "0.30", "500", "0", DecisionPrecio::Guardar, ""},
      {"no sale price: below the floor", "0", "500", false, "0.30", "499", "0", DecisionPrecio::Rechazar, ""},
      {"clearance without price", "0", "500", true, "0.30", "1", "0", DecisionPrecio::Guardar, ""},
      // The lowest price on every digit, its whole part compared: where a
      // double misses a digit, at the price it passes and below it it does not.
      {"limit 33.3333 %: 6666 reaches 6666.67", "10000", "0", false, "0.333333", "6666", "0", DecisionPrecio::Guardar, ""},
      {"limit 33.3333 %: 6665.9999 is 6665", "10000", "0", false, "0.333333", "6665.9999", "0", DecisionPrecio::Rechazar,
       "El precio mínimo es: $ 6,666.67 Se está intentando vender en: "},
      {"fifteen digits: at the lowest price", "123456789012340", "0", false, "0.1", "111111110111106", "0", DecisionPrecio::Guardar, ""},
      {"fifteen digits: a ten-thousandth below", "123456789012340", "0", false, "0.1", "111111110111105.9999", "0",
       DecisionPrecio::Rechazar, "El precio mínimo es: $ 111,111,110,111,106.00"},
      {"a lowest price of 6666.99996 is 6666, not 6667", "10000", "0", false, "0.333300004", "6666", "0", DecisionPrecio::Guardar, ""},
  };
  // The limit is a Decimal and the amounts are Currency, so a limit such as 0.333300004 keeps the
  // digits beyond the fourth that the last row depends on.
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const DecisionPrecio d = DecidirPrecio({C(c.venta), C(c.minimo), c.remate, D(c.limite), C(c.valor), C(c.dto)});
    EXPECT_EQ(d.tipo, c.tipo);
    // An empty text in the table means the wording is not compared. A refused row is still covered
    // by the next check, which demands some message for it.
    if (*c.mensaje) EXPECT_TRUE(d.Mensaje.startsWith(QString::fromUtf8(c.mensaje))) << d.Mensaje.toStdString();
    // A message goes with a refusal and with nothing else: both a plain save and a request for the
    // permission leave it empty.
    EXPECT_EQ(d.Mensaje.isEmpty(), c.tipo != DecisionPrecio::Rechazar);
    // The price being attempted is quoted in the ordinary refusal; clearance rows are left out of
    // this check.
    if (c.tipo == DecisionPrecio::Rechazar && !c.remate) EXPECT_TRUE(d.Mensaje.contains(" Se está intentando vender en: "));
    // Estado depends on the sale price alone: it is empty when there is one and filled when the
    // price is 0, whatever the decision was.
    EXPECT_EQ(d.Estado.isEmpty(), C(c.venta) > Currency());
  }
}

TEST(ReglasItemsVenta, CantidadesYDescuentosExactos) {
  // The quantity proposed is the smaller of the stock and the packing unit: 7 in stock against a
  // pack of 12 gives 7, against a pack of 6 gives 6.
  EXPECT_EQ(CantidadPropuesta(D("7"), 12), D("7"));
  EXPECT_EQ(CantidadPropuesta(D("7"), 6), D("6"));
  const struct {
    QVariant tecleado;
    const char* cantidad;  // "" none
  } cantidades[] = {{"3", "3"}, {" 2.5 ", "2.5"}, {"abc", ""}, {"0", ""}, {"-2", ""}, {"", ""}, {"1e3", "1000"},
                    {"3'; DROP TABLE x; --", ""}, {"{X}", ""}, {QVariant::fromValue(D("0.0001")), "0.0001"}};
  // LeerCantidad gives no value for zero, negatives, blanks and text that is not wholly a number,
  // and the table writes that as "". Surrounding spaces and an exponent are accepted, so "1e3" is
  // 1000.
  for (const auto& c : cantidades) {
    const auto n = LeerCantidad(c.tecleado);
    EXPECT_EQ(n ? n->toString() : QString(), QString::fromLatin1(c.cantidad)) << c.tecleado.toString().toStdString();
  }
  // Unlike LeerCantidad, NumeroInicial takes the number at the front and ignores what follows it,
  // and gives 0 instead of no value when there is none.
  EXPECT_EQ(NumeroInicial("3 unidades"), D("3"));
  EXPECT_EQ(NumeroInicial("abc"), D("0"));
  EXPECT_EQ(NumeroInicial(""), D("0"));
  EXPECT_EQ(NumeroInicial(" 8.5x"), D("8.5"));
  // The percentage may come as text or as a double. An empty entry counts as 0, while a word gives
  // no value, so a caller can tell a blank box from a wrong one.
  EXPECT_EQ(*FraccionDePorcentaje("15"), C("0.15"));
  EXPECT_EQ(*FraccionDePorcentaje(12.5), C("0.125"));
  EXPECT_EQ(*FraccionDePorcentaje(""), C("0"));
  EXPECT_FALSE(FraccionDePorcentaje("quince"));
  // Four decimals of the fraction as the line keeps them, rounded on every digit.
  EXPECT_EQ(*FraccionDePorcentaje("33.3333"), C("0.3333"));
  EXPECT_EQ(*FraccionDePorcentaje("12.34505"), C("0.1235")) << "0.1234505; through a double 0.1234";
  EXPECT_EQ(*FraccionDePorcentaje("12.345"), C("0.1234")) << "0.12345, halves to even";
  EXPECT_EQ(PorcentajeDeFraccion(C("0.15")), "15");
  EXPECT_EQ(TextoNumero(D("7.0000")), "7");

  // These two are changed in place by AplicarLimitesVenta, so the second call below starts from
  // what the first one left.
  Decimal nal = D("0.1"), imp = D("0.2");
  // Each limit is judged on its own: 0.15 is taken for the national goods, while 1.2 is above 1
  // and leaves the imported limit at 0.2 with one message.
  EXPECT_EQ(AplicarLimitesVenta(nal, imp, D("0.15"), D("1.2")),
            QStringList{"No se permite un descuento mayor al 100% en Mercancia Importada.\r\nValor digitado << 120% >>"});
  EXPECT_EQ(nal, D("0.15"));
  EXPECT_EQ(imp, D("0.2"));
  // Exactly 100 % is still allowed: 1.0001 gives the single message and 1 is stored.
  EXPECT_EQ(AplicarLimitesVenta(nal, imp, D("1.0001"), D("1")).size(), 1);
  EXPECT_EQ(imp, D("1"));

  // Quotes are doubled in every text value, including the key built from the document and the
  // order number 42. Braces, brackets and comment marks inside the code must come out unchanged,
  // as plain characters of the value.
  const QString sql = SentenciaNuevoItem("01-'7", "A'B {X} [X]; --", D("2.5"), C("1234.5"), C("0.15"), 42, false);
  EXPECT_EQ(sql, "INSERT INTO itemssalidas \r\n(DocRelacionado, CodProducto, Cant, ValorUnit, DtoDir, IVA, Orden, IdSalida )\r\n"
                 "VALUES('01-''7', 'A''B {X} [X]; --', 2.5, 1234.5, 0.15, 0, 42, '01-''7-42')");
  // A change finds its line by IdSalida and leaves the document and the order alone. The smallest
  // amount, 0.0001, must be written with plain digits and no exponent.
  EXPECT_EQ(SentenciaCambioItem("I'1", "X", D("3"), C("0.0001"), C("0"), false),
            "UPDATE itemssalidas \r\nSET CodProducto = 'X', Cant = 3, ValorUnit = 0.0001, DtoDir = 0, IVA = 0\r\nWHERE IdSalida = 'I''1'");
}

// A test opens the window with Ventana, shows a product with Mostrar, queues the answers with
// Dialogo, presses the key with Tecla and compares Lineas with the expected rows. The answers have
// to be queued before the key, because the questions are asked while the key press is being
// handled. A following check of pending() then proves that each queued answer was used.
class ItemsVenta : public VentanaVenta {
 protected:
  void SetUp() override {
    VentanaVenta::SetUp();
    // A skip or a fatal failure inside the base SetUp returns only from that method, so it has to
    // be tested here before the data is written.
    if (IsSkipped() || HasFatalFailure()) return;
    // Level 9 is above the level 5 that the below-cost rule asks for in the price test; that test
    // sets its own level for each row.
    SesionActual().NivelUsuario = 9;
    // P7 has 2 units at place 0 and 5 at place 1, 7 in all, and the stock tests count on that sum.
    // CERO has no stock row at all, which makes its global stock 0. P7 is national and PIMP
    // imported, at the same price and cost, so that only the discount limit differs between them.
    Preparar({
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, Remate, Activo, UndEmpaque, Origen) VALUES "
        "('P7', 'TALADRO', 'BOSCH', 'GSB ''13''', 'HER', 0, -1, 12, 'NAL'), ('PIMP', 'BROCA', '', '', 'HER', 0, -1, 1, 'IMP'), "
        "('CERO', 'NADA', '', '', 'HER', 0, -1, 1, '')",
        "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('P7', 10000), ('PIMP', 10000), ('CERO', 100)",
        "INSERT INTO costos (CodProducto, CostoVal) VALUES ('P7', 8000), ('PIMP', 8000), ('CERO', 10)",
        "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (0, '2603', 'P7', 2, 0), "
        "(1, '2603', 'P7', 5, 0), (0, '2603', 'PIMP', 100, 0)",
    });
  }
  // The window with the customer C2's empty quotation open at workstation 0.
  std::unique_ptr<frmVentaEL> Ventana(bool conDocumento = true) {
    // The question about the missing directory comes up while the window opens, so its answer is
    // queued before Abrir.
    dialogos().answer(Answer::No, "No existe el directorio");
    auto v = Abrir();
    // A window that failed to open or was cancelled is handed back as it is, before anything in it
    // is touched. The tests therefore check both the pointer and Cancelado.
    if (!v || v->Cancelado) return v;
    // The seller at this counter may change prices and discounts.
    for (const char* p : {"ValorUnit", "DtoDir"}) v->ParametrosItem.Item(QString::fromLatin1(p)).Locked = false;
    // With a list price of 10000 these limits put the lowest price at 9000 for P7 and at 7000 for
    // PIMP. Tests that need other limits set them after this call.
    v->MaxDesNal = D("0.10");
    v->MaxDesImp = D("0.30");
    if (conDocumento) {
      // The document is set directly on the window, so its lines have to be loaded by Releer;
      // nothing else here would fill them.
      v->IdDocumento = "01-10";
      v->BodegaDoc = 0;
      Releer(*v);
    }
    return v;
  }
  // Reads the document's lines again after a test has changed the table behind the window. The
  // window and its bar must share the same record set, or a move or a delete on the bar would not
  // be seen by the window.
  void Releer(frmVentaEL& v) {
    v.RsItems = ed_.OpenRS("SELECT * FROM itemssalidas WHERE DocRelacionado = '01-10' ORDER BY Orden", 1, 3, false, true);
    v.ZbtData1->setRecordSet(v.RsItems);
    // The last line becomes the current one, which is the line F2 changes and the bar deletes.
    // With no lines there is nowhere to move.
    if (v.RsItems->recordCount()) v.RsItems->moveLast();
  }
  void Mostrar(frmVentaEL& v, const QString& codigo) {
    v.txtCodigo->setText(codigo);
    // A fatal check ends only this helper, not the test that called it.
    ASSERT_TRUE(v.EstaEnLista(codigo));
  }
  // The item dialog answered: the quantity, the price and the discount (a percentage) typed.
  void Dialogo(const QString& cant, const QString& valor = "10000", const QString& dto = "0", Answer acepta = Answer::Yes) {
    // The three fields are queued in the order of the item dialog and then the question that
    // closes it. The defaults, 10000 without discount, are the list price of P7 and PIMP, so a
    // test that gives only a quantity meets no price rule.
    dialogos().type(cant, "Cant").type(valor, "ValorUnit").type(dto, "DtoDir");
    dialogos().answer(acepta, "¿Acepta estos valores?");
  }
  QString Lineas() {
    // Each line becomes code|quantity|price|discount, in the order of Orden and parted by " / ".
    // Adding 0e0 turns the stored decimal into a floating number, which drops the trailing zeros,
    // so 9000.4000 reads 9000.4. GROUP_CONCAT over no rows is NULL, and IFNULL turns that into "",
    // the value the tests use for no line.
    return sql_->scalar("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', CodProducto, Cant + 0e0, ValorUnit + 0e0, DtoDir + 0e0) ORDER BY Orden "
                        "SEPARATOR ' / '), '') FROM itemssalidas WHERE DocRelacionado = '01-10'")
        .value_or("?");
  }
  // The offer of a field in the last dialog.
  QString Ofrecido(const QString& campo) {
    // The search runs from the newest prompt back, because a field may have been asked several
    // times in one test.
    for (auto it = dialogos().prompts().crbegin(); it != dialogos().prompts().crend(); ++it)
      if (it->kind == zbt::ui::PromptKind::Input && it->text == campo) return it->defaultValue;
    // This text matches no real offer, so a field that was never asked makes the comparison fail
    // visibly.
    return "<no preguntado>";
  }
  static void Tecla(frmVentaEL& v, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(v.txtCodigo, k, m); }
};

TEST_F(ItemsVenta, LasTeclasSinDocumento) {
  // Without a document IdDocumento stays unset, and that is the state the notice is about.
  auto v = Ventana(false);
  ASSERT_TRUE(v && !v->Cancelado);
  const QString aviso = "No tiene un documento activo";
  const struct {
    Qt::Key tecla;
    Qt::KeyboardModifiers mods;
    bool avisa;
  } casos[] = {{Qt::Key_F2, {}, true},           {Qt::Key_F3, {}, true},
               {Qt::Key_F3, Qt::ShiftModifier, true}, {Qt::Key_F2, Qt::ControlModifier, true},
               {Qt::Key_F5, Qt::ControlModifier, false}, {Qt::Key_F5, Qt::ControlModifier | Qt::ShiftModifier, false},
               {Qt::Key_F5, {}, false}};
  for (const auto& c : casos) {
    SCOPED_TRACE(QKeySequence(c.tecla | c.mods).toString().toStdString());
    if (c.avisa) dialogos().answer(Answer::Ok, aviso);
    Tecla(*v, c.tecla, c.mods);
    // For the keys that warn, this shows that the notice did appear and took its answer.
    EXPECT_FALSE(dialogos().pending());
  }
  // The same notice must come from the bars: button 5 of the lines, the available goods and the
  // catalogue.
  for (ZbtData* barra : {v->ZbtData1, v->DataMciaDisp, v->ZbtDataCD}) {
    dialogos().answer(Answer::Ok, aviso);
    barra->CmdMove_Click(5);
    EXPECT_FALSE(dialogos().pending()) << barra->objectName().toStdString();
  }
}

// With a document, Ctrl+F5 alone opens the approval of that document; Shift+F3 adds.
TEST_F(ItemsVenta, CtrlF5AbreLaAprobacionYShiftF3Adiciona) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  bool abierta = false;
  // The handler is in place before the key is pressed, so that it is there when the dialog shows.
  // It checks that the dialog was given the document's key and table, then rejects it, which
  // leaves the document unapproved for the line added below.
  zbt::test::AlMostrarse<QDialog> aprobacion([&](QDialog& d) {
    abierta = true;
    EXPECT_EQ(d.property("VrCampoLlave").toString(), "01-10");
    EXPECT_EQ(d.property("TablaPrincipal").toString(), "documentossalida");
    d.reject();
  });
  Tecla(*v, Qt::Key_F5, Qt::ControlModifier);
  EXPECT_TRUE(abierta);
  Mostrar(*v, "P7");
  Dialogo("1");
  Tecla(*v, Qt::Key_F3, Qt::ShiftModifier);
  EXPECT_EQ(Lineas(), "P7|1|10000|0");
  EXPECT_FALSE(dialogos().pending());
}

// The stock that counts is the global one, 7: a quantity of 5 is more than the 2 at this place and
// still passes without a prompt. For 9 the prompt appears, 8 is still too many and brings it back,
// and 3 is saved. An empty answer to the prompt gives the line up.
TEST_F(ItemsVenta, AdicionarConLaReglaDeExistencias) {
  const QString global0 = "La existencia global es 0";
  const struct {
    const char* caso;
    float empaque;
    QStringList cantidades;  // typed in the item dialog, in turn; a refused one asks again
    QStringList respuestas;  // the quantity prompt's answers
    const char* aviso;
    const char* linea;  // "" nothing saved
  } casos[] = {
      {"within the global stock: no prompt", 12, {"5"}, {}, nullptr, "P7|5|10000|0"},
      {"above both: 8 asked again, 3 saved", 6, {"9"}, {"8", "3"}, nullptr, "P7|3|10000|0"},
      {"above both: nothing typed", 12, {"9"}, {""}, nullptr, ""},
      {"not a number, then zero, then cancelled", 12, {"abc", "0"}, {}, nullptr, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    // The database outlives each row of the table, so the lines are removed and the packing unit
    // is set before the next window opens.
    Preparar({QStringLiteral("DELETE FROM itemssalidas WHERE DocRelacionado = '01-10'"),
              QStringLiteral("UPDATE productos SET UndEmpaque = %1 WHERE IdProd = 'P7'").arg(c.empaque)});
    auto v = Ventana();
    ASSERT_TRUE(v && !v->Cancelado);
    Mostrar(*v, "P7");
    // The row is recognised by the word in its name, so renaming it would change which answers are
    // queued.
    const bool cancelado = QString::fromLatin1(c.caso).contains("cancelled");
    // In the cancelled row each bad quantity brings its notice and the dialog again: "abc" and "0"
    // use two rounds, and the third one, answered No below, ends it.
    for (const QString& cant : c.cantidades) {
      Dialogo(cant);
      if (cancelado) dialogos().answer(Answer::Ok, "La cantidad debe ser un número mayor que cero");
    }
    if (cancelado) Dialogo("1", "10000", "0", Answer::No);
    // Both rounds of the prompt are expected with 9, the quantity first asked for, even though 8
    // was typed in between.
    for (const QString& r : c.respuestas) dialogos().type(r, "La cantidad solicitada es: 9\rLa existencia Global es: 7");
    Tecla(*v, Qt::Key_F3);
    EXPECT_FALSE(dialogos().pending());
    if (!cancelado) EXPECT_EQ(Ofrecido("Cant"), c.empaque == 12 ? "7" : "6") << "the global stock 7 against the packing unit";
    EXPECT_EQ(Lineas(), c.linea);
    Q_UNUSED(global0);
  }
  // The last row of the table saved nothing, so the document is empty here. The item dialog is
  // still answered first; the notice that there is no stock comes after it.
  auto v = Ventana();
  Mostrar(*v, "CERO");
  Dialogo("1");
  dialogos().answer(Answer::Ok, global0);
  Tecla(*v, Qt::Key_F3);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Lineas(), "");
}

TEST_F(ItemsVenta, ModificarPideSoloElAumentoYOfreceElDescuentoEnPorcentaje) {
  // The stock becomes 20 here and 5 elsewhere, 25 in all. The stored price of 9500 less 5 % is
  // 9025, just above the lowest price of 9000, so the price rule stays out of the way of the
  // quantity steps.
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
            "('01-10-1', '01-10', 1, 'P7', 10, 9500, 0.05)",
            "UPDATE existencias SET EntPAP = 20 WHERE CodProducto = 'P7' AND Puesto = 0"});
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v, "P7");
  // 10 to 8 asks no stock; the stored 5 % is offered as 5 and kept untouched.
  Dialogo("8", "9500", "5");
  Tecla(*v, Qt::Key_F2);
  EXPECT_EQ(Ofrecido("DtoDir"), "5");
  EXPECT_EQ(Ofrecido("ValorUnit"), "9500");
  EXPECT_EQ(Lineas(), "P7|8|9500|0.05");
  EXPECT_EQ(v->DescuentoItem, C("0.05"));
  // 8 to 34: 26 more, above the local 20 and the global 25: the prompt.
  Dialogo("34", "9500", "5");
  // The prompt names the whole new quantity, 34, although only the increase of 26 is held against
  // the stock of 25. The answer 24 is an increase of 16 over the saved 8 and passes.
  dialogos().type("24", "La cantidad solicitada es: 34\rLa existencia Global es: 25");
  Tecla(*v, Qt::Key_F2);
  EXPECT_EQ(Lineas(), "P7|24|9500|0.05");
  EXPECT_EQ(v->LblEnc[3]->text(), zbt::vb::Format(QVariant::fromValue(C("216600")), "Currency")) << "24 × 9500 × 0.95";
  // Another product shown: asked with both codes, its own price offered.
  Mostrar(*v, "PIMP");
  dialogos().answer(Answer::Yes, "Está seguro que desa cambiar el Código << P7 >> por el Código << PIMP >>");
  Dialogo("2");
  Tecla(*v, Qt::Key_F2);
  // The line held 9500, but once the product changes that price no longer applies and the list
  // price of PIMP is offered.
  EXPECT_EQ(Ofrecido("ValorUnit"), "10000");
  EXPECT_EQ(Lineas(), "PIMP|2|10000|0");
  // With the code box empty F2 must stop before any dialog; no answer is queued for it.
  v->txtCodigo->clear();
  Tecla(*v, Qt::Key_F2);
  EXPECT_EQ(Lineas(), "PIMP|2|10000|0") << "no product shown, no change";
  EXPECT_FALSE(dialogos().pending());
}

// The real item dialog: a stored 15 % shows as 15 and, untouched, stays 0.15.
TEST_F(ItemsVenta, ElDialogoSinTocarGuardaElMismoDescuento) {
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
            "('01-10-1', '01-10', 1, 'P7', 1, 10000, 0.15)"});
  // From here the item dialog is the real one and not the scripted entries. The choice outlasts
  // the window, so the end of the test puts the scripted one back for the tests that follow.
  InstalarVentanaParametros([] { return &SesionActual(); });
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  // The stored 15 % is above the usual 10 % limit and would be refused on saving, so the limit is
  // raised to 20 %.
  v->MaxDesNal = D("0.2");
  Mostrar(*v, "P7");
  QStringList mostrados;
  zbt::test::AlMostrarse<dlgParametros> dialogo([&](dlgParametros& d) {
    // The boxes are read and OK is pressed without typing, so whatever is saved comes from the
    // dialog's own text turned back into a fraction.
    for (QLineEdit* caja : d.findChildren<QLineEdit*>()) mostrados << caja->text();
    QTest::mouseClick(d.OKButton(), Qt::LeftButton);
  });
  Tecla(*v, Qt::Key_F2);
  EXPECT_TRUE(dialogo.mostrada());
  // Either decimal mark is accepted, since the format follows the locale of the machine running
  // the test.
  EXPECT_TRUE(mostrados.contains("15.00") || mostrados.contains("15,00")) << mostrados.join(" | ").toStdString();
  EXPECT_EQ(Lineas(), "P7|1|10000|0.15");
  EXPECT_EQ(v->DescuentoItem, C("0.15"));
  zbt::test::InstalarParametrosPorEntradas();
}

// The price rules through the window: the messages, and the below-cost
// permission granted to a manager or refused by its rule.
TEST_F(ItemsVenta, LasReglasDePrecioConElPermiso) {
  // For P7, 15 % off gives 8500, under its lowest price of 9000, and no permission can help. For
  // PIMP, 25 % off gives 7500, within its 30 % limit but under the cost of 8000, so there the
  // user's level decides.
  const struct {
    const char* caso;
    const char *producto, *valor, *dto;
    int nivelUsuario;
    const char* aviso;  // nullptr none
    const char* linea;
  } casos[] = {
      {"limit 10 %: 9000.40 saved", "P7", "9000.40", "0", 1, nullptr, "P7|1|9000.4|0"},
      {"limit 10 %: 15 % refused", "P7", "10000", "15", 1, "El precio mínimo es: ", ""},
      {"imported, limit 30 %: 25 % below cost, granted", "PIMP", "10000", "25", 9, nullptr, "PIMP|1|10000|0.25"},
      {"imported: below cost refused", "PIMP", "10000", "25", 1, "Usted no está autorizado para vender por debajo del costo ", ""},
      // A list price of fifteen digits keeps every one: less 10 % it is
      // 111111110111106 (through a double 111111110111105.9942).
      {"fifteen digits, limit 10 %: at the lowest price", "P15", "111111110111106", "0", 1, nullptr, "P15|1|111111110111106|0"},
      {"fifteen digits, limit 10 %: a peso below", "P15", "111111110111105", "0", 1,
       "El precio mínimo es: $ 111,111,110,111,106.00 Se está intentando vender en: $ 111,111,110,111,105.00", ""},
  };
  // The rule asks for level 5, between the 9 and the 1 used by the rows. P15 costs only 1, which
  // leaves its 10 % limit as the one thing that can refuse it.
  Preparar({"INSERT INTO permisos_especiales (Codigo, NivelReq, Descripcion, UsuariosPermitidos, Accion) "
            "VALUES ('25_734', 5, 'Bajo costo', '', 'IGNORAR')",
            "INSERT INTO productos (IdProd, NomProd, Categoria, Remate, Activo, UndEmpaque, Origen) VALUES ('P15', 'QUINCE', 'HER', 0, -1, 1, 'NAL')",
            "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('P15', 123456789012340)",
            "INSERT INTO costos (CodProducto, CostoVal) VALUES ('P15', 1)",
            "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (0, '2603', 'P15', 5, 0)"});
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"DELETE FROM itemssalidas WHERE DocRelacionado = '01-10'"});
    SesionActual().NivelUsuario = std::uint8_t(c.nivelUsuario);
    auto v = Ventana();
    ASSERT_TRUE(v && !v->Cancelado);
    Mostrar(*v, c.producto);
    Dialogo("1", c.valor, c.dto);
    if (c.aviso) dialogos().answer(Answer::Ok, QString::fromUtf8(c.aviso));
    Tecla(*v, Qt::Key_F3);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Lineas(), c.linea);
  }
}

// Typed into the real item dialog: a negative price, a discount beyond
// 100 %, a price no amount holds and a quantity with more decimals than its
// column keeps (never stored rounded) are refused naming the field, the dialog
// coming back with what was typed; a line of a product taxed at 19 % carries
// that rate, as the quotations window writes it.
TEST_F(ItemsVenta, ElPrecioYElDescuentoFueraDeLimitesSeRechazanYLaLineaLlevaSuIva) {
  Preparar({"INSERT INTO productos (IdProd, NomProd, Categoria, Remate, Activo, UndEmpaque, Origen, IVA) VALUES "
            "('PIN', 'PINTURA', 'HER', 0, -1, 1, 'NAL', 1)",
            "INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES ('PIN', 10000)",
            "INSERT INTO costos (CodProducto, CostoVal) VALUES ('PIN', 100)",
            "INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (0, '2603', 'PIN', 50, 0)"});
  InstalarVentanaParametros([] { return &SesionActual(); });
  const struct {
    const char *cant, *valor, *dto, *aviso;
  } rechazos[] = {
      {"1", "-100000", "200", "El valor unitario no puede ser negativo"},
      {"1", "100000", "200", "El descuento debe estar entre 0% y 100%"},
      {"1", "10000", "-5", "El descuento debe estar entre 0% y 100%"},
      {"1", "12345678901234567890", "0", "El valor unitario admite como máximo 922337203685477.5807"},
      {"1.23456", "10000", "0", "La cantidad << 1.23456 >> no cabe: admite como máximo 4 decimales"},
  };
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  // The limit is opened to 100 % so that the refusals come from the checks on the fields and not
  // from the lowest-price rule.
  v->MaxDesNal = D("1");
  Mostrar(*v, "PIN");
  std::size_t turno = 0;
  QStringList mostrados;
  // Each showing of the dialog, the refused ones and the last.
  QTimer reloj;
  // The key press does not return until the item dialog is finished, so a timer running in the
  // dialog's own event loop does the typing. Every few milliseconds it looks for a visible item
  // dialog and fills it with the next row, or with valid values once the refusals are used up.
  reloj.setInterval(5);
  QObject::connect(&reloj, &QTimer::timeout, [&] {
        // The cast gives null when no dialog is open or when another window, such as a message, is
        // the modal one; that tick is then simply passed over.
        auto* d = qobject_cast<dlgParametros*>(QApplication::activeModalWidget());
        if (!d || !d->isVisible()) return;
        const QList<QLineEdit*> cajas = d->findChildren<QLineEdit*>();
        ASSERT_GE(cajas.size(), 3);
        // The price is noted before anything is typed, so entry 0 is the first offer and entry n
        // shows what remained of refusal n. That is why the checks below read entries 1 and 4, for
        // the first and the fourth row.
        mostrados << cajas.at(1)->text();
        const bool rechazo = turno < std::size(rechazos);
        zbt::test::Teclear(cajas.at(0), rechazo ? QString::fromLatin1(rechazos[turno].cant) : QStringLiteral("1"));
        zbt::test::Teclear(cajas.at(1), rechazo ? QString::fromLatin1(rechazos[turno].valor) : QStringLiteral("10000"));
        zbt::test::Teclear(cajas.at(2), rechazo ? QString::fromLatin1(rechazos[turno].dto) : QStringLiteral("0"));
        if (rechazo) dialogos().answer(Answer::Ok, QString::fromUtf8(rechazos[turno].aviso));
        // The count goes up before OK is pressed, so that a tick arriving while the press is still
        // being handled already takes the next row.
        ++turno;
        zbt::test::Pulsar(d->OKButton());
  });
  reloj.start();
  Tecla(*v, Qt::Key_F3);
  reloj.stop();
  // Five refusals and one accepted entry make six showings; any other number means a row was
  // skipped or a value passed too early.
  EXPECT_EQ(turno, std::size(rechazos) + 1);
  EXPECT_FALSE(dialogos().pending());
  ASSERT_GE(mostrados.size(), 2);
  ASSERT_GE(mostrados.size(), 5);
  EXPECT_EQ(mostrados.at(1), "-100,000.00") << "the dialog comes back with what was typed";
  EXPECT_EQ(mostrados.at(4), "12,345,678,901,234,567,890.00") << "a price no amount holds comes back as typed, not rounded";
  EXPECT_EQ(Lineas(), "PIN|1|10000|0");
  // The product row holds 1 in its IVA column, while the line must hold the rate itself, 0.19.
  EXPECT_EQ(sql_->scalar("SELECT IVA + 0e0 FROM itemssalidas WHERE DocRelacionado = '01-10'").value_or("?"), "0.19");
  zbt::test::InstalarParametrosPorEntradas();
}

TEST_F(ItemsVenta, ElInsertoTomaUnNumeroYNadaQuedaSiSeCortaAntesDeConfirmar) {
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v, "P7");
  for (int i = 0; i < 2; ++i) {
    Dialogo("1");
    Tecla(*v, Qt::Key_F3);
  }
  // Each comparison counts as 1, so a sum of 2 means that both new lines have a key made of the
  // document and their own order number.
  EXPECT_EQ(*sql_->scalar("SELECT SUM(IdSalida = CONCAT('01-10-', Orden)) FROM itemssalidas WHERE DocRelacionado = '01-10'"), "2");
  EXPECT_EQ(v->RsItems->absolutePosition(), 2) << "the bar on the new line";

  const QString antes = Lineas();
  // A transaction is left open on the window's own connection before F3. If the insert committed
  // there, the line would outlive the ROLLBACK and the comparison below would fail.
  ASSERT_TRUE(ed_.BEGIN());
  Dialogo("1");
  Tecla(*v, Qt::Key_F3);
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(Lineas(), antes) << "work open on the connection is not joined";
  EXPECT_FALSE(dialogos().pending());
  // The connection lost before each statement of the insert, COMMIT
  // included: the line, or none and the error told in the window's box.
  const QString previas = *sql_->scalar("SELECT GROUP_CONCAT(QUOTE(IdSalida)) FROM itemssalidas WHERE DocRelacionado = '01-10'");
  const QString nuevas = "DELETE FROM itemssalidas WHERE DocRelacionado = '01-10' AND IdSalida NOT IN (" + previas + ")";
  zbt::test::TodoONada(*sql_, {.inicio = [&] { Preparar({nuevas}); },
                               .estado = [&] { return QStringList{Lineas()}; },
                               .correr = [&](int k, const zbt::test::Cortar& cortar) {
                                 // The cut is armed before the key is pressed. Only the runs with
                                 // k above 0 expect the error box, so an error in an uncut run
                                 // would find no answer waiting for it.
                                 cortar(ed_);
                                 Dialogo("1");
                                 if (k > 0) dialogos().answer(Answer::Ok, "Ocurrio el error");
                                 Tecla(*v, Qt::Key_F3);
                                 if (k > 0) {
                                   EXPECT_EQ(dialogos().prompts().last().title, "Venta en Linea");
                                 }
                               }});
  // The runs added and removed lines behind the window, so both the table and the record set are
  // put back in step before the bar is used.
  Preparar({nuevas});
  Releer(*v);


  // The bar deletes a line; the total follows to the last digit: 2.5 ×
  // 1234.5678 less 15 % is 2623.456575, 2623.4566 as an amount, shown as
  // 2,623.46.
  Preparar({"UPDATE itemssalidas SET Cant = 2.5, ValorUnit = 1234.5678, DtoDir = 0.15 WHERE DocRelacionado = '01-10' ORDER BY Orden LIMIT 1"});
  Releer(*v);
  dialogos().answer(Answer::Yes, "¿Está seguro que desea eliminar el registro seleccionado?");
  v->ZbtData1->CmdMove_Click(4);
  EXPECT_EQ(v->RsItems->recordCount(), 1) << "the window's lines are the bar's";
  EXPECT_EQ(v->SubTotal(), C("2623.4566"));
  EXPECT_EQ(v->LblEnc[3]->text(), "$ 2,623.46");
}

TEST_F(ItemsVenta, LosLimitesPorElPermiso) {
  const struct {
    const char* caso;
    bool distinguir;
    QStringList tecleado;  // "" cancels the dialog
    QStringList avisos;
    const char *nal, *imp;
  } casos[] = {
      {"apart: 15 and 120", true, {"15", "120"}, {"Mercancia Importada.\r\nValor digitado << 120% >>"}, "0.15", "0.3"},
      {"one value for both: 25", false, {"25"}, {}, "0.25", "0.25"},
      {"refused", true, {""}, {"No tiene privilegios suficientes"}, "0.1", "0.3"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto v = Ventana();
    ASSERT_TRUE(v && !v->Cancelado);
    // This flag decides the rows of the dialog: two limits when the goods are told apart,
    // otherwise one value that goes to both.
    v->DistinguirNalImp = c.distinguir;
    QStringList filas;
    // The handler waits until the dialog is the active window, because focus and key events sent
    // earlier could be lost. An empty first text presses Cancel; otherwise each box is filled and
    // left with Tab before OK.
    zbt::test::AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& a) {
      for (QLabel* l : a.Etiqueta) filas << l->text().trimmed();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&a, zbt::test::kEsperaMs));
      if (c.tecleado.value(0).isEmpty()) return QTest::mouseClick(a.cmdCancel, Qt::LeftButton);
      for (int i = 0; i < a.TxtValor.size() && i < c.tecleado.size(); ++i) {
        a.TxtValor[i]->setFocus();
        a.TxtValor[i]->setText(c.tecleado[i]);
        QTest::keyClick(a.TxtValor[i], Qt::Key_Tab);
      }
      QTest::mouseClick(a.cmdOK, Qt::LeftButton);
    });
    for (const QString& aviso : c.avisos) dialogos().answer(Answer::Ok, aviso);
    QTest::mouseDClick(v->LblItems[1], Qt::LeftButton);
    EXPECT_TRUE(autoriza.mostrada());
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(filas.size(), c.distinguir ? 2 : 1);
    // Limits that were not accepted must still be those set by Ventana: 120 % leaves the imported
    // one at 0.30, and a cancelled dialog leaves both as they were.
    EXPECT_EQ(v->MaxDesNal, D(c.nal));
    EXPECT_EQ(v->MaxDesImp, D(c.imp));
  }
}

// The limits typed key by key: the comma is the decimal mark, a typed
// point becomes one, and a box that holds no number keeps the focus with
// its message until a number is typed.
TEST_F(ItemsVenta, LosLimitesSeTecleanConComaDecimal) {
  const struct {
    const char* caso;
    QStringList tecleado;  // one text per box; "," alone is no number
    const char *nal, *imp;
  } casos[] = {
      {"12,5 and 0,25", {"12,5", "0,25"}, "0.125", "0.0025"},
      {"a typed point is a comma: 7.5", {"7.5", "30"}, "0.075", "0.3"},
      {"300,25 is no thousands: above 100 %", {"300,25", "1"}, "0.1", "0.01"},
      {"no number, then 20", {",", "20"}, "0.2", "0.2"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    auto v = Ventana();
    ASSERT_TRUE(v && !v->Cancelado);
    v->DistinguirNalImp = true;
    QStringList vistos;
    zbt::test::AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& a) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&a, zbt::test::kEsperaMs));
      // Selecting everything first makes the typed text replace the old one. Pending events are
      // processed on both sides so that the focus changes have taken effect before the next step,
      // and the text is noted before Tab, while it still is what the keys produced.
      const auto teclear = [&](QLineEdit* caja, const QString& texto) {
        caja->setFocus();
        QCoreApplication::processEvents();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
        vistos << caja->text();
        QTest::keyClick(caja, Qt::Key_Tab);
        QCoreApplication::processEvents();
      };
      for (int i = 0; i < a.TxtValor.size() && i < c.tecleado.size(); ++i) {
        teclear(a.TxtValor[i], c.tecleado[i]);
        // After the lone comma the same box is typed again with the following text, 20. The loop
        // then goes on and types that 20 into the second box too, so both limits end at 0.2.
        if (c.tecleado[i] == ",") {
          EXPECT_EQ(QApplication::focusWidget(), a.TxtValor[i]) << "the box keeps the focus";
          teclear(a.TxtValor[i], c.tecleado[i + 1]);
        }
      }
      QTest::mouseClick(a.cmdOK, Qt::LeftButton);
    });
    if (c.tecleado[0] == ",") dialogos().answer(Answer::Ok, QString::fromUtf8("El valor introducido en este campo debe ser numérico"));
    // Read as 300.25 % the value is above 100 %, so the national limit stays at 0.10 while the 1
    // in the second box becomes 0.01.
    if (QString::fromLatin1(c.caso).startsWith("300"))
      dialogos().answer(Answer::Ok, "No se permite un descuento mayor al 100% en Mercancia Nacional.\r\nValor digitado << 300");
    QTest::mouseDClick(v->LblItems[1], Qt::LeftButton);
    EXPECT_TRUE(autoriza.mostrada());
    EXPECT_FALSE(dialogos().pending());
    if (QString::fromLatin1(c.caso).startsWith("a typed")) EXPECT_EQ(vistos.value(0), "7,5");
    EXPECT_EQ(v->MaxDesNal, D(c.nal));
    EXPECT_EQ(v->MaxDesImp, D(c.imp));
  }
}

// The company's limits as the counter reads them when it opens: a stored 1
// or more is a percentage, below 1 a fraction, nothing is 0; the seed of
// every new company is 10 % for both.
TEST_F(ItemsVenta, LosLimitesDeLaEmpresaEnPorcentajeOFraccion) {
  const struct {
    const char *nal, *imp;  // as stored ("" empty)
    const char *limNal, *limImp;
  } casos[] = {
      {nullptr, nullptr, "0.1", "0.1"}, {"10", "25", "0.1", "0.25"},    {"0.1", "0.35", "0.1", "0.35"},
      {"", "1", "0", "0.01"},           {"12.5", "0.999", "0.125", "0.999"},
  };
  for (const auto& c : casos) {
    // A row with null pointers leaves the table as the new company has it, which tests the seed
    // itself.
    SCOPED_TRACE(std::string(c.nal ? c.nal : "<seed>") + " " + (c.imp ? c.imp : "<seed>"));
    if (c.nal)
      Preparar({QStringLiteral("UPDATE parametros SET Valor = '%1' WHERE Variable = 'MAXDESNAL'").arg(QString::fromLatin1(c.nal)),
                QStringLiteral("UPDATE parametros SET Valor = '%1' WHERE Variable = 'MAXDESIMP'").arg(QString::fromLatin1(c.imp))});
    else
      EXPECT_EQ(Valor("SELECT GROUP_CONCAT(Valor) FROM parametros WHERE Variable IN ('MAXDESNAL', 'MAXDESIMP')"), "0.1,0.1")
          << "a fraction, which the item dialogs read as it stands";
    // The company's parameters as a login reads them (for a user the company has).
    SesionActual().ParametrosApp = zbt::basic::ZbtParametros();
    SesionActual().UsuarioActivo = QStringLiteral("root");
    ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
    // The parameters are loaded under the one user and the window is then opened as the seller, so
    // the name has to change back before Abrir.
    SesionActual().UsuarioActivo = QStringLiteral("VEND1");
    dialogos().answer(Answer::No, "No existe el directorio");
    // Abrir is called directly, because Ventana would write its own 10 % and 30 % over the limits
    // being tested.
    auto v = Abrir();
    ASSERT_TRUE(v && !v->Cancelado);
    // The boundary is at 1: a stored 1 is one per cent and gives 0.01, while 0.999 is already a
    // fraction and stays 0.999.
    EXPECT_TRUE(v->MaxDesNal == D(c.limNal)) << v->MaxDesNal.toString().toStdString();
    EXPECT_TRUE(v->MaxDesImp == D(c.limImp)) << v->MaxDesImp.toString().toStdString();
  }
}

// A document approved, pre-approved (the day's figures are made) or
// annulled meanwhile takes no line: F3, F2 and the bar's delete are refused
// with the documents window's words and nothing is written; the same keys
// work again once it is none of these.
TEST_F(ItemsVenta, UnDocumentoAprobadoOAnuladoNoCambiaSusLineas) {
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
            "('01-10-1', '01-10', 1, 'P7', 1, 10000, 0)"});
  const QString aprobado = QString::fromUtf8("Este documento ya fué APROBADO y no se puede modificar");
  const QString anulado = QString::fromUtf8("Este documento está anulado. No se puede ");
  const QString preAprobado = QString::fromUtf8("Este Documento ya fue PREAPROBADO: sus ítems solo cambian Editándolo");
  const struct {
    const char* estado;
    QString modificar, eliminar;
  } casos[] = {{"Aprobado = -1", aprobado, aprobado},
               {"PreAprobado = -1", preAprobado, preAprobado},
               {"Anulado = -1", anulado + "modificar", anulado + "eliminar"},
               {"Aprobado = -1, Anulado = -1", anulado + "modificar", anulado + "eliminar"}};
  // The window is opened while the document is still free, and the marks are put in the table
  // afterwards. The refusals must therefore come from the database and not from what the window
  // read when it opened.
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v, "P7");
  const QString antes = Lineas();
  for (const auto& c : casos) {
    SCOPED_TRACE(c.estado);
    Preparar({QStringLiteral("UPDATE documentossalida SET %1 WHERE IdDocSal = '01-10'").arg(QString::fromLatin1(c.estado))});
    // No answers for the item dialog are queued, only the notice, so the refusal has to come
    // before the dialog. When a document is both approved and annulled, the words for the annulled
    // one are used.
    dialogos().answer(Answer::Ok, c.modificar);
    Tecla(*v, Qt::Key_F3);
    dialogos().answer(Answer::Ok, c.modificar);
    Tecla(*v, Qt::Key_F2);
    dialogos().answer(Answer::Ok, c.eliminar);
    v->ZbtData1->CmdMove_Click(4);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Lineas(), antes);
    Preparar({"UPDATE documentossalida SET Aprobado = 0, PreAprobado = 0, Anulado = 0 WHERE IdDocSal = '01-10'"});
  }
  Dialogo("2");
  Tecla(*v, Qt::Key_F2);
  EXPECT_EQ(Lineas(), "P7|2|10000|0");
  EXPECT_FALSE(dialogos().pending());
}

// Another workstation approves, pre-approves or annuls the ticket after
// this one's checks and the item dialog, as the line's own transaction
// begins: that transaction reads the ticket again, its row taken, and
// refuses F3's new line and F2's change with the same words; nothing is
// written.
TEST_F(ItemsVenta, UnaMarcaPuestaAlEscribirLaLineaLaRechaza) {
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
            "('01-10-1', '01-10', 1, 'P7', 1, 10000, 0)",
            "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemssalidas', 50)"});
  // The marks are written over a second connection, as another workstation would do, so they do
  // not belong to the transaction of the line.
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  const struct {
    const char* estado;
    QString aviso;
  } casos[] = {{"Aprobado = -1", QString::fromUtf8("Este documento ya fué APROBADO y no se puede modificar")},
               {"PreAprobado = -1", QString::fromUtf8("Este Documento ya fue PREAPROBADO: sus ítems solo cambian Editándolo")},
               {"Anulado = -1", QString::fromUtf8("Este documento está anulado. No se puede modificar")}};
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v, "P7");
  const QString antes = Lineas();
  for (const auto& c : casos)
    for (const Qt::Key tecla : {Qt::Key_F3, Qt::Key_F2}) {
      SCOPED_TRACE(std::string(c.estado) + (tecla == Qt::Key_F3 ? " F3" : " F2"));
      bool marcado = false;
      // The signal comes before the statement is sent, so the mark is in place just before the
      // line's transaction begins. At that moment this transaction has not taken the document's
      // row yet and the other connection does not have to wait for it.
      const auto alEmpezar = QObject::connect(v->ED, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
        // Only the first BEGIN places the mark; later statements pass through untouched.
        if (marcado || !tipo.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)) return;
        marcado = true;
        EXPECT_TRUE(otro->ExecuteSQL(QStringLiteral("UPDATE documentossalida SET %1 WHERE IdDocSal = '01-10'").arg(c.estado)))
            << otro->LastErrorDesc().toStdString();
      });
      // Here the item dialog is answered in full and the notice follows, which separates this
      // check from the earlier one made before the dialog.
      Dialogo("2");
      dialogos().answer(Answer::Ok, c.aviso);
      Tecla(*v, tecla);
      // The handler refers to a flag that lives only for this turn, so it must be disconnected
      // before the turn ends.
      QObject::disconnect(alEmpezar);
      EXPECT_TRUE(marcado) << "the line's transaction began";
      EXPECT_FALSE(dialogos().pending());
      EXPECT_EQ(Lineas(), antes);
      Preparar({"UPDATE documentossalida SET Aprobado = 0, PreAprobado = 0, Anulado = 0 WHERE IdDocSal = '01-10'"});
    }
}

// A line another workstation deleted while it was on screen: its change is
// told and nothing is written; the window shows the lines as they are.
TEST_F(ItemsVenta, UnaLineaBorradaEnOtroPuestoSeAvisa) {
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
            "('01-10-1', '01-10', 1, 'P7', 1, 10000, 0), ('01-10-2', '01-10', 2, 'P7', 3, 9000, 0)"});
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  Mostrar(*v, "P7");
  // The window has already read both lines and stands on the second. Its deletion is made in the
  // table alone, so the window learns of it only when it tries to write.
  Preparar({"DELETE FROM itemssalidas WHERE IdSalida = '01-10-2'"});
  Dialogo("2");
  dialogos().answer(Answer::Ok, "otro puesto");
  Tecla(*v, Qt::Key_F2);
  EXPECT_FALSE(dialogos().pending());
  // The remaining line keeps its quantity of 1: the change to 2 must not land on a neighbour.
  EXPECT_EQ(Lineas(), "P7|1|10000|0");
  EXPECT_EQ(v->RsItems->recordCount(), 1) << "the window reads the lines again";
}

// The page as a browser reads it: python's own HTML parser counts the rows,
// collects the pictures and finds the texts and colours.
QString Analizar(const QString& pagina) {
  // The script prints the number of rows, then the pictures as source|alternative text parted by
  // spaces, then the colours sorted, and from the fourth line on each text by itself. The tests
  // pick the parts by that position. If python gives no output, the size checks in the tests stop
  // them.
  const char* guion = R"(
import sys, html.parser
class P(html.parser.HTMLParser):
    def __init__(s):
        super().__init__(); s.filas = 0; s.imgs = []; s.colores = set(); s.textos = []
    def handle_starttag(s, tag, attrs):
        a = dict(attrs)
        if tag == 'tr': s.filas += 1
        if tag == 'img': s.imgs.append(a.get('src', '') + '|' + (a.get('alt') or ''))
        for k in ('bgcolor', 'color'):
            if a.get(k): s.colores.add(a[k].upper())
    def handle_data(s, d):
        if d.strip(): s.textos.append(d.strip())
p = P(); p.feed(open(sys.argv[1], encoding='utf-8', errors='replace').read())
print(p.filas); print(' '.join(p.imgs)); print(' '.join(sorted(p.colores))); print('\n'.join(p.textos))
)";
  QProcess py;
  py.start("python3", {"-c", QString::fromUtf8(guion), pagina});
  py.waitForFinished(zbt::test::kEsperaMs);
  return QString::fromUtf8(py.readAllStandardOutput());
}

// The catalogue is exported twice to the same folder, which already holds a file of the user, and
// then the document's lines are exported there. This covers what an export replaces, what it must
// leave alone and how it names the pictures.
TEST_F(ItemsVenta, ElCatalogoYLasLineasComoPaginasWeb) {
  Foto("P7.jpg");
  Foto("PIMP.JPG", Qt::blue);
  Foto("CERO-1.jpg");  // the window's own photo naming is not the catalogue's
  auto v = Ventana();
  ASSERT_TRUE(v && !v->Cancelado);
  // The third column holds characters that mean something in HTML. The parser must give them back
  // as the same text, which happens only if the page escaped them.
  auto catalogo = ed_.OpenRS("SELECT IdProd Codigo, NomProd, 'A&B <C>' Nota FROM productos WHERE IdProd IN ('P7', 'PIMP', 'CERO') "
                             "ORDER BY IdProd", 1, 3, false, true);
  v->ZbtDataCD->setRecordSet(catalogo);
  const QString salida = carpeta_.filePath("web");
  QDir().mkpath(salida + "/imagenes");
  {
    QFile propio(salida + "/imagenes/mio.txt");
    ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
  }
  SesionActual().NombreEmpresaActiva = "FERRETERIA {X} [X]";
  for (int vez = 0; vez < 2; ++vez) {
    // The second round changes the colour of the source photo, so an old copy left in the folder
    // could be told from a new one.
    if (vez == 1) Foto("P7.jpg", Qt::green);
    dialogos().folder(salida).openWith();
    QTest::mouseClick(v->CmdAM, Qt::LeftButton);
    EXPECT_FALSE(dialogos().pending());
    const QStringList partes = Analizar(salida + "/reporte.html").split('\n');
    ASSERT_GE(partes.size(), 4);
    EXPECT_EQ(partes[0], "4") << "the title row and one per product";
    // CERO has no photo under the catalogue's naming, yet its row still names one and carries the
    // alternative text. Upper case is compared because the sources mix .jpg and .JPG.
    EXPECT_EQ(partes[1].toUpper(), "IMAGENES/CERO.JPG|SINFOTO IMAGENES/P7.JPG|SINFOTO IMAGENES/PIMP.JPG|SINFOTO");
    EXPECT_TRUE(partes[2].contains("#92B6DA") && partes[2].contains("#FFFFFF")) << partes[2].toStdString();
    EXPECT_TRUE(partes.contains("FERRETERIA {X} [X]"));
    EXPECT_TRUE(partes.contains("::: Catalogo de Productos  :::"));
    EXPECT_TRUE(partes.contains("A&B <C>"));
    EXPECT_TRUE(std::any_of(partes.begin(), partes.end(), [](const QString& t) { return t.startsWith("Listado generado el dia "); }));
    EXPECT_EQ(dialogos().openedWithProgram().last(), salida + "/reporte.html");
  }
  QStringList fotos;
  for (QDirIterator it(salida + "/imagenes", QDir::Files); it.hasNext();) {
    const QString f = it.next();
    if (!f.endsWith(".txt", Qt::CaseInsensitive) && !QFileInfo(f).fileName().startsWith('.')) fotos << QFileInfo(f).fileName();
    if (f.endsWith(".jpg", Qt::CaseInsensitive)) {
      // Each exported photo must be 256 by 256, whatever the size of the source.
      QImageReader r(f);
      EXPECT_EQ(r.size(), QSize(256, 256)) << f.toStdString();
    }
  }
  fotos.sort(Qt::CaseInsensitive);
  // Only P7 and PIMP have a photo to copy. The user's text file and names starting with a dot are
  // left out of the count.
  EXPECT_EQ(fotos.size(), 2) << fotos.join(' ').toStdString();
  EXPECT_TRUE(QFile::exists(salida + "/imagenes/mio.txt")) << "the user's own file stays";
  // The exported name is looked up without regard to case, since the exact case of the copied file
  // is not what is being tested.
  const QString verde = [&] {
    for (const QString& f : fotos)
      if (f.startsWith("P7", Qt::CaseInsensitive)) return f;
    return QString();
  }();
  const QColor c = QImage(salida + "/imagenes/" + verde).pixelColor(128, 128);
  // JPEG does not keep colours exactly, so the centre pixel only has to be strongly green.
  EXPECT_GT(c.green(), 200) << "the second export's photo replaced the first";

  // The cancelled folder writes nothing; the lines' page names each line.
  QFile::remove(salida + "/reporte.html");
  // An empty folder stands for a cancelled choice. The earlier page was removed first, so a page
  // found now could only come from this press.
  dialogos().folder("");
  QTest::mouseClick(v->CmdAM, Qt::LeftButton);
  EXPECT_FALSE(QFile::exists(salida + "/reporte.html"));
  Preparar({"INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir) VALUES "
            "('01-10-1', '01-10', 1, 'P7', 2, 100, 0.5), ('01-10-2', '01-10', 2, 'PIMP', 1, 10, 0)"});
  Releer(*v);
  dialogos().folder(salida).openWith();
  v->ZbtData1->CmdMove_Click(6);
  EXPECT_FALSE(dialogos().pending());
  // Two catalogue exports and this one make three; the cancelled one opened nothing.
  EXPECT_EQ(dialogos().openedWithProgram().size(), 3);
  const QStringList lineas = Analizar(salida + "/reporte.html").split('\n');
  ASSERT_GE(lineas.size(), 2);
  EXPECT_EQ(lineas[0], "3");
  EXPECT_EQ(lineas[1].toUpper(), "IMAGENES/P7-1.JPG|SINFOTO IMAGENES/PIMP-1.JPG|SINFOTO");
  // The text joins the product's name, brand and reference, with the quotes in the reference kept.
  EXPECT_TRUE(lineas.contains("TALADRO BOSCH GSB '13'"));
}

}  // namespace
