// Transfers between workstations through the window of exit transfers over
// the program's definition: the review's states, the entry made for the
// destination's branch with its mirrored items, the repair of an entry that
// drifted, the refusals that write nothing, one entry when two workstations
// effect one exit at once, the read-only check of one pair, the audit and
// the pairing. Results are read back with the test's own SQL.
#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <thread>

#include "SesionEntradas.h"
#include "ZerbatSQL/documents/PanelTraslado.h"
#include "ScriptedDialogs.h"
#include "TestDatabase.h"
#include "TodoONada.h"

namespace {

using zbt::ui::Answer;

const char* const kNoGenera = "No se puedo generar el Documento TE, Intente de nuevo";

struct Item {
  const char* producto;
  const char* cant;
  const char* valor;
};

class TrasladosTest : public zbt::test::SesionEntradas {
 public:
  void SetUp() override {
    SesionEntradas::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    s.PuestoActivo = 0;
    s.NombrePuestoActivo = QStringLiteral("ALMACEN");
    s.PeriodoActivo = QStringLiteral("P'1");
    Preparar({"REPLACE INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) VALUES (0, 'ALMACEN', 1, 10), "
              "(3, 'TALLER', 2, 10)",
              "REPLACE INTO terceros (IdTercero, Nombre, TipoTercero, PuestoProd) VALUES ('ALMACEN', 'Almacen', 4, NULL), "
              "('BODEGA', 'Bodega', 4, NULL), ('NORTE', 'Norte', 4, NULL), ('ENSAMBLA''{X}', 'Ensamblador', 7, 3), "
              "('SINBODEGA', 'Sin bodega', 7, NULL), ('CERO', 'Tipo cero', 0, NULL)",
              "DELETE FROM comprobantes_consec WHERE Comprobante = 'TE'",
              "INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) VALUES ('TE', 1, 1, 40), "
              "('TE', 2, 1, 7)"});
  }

  // An exit transfer with its items, in the order given (Orden 1, 2, ...).
  void TS(const QString& id, int puesto, const QString& destino, const std::vector<Item>& items) {
    Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Puesto, Fecha) VALUES (" +
              Texto(id) + ", 'TS', " + Texto("S-" + id) + ", " + Texto(destino) + ", " + QString::number(puesto) +
              ", CURDATE())"});
    int n = 0;
    for (const Item& i : items) {
      ++n;
      Preparar({QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit) "
                               "VALUES (%1, %2, %3, %4, %5, %6)")
                    .arg(Texto(id + "-" + QString::number(n)), Texto(id))
                    .arg(n)
                    .arg(Texto(i.producto), i.cant, i.valor)});
    }
  }
  // An entry with its items (keys from 901, clear of the counter the effect
  // draws); each link names an exit item ("" none, "NULL").
  void TE(const QString& id, int puesto, const std::vector<std::pair<Item, QString>>& items) {
    Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Puesto, Fecha) VALUES (" + Texto(id) +
              ", 'TE', " + Texto("E-" + id) + ", " + QString::number(puesto) + ", CURDATE())"});
    int n = 0;
    for (const auto& [i, sal] : items)
      Preparar({QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, ValorUnit, IdSal) "
                               "VALUES (%1, %2, %3, %4, %5, %6)")
                    .arg(Texto(id + "-" + QString::number(900 + ++n)), Texto(id), Texto(i.producto), i.cant, i.valor,
                         sal == "NULL" ? sal : Texto(sal))});
  }
  void Par(const QString& ts, const QString& te, const QString& sal = "0", const QString& ent = "1") {
    Preparar({"INSERT INTO traslados (IdDocSal, IdDocEnt, IdPuestoSal, IdPuestoEnt) VALUES (" + Texto(ts) + ", " +
              (te == "NULL" ? te : Texto(te)) + ", " + sal + ", " + ent + ")"});
  }
  void Limpiar() {
    Preparar({"DELETE FROM traslados", "DELETE FROM itemsentradas", "DELETE FROM documentosentrada",
              "DELETE FROM itemssalidas", "DELETE FROM documentossalida"});
  }
  std::unique_ptr<frmDocumentosES> Ventana() { return Abrir("FORMS01", "P0115"); }
  static QString Panel(frmDocumentosES& v) {
    QStringList t;
    for (const char* c : {"CmdET", "LblEstadoTR", "PtoSal", "PtoEnt", "NumTE"})
      t << TextoPanel(v.Marcos(), QString::fromLatin1(c));
    return t.join("|");
  }
  // The entry's items as "product|quantity|price|link", in link order.
  QStringList ItemsTE(const QString& te) {
    return Filas("SELECT CONCAT_WS('|', CodProducto, Cant * 1, ValorUnit * 1, IFNULL(IdSal, 'null')) FROM itemsentradas "
                 "WHERE DocRelacionado = " + Texto(te) + " ORDER BY IdSal, IdEntrada");
  }
  QString ParDe(const QString& ts) {
    return Uno("SELECT CONCAT_WS('|', IdDocEnt, IdPuestoSal, IdPuestoEnt) FROM traslados WHERE IdDocSal = " + Texto(ts));
  }
  void Efectuar(frmDocumentosES& v) { Clic(v, "CmdET"); }
  QString Consecutivo(const char* tipo, int sucursal) {
    return Uno(QStringLiteral("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = '%1' AND Sucursal = %2")
                   .arg(QString::fromLatin1(tipo))
                   .arg(sucursal));
  }
};

