// The sale-price screens through the real window on a scratch company: a
// list recalculated on cost or on sale from a list or a cost, products
// without base skipped, a refused product kept or the whole run undone, the
// connection killed at every statement, the set-up script in configuration
// mode, and the list exported as a web page. Codes and names hold quotes,
// line breaks and the system's own markers.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <deque>

#include "Esperar.h"
#include "DialogosConAccion.h"
#include "PruebaPaneles.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/StatusBar.h"
#include "tests/support/TodoONada.h"

using zbt::ui::Answer;

namespace {

// What the user types in the authorisation dialog.
struct Pide {
  QVariant lista;
  QVariant base;
  QVariant porcentaje;
};

const QString kRecalcular = QStringLiteral("¿Está seguro que desea Recalcular el Precio de Venta para la Lista << ");

class ListasPrecios : public zbt::test::PruebaPaneles {
 protected:
  QString etiqueta() const override { return QStringLiteral("lpv"); }
  void SetUp() override {
    PruebaPaneles::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({
        "INSERT INTO categorias (IdCategoria, Descripcion) VALUES ('CAT', 'Con')",
        "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Categoria, Activo, Origen) VALUES "
        "('A{X}', 'MARTILLO\nde ''uña''', 'M;--', '[X]', 'CAT', -1, 'IMP'), ('B''1', 'LLAVE', 'M', 'R', 'CAT', -1, 'IMP'), "
        "('C;--', 'SIN PRECIOS', 'M', 'R', 'CAT', -1, 'NAL'), ('D0', 'BASE CERO', 'M', 'R', 'CAT', -1, 'IMP'), "
        "('E', 'SIN COSTOS', 'M', 'R', 'CAT', -1, 'NAL')",
        "INSERT INTO costos (CodProducto, CostoVal, CostoUC) VALUES ('A{X}', 1000, 900), ('B''1', 500, 400), "
        "('C;--', 1000, 0), ('D0', 0, 0)",
        "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02, PrecioVenta03, BackUP) VALUES "
        "('A{X}', 1000, 7, 3, 0), ('B''1', 2000, 9, 3, 0), ('D0', 0, 5, 3, 0)",
    });
    Metodo("COSTO");
    InstalarDialogoAutorizar([this](SolicitudAutorizacion& s) {
      if (pedidos_.empty() || !s.Parametros) {
        s.LoginSucceeded = 0;
        return;
      }
      ultimo_.clear();
      for (int i = 1; i <= s.Parametros->Count(); ++i) {
        const auto& p = s.Parametros->Item(i);
        ultimo_ << QStringLiteral("%1:%2:%3:%4:%5").arg(p.Nombre, p.Formato, p.Valor().toString(), p.Origen).arg(p.Locked);
      }
      const Pide pide = pedidos_.front();
      pedidos_.pop_front();
      s.Parametros->Item(QStringLiteral("ListaDePrecios")).setValor(pide.lista);
      s.Parametros->Item(QStringLiteral("ListaBase")).setValor(pide.base);
      s.Parametros->Item(QStringLiteral("Porcentaje")).setValor(pide.porcentaje);
      s.LoginSucceeded = -1;
    });
    zbt::ui::setStatusSink([this](const QString& t, int) { estado_ << t; });
  }
  void TearDown() override {
    InstalarDialogoAutorizar({});
    zbt::ui::setStatusSink({});
    Programa().ModoConfiguracion = false;
    PruebaPaneles::TearDown();
  }
  void Metodo(const char* metodo) {
    auto& p = SesionActual().ParametrosApp;
    p.Add(QStringLiteral("CALCULAR_UTILIDAD_SOBRE"), QStringLiteral("TEXTO")).setValor(QString::fromLatin1(metodo));
  }
  // One product's five lists and BackUP, or "-" without a row.
  std::string Precios(const char* cod) {
    return Uno(QStringLiteral("SELECT IFNULL((SELECT CONCAT_WS('|', CAST(PrecioVenta01 AS DOUBLE), CAST(PrecioVenta02 AS DOUBLE), "
                              "CAST(PrecioVenta03 AS DOUBLE), CAST(PrecioVenta04 AS DOUBLE), CAST(PrecioVenta05 AS DOUBLE), "
                              "CAST(BackUP AS DOUBLE)) FROM preciob WHERE CodProducto = %1), '-')")
                   .arg(zbt::ado::Literal(QString::fromUtf8(cod))));
  }
  QStringList Todos() {
    QStringList r;
    for (const char* c : {"A{X}", "B'1", "C;--", "D0", "E"}) r << QString::fromUtf8(c) + u'=' + QString::fromStdString(Precios(c));
    return r;
  }
  // One "Nuevo PV" as the user runs it: the dialog's values, then Yes.
  void NuevoPV(frmMaestro& v, const char* boton, Pide pide, const QString& confirmacion = kRecalcular) {
    pedidos_.push_back(std::move(pide));
    dialogos().answer(Answer::Yes, confirmacion);
    Clic(v, boton);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_TRUE(pedidos_.empty());
  }
  std::deque<Pide> pedidos_;
  QStringList ultimo_;
  QStringList estado_;
};

// Lists 0, 6, "1.5" and "x", a base outside the panel's, a margin of 100 %
// on sale and a discount over 100 %: refused with the reason, nothing
// written, nothing confirmed. The dialog shows the four entries in order.
TEST_F(ListasPrecios, WhatCannotNameAColumnOrGivesNoPriceIsRefused) {
  auto v = Pantalla("C0150");
  ASSERT_TRUE(v);
  const QStringList antes = Todos();
  struct Caso {
    const char* boton;
    Pide pide;
    const char* metodo;
    const char* aviso;
  };
  const QString listas = QStringLiteral("Solo se puede establecer precio de venta a las Listas de 1 a 5");
  const Caso casos[] = {
      {"CmdCalcPV", {0, 1, 20}, "COSTO", "Solo se puede establecer precio de venta a las Listas de 1 a 5"},
      {"CmdCalcPV", {6, 1, 20}, "COSTO", "Solo se puede establecer precio de venta a las Listas de 1 a 5"},
      {"CmdCalcPV", {1.5, 1, 20}, "COSTO", "Solo se puede establecer precio de venta a las Listas de 1 a 5"},
      {"CmdCalcPV", {2, 7, 20}, "COSTO", "Solo se pueden usar como Base las Listas de la 1 a la 6"},
      {"CmdCalcPV", {2, 1, 1}, "VENTA", "Una utilidad del 100% o más sobre la venta"},
      {"CmdCalcPV", {2, 1, 150}, "VENTA", "Una utilidad del 100% o más sobre la venta"},
      {"CmdCalcPV", {2, 1, -150}, "COSTO", "Un descuento de más del 100%"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.pide.lista.toString().toStdString() + " " + c.aviso);
    Metodo(c.metodo);
    pedidos_.push_back(c.pide);
    dialogos().answer(Answer::Ok, QString::fromUtf8(c.aviso));
    Clic(*v, c.boton);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Todos(), antes);
  }
  EXPECT_EQ(ultimo_.join(" / ").toStdString(),
            "ListaDePrecios::1:v_listas_manuales:0 / ListaBase::6:v_listas_base_lp:0 / Porcentaje:PERCENT:0.2::0 / "
            "UtilidadSobre:UCASE:COSTO::1");
  // A list typed as a word: the dialog says the type is wrong and holds 0.
  pedidos_.push_back({QStringLiteral("x"), 1, 20});
  dialogos().answer(Answer::Ok, "El tipo de datos ingresado").answer(Answer::Ok, listas);
  Clic(*v, "CmdCalcPV");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Todos(), antes);
  // Panel 2 takes base 7 and refuses 8; -150 is a discount of 15000 %.
  auto imp = Pantalla("C0155");
  ASSERT_TRUE(imp);
  for (const Pide& p : {Pide{2, 8, 20}, Pide{2, 1, -150}}) {
    pedidos_.push_back(p);
    dialogos().answer(Answer::Ok, p.base.toInt() == 8 ? "Solo se pueden usar como Base las Listas de la 1 a la 5"
                                                      : "Un descuento de más del 100%");
    Clic(*imp, "cmdRPV");
    EXPECT_FALSE(dialogos().pending());
  }
  EXPECT_EQ(ultimo_.value(1).toStdString(), "ListaBase::6:v_listas_base:0");
  EXPECT_EQ(Todos(), antes);
  // No authorisation: nothing asked, nothing written.
  Clic(*v, "CmdCalcPV");
  EXPECT_EQ(Todos(), antes);
}

