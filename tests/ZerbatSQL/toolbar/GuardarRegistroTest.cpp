// Saving and deleting through the record toolbar on a scratch company: a
// clients window over two tables (the second keyed by the first's key) whose
// host runs the save batch the way the windows do. Values hold quotes, the
// placeholders' braces, brackets, ";", "--" and line breaks; the key holds a
// quote. The database is read back with the test's own connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <atomic>
#include <optional>
#include <thread>

#include "CerrojoPrueba.h"
#include "SesionBotones.h"
#include "TodoONada.h"
#include "VentanaPrueba.h"
#include "tests/ZerbatSQL/FilaRetenida.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "platform/vb/Dates.h"

using zbt::test::VentanaPrueba;
using zbt::ui::Answer;

namespace {

const QString kClave = QStringLiteral("O'Neil-1");

QString Definicion(const QString& general = {}) {
  return QStringLiteral(
             "[GENERAL]\nIdForm = CLI01\nTitulo = Clientes\n%1[FINSECCION]\n\n"
             "[SECCION1]\nObjetoSQL = prb_clientes\nTipo_Obj_SQL = SQL\nTitulo = Clientes\nTabla = prb_clientes\n"
             "Llave = Codigo\nVerFormPred = -1\nNomCampoPri = Codigo\n"
             "SQL = SELECT c.Codigo, c.Nombre, c.Nota, c.Saldo, c.Alta, c.Activo, c.Clave, c.Puesto, x.Ciudad, "
             "x.Codigo AS CodigoExt FROM prb_clientes c LEFT JOIN prb_clientes_ext x ON x.Codigo = c.Codigo "
             "ORDER BY c.Codigo\n"
             "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Alto ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen ¬ ValorPred\n"
             "Cmp0 = 0 ¬ Codigo ¬ Código ¬ N:1:1-20 ¬ 1500 ¬ 0 ¬ Texto ¬ prb_clientes ¬ Codigo ¬ Llave ¬ \n"
             "Cmp1 = 1 ¬ Nombre ¬ Nombre ¬ N:1:31-40 ¬ 4000 ¬ 0 ¬ TextoSL ¬ prb_clientes ¬ Nombre ¬ Index ¬ \n"
             "Cmp2 = 2 ¬ Nota ¬ Nota ¬ N:2:1-40 ¬ 4000 ¬ 720 ¬ TextoML ¬ prb_clientes ¬ Nota ¬ Index ¬ NULL\n"
             "Cmp3 = 3 ¬ Saldo ¬ Saldo ¬ N:3:1-20 ¬ 1500 ¬ 0 ¬ Numero ¬ prb_clientes ¬ Saldo ¬ Index ¬ \n"
             "Cmp4 = 4 ¬ Alta ¬ Alta ¬ N:3:31-20 ¬ 1500 ¬ 0 ¬ Fecha ¬ prb_clientes ¬ Alta ¬ Index ¬ \n"
             "Cmp5 = 5 ¬ Activo ¬ Activo ¬ N:4:1-20 ¬ 600 ¬ 0 ¬ Texto ¬ prb_clientes ¬ Activo ¬ Index ¬ \n"
             "Cmp6 = 6 ¬ Clave ¬ Clave ¬ N:4:31-20 ¬ 1500 ¬ 0 ¬ Texto ¬ prb_clientes ¬ Clave ¬ Index ¬ \n"
             "Cmp7 = 7 ¬ Puesto ¬ Puesto ¬ N:5:1-20 ¬ 600 ¬ 0 ¬ Numero ¬ prb_clientes ¬ Puesto ¬ Pto ¬ \n"
             "Cmp8 = 8 ¬ Ciudad ¬ Ciudad ¬ N:5:31-20 ¬ 1500 ¬ 0 ¬ Texto ¬ prb_clientes_ext ¬ Ciudad ¬ Index ¬ \n"
             "Cmp9 = 9 ¬ CodigoExt ¬ Codigo ¬ N:6:1-20 ¬ 0 ¬ 0 ¬ Texto ¬ prb_clientes_ext ¬ Codigo ¬ Llave ¬ \n"
             "[FINSECCION]\n")
      .arg(general)
      .replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The save settings of a row as the save reads them: its own type word
// stands for the field, the save's type for the statement (Logico, Password).
zbt::app::cFormularioPtr Formulario() {
  auto f = zbt::app::LeerDefinicionTexto(Definicion(), QStringLiteral("CLI01"));
  EXPECT_TRUE(f);
  return f;
}

}  // namespace

class GuardarTest : public zbt::test::SesionBotones {
 protected:
  QString etiqueta() const override { return QStringLiteral("bgr"); }