const std::vector<Item> kTres = {{"P1", "2", "10.5"}, {"P2", "0.0001", "99999999999999.9999"}, {"P3", "-3", "0"}};

// The review's states, each built from its fixture: the caption, the label
// (a state that leaves it keeps "No se ha efectuado") and the boxes.
TEST_F(TrasladosTest, LaRevisionMuestraCadaEstado) {
  const struct {
    const char* nombre;
    std::function<void(TrasladosTest&)> preparar;
    const char* panel;
    const char* par;  // the pair row afterwards
  } casos[] = {
      {"sin par", [](TrasladosTest&) {}, "Efectuar Traslado|No se ha efectuado|||", "<ninguna>"},
      {"par sin TE", [](TrasladosTest& t) { t.Par("S1", "NULL"); }, "Efectuar Traslado|Inconsistencia|||", "<ninguna>"},
      {"TE en otro puesto, par reparado",
       [](TrasladosTest& t) {
         t.TE("E1", 2, {});
         t.Par("S1", "E1", "5", "2");
       },
       "Arreglar Traslado|Puesto Destino Errado|||", "E1|0|1"},
      {"iguales (solo cambia un precio)",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {{{"P1", "2", "1"}, "S1-1"}, {{"P2", "0.0001", "5"}, "S1-2"}, {{"P3", "-3", "0"}, "S1-3"}});
         t.Par("S1", "E1");
       },
       "Traslado Efectuado|Traslado OK|ALMACEN|BODEGA|TE. E-E1", "E1|0|1"},
      {"items errados",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {{{"P1", "3", "10.5"}, "S1-1"}});
         t.Par("S1", "E1");
       },
       "Arreglar Traslado|Items Errados|ALMACEN|BODEGA|TE. E-E1", "E1|0|1"},
      {"TE sin items",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {});
         t.Par("S1", "E1");
       },
       "Efectuar Traslado|No se ha efectuado|ALMACEN|BODEGA|TE. E-E1", "E1|0|1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Limpiar();
    TS("S1", 0, "BODEGA", kTres);
    c.preparar(*this);
    auto v = Ventana();
    ASSERT_TRUE(v);
    EXPECT_EQ(Panel(*v), QString::fromUtf8(c.panel));
    EXPECT_EQ(ParDe("S1"), QString::fromUtf8(c.par));
  }
  // An exit without items whose entry has some.
  Limpiar();
  TS("S1", 0, "BODEGA", {});
  TE("E1", 1, {{{"P1", "1", "1"}, "X"}});
  Par("S1", "E1");
  auto v = Ventana();
  ASSERT_TRUE(v);
  EXPECT_EQ(Panel(*v), "Arreglar Traslado|Items Errados|ALMACEN|BODEGA|TE. E-E1");
}

