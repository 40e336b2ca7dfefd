// The fills of the documents window on a scratch company, through the real
// window and its panel buttons: a receipt against a purchase (P0113) and a
// delivery against a sale (P0114) filled with what is still pending, weighed
// against the stock, with the user's answers asked before anything is
// written; PACK; and an exit (P0111) filled with what its entry document has
// available, first filled or brought up to date.
#include <gtest/gtest.h>

#include "SesionEntradas.h"
#include "ScriptedDialogs.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/StatusBar.h"

using zbt::ui::Answer;

namespace {

// The scripted twin that also notes whether a transaction was open on the
// window's environment while a question waited.
class DialogosVigilados : public zbt::test::ScriptedDialogs {
 public:
  explicit DialogosVigilados(zbt::ado::ZbtADO& ed) : ed_(ed) {}
  Answer message(const zbt::ui::MessageRequest& r) override {
    if (ed_.TransaccionIniciada()) ++abiertas;
    return ScriptedDialogs::message(r);
  }
  int abiertas = 0;

 private:
  zbt::ado::ZbtADO& ed_;
};

class AutoLlenado : public zbt::test::SesionEntradas {
 protected:
  QString etiqueta() const override { return QStringLiteral("aul"); }

  // A purchase (or sale) with its lines, the receipt (or delivery) against it
  // without items, the stock of each product, and what an earlier receipt
  // took already.
  void Origen(bool entradas, const QList<std::pair<QString, QString>>& lineas, const QList<std::pair<QString, QString>>& stock,
              const QList<std::pair<QString, QString>>& antes = {}) {
    const QString docs = entradas ? "documentosentrada" : "documentossalida";
    const QString items = entradas ? "itemsentradas" : "itemssalidas";
    const QString llave = entradas ? "IdDocEnt" : "IdDocSal";
    const QString llaveItem = entradas ? "IdEntrada" : "IdSalida";
    const QString columna = entradas ? "Recibido" : "Entregado";
    const QString tipo = entradas ? "EM" : "RM";
    Preparar({"DELETE FROM " + docs, "DELETE FROM " + items, "DELETE FROM existencias",
              QStringLiteral("INSERT INTO %1 (%2, TipoDocumento, NumeroDoc, Estado, DocumentoOrigen) VALUES "
                             "('O''1{X}', 'FC', '1', '', ''), ('R-1', '%3', '1', '', 'O''1{X}'), ('R-5', '%3', '0', '', 'O''1{X}'), ('R-9', '%3', '2', '', NULL)")
                  .arg(docs, llave, tipo)});
    int n = 0;
    for (const auto& [p, cant] : lineas)
      Preparar({QStringLiteral("INSERT INTO %1 (%2, DocRelacionado, Orden, CodProducto, Cant) VALUES ('O-%3', 'O''1{X}', %3, '%4', %5)")
                    .arg(items, llaveItem)
                    .arg(++n)
                    .arg(p, cant)});
    for (const auto& [p, cant] : antes)
      Preparar({QStringLiteral("INSERT INTO %1 (%2, DocRelacionado, Orden, CodProducto, Cant, %3) VALUES ('R5-%4', 'R-5', %4, '%5', 0, %6)")
                    .arg(items, llaveItem, columna)
                    .arg(++n)
                    .arg(p, cant)});
    for (const auto& [p, cant] : stock)
      Preparar({QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES (1, '%1', '%2', %3, 0)")
                    .arg(SesionActual().MesActivo, p, cant)});
  }
  QStringList Items(bool entradas) {
    return Filas(entradas ? "SELECT CONCAT_WS('|', CodProducto, Cant * 1e0, Recibido * 1e0, IdEntrada = CONCAT('R-1-', Orden)) "
                            "FROM itemsentradas WHERE DocRelacionado = 'R-1' ORDER BY CodProducto"
                          : "SELECT CONCAT_WS('|', CodProducto, Cant * 1e0, Entregado * 1e0, IdSalida = CONCAT('R-1-', Orden)) "
                            "FROM itemssalidas WHERE DocRelacionado = 'R-1' ORDER BY CodProducto");
  }
  QString Estado(bool entradas) {
    return Uno(entradas ? "SELECT Estado FROM documentosentrada WHERE IdDocEnt = 'O''1{X}'"
                        : "SELECT Estado FROM documentossalida WHERE IdDocSal = 'O''1{X}'");
  }
  // The window on the receipt R-1, its first record.
  std::unique_ptr<frmDocumentosES> Recibo(bool entradas) {
    auto v = Abrir("FORMS01", entradas ? "P0113" : "P0114");
    if (!v) return v;
    EXPECT_EQ(v->Botones->IdRS.toString(), "R-1");
    return v;
  }
};

// The fill as a table: what is pending, the stock, the answers; the items
// written and the origin's state. Every question is asked with no
// transaction open; the stock view failing on the third product writes
// nothing.
TEST_F(AutoLlenado, LlenaLoPendienteSegunExistenciaYRespuestas) {
  DialogosVigilados dialogos(ed_);
  zbt::ui::installDialogs(&dialogos);
  const std::shared_ptr<void> devolver(nullptr, [](void*) { zbt::ui::installDialogs(&zbt::test::scriptedDialogs()); });
  const QString corta = "Del articulo [Martillo '{X}'] se necesitan 10 pero Solo hay disponible 4\r\n¿Desea entregar estas 4 Unidades?";
  const struct {
    const char* nombre;
    bool entradas;
    QList<std::pair<QString, QString>> lineas, stock, antes;
    QList<std::pair<Answer, QString>> avisos;
    QStringList items;
    const char* estado;
  } casos[] = {
      {"nada pendiente", true, {{"P1", "3"}}, {{"P1", "9"}}, {{"P1", "3"}},
       {{Answer::Ok, "Este documento se ha recibido en su Totalidad"}}, {}, "recibido"},
      {"todo con existencia", true, {{"P1", "2.5"}, {"P2", "1"}, {"P3", "4"}}, {{"P1", "9"}, {"P2", "9"}, {"P3", "4"}}, {},
       {}, {"P1|0|2.5|1", "P2|0|1|1", "P3|0|4|1"}, "RECIBIDO"},
      {"corta, Si", true, {{"P1", "10"}, {"P2", "1"}}, {{"P1", "4"}, {"P2", "9"}}, {},
       {{Answer::Yes, corta}}, {"P1|0|4|1", "P2|0|1|1"}, "RECIBIDO"},
      {"corta, No", true, {{"P1", "10"}, {"P2", "1"}}, {{"P1", "4"}, {"P2", "9"}}, {},
       {{Answer::No, corta}}, {"P2|0|1|1"}, ""},
      {"sin existencia, Si", true, {{"P1", "10"}}, {}, {}, {{Answer::Yes, "pero Solo hay disponible 0"}}, {}, ""},
      {"saldo negativo, Si", false, {{"P2", "5"}, {"P3", "1"}}, {{"P3", "9"}}, {{"P2", "7"}},
       {{Answer::Yes, "Del articulo [Tuerca [X]; --] se ha entregado 2 Unidades mas de lo Facturado\r\n"
                      "¿Desea Ajustarlo con un valor Negativo?"}},
       {"P2|0|-2|1", "P3|0|1|1"}, "ENTREGADO"},
      {"la existencia falla en el tercero", true, {{"P1", "1"}, {"P2", "1"}, {"P9", "1"}}, {{"P1", "9"}, {"P2", "9"}}, {},
       {{Answer::Ok, "Ocurrio un error con la Vista [03ExistenciasGlbVentasCodigo], Consulte a Soporte Tecnico"}}, {}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Origen(c.entradas, c.lineas, c.stock, c.antes);
    auto v = Recibo(c.entradas);
    ASSERT_TRUE(v);
    for (const auto& [r, texto] : c.avisos) dialogos.answer(r, texto);
    Clic(*v, "CmdEM", 0);
    EXPECT_FALSE(dialogos.pending());
    EXPECT_EQ(Items(c.entradas), c.items);
    EXPECT_EQ(Estado(c.entradas), c.estado);
    if (!c.items.isEmpty()) EXPECT_EQ(v->Botones->cr2()->recordCount(), c.items.size()) << "the items are shown again";
  }
  EXPECT_EQ(dialogos.abiertas, 0);
}

// PACK takes away the items at zero of this document only; a killed
// connection while the items are written leaves none.
TEST_F(AutoLlenado, PackSoloLosCerosYUnaConexionPerdidaNoDejaNada) {
  Origen(true, {{"P1", "1"}, {"P2", "1"}, {"P3", "1"}}, {{"P1", "9"}, {"P2", "9"}, {"P3", "9"}});
  Preparar({"INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Recibido) VALUES "
            "('R-1-1', 'R-1', 1, 'P1', 0), ('R-1-2', 'R-1', 2, 'P2', 3), ('R-5-1', 'R-5', 1, 'P1', 0)"});
  auto v = Recibo(true);
  ASSERT_TRUE(v);
  Clic(*v, "CmdEM", 1);
  EXPECT_EQ(Filas("SELECT IdEntrada FROM itemsentradas WHERE DocRelacionado LIKE 'R-%' ORDER BY IdEntrada"),
            QStringList({"R-1-2", "R-5-1"}));
  EXPECT_EQ(v->Botones->cr2()->recordCount(), 1);
  Preparar({"DELETE FROM itemsentradas WHERE DocRelacionado LIKE 'R-%'"});

  const QString conexion = ed_.ConectionID();
  int enTransaccion = 0;
  const auto c = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
    if (!ed_.TransaccionIniciada() || tipo.startsWith(QLatin1String("BEGIN"))) return;
    if (++enTransaccion == 2) {
      zbt::test::TestConnection otra(*server_);
      ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + conexion));
    }
  });
  dialogos().answer(Answer::Ok, "Ocurrio un error durante el proceso de AutoLlenado");
  Clic(*v, "CmdEM", 0);
  QObject::disconnect(c);
  EXPECT_GE(enTransaccion, 2);
  EXPECT_EQ(Items(true), QStringList());
  EXPECT_EQ(Estado(true), "");
}