// 20 and 0.2 are the same margin: on cost 1000 gives 1200, on sale 1250;
// 1 on cost doubles. An existing row keeps its old price in BackUP; a
// product without a row gets one with only that list; a base of 0 or
// empty is skipped with its status line; the company's rounding applies.
TEST_F(ListasPrecios, MarginsOnCostAndOnSale) {
  auto v = Pantalla("C0150");
  ASSERT_TRUE(v);
  NuevoPV(*v, "CmdCalcPV", {3, 1, 20},
          kRecalcular + "3 >> \rcon una utilidad del 20% Sobre el << PrecioVenta01 >> Por el método de Utilidad sobre COSTO?");
  EXPECT_EQ(Todos(), (QStringList{"A{X}=1000|7|1200|0|0|3", "B'1=2000|9|2400|0|0|3", "C;--=-", "D0=0|5|3|0|0|0", "E=-"}));
  EXPECT_TRUE(estado_.contains("Ignorando cambios para el Codigo: D0 Porque las Lista Base tiene Precio Cero"));
  EXPECT_TRUE(estado_.contains("Actualizando Reg 3 de 5 - PrecioVenta03 Codigo producto: A{X}")) << estado_.join('\n').toStdString();
  EXPECT_EQ(v->Botones->ConjuntoDatos()->recordCount(), 5) << "reloaded";

  struct Caso {
    const char* metodo;
    QVariant margen;
    const char* a;
  };
  for (const Caso& c : {Caso{"COSTO", 0.2, "1000|7|1200|0|0|1200"}, Caso{"VENTA", 0.2, "1000|7|1250|0|0|1200"},
                        Caso{"VENTA", 20, "1000|7|1250|0|0|1250"}, Caso{"COSTO", 1, "1000|7|2000|0|0|1250"}}) {
    Metodo(c.metodo);
    NuevoPV(*v, "CmdCalcPV", {3, 1, c.margen});
    EXPECT_EQ(Precios("A{X}"), c.a) << c.metodo << " " << c.margen.toString().toStdString();
  }
  // On the cost: C gets a row of its own, E (no costs) and D0 (cost 0) none.
  Metodo("COSTO");
  estado_.clear();
  NuevoPV(*v, "CmdCalcPV", {2, 6, 20});
  EXPECT_EQ(Todos(), (QStringList{"A{X}=1000|1200|2000|0|0|7", "B'1=2000|600|4000|0|0|9", "C;--=0|1200|0|0|0|0",
                                  "D0=0|5|3|0|0|0", "E=-"}));
  EXPECT_TRUE(estado_.contains("Ignorando cambios para el Codigo: E Porque las Lista Base tiene Precio Cero"));
  // Up to the next hundred.
  Preparar({QStringLiteral("REPLACE INTO configuracion (Opcion, datos) VALUES ('REDONDEAR', %1)")
                .arg(zbt::ado::Literal(QStringLiteral("Niveles = 1\r\nDEFCMP = Oper \u00AC Limite \u00AC RedA\r\nNivel1 = > \u00AC 0 \u00AC 100")))});
  NuevoPV(*v, "CmdCalcPV", {4, 6, 0.15});
  EXPECT_EQ(Precios("A{X}"), "1000|1200|2000|1200|0|0") << "1150 rounded up";
  EXPECT_EQ(Precios("B'1"), "2000|600|4000|600|0|0") << "575 rounded up";
}