// Effecting makes the entry at the destination, numbered for its branch,
// its pair row and one mirrored item per exit item; a second press changes
// nothing. An assembler's transfer goes to its own workstation.
TEST_F(TrasladosTest, EfectuarHaceLaEntradaEnElDestino) {
  const struct {
    const char* destino;
    const char* tercero;  // CodTercero of the entry
    const char* puesto;
    const char* numero;
    const char* entra;
  } casos[] = {
      {"BODEGA", "ALMACEN", "1", "A-0041", "BODEGA"},
      {"ENSAMBLA'{X}", "ENSAMBLA'{X}", "3", "B-008", "TALLER"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.destino);
    Limpiar();
    TS("S'1", 0, QString::fromUtf8(c.destino), kTres);
    auto v = Ventana();
    ASSERT_TRUE(v);
    Efectuar(*v);
    const QString te = Uno("SELECT IdDocEnt FROM traslados WHERE IdDocSal = 'S''1'");
    EXPECT_EQ(Uno("SELECT CONCAT_WS('|', TipoDocumento, NumeroDoc, CodTercero, FormaPago, Puesto, Mes, IdPeriodo, "
                  "Fecha = CURDATE()) FROM documentosentrada WHERE IdDocEnt = " + Texto(te)),
              QStringList({"TE", c.numero, QString::fromUtf8(c.tercero), "1", c.puesto,
                           SesionActual().MesActivo, "P'1", "1"})
                  .join("|"));
    EXPECT_EQ(ParDe("S'1"), te + "|0|" + c.puesto);
    EXPECT_EQ(ItemsTE(te), QStringList({"P1|2.0000|10.5000|S'1-1", "P2|0.0001|99999999999999.9999|S'1-2",
                                        "P3|-3.0000|0.0000|S'1-3"}));
    EXPECT_EQ(Panel(*v), QStringLiteral("Traslado Efectuado|Traslado Ok|ALMACEN|%1| %2").arg(c.entra, c.numero));
    Efectuar(*v);
    EXPECT_EQ(Panel(*v).section('|', 0, 1), "Traslado Efectuado|Traslado OK");
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentosentrada"), "1");
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM itemsentradas"), "3");
  }
}

// An entry with an extra, a missing, a changed and a doubled item ends an
// exact mirror; an unrelated entry holding the doubled item's link keeps
// its items and values; a price-only difference is left alone.
TEST_F(TrasladosTest, EfectuarDejaLaEntradaComoEspejo) {
  TS("S1", 0, "BODEGA", kTres);
  TE("E1", 1, {{{"P1", "9", "1"}, "S1-1"}, {{"P2", "0.0001", "1"}, "S1-2"}, {{"P2", "0.0001", "1"}, "S1-2"},
               {{"P3", "1", "1"}, "OTRO"}});
  TE("AJENA", 2, {{{"P2", "5", "7"}, "S1-2"}, {{"P1", "1", "1"}, ""}});
  Par("S1", "E1");
  auto v = Ventana();
  ASSERT_TRUE(v);
  EXPECT_EQ(Panel(*v).section('|', 0, 1), "Arreglar Traslado|Items Errados");
  Efectuar(*v);
  EXPECT_EQ(ItemsTE("E1"), QStringList({"P1|2.0000|10.5000|S1-1", "P2|0.0001|99999999999999.9999|S1-2",
                                        "P3|-3.0000|0.0000|S1-3"}));
  EXPECT_EQ(ItemsTE("AJENA"), QStringList({"P1|1.0000|1.0000|", "P2|5.0000|7.0000|S1-2"}));
  EXPECT_EQ(Panel(*v).section('|', 0, 1), "Traslado Efectuado|Traslado Ok");
}

// An entry item without a link survives the orphan removal, and while it is
// there no missing item is found: the entry is left short.
TEST_F(TrasladosTest, UnItemSinEnlaceDetieneLaCopia) {
  TS("S1", 0, "BODEGA", kTres);
  Preparar({"REPLACE INTO productos (IdProd, NomProd) VALUES ('P9', 'Nueve')"});
  TE("E1", 1, {{{"P1", "2", "10.5"}, "S1-1"}, {{"P9", "1", "1"}, "NULL"}});
  Par("S1", "E1");
  auto v = Ventana();
  ASSERT_TRUE(v);
  Efectuar(*v);
  EXPECT_EQ(ItemsTE("E1"), QStringList({"P9|1.0000|1.0000|null", "P1|2.0000|10.5000|S1-1"}));
}