  void SetUp() override {
    SesionBotones::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The working date is the server's: no command asks for a permission.
    SesionActual().FechaPrograma = ed_.FechaServer();
    Preparar({"CREATE TABLE prb_clientes (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(80), Nota text, "
              "Saldo decimal(14,2), Alta datetime, Activo tinyint(1), Clave varchar(41), Puesto int)",
              "CREATE TABLE prb_clientes_ext (Codigo varchar(20) NOT NULL PRIMARY KEY, Ciudad varchar(40))",
              "CREATE TABLE prb_auditoria (Texto varchar(200))",
              "INSERT INTO prb_clientes VALUES ('A-1', 'Ana', NULL, 10.00, '2024-01-31 00:00:00', -1, NULL, 1), "
              "('Z-9', 'Zoe', 'x', 0.01, NULL, 0, NULL, 1)",
              "INSERT INTO prb_clientes_ext VALUES ('A-1', 'Cali'), ('Z-9', 'Pasto')"});
  }

  // The window with the save settings read as Logico and Password where the
  // statement needs them, and a host that runs the batch as the windows do.
  void Abrir(VentanaPrueba& v, const zbt::app::cFormularioPtr& f = Formulario()) {
    auto& campos = f->SeccionM().Campos();
    campos.Item(6)->setTipo(QStringLiteral("LOGICO"));
    campos.Item(7)->setTipo(QStringLiteral("PASSWORD"));
    v.Abrir(Contexto(), f);
    ASSERT_FALSE(v.Botones->ErrorRS) << ed_.LastErrorDesc().toStdString();
    QObject::connect(v.Botones, &BotonesStandard::GuardarScript, [this](ArgsGuardarScript& a) {
      if (antesDeCorrer_) antesDeCorrer_(*a.vSQL);
      lote_.clear();
      for (int i = 1; i <= a.vSQL->Count(); ++i) lote_ << a.vSQL->Item(i).Sentencia;
      a.Cancel = !EjecutarLoteGuardar(ed_, *a.vSQL, a.EsNuevo, NumeroComprobante(ed_, "EN", 1, -1));
    });
  }
  std::string Fila(const QString& codigo) {
    return sql_->scalar(QStringLiteral("SELECT CONCAT_WS('|', c.Nombre, IFNULL(c.Nota, '<null>'), IFNULL(c.Saldo, '<null>'), "
                                       "IFNULL(c.Alta, '<null>'), c.Activo, IF(c.Clave IS NULL, '<null>', c.Clave = "
                                       "PASSWORD('secreto 1')), c.Puesto, IFNULL(x.Ciudad, '<null>')) FROM prb_clientes c "
                                       "LEFT JOIN prb_clientes_ext x ON x.Codigo = c.Codigo WHERE c.Codigo = ") +
                        zbt::ado::ValorSQL(codigo))
        .value_or(QStringLiteral("<ninguna>"))
        .toStdString();
  }
  QString Conteo() {
    return sql_->scalar("SELECT CONCAT((SELECT COUNT(*) FROM prb_clientes), '/', (SELECT COUNT(*) FROM prb_clientes_ext), "
                        "'/', (SELECT COUNT(*) FROM prb_auditoria))")
        .value_or("?");
  }