// Panel 13 keeps the window's filter; panel 2 takes every imported product
// loaded, a negative margin is a discount and every product gets a price.
TEST_F(ListasPrecios, TheFilterLimitsPanel13AndPanel2TakesEveryRow) {
  auto v = Pantalla("C0150");
  ASSERT_TRUE(v);
  v->Botones->ConjuntoDatos()->setFilter(QStringLiteral("CodProducto = 'B''1'"));
  NuevoPV(*v, "CmdCalcPV", {5, 1, 10});
  EXPECT_EQ(Todos(), (QStringList{"A{X}=1000|7|3|0|0|0", "B'1=2000|9|3|0|2200|0", "C;--=-", "D0=0|5|3|0|0|0", "E=-"}));

  auto imp = Pantalla("C0155");
  ASSERT_TRUE(imp);
  imp->Botones->ConjuntoDatos()->setFilter(QStringLiteral("CodProducto = 'B''1'"));
  estado_.clear();
  NuevoPV(*imp, "cmdRPV", {5, 6, -0.1}, kRecalcular + "5 >> \rcon un descuento del 10% Sobre el  << CostoProm >> ?");
  EXPECT_EQ(Todos(), (QStringList{"A{X}=1000|7|3|0|900|0", "B'1=2000|9|3|0|450|2200", "C;--=-", "D0=0|5|3|0|0|0", "E=-"}));
  EXPECT_EQ(estado_.value(estado_.size() - 1), "Proceso terminado");
  NuevoPV(*imp, "cmdRPV", {1, 7, 50},
          kRecalcular + "1 >> \rcon una utilidad del 50% Sobre el  << CostoCompra >> Por el método Utilidad sobre COSTO?");
  EXPECT_EQ(Precios("A{X}"), "1350|7|3|0|900|1000");
}