// Each refusal of the entry header is told, followed by the generation
// message, and writes nothing.
TEST_F(TrasladosTest, LasNegativasNoEscribenNada) {
  const struct {
    const char* nombre;
    int puesto;
    const char* destino;
    bool items;
    const char* mensaje;
  } casos[] = {
      {"sin items", 0, "BODEGA", false, "El documento esta vacio"},
      {"tercero de tipo 0", 0, "CERO", true, "debe ser de Tipo 4 o 7"},
      {"tercero que no existe", 0, "NADIE", true, "debe ser de Tipo 4 o 7"},
      {"ensamblador sin bodega", 0, "SINBODEGA", true, "Es probable que este tercero sea un ensamblador"},
      {"de otro puesto", 2, "BODEGA", true,
       "porque pertenece a la bodega [NORTE] y usted esta en la bodega [ALMACEN]"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Limpiar();
    TS("S1", c.puesto, c.destino, c.items ? kTres : std::vector<Item>{});
    auto v = Ventana();
    ASSERT_TRUE(v);
    const QString documentos = Uno("SELECT COUNT(*) FROM documentos");
    dialogos().answer(Answer::Ok, QString::fromUtf8(c.mensaje));
    dialogos().answer(Answer::Ok, kNoGenera);
    Efectuar(*v);
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentosentrada") + Uno("SELECT COUNT(*) FROM traslados"), "00");
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentos"), documentos);
  }
  EXPECT_EQ(Consecutivo("TE", 1), "40");
}

// The pair's repairs the server refuses are told with its reason: a pair row
// naming no entry that cannot be deleted, workstations that cannot be
// corrected, an entry that cannot be moved to the destination. The review
// goes on with what is there.
TEST_F(TrasladosTest, UnaReparacionRechazadaSeAvisa) {
  const struct {
    const char* nombre;
    std::function<void(TrasladosTest&)> preparar;
    const char* rechazo;
    bool efectuar;  // the move is asked when effecting only
    const char* aviso;
  } casos[] = {
      {"par sin TE", [](TrasladosTest& t) { t.Par("S1", "NULL"); }, "BEFORE DELETE ON traslados", false,
       "No se pudo eliminar el enlace del traslado que no tiene entrada"},
      {"puestos del par",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {});
         t.Par("S1", "E1", "5", "2");
       },
       "BEFORE UPDATE ON traslados", false, "No se pudo corregir los puestos del enlace del traslado"},
      {"entrada en otro puesto",
       [](TrasladosTest& t) {
         t.TE("E1", 2, {{{"P1", "2", "10.5"}, "S1-1"}});
         t.Par("S1", "E1");
       },
       "BEFORE UPDATE ON documentosentrada", true, "No se pudo mover el traslado de entrada al puesto 1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({"DROP TRIGGER IF EXISTS reparacion_no"});
    Limpiar();
    TS("S1", 0, "BODEGA", kTres);
    c.preparar(*this);
    Preparar({QStringLiteral("CREATE TRIGGER reparacion_no %1 FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = "
                             "'reparacion negada; -- {X}'")
                  .arg(QString::fromLatin1(c.rechazo))});
    const QString aviso = QString::fromUtf8(c.aviso) + QStringLiteral(":\r\nreparacion negada; -- {X}");
    if (!c.efectuar) dialogos().answer(Answer::Ok, aviso);
    auto v = Ventana();
    ASSERT_TRUE(v);
    if (c.efectuar) {
      dialogos().answer(Answer::Yes, QString::fromUtf8("¿Desea moverlo para BODEGA?")).answer(Answer::Ok, aviso);
      Efectuar(*v);
      EXPECT_EQ(Uno("SELECT Puesto FROM documentosentrada WHERE IdDocEnt = 'E1'"), "2");
    }
    EXPECT_FALSE(dialogos().pending());
  }
  Preparar({"DROP TRIGGER IF EXISTS reparacion_no"});
}