  QStringList lote_;
  std::function<void(cScriptSQL&)> antesDeCorrer_;
};

// Every value of a new record as the user typed it reaches the server
// unchanged: quotes, braces, brackets, ";", "--" and line breaks inside a
// text, a decimal comma, a day-first date, a typed "sí" and a password of
// which only the digest goes; empty values become '', NULL or Null by the
// field. The statement and every text shown of it keep the password hidden.
TEST_F(GuardarTest, NewRecordValuesReachTheServerAsTyped) {
  struct Caso {
    QString codigo, nombre, nota, saldo, alta, activo, clave;
    QString fila;
  };
  const Caso casos[] = {
      {kClave, "Ana {Nombre} [Cliente]; -- fin '1'", QString::fromUtf8("línea uno\r\n{NUMDOC} 'dos'; --"), "1.234,50",
       "15/02/2024", QString::fromUtf8("sí"), "secreto 1",
       QString::fromUtf8("Ana {Nombre} [Cliente]; -- fin '1'|línea uno\r\n{NUMDOC} 'dos'; --|1234.50|2024-02-15 00:00:00|-1|1|2|"
                         "Cúcuta 'Norte'")},
      {"B-2", "", "", "", "no es fecha", "no", "", "|<null>|0.00|<null>|0|0|2|"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo.toStdString());
    VentanaPrueba v;
    Abrir(v);
    v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v.Botones->EsNuevo());
    const QString valores[] = {c.codigo, c.nombre, c.nota, c.saldo, c.alta, c.activo, c.clave};
    if (!zbt::vb::IsDate(c.alta)) dialogos().answer(Answer::Ok, "no es una Fecha");
    for (int i = 0; i < 7; ++i) v.campo(i).setTexto(valores[i]);
    v.campo(8).setTexto(c.codigo == kClave ? QString::fromUtf8("Cúcuta 'Norte'") : QString());
    v.Botones->cmdBD_Click(ComandoBarra::Guardar);
    EXPECT_FALSE(v.Botones->EsNuevo());
    EXPECT_EQ(Fila(c.codigo), c.fila.toStdString());
    ASSERT_EQ(lote_.size(), 2);
    EXPECT_TRUE(lote_[0].startsWith("INSERT INTO prb_clientes (Codigo, Nombre, Nota, Saldo, Alta, Activo, Clave, Puesto)  VALUES ("));
    EXPECT_TRUE(lote_[0].endsWith("); "));
    EXPECT_TRUE(lote_[1].startsWith("INSERT INTO prb_clientes_ext (Ciudad, Codigo)  VALUES (")) << lote_[1].toStdString();
    EXPECT_TRUE(lote_[1].contains(zbt::ado::ValorSQL(c.codigo))) << "the second table takes the first one's key";
    EXPECT_EQ(v.Botones->ConjuntoDatos()->value(QStringLiteral("Codigo")).toString(), c.codigo) << "the saved record is shown";
    if (!c.clave.isEmpty()) {
      // Only the digest travels: the server's log and process list never hold the password.
      EXPECT_TRUE(lote_[0].contains(zbt::ado::ValorSQL(zbt::ado::DigestoClave("secreto 1")))) << lote_[0].toStdString();
      EXPECT_FALSE(lote_[0].contains("secreto")) << lote_[0].toStdString();
      EXPECT_FALSE(v.Botones->UltimoSQL().contains("secreto")) << v.Botones->UltimoSQL().toStdString();
    }
  }
  // With the debug switch on each statement is shown, the password masked.
  VentanaPrueba v;
  Abrir(v);
  v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v.campo(0).setTexto("C-3");
  v.campo(6).setTexto("secreto 1");
  Programa().EnDepuracion = true;
  dialogos().closeText("INSERT INTO prb_clientes ").closeText("INSERT INTO prb_clientes_ext");
  v.Botones->cmdBD_Click(ComandoBarra::Guardar);
  Programa().EnDepuracion = false;
  for (const auto& p : dialogos().prompts()) EXPECT_FALSE(p.text.contains("secreto")) << p.text.toStdString();
  EXPECT_EQ(sql_->scalar("SELECT Clave = PASSWORD('secreto 1') FROM prb_clientes WHERE Codigo = 'C-3'"), "1");
}