// A product the server refuses asks whether to go on: No leaves every price
// as it was and the window as loaded; Yes keeps the others and reloads.
TEST_F(ListasPrecios, ARefusedProductAsksAndNoUndoesTheWholeRun) {
  auto v = Pantalla("C0150");
  ASSERT_TRUE(v);
  Preparar({"CREATE TRIGGER rechazo BEFORE UPDATE ON preciob FOR EACH ROW BEGIN IF NEW.CodProducto = 'A{X}' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'; END IF; END"});
  const QStringList antes = Todos();
  const QString pregunta = QStringLiteral("Ocurrio un error Actualizando Precio de Venta para el Articulo <<A{X} >>\r\n¿Desea continuar?");
  pedidos_.push_back({3, 1, 20});
  dialogos().answer(Answer::Yes, kRecalcular).answer(Answer::No, pregunta);
  Clic(*v, "CmdCalcPV");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(Todos(), antes) << "B'1 was written before A{X} was refused";
  v->Botones->ConjuntoDatos()->moveFirst();
  ASSERT_TRUE(v->Botones->ConjuntoDatos()->find(QStringLiteral("CodProducto = 'B''1'")));
  EXPECT_EQ(v->Botones->ConjuntoDatos()->value(u"PrecioVenta03").toString().toDouble(), 3.0) << "not reloaded";
  EXPECT_TRUE(zbt::test::SinTransaccionAbierta(*sql_, ed_));

  pedidos_.push_back({3, 1, 20});
  dialogos().answer(Answer::Yes, kRecalcular).answer(Answer::Yes, pregunta);
  Clic(*v, "CmdCalcPV");
  EXPECT_EQ(Todos(), (QStringList{"A{X}=1000|7|3|0|0|0", "B'1=2000|9|2400|0|0|3", "C;--=-", "D0=0|5|3|0|0|0", "E=-"}));
  v->Botones->ConjuntoDatos()->moveFirst();
  ASSERT_TRUE(v->Botones->ConjuntoDatos()->find(QStringLiteral("CodProducto = 'B''1'")));
  EXPECT_EQ(v->Botones->ConjuntoDatos()->value(u"PrecioVenta03").toString().toDouble(), 2400.0) << "reloaded";
}

// While the question about a refused product waits, no price the run wrote
// is held: another workstation changes it meanwhile, and the run, answered
// Yes, writes its own price over it as it did before.
TEST_F(ListasPrecios, TheQuestionAboutAProductHoldsNoPrice) {
  auto v = Pantalla("C0150");
  ASSERT_TRUE(v);
  Preparar({"CREATE TRIGGER rechazo BEFORE UPDATE ON preciob FOR EACH ROW BEGIN IF NEW.CodProducto = 'A{X}' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'rechazado'; END IF; END"});
  QStringList libres;
  zbt::test::DialogosConAccion durante;
  durante.durante = [&](const zbt::ui::MessageRequest& r) {
    if (!r.text.contains(QString::fromUtf8("¿Desea continuar?"))) return;
    const bool libre = sql_->attempt("SELECT CodProducto FROM preciob WHERE CodProducto = 'B''1' FOR UPDATE NOWAIT");
    libres << (libre ? "libre" : "tomado");
    if (libre) EXPECT_TRUE(sql_->exec("UPDATE preciob SET PrecioVenta04 = 77 WHERE CodProducto = 'B''1'"));
  };
  pedidos_.push_back({3, 1, 20});
  dialogos().answer(Answer::Yes, kRecalcular).answer(Answer::Yes, QString::fromUtf8("<<A{X} >>\r\n¿Desea continuar?"));
  Clic(*v, "CmdCalcPV");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(libres, QStringList{"libre"});
  EXPECT_EQ(Todos(), (QStringList{"A{X}=1000|7|3|0|0|0", "B'1=2000|9|2400|77|0|3", "C;--=-", "D0=0|5|3|0|0|0", "E=-"}));
}