// A pair row that a trigger refuses leaves neither header nor pair row, and
// the entry's number is given back.
TEST_F(TrasladosTest, UnParRechazadoNoDejaEntradaNiNumero) {
  TS("S1", 0, "BODEGA", kTres);
  Preparar({"CREATE TRIGGER par_no BEFORE INSERT ON traslados FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'par rechazado'"});
  auto v = Ventana();
  ASSERT_TRUE(v);
  dialogos().choose(0, "par rechazado");
  dialogos().answer(Answer::Ok, kNoGenera);
  Efectuar(*v);
  Preparar({"DROP TRIGGER par_no"});
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentosentrada") + Uno("SELECT COUNT(*) FROM traslados"), "00");
  EXPECT_EQ(Consecutivo("TE", 1), "40");
}

// The window's connection killed before each statement of the entry's
// transaction, COMMIT included: neither header nor pair row, and no entry
// number used, or both.
TEST_F(TrasladosTest, LaConexionCortadaNoDejaMediaEntrada) {
  const int sentencias = zbt::test::TodoONada(
      *sql_, {.inicio =
                  [&] {
                    Limpiar();
                    Preparar({"UPDATE comprobantes_consec SET ValorActual = 40 WHERE Comprobante = 'TE' AND Sucursal = 1"});
                    TS("S1", 0, "BODEGA", kTres);
                  },
              .estado =
                  [&] {
                    return Filas("SELECT CONCAT_WS('|', TipoDocumento, NumeroDoc, Puesto) FROM documentosentrada") +
                           Filas("SELECT CONCAT_WS('|', IdDocSal, IdPuestoSal, IdPuestoEnt) FROM traslados") +
                           QStringList{Consecutivo("TE", 1)};
                  },
              .correr =
                  [&](int k, const zbt::test::Cortar& cortar) {
                    auto v = Ventana();
                    if (!v) return;
                    cortar(*v->EntornoDatos());
                    // Cut while the number is drawn (the branch read, the
                    // numbering read, the counter), the numbering's own
                    // words; cut on a statement of the batch, the box with
                    // the statement behind the logo.
                    const char* numeracion[] = {"", "", "Sucursal Destino", "Cofiguracion del usuario",
                                                "Cofiguracion del usuario", "Cofiguracion del usuario",
                                                "Incrementando el Consecutivo"};
                    if (k >= 2 && k <= 6)
                      dialogos().answer(Answer::Ok, numeracion[k]);
                    else if (k > 0)
                      dialogos().choose(0, "El registro no se guardo");
                    if (k > 0) dialogos().answer(Answer::Ok, kNoGenera);
                    Efectuar(*v);
                  }});
  EXPECT_GE(sentencias, 4) << "the lock, the number, the header, the pair row and the commit";
}