// Edit, cancel and delete end to end: an edit writes only the changed
// column of the table that holds it, found by the key it had when editing
// began; a cancel shows the stored values; a delete asked and answered Yes
// removes the record and shows the one that took its place; No keeps it. A
// stored password digest left alone is never rewritten; a typed text shaped
// like a digest is hashed as any password.
TEST_F(GuardarTest, EditCancelAndDeleteEndToEnd) {
  Preparar({"INSERT INTO prb_clientes VALUES ('O''Neil-1', 'Oscar', NULL, 5, NULL, 0, PASSWORD('secreto 1'), 1)",
            "INSERT INTO prb_clientes_ext VALUES ('O''Neil-1', 'Cali')"});
  VentanaPrueba v;
  Abrir(v);
  v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
  ASSERT_EQ(v.campo(0).Texto().toString(), kClave);
  v.Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(v.Botones->EsEditado());
  v.campo(8).setTexto(QString::fromUtf8("Bogotá; -- '{NUMERO}'"));
  v.Botones->cmdBD_Click(ComandoBarra::Guardar);
  // The record's own row read again and taken first, though only its second table changed.
  EXPECT_EQ(lote_.join("\n").toStdString(), "SELECT Codigo FROM prb_clientes WHERE Codigo = 'O''Neil-1' FOR UPDATE\n"
                                              "UPDATE prb_clientes_ext SET Ciudad = 'Bogotá; -- ''{NUMERO}'''  WHERE "
                                              "Codigo = 'O''Neil-1';");
  EXPECT_EQ(Fila(kClave), "Oscar|<null>|5.00|<null>|0|1|1|Bogotá; -- '{NUMERO}'");
  EXPECT_FALSE(v.Botones->EsEditado());

  v.Botones->cmdBD_Click(ComandoBarra::Editar);
  const QString digesto = QStringLiteral("*") + QString(40, QLatin1Char('A'));
  v.campo(6).setTexto(digesto);
  v.campo(1).setTexto("Otro nombre");
  v.Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_EQ(v.campo(1).Texto().toString(), "Oscar") << "cancel shows the stored value";
  EXPECT_EQ(Fila(kClave).substr(0, 6), "Oscar|");

  v.Botones->cmdBD_Click(ComandoBarra::Editar);
  v.campo(6).setTexto(digesto);
  v.Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(lote_.value(1).contains(zbt::ado::ValorSQL(zbt::ado::DigestoClave(digesto)))) << lote_.value(1).toStdString();
  EXPECT_EQ(sql_->scalar("SELECT Clave = PASSWORD('" + digesto + "') FROM prb_clientes WHERE Codigo = 'O''Neil-1'"), "1");

  dialogos().answer(Answer::No, "Esta seguro que desea eliminar");
  v.Botones->cmdBD_Click(ComandoBarra::Eliminar);
  {
    // Enter alone must not delete: the question offers Yes and No, No pressed by default.
    const auto& pregunta = dialogos().prompts().last();
    EXPECT_EQ(pregunta.title, "ADVERTENCIA....");
    EXPECT_EQ(pregunta.buttons, "YesNo");
    EXPECT_EQ(pregunta.defaultIndex, 1) << "the default button of the delete question is No";
  }
  EXPECT_EQ(Conteo(), "3/3/0");
  EXPECT_EQ(estado_, QString::fromUtf8("1:El registro no se Eliminó"));
  dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar");
  v.Botones->cmdBD_Click(ComandoBarra::Eliminar);
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM prb_clientes WHERE Codigo = 'O''Neil-1'"), "0");
  EXPECT_EQ(v.campo(0).Texto().toString(), "Z-9") << "the record after the deleted one takes its place";
  EXPECT_EQ(v.Botones->ConjuntoDatos()->absolutePosition(), 2);
}