// Without an origin, or on a definition the fill does not serve, nothing is
// written.
TEST_F(AutoLlenado, SinOrigenOEnOtraDefinicionNoEscribeNada) {
  Origen(true, {{"P1", "1"}}, {{"P1", "9"}});
  auto v = Recibo(true);
  ASSERT_TRUE(v);
  v->Botones->MoverFinal();
  ASSERT_EQ(v->Botones->IdRS.toString(), "R-9");
  dialogos().answer(Answer::Ok, "Debe escoger el DocumentoOrigen Primero");
  Clic(*v, "CmdEM", 0);
  v->Formulario = "P0105";
  dialogos().answer(Answer::Ok, "Este comando sirve solo a las entradas contra una compra (P0113)");
  Clic(*v, "CmdEM", 1);
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado LIKE 'R-%'"), "0");
}

class AutoLlenadoSalidas : public zbt::test::SesionEntradas {
 protected:
  QString etiqueta() const override { return QStringLiteral("aus"); }
  void SetUp() override {
    SesionEntradas::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The entry E'1 with three items, the second with boxes but no units
    // left, the third without weight; the exit S-1 that takes from it.
    Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Tercero2) VALUES ('E''1', 'EB', '1', 'T2''{X}')",
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, CantCajas, UndEmp, M1, M2, M3, "
              "PesoKg, CostoUS) VALUES ('E''1-a', 'E''1', 2, 'P1', 10, 2, 5, 1.5, 2, 3, 7.25, 12.5), "
              "('E''1-b', 'E''1', 3, 'P2', 0, 3, 1, 1, 1, 1, 1, 1), ('E''1-c', 'E''1', 5, 'P3', 5, 1, 5, 1, 1, 1, NULL, 0.5), "
              "('E''1-z', 'E''1', 1, 'P3', 0, 0, 1, 1, 1, 1, 1, 1)",
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, DocumentoOrigen) VALUES ('S-1', 'SB', '1', 'E''1')"});
    zbt::ui::setStatusSink([this](const QString& t, int) { estado_ << t; });
  }
  void TearDown() override {
    zbt::ui::setStatusSink({});
    SesionEntradas::TearDown();
  }
  QStringList Items() {
    return Filas("SELECT CONCAT_WS('|', CodProducto, CantCajas * 1e0, Disp * 1e0, UndEmp * 1e0, M1 * 1e0, PesoKg * 1e0, CostoUS * 1e0, "
                 "DesSinExis, IdEnt, IdSalida = CONCAT('S-1-', Orden)) FROM itemssalidas WHERE DocRelacionado = 'S-1' ORDER BY Orden");
  }
  QStringList estado_;
};