// Another workstation effects the same exit while this one waits for the
// exit's row: this run writes nothing, gives its number back and reviews
// the entry the other made; the goods are entered once.
TEST_F(TrasladosTest, DosPuestosEfectuandoUnaSalidaDanUnaEntrada) {
  TS("S1", 0, "BODEGA", kTres);
  auto v = Ventana();
  ASSERT_TRUE(v);
  const unsigned long nuestra = v->EntornoDatos()->CN()->IdServidor();
  std::atomic<bool> fin = false, listo = false;
  QStringList fallas;
  std::thread otro([&] {
    zbt::test::TestConnection c(*server_, db_->name());
    for (const QString& sql :
         {QStringLiteral("BEGIN"), QStringLiteral("SELECT IdDocSal FROM documentossalida WHERE IdDocSal = 'S1' FOR UPDATE"),
          QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Puesto) VALUES ('OTRA', 'TE', "
                         "'X-1', 1)"),
          QStringLiteral("INSERT INTO traslados (IdDocSal, IdDocEnt, IdPuestoSal, IdPuestoEnt) VALUES ('S1', 'OTRA', 0, 1)"),
          QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, ValorUnit, IdSal) "
                         "SELECT CONCAT('OTRA-', Orden), 'OTRA', CodProducto, Cant, ValorUnit, IdSalida FROM itemssalidas "
                         "WHERE DocRelacionado = 'S1'")})
      if (!c.attempt(sql)) fallas << c.error();
    listo = true;
    const QString espera = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND "
                                          "INFO LIKE 'SELECT IdDocSal FROM documentossalida%FOR UPDATE'")
                               .arg(nuestra);
    while (!fin && c.attemptScalar(espera).value_or("0") != "1") std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!c.attempt("COMMIT")) fallas << c.error();
  });
  while (!listo) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  dialogos().choose(0, "Otro puesto efectuó este traslado");
  Efectuar(*v);
  fin = true;
  otro.join();
  EXPECT_TRUE(fallas.isEmpty()) << fallas.join("\n").toStdString();
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(IdDocEnt) FROM documentosentrada"), "OTRA");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(IdDocEnt) FROM traslados"), "OTRA");
  EXPECT_EQ(Uno("SELECT SUM(Cant) FROM itemsentradas"), "-0.9999");
  EXPECT_EQ(Consecutivo("TE", 1), "40");
  EXPECT_EQ(Panel(*v), "Traslado Efectuado|Traslado OK|ALMACEN|BODEGA|TE. X-1");
}

// Two workstations on one exit, this one the deadlock's victim: asked to
// run again, its rerun waits for the other's commit, finds the other's
// entry and reviews it; nothing of this one stays, its number given back.
TEST_F(TrasladosTest, LaVictimaDeUnInterbloqueoEncuentraElPar) {
  TS("S1", 0, "BODEGA", kTres);
  Preparar({"CREATE TABLE pesada (n INT PRIMARY KEY, v INT)", "INSERT INTO pesada SELECT seq, 0 FROM seq_1_to_2000"});
  auto v = Ventana();
  ASSERT_TRUE(v);
  const unsigned long nuestra = v->EntornoDatos()->CN()->IdServidor();
  std::atomic<bool> fin = false, listo = false;
  QStringList fallas;
  std::thread otro([&] {
    zbt::test::TestConnection c(*server_, db_->name());
    // Heavier than ours, so the server picks ours as the victim; its pair
    // row holds ours back.
    for (const QString& sql :
         {QStringLiteral("BEGIN"), QStringLiteral("UPDATE pesada SET v = v + 1"),
          QStringLiteral("INSERT INTO traslados (IdDocSal, IdDocEnt, IdPuestoSal, IdPuestoEnt) VALUES ('S1', 'OTRA', 0, 1)")})
      if (!c.attempt(sql)) fallas << c.error();
    listo = true;
    const QString espera = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1 AND "
                                          "(INFO LIKE 'INSERT INTO documentosentrada%' OR INFO LIKE 'REPLACE INTO traslados%')")
                               .arg(nuestra);
    while (!fin && c.attemptScalar(espera).value_or("0") != "1") std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Our lock on the exit's row closes the cycle.
    for (const QString& sql :
         {QStringLiteral("SELECT IdDocSal FROM documentossalida WHERE IdDocSal = 'S1' FOR UPDATE"),
          QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Puesto) VALUES ('OTRA', 'TE', "
                         "'X-1', 1)"),
          QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, ValorUnit, IdSal) "
                         "SELECT CONCAT('OTRA-', Orden), 'OTRA', CodProducto, Cant, ValorUnit, IdSalida FROM itemssalidas "
                         "WHERE DocRelacionado = 'S1'"),
          QStringLiteral("COMMIT")})
      if (!c.attempt(sql)) fallas << c.error();
  });
  while (!listo) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  dialogos().choose(1, "El servidor deshizo todo lo hecho en esta transaccion");
  dialogos().choose(0, "Otro puesto efectuó este traslado");
  Efectuar(*v);
  fin = true;
  otro.join();
  EXPECT_TRUE(fallas.isEmpty()) << fallas.join("\n").toStdString();
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(IdDocEnt) FROM documentosentrada"), "OTRA");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(IdDocEnt) FROM traslados"), "OTRA");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM itemsentradas"), "3");
  EXPECT_EQ(Consecutivo("TE", 1), "40");
  EXPECT_EQ(Panel(*v), "Traslado Efectuado|Traslado OK|ALMACEN|BODEGA|TE. X-1");
}