// A batch of three statements whose second fails (a trigger that signals),
// or whose connection is killed before its second or third statement,
// writes nothing, says why, and leaves the record in entry to be saved again.
TEST_F(GuardarTest, BatchIsAllOrNothing) {
  Preparar({"CREATE TRIGGER prb_ext_falla BEFORE INSERT ON prb_clientes_ext FOR EACH ROW "
            "IF NEW.Ciudad = 'FALLA' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'ciudad rechazada'; END IF"});
  struct Caso {
    QString ciudad;
    int matarAntesDe;  // statement of the batch (1-based) whose connection dies; 0 none
    QString aviso;
  };
  const Caso casos[] = {{"FALLA", 0, "ciudad rechazada"}, {"Cali", 2, "Ocurrio el error"}, {"Cali", 3, "Ocurrio el error"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.matarAntesDe);
    VentanaPrueba v;
    Abrir(v);
    antesDeCorrer_ = [](cScriptSQL& lote) { lote.Add("INSERT INTO prb_auditoria VALUES ('cliente nuevo')"); };
    const QString id = ValorSesion("CONNECTION_ID()");
    int n = 0;
    const auto conexion = QObject::connect(&ed_, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
      if (!ed_.TransaccionIniciada() || tipo.startsWith(QLatin1String("BEGIN"))) return;
      if (++n == c.matarAntesDe) {
        zbt::test::TestConnection otra(*server_);
        ASSERT_TRUE(otra.exec(QStringLiteral("KILL ") + id));
      }
    });
    v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
    v.campo(0).setTexto("N-1");
    v.campo(8).setTexto(c.ciudad);
    dialogos().answer(Answer::Ok, c.aviso);
    v.Botones->cmdBD_Click(ComandoBarra::Guardar);
    QObject::disconnect(conexion);
    antesDeCorrer_ = {};
    EXPECT_EQ(lote_.size(), 3);
    EXPECT_EQ(Conteo(), "2/2/0");
    EXPECT_TRUE(v.Botones->EsNuevo()) << "the record stays in entry";
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
    v.Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
}

// The save of a new record killed before each statement of its transaction,
// COMMIT included: nothing or everything, the record kept in entry when cut.
TEST_F(GuardarTest, EveryStepOfTheSaveIsAllOrNothing) {
  antesDeCorrer_ = [](cScriptSQL& lote) { lote.Add("INSERT INTO prb_auditoria VALUES ('cliente ''nuevo''; -- {X}')"); };
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                Preparar({"DELETE FROM prb_clientes WHERE Codigo = 'N-1'", "DELETE FROM prb_clientes_ext WHERE Codigo = 'N-1'",
                          "DELETE FROM prb_auditoria"});
              },
              .estado = [&] {
                return sql_->rows("SELECT Codigo, Nombre, Puesto FROM prb_clientes ORDER BY Codigo") +
                       sql_->rows("SELECT Codigo, Ciudad FROM prb_clientes_ext ORDER BY Codigo") +
                       sql_->rows("SELECT Texto FROM prb_auditoria ORDER BY Texto");
              },
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                VentanaPrueba v;
                Abrir(v);
                cortar(ed_);
                v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
                v.campo(0).setTexto("N-1");
                v.campo(1).setTexto("Nuevo 'uno'; -- {X} [Y]");
                v.campo(8).setTexto("Cali");
                if (k > 0) dialogos().answer(Answer::Ok, "Ocurrio el error");
                v.Botones->cmdBD_Click(ComandoBarra::Guardar);
                EXPECT_EQ(v.Botones->EsNuevo(), k > 0) << "a cut save keeps the record in entry";
                if (k > 0) v.Botones->cmdBD_Click(ComandoBarra::Cancelar);
              }});
  antesDeCorrer_ = {};
}