// The connection killed before each statement of the run (lookups, writes,
// the commit): every price as before or the whole list recalculated.
TEST_F(ListasPrecios, AKilledConnectionLeavesEveryPriceAsItWas) {
  auto v = Pantalla("C0150");
  ASSERT_TRUE(v);
  zbt::test::TodoONada(*sql_, {.inicio = [&] {
                                 Preparar({"UPDATE preciob SET PrecioVenta02 = 5, BackUP = 0",
                                           "DELETE FROM preciob WHERE CodProducto = 'C;--'"});
                               },
                               .estado = [&] { return Todos(); },
                               .correr = [&](int k, const zbt::test::Cortar& cortar) {
                                 cortar(ed_);
                                 pedidos_.push_back({2, 6, 20});
                                 dialogos().answer(Answer::Yes, kRecalcular);
                                 if (k > 0) dialogos().answer(Answer::Ok, QString::fromUtf8("No fué posible recalcular los precios"));
                                 Clic(*v, "CmdCalcPV");
                               }});
}

// In configuration mode the set-up script puts back the lists' columns and
// views first, as often as it runs.
TEST_F(ListasPrecios, ConfigurationModeRunsTheSetUpScriptFirst) {
  auto v = Pantalla("C0150");
  ASSERT_TRUE(v);
  Preparar({"DROP VIEW v_listas_base_lp", "ALTER TABLE tiposcliente DROP COLUMN CalcularAuto"});
  Programa().ModoConfiguracion = true;
  for (int vez = 0; vez < 2; ++vez) {
    estado_.clear();
    NuevoPV(*v, "CmdCalcPV", {3, 1, 20});
    EXPECT_TRUE(estado_.contains("Se ejecutó Script: << 03ActualizacionVentas >> de manera exitosa")) << vez;
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM v_listas_base_lp WHERE Lista = 6 AND Descripcion = 'CostoProm'"), "1");
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND "
                  "TABLE_NAME = 'tiposcliente' AND COLUMN_NAME = 'CalcularAuto'"),
              "1");
  }
  EXPECT_EQ(Precios("B'1"), "2000|9|2400|0|0|2400");
}

// "01" writes reporte.html with a row per product shown and the list's
// price, which python's HTML parser reads whole; a code naming no column is
// told; an empty window still asks and writes nothing.
TEST_F(ListasPrecios, ExportWritesTheListAsAPage) {
  auto v = Pantalla("C0150");
  ASSERT_TRUE(v);
  const QString carpeta = carpeta_.filePath("lista");
  QDir().mkpath(carpeta);
  dialogos().type(QStringLiteral("01"), "Digite Codigo de Lista").folder(carpeta).openWith();
  Clic(*v, "ChameleonBtn5");
  EXPECT_FALSE(dialogos().pending());
  QProcess py;
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"), QStringLiteral("import sys, html.parser\n"
                                                 "class P(html.parser.HTMLParser):\n"
                                                 "  filas = 0; celdas = []\n"
                                                 "  def handle_starttag(s, t, a):\n"
                                                 "    if t == 'tr': s.filas += 1\n"
                                                 "  def handle_data(s, d):\n"
                                                 "    s.celdas.append(d.strip())\n"
                                                 "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read()); p.close()\n"
                                                 "print(p.filas, 'A{X}' in p.celdas, 'B\\'1' in p.celdas, 'E' in p.celdas)\n"),
            carpeta + QStringLiteral("/reporte.html")});
  ASSERT_TRUE(py.waitForFinished(zbt::test::kEsperaMs));
  EXPECT_EQ(py.readAllStandardOutput().trimmed().toStdString(), "6 True True True") << py.readAllStandardError().toStdString();

  QFile::remove(carpeta + QStringLiteral("/reporte.html"));
  dialogos().type(QStringLiteral("09"), "Digite Codigo de Lista").answer(Answer::Ok, "PrecioVenta09");
  Clic(*v, "ChameleonBtn5");
  dialogos().type(QString(), "Digite Codigo de Lista");
  Clic(*v, "ChameleonBtn5");
  v->Botones->ConjuntoDatos()->setFilter(QStringLiteral("CodProducto = 'nada'"));
  dialogos().type(QStringLiteral("01"), "Digite Codigo de Lista");
  Clic(*v, "ChameleonBtn5");
  EXPECT_FALSE(dialogos().pending());
  EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/reporte.html")));
}

}  // namespace