// The read-only check of one pair: position by position, prices included.
TEST_F(TrasladosTest, LaRevisionDeUnParComparaPorPosicion) {
  const struct {
    const char* nombre;
    std::function<void(TrasladosTest&)> preparar;
    const char* panel;
  } casos[] = {
      {"sin par", [](TrasladosTest&) {}, "Efectuar Traslado|No se ha efectuado|||"},
      {"otro puesto de salida",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {});
         t.Par("S1", "E1", "2", "1");
       },
       "Inconsistencia...|No se ha efectuado|NORTE|BODEGA|TE. E-E1"},
      {"par sin TE", [](TrasladosTest& t) { t.Par("S1", "NULL"); }, "Arreglar Traslado|No se ha efectuado|ALMACEN|BODEGA|"},
      {"TE sin items",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {});
         t.Par("S1", "E1");
       },
       "Arreglar Traslado|TE sin Items|ALMACEN|BODEGA|TE. E-E1"},
      {"un item menos",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {{{"P1", "2", "10.5"}, "S1-1"}});
         t.Par("S1", "E1");
       },
       "Arregalr Traslado|No se ha efectuado|ALMACEN|BODEGA|TE. E-E1"},
      {"otro orden",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {{{"P2", "0.0001", "99999999999999.9999"}, ""}, {{"P1", "2", "10.5"}, ""}, {{"P3", "-3", "0"}, ""}});
         t.Par("S1", "E1");
       },
       "Arreglar Traslado|Items Errados|ALMACEN|BODEGA|TE. E-E1"},
      {"solo un precio",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {{{"P1", "2", "10.5"}, ""}, {{"P2", "0.0001", "1"}, ""}, {{"P3", "-3", "0"}, ""}});
         t.Par("S1", "E1");
       },
       "Arreglar Traslado|Items Errados|ALMACEN|BODEGA|TE. E-E1"},
      {"iguales",
       [](TrasladosTest& t) {
         t.TE("E1", 1, {{{"P1", "2", "10.5"}, ""}, {{"P2", "0.0001", "99999999999999.9999"}, ""}, {{"P3", "-3", "0"}, ""}});
         t.Par("S1", "E1");
       },
       "Traslado Efectuado|Traslado OK|ALMACEN|BODEGA|TE. E-E1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    Limpiar();
    TS("S1", 0, "BODEGA", kTres);
    auto v = Ventana();
    ASSERT_TRUE(v);
    // The pair is made once the window's own review has run (it repairs the
    // pair row), and the panel put back to its start.
    c.preparar(*this);
    MostrarPuntosTraslado(v->Marcos(), {}, {}, {});
    qobject_cast<QLabel*>(v->Marcos().Control("LblEstadoTR"))->setText("No se ha efectuado");
    qobject_cast<QPushButton*>(v->Marcos().Control("CmdET"))->setText("Efectuar Traslado");
    const QString pares = Uno("SELECT COUNT(*) FROM traslados");
    v->RevisarTR();
    EXPECT_EQ(Panel(*v), QString::fromUtf8(c.panel));
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM traslados"), pares);
  }
}