// The save stops before writing when an edited table has no key row to find
// its record by; a re-read that fails after the commit keeps the record
// saved, says so and leaves the data set shown as it was.
TEST_F(GuardarTest, MissingKeyRowRefusesAndFailedRereadKeepsTheSave) {
  auto f = Formulario();
  f->SeccionM().Campos().Item(10)->Origen = QStringLiteral("Index");
  VentanaPrueba v;
  Abrir(v, f);
  v.Botones->cmdBD_Click(ComandoBarra::Editar);
  v.campo(8).setTexto("Medellín");
  dialogos().answer(Answer::Ok, "no se sabe qué registro modificar");
  v.Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(v.Botones->EsEditado());
  EXPECT_EQ(sql_->scalar("SELECT Ciudad FROM prb_clientes_ext WHERE Codigo = 'A-1'"), "Cali");
  v.Botones->cmdBD_Click(ComandoBarra::Cancelar);

  VentanaPrueba w;
  Abrir(w);
  const auto anterior = w.Botones->ConjuntoDatos();
  w.Botones->cmdBD_Click(ComandoBarra::Editar);
  w.campo(1).setTexto("Ana Maria");
  antesDeCorrer_ = [this](cScriptSQL&) { Preparar({"ALTER TABLE prb_clientes_ext RENAME TO prb_clientes_otra"}); };
  dialogos().answer(Answer::Ok, QString::fromUtf8("Ocurrió un error mientras volvía al leer registros"));
  w.Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_EQ(sql_->scalar("SELECT Nombre FROM prb_clientes WHERE Codigo = 'A-1'"), "Ana Maria");
  EXPECT_FALSE(w.Botones->EsEditado()) << "the record counts as saved";
  EXPECT_EQ(w.Botones->ConjuntoDatos(), anterior);
}

// Two workstations saving new documents of one type at once: the first
// holds the number it drew until the second is seen waiting for it on the
// server, so the second gets the next one through the lock, not by coming
// later; a closed month refuses new, edit and delete.
TEST_F(GuardarTest, TwoWorkstationsNumberApartAndClosedMonthRefuses) {
  auto otro = OtroEntorno();
  const unsigned long segunda = otro->CN()->IdServidor();
  std::atomic<bool> enEspera{false}, fin{false};
  std::optional<QString> esperada;
  QString numeros[2];
  std::thread primero([&] {
    zbt::ado::ZbtADO ed;
    ASSERT_TRUE(zbt::test::Conectar(ed, *server_, db_->name()));
    cScriptSQL lote;
    lote.Add("INSERT INTO prb_auditoria VALUES (CONCAT('A-', {NUMDOC}))")->setParametros("NUMDOC|2");
    const auto numero = NumeroComprobante(ed, "EN", 1, -1);
    EXPECT_TRUE(EjecutarLoteGuardar(ed, lote, true, [&](QString& e) {
      numeros[0] = numero(e);
      enEspera = true;
      esperada = zbt::test::CerrojoPrueba::EsperaFila(*server_, segunda, fin);
      return numeros[0];
    }, true));
  });
  while (!enEspera) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  cScriptSQL lote;
  lote.Add("INSERT INTO prb_auditoria VALUES (CONCAT('B-', {NUMDOC}))")->setParametros("NUMDOC|2");
  const auto numero = NumeroComprobante(*otro, "EN", 1, -1);
  EXPECT_TRUE(EjecutarLoteGuardar(*otro, lote, true, [&](QString& e) { return numeros[1] = numero(e); }));
  fin = true;
  primero.join();
  ASSERT_TRUE(esperada) << "the second save never waited for the number the first one held";
  EXPECT_TRUE(esperada->contains("comprobantes_consec")) << esperada->toStdString();
  EXPECT_NE(numeros[0], numeros[1]);
  EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(Texto ORDER BY Texto) FROM prb_auditoria"),
            "A-" + numeros[0] + ",B-" + numeros[1]);

  SesionActual().MesActivo = sql_->scalar("SELECT MIN(IdMes) FROM meses").value_or("");
  Preparar(QStringList{"UPDATE meses SET Estado = 'C' WHERE IdMes = " + zbt::ado::ValorSQL(SesionActual().MesActivo)});
  VentanaPrueba v;
  Abrir(v);
  for (ComandoBarra boton : {ComandoBarra::Nuevo, ComandoBarra::Editar, ComandoBarra::Eliminar}) {
    SCOPED_TRACE(Posicion(boton));
    dialogos().answer(Answer::Ok, "Codigo de Bloqueo 0001: El Mes");
    v.Botones->cmdBD_Click(boton);
    EXPECT_FALSE(v.Botones->EsNuevo() || v.Botones->EsEditado());
  }
  EXPECT_EQ(Conteo(), "2/2/2");
}