// The first fill: the entry's second third party copied, every available
// item in the entry's order (the one with boxes only at 0, the one without
// weight at 0 kg), shown at once. A second click takes the update path: the
// measures brought up to date and an item added to the entry meanwhile
// taken too. Approved, the update is refused after the questions.
TEST_F(AutoLlenadoSalidas, PrimeroLlenaLuegoActualiza) {
  auto v = Abrir("FORMS01", "P0111");
  ASSERT_TRUE(v);
  ASSERT_EQ(v->Botones->IdRS.toString(), "S-1");
  dialogos().answer(Answer::No, "Esta seguro que desea Autollenar el documento?");
  Clic(*v, "cmdAutoLlenar", 0);
  EXPECT_EQ(Uno("SELECT Tercero2 FROM documentossalida WHERE IdDocSal = 'S-1'"), "T2'{X}") << "copied before the question";
  EXPECT_EQ(estado_.last(), "Se Actualizaron 1 Registros");
  EXPECT_TRUE(Items().isEmpty());

  dialogos().answer(Answer::Yes, "Esta seguro que desea Autollenar el documento?");
  Clic(*v, "cmdAutoLlenar", 0);
  EXPECT_EQ(Items(), QStringList({"P1|10|10|5|1.5|7.25|12.5|0|E'1-a|1", "P2|0|0|1|1|1|1|0|E'1-b|1", "P3|5|5|5|1|0|0.5|0|E'1-c|1"}));
  EXPECT_EQ(v->Botones->cr2()->recordCount(), 3);

  Preparar({"UPDATE itemsentradas SET M1 = 9 WHERE IdEntrada = 'E''1-a'",
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, CantCajas) VALUES ('E''1-d', 'E''1', 6, 'P2', 4, 1)"});
  dialogos().answer(Answer::Yes, "Esta seguro que desea Autollenar el documento?");
  dialogos().answer(Answer::Yes, "El Documento Actual tiene Items. \r¿Desea Actualizar Datos?");
  dialogos().answer(Answer::Ok, "Se Actualizaron 3 Registros");
  Clic(*v, "cmdAutoLlenar", 0);
  const QStringList items = Items();
  ASSERT_EQ(items.size(), 4);
  EXPECT_EQ(items[0], "P1|10|10|5|9|7.25|12.5|0|E'1-a|1");
  EXPECT_EQ(items[3].left(14), "P2|4|4|1|0|0|0");

  Preparar({"UPDATE documentossalida SET Aprobado = -1 WHERE IdDocSal = 'S-1'"});
  dialogos().answer(Answer::Yes, "Esta seguro");
  dialogos().answer(Answer::Yes, "¿Desea Actualizar Datos?");
  dialogos().answer(Answer::Ok, "Este documento ya fue Aprobado. No se puede Autollenar");
  Clic(*v, "cmdAutoLlenar", 0);
  EXPECT_EQ(dialogos().prompts().last().title, "Soporte Tecnico - ZerbatSQL");
  EXPECT_EQ(Items().size(), 4);
}

// A failing insert in the first fill is told and leaves no item; an entry
// with nothing available says so.
TEST_F(AutoLlenadoSalidas, LaPrimeraCargaEsTodoONada) {
  auto v = Abrir("FORMS01", "P0111");
  ASSERT_TRUE(v);
  Preparar({"CREATE TRIGGER niega BEFORE INSERT ON itemssalidas FOR EACH ROW IF NEW.IdEnt = 'E''1-c' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'tercera'; END IF"});
  dialogos().answer(Answer::Yes, "Esta seguro");
  dialogos().answer(Answer::Ok, "Ocurrio un error Autollenando, no se agrego ningun item al documento\r\ntercera");
  Clic(*v, "cmdAutoLlenar", 0);
  EXPECT_TRUE(Items().isEmpty());
  Preparar({"DROP TRIGGER niega", "UPDATE itemsentradas SET Cant = 0, CantCajas = 0"});
  dialogos().answer(Answer::Yes, "Esta seguro");
  dialogos().answer(Answer::Ok, "No hay Mcia Disponible...");
  Clic(*v, "cmdAutoLlenar", 0);
  EXPECT_TRUE(Items().isEmpty());
}

}  // namespace