// The audit: headings, lines, " No Tiene ", the clean-database message and
// the level checks of both commands.
TEST_F(TrasladosTest, LaAuditoriaListaLasInconsistencias) {
  auto v = Ventana();
  ASSERT_TRUE(v);
  SesionActual().NivelUsuario = 2;
  dialogos().answer(Answer::Ok, "Usted no esta Autorizado para esta opcion");
  Clic(*v, "cmdRevisarTR");
  SesionActual().NivelUsuario = 4;
  dialogos().answer(Answer::Ok, "Usted no esta Autorizado para esta Opcion");
  Clic(*v, "CmdAsociarTR");
  SesionActual().NivelUsuario = 3;
  dialogos().answer(Answer::Ok, "Se ha revisado todo el año y no se han encontrado inconsistencias en TRASLADOS");
  Clic(*v, "cmdRevisarTR");
  // An entry without pair row and a null workstation (query 3 first).
  TE("E9", 0, {});
  Preparar({"UPDATE documentosentrada SET Puesto = NULL, Fecha = '2026-03-04' WHERE IdDocEnt = 'E9'"});
  dialogos().closeText();
  Clic(*v, "cmdRevisarTR");
  EXPECT_EQ(dialogos().prompts().last().text, "Traslados Huerfanos: \r\nTE No. E-E9 (Fecha: 04/03/2026 )  (Puesto:  No Tiene  )  ");
  // Every kind at once.
  TS("S1", 0, "BODEGA", kTres);
  TE("E1", 1, {{{"P1", "2", "10.5"}, "S1-1"}, {{"P1", "2", "10.5"}, "S1-1"}, {{"P3", "1", "1"}, "NADA"}});
  Par("S1", "E1");
  Preparar({"UPDATE documentossalida SET Fecha = '2026-03-05' WHERE IdDocSal = 'S1'",
            "UPDATE documentosentrada SET Fecha = '2026-03-06' WHERE IdDocEnt = 'E1'"});
  dialogos().closeText();
  Clic(*v, "cmdRevisarTR");
  EXPECT_EQ(dialogos().prompts().last().text,
            "Traslados Huerfanos: \r\nTE No. E-E1 (Fecha: 06/03/2026 )  (Puesto: 1 )  (Items 1 )\r\n\r\n"
            "Traslados Sin Efectuar: \r\nTS No. S-S1 (Fecha: 05/03/2026 )  (Puesto: 0 )  (Items 2 )\r\n\r\n"
            "Traslados Huerfanos: \r\nTE No. E-E9 (Fecha: 04/03/2026 )  (Puesto:  No Tiene  )  \r\n\r\n"
            "Traslados Errados: \r\nTS No. S-S1 (Fecha: 05/03/2026 )  (Puesto: 0 ) ");
}

// The pairing walks both lists in step: three exit items against two entry
// items, a mismatch that does not realign, an existing link kept; a No
// changes nothing and an exit without pair row is passed over.
TEST_F(TrasladosTest, LaAsociacionEnlazaPorPosicion) {
  TS("S1", 0, "BODEGA", {{"P1", "2", "1"}, {"P2", "1", "1"}, {"P3", "5", "1"}});
  TE("E1", 1, {{{"P1", "2", "9"}, ""}, {{"P2", "4", "1"}, ""}});
  TS("S2", 0, "BODEGA", {{"P1", "1", "1"}, {"P2", "1", "1"}, {"P3", "1", "1"}});
  TE("E2", 1, {{{"P1", "1", "1"}, "VIEJO"}, {{"P2", "7", "1"}, ""}, {{"P3", "1.0", "1"}, "NULL"}});
  TS("S3", 0, "BODEGA", {{"P1", "1", "1"}});
  TE("E3", 1, {{{"P1", "1", "1"}, ""}});
  Par("S1", "E1");
  Par("S2", "E2");
  Preparar({"UPDATE itemssalidas SET Orden = NULL WHERE IdSalida = 'S1-1'",
            "UPDATE itemsentradas SET Orden = 0"});
  auto v = Ventana();
  ASSERT_TRUE(v);
  const QString enlaces = "SELECT GROUP_CONCAT(CONCAT_WS(':', IdEntrada, IFNULL(IdSal, 'null'), Orden) ORDER BY IdEntrada) "
                          "FROM itemsentradas";
  const QString antes = Uno(enlaces);
  dialogos().answer(Answer::No, "con Ejecutables Compilados antes del 15 de Marzo de 2010");
  Clic(*v, "CmdAsociarTR");
  EXPECT_EQ(Uno(enlaces), antes);
  dialogos().answer(Answer::Yes, "¿Desea Continuar?");
  Clic(*v, "CmdAsociarTR");
  EXPECT_EQ(Uno(enlaces), "E1-901:S1-1:901,E1-902::0,E2-901:VIEJO:0,E2-902::0,E2-903:S2-3:0,E3-901::0");
}

}  // namespace