// Two workstations on one client: the other one deletes it, with its own
// window, while this one has it in edit. The edit's save writes nothing
// anywhere (not its second table, not the record the window would fall on),
// says why and stays on the record, in edit. The same when the delete is
// committed while the save waits for the row the delete holds.
TEST_F(GuardarTest, UnRegistroEliminadoEnOtroPuestoNoSeGuarda) {
  const QString eliminado = QString::fromUtf8("Este registro ya no existe: otro puesto lo eliminó mientras usted lo editaba");
  auto otro = OtroEntorno();
  VentanaPrueba b;
  Abrir(b);
  VentanaPrueba a;
  a.Abrir({SesionCompartida(), otro.get(), nullptr}, Formulario());
  ASSERT_FALSE(a.Botones->ErrorRS) << otro->LastErrorDesc().toStdString();
  const std::string zoe = Fila("Z-9");
  const auto editar = [&] {
    b.Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(b.Botones->EsEditado());
    ASSERT_EQ(b.Botones->IdRS.toString(), "A-1");
    b.campo(1).setTexto("Ana 'editada'; -- {X}");
    b.campo(8).setTexto("Bogota");
  };
  const auto nadaEscrito = [&] {
    EXPECT_TRUE(b.Botones->EsEditado()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(b.Botones->IdRS.toString(), "A-1");
    EXPECT_EQ(Fila("A-1"), "<ninguna>");
    EXPECT_EQ(Fila("Z-9"), zoe);
    EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(Ciudad ORDER BY Codigo) FROM prb_clientes_ext"), "Cali,Pasto");
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    b.Botones->cmdBD_Click(ComandoBarra::Cancelar);
  };

  editar();
  dialogos().answer(Answer::Yes, "Esta seguro que desea eliminar el Registro Altual y Todos Los Registros Relacionados");
  a.Botones->cmdBD_Click(ComandoBarra::Eliminar);
  ASSERT_EQ(Fila("A-1"), "<ninguna>") << Textos().join(" | ").toStdString();
  dialogos().answer(Answer::Ok, eliminado);
  b.Botones->cmdBD_Click(ComandoBarra::Guardar);
  nadaEscrito();

  Preparar({"INSERT INTO prb_clientes VALUES ('A-1', 'Ana', NULL, 10.00, '2024-01-31 00:00:00', -1, NULL, 1)"});
  editar();
  dialogos().answer(Answer::Ok, eliminado);
  const auto espera = zbt::test::MientrasOtroPuestoRetiene(*sql_, *server_, ed_.CN()->IdServidor(),
                                                           {"DELETE FROM prb_clientes WHERE Codigo = 'A-1'"},
                                                           [&] { b.Botones->cmdBD_Click(ComandoBarra::Guardar); });
  ASSERT_TRUE(espera) << "the save never waited for the row the delete held";
  EXPECT_TRUE(espera->contains("prb_clientes")) << espera->toStdString();
  nadaEscrito();
}
