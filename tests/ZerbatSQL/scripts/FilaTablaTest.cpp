// One row through the table model: Nuevo / Editar, ValorNew, Generar, run on
// the server and read back.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QProcess>
#include <limits>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/scripts/Tablas.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "platform/ui/StatusBar.h"
#include "platform/vb/Currency.h"
#include "platform/vb/VbError.h"
#include "tests/support/EntornoPrueba.h"

using zbt::test::scriptedDialogs;

namespace {

// One column for each rule the tests probe: Id has no default, Nota is nullable yet defaults to
// 'x' (so a NULL has to be written out), and the NOT NULL columns carry defaults that an equal
// value may rely on. The same text feeds the model directly in the tests without a server and
// creates the table in the tests with one.
const QString kFila = QStringLiteral(
    "CREATE TABLE `fila` (\n"
    "  `Id` varchar(20) NOT NULL,\n"
    "  `Nombre` varchar(50) NOT NULL DEFAULT 'Sin nombre',\n"
    "  `Nota` varchar(50) DEFAULT 'x',\n"
    "  `Estado` enum('ABIERTO','CERRADO') NOT NULL DEFAULT 'ABIERTO',\n"
    "  `Precio` decimal(19,4) NOT NULL DEFAULT 0.0000,\n"
    "  `Cantidad` int(11) NOT NULL DEFAULT 0,\n"
    "  `Hora` datetime DEFAULT NULL,\n"
    "  `Fecha` date NOT NULL DEFAULT '2000-01-01',\n"
    "  `Activo` tinyint(1) NOT NULL DEFAULT 0,\n"
    "  `Foto` mediumblob DEFAULT NULL,\n"
    "  `Sucursal` tinyint(4) NOT NULL DEFAULT 0,\n"
    "  PRIMARY KEY (`Id`)\n"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");

// A function-local static, so the status sink below can reach it without capturing anything. It
// outlives each test, which is why capturarEstado empties it before use.
QStringList& textosEstado() {
  static QStringList textos;
  return textos;
}

// From here on status texts are appended in order, so a test can check both their number and their
// wording. The sink stays installed until TearDown passes nullptr.
void capturarEstado() {
  textosEstado().clear();
  zbt::ui::setStatusSink([](const QString& t, int) { textosEstado() << t; });
}

// The expected statements depend on these values: an empty text given to Sucursal is written as 3
// and one given to Fecha as '2026/12/14'. The reset comes first so that nothing from an earlier
// test remains and the assignments are not undone.
void sesion() {
  ReiniciarPrograma();
  SesionActual().SucursalActiva = 3;
  SesionActual().FechaPrograma = QDate(2026, 12, 14);
  SesionActual().MesActivo = QStringLiteral("2612");
}

// Tests of the generated SQL text alone. The Tablas here gets no connection, and the model is
// built from the definition handed to Add.
class FilaSinServidor : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptedDialogs().reset();
    sesion();
    capturarEstado();
    // The assignment inside the assertion is intended. If Add returns null, the fatal failure in
    // SetUp keeps the test body from running, so poner can use tabla_ without checking it.
    ASSERT_TRUE(tabla_ = tablas_.Add(QStringLiteral("fila"), kFila));
  }
  void TearDown() override {
    zbt::ui::setStatusSink(nullptr);
    ReiniciarPrograma();
    // A scripted answer nobody asked for means that an expected dialog never opened, and the test
    // fails here even if its own checks passed.
    EXPECT_FALSE(scriptedDialogs().pending());
  }
  // The session goes along with the value because some empty texts are replaced from it. The field
  // name has to exist in kFila, as the result of Item is used unchecked.
  void poner(const char* campo, const QVariant& v) { tabla_->CamposBD()->Item(QString::fromUtf8(campo))->setValorNew(v, SesionActual()); }

  Tablas tablas_;
  TablaPtr tabla_;
};

}  // namespace

// Walks the row through its states. Without Nuevo a value is only reported on the status bar and
// the table stays inactive; after Nuevo it is inserting, and a second Nuevo asks through a dialog
// and returns false without starting another row.
TEST_F(FilaSinServidor, EstadosDeLaFila) {
  poner("Nombre", QStringLiteral("antes"));
  EXPECT_EQ(textosEstado(), QStringList{QStringLiteral("No se puede modificar sin INSERT o UPDATE")});
  EXPECT_EQ(tabla_->Estado(), Tabla::kInactiva);
  EXPECT_EQ(tabla_->Generar(), QString());
  ASSERT_TRUE(tabla_->Nuevo());
  EXPECT_EQ(tabla_->Estado(), Tabla::kInsertar);
  EXPECT_EQ(tabla_->Generar(), QString()) << "nothing given";
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("Hay un INSERT pendiente"));
  EXPECT_FALSE(tabla_->Nuevo());
  // False is the expected result of a Cancelar that did its work, as the state on the next line
  // shows. The other tests therefore ignore what it returns.
  EXPECT_FALSE(tabla_->Cancelar());
  EXPECT_EQ(tabla_->Estado(), Tabla::kInactiva);
}

// Each case gets an INSERT of its own with at most one column, so the text shows exactly how that
// value is written, or that it is left out because it matches the default.
TEST_F(FilaSinServidor, ValoresDelInsert) {
  struct Caso {
    const char* campo;
    QVariant valor;
    const char* escrito;  // "" = left out
  };
  // Halves round to the even neighbour (2.5 gives 2, 3.5 gives 4), and true is written as -1. The
  // bytes for Foto are given with their length, 3, because the leading zero byte would otherwise
  // end the literal; they come out as 00, 27 and FF.
  const Caso casos[] = {
      {"Nombre", QStringLiteral("Sin nombre"), ""},           // equal to the default
      {"Nombre", QStringLiteral("D'Artagnan"), "'D''Artagnan'"},
      {"Nota", QVariant(), "NULL"},                            // nullable, default 'x'
      {"Precio", QVariant(), ""},                              // NOT NULL: the default
      {"Fecha", QVariant(), ""},                               // NOT NULL date: never NULL
      {"Hora", QString(), ""},                                 // empty date not named Fecha
      {"Fecha", QString(), "'2026/12/14'"},                    // the working date
      {"Sucursal", QString(), "3"},                            // the active branch
      {"Cantidad", 2.5, "2"},
      {"Cantidad", 3.5, "4"},
      {"Cantidad", QStringLiteral("7"), "7"},
      {"Precio", 98.25, "98.25"},
      {"Precio", QStringLiteral("98.5"), "98.5"},
      {"Precio", 0, ""},
      {"Hora", QDateTime(QDate(2026, 12, 14), QTime(10, 30, 45)), "'2026/12/14 10:30:45'"},
      {"Hora", QStringLiteral("31/01/2025"), "'2025/01/31'"},
      {"Fecha", QDateTime(QDate(2026, 12, 14), QTime(10, 30, 45)), "'2026/12/14'"},
      {"Activo", true, "-1"},
      {"Activo", -1, "-1"},
      {"Activo", false, ""},
      {"Estado", QStringLiteral("CERRADO"), "'CERRADO'"},
      {"Foto", QByteArray("\x00'\xff", 3), "X'0027FF'"},
      {"Id", QStringLiteral("a'); DROP TABLE fila; --"), "'a''); DROP TABLE fila; --'"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + " " + c.valor.toString().toStdString());
    ASSERT_TRUE(tabla_->Nuevo());
    poner(c.campo, c.valor);
    // An empty expected text stands for a column left out. As it is the only one given, the whole
    // statement is then empty, not an INSERT without columns.
    const QString esperado = *c.escrito ? QStringLiteral("INSERT INTO fila (%1) \r\nVALUES (%2)").arg(QString::fromUtf8(c.campo), QString::fromUtf8(c.escrito))
                                        : QString();
    EXPECT_EQ(tabla_->Generar(), esperado);
    // Without this the next Nuevo would find an INSERT pending, open a dialog and return false,
    // which ends the test at its assertion.
    tabla_->Cancelar();
  }
}

// Amounts come as Currency from the imports and are compared with the
// column's default (read as a number) by every digit: only an amount equal to
// it is left out, however small or large the difference.
TEST_F(FilaSinServidor, UnMontoSeComparaConElPredeterminadoPorCadaCifra) {
  using zbt::vb::Currency;
  // A raw unit is one ten-thousandth, so fromRaw(1) is 0.0001 and kScale units make 1. The two
  // int64 limits have 19 digits, more than a double can keep, so a trip through double would show
  // in the written text.
  const struct {
    const char* campo;
    Currency monto;
    const char* escrito;  // "" = left out
  } casos[] = {
      {"Precio", Currency(), ""},
      {"Precio", Currency::fromRaw(1), "0.0001"},
      {"Precio", Currency::fromRaw(-1), "-0.0001"},
      {"Precio", Currency::fromRaw(std::numeric_limits<int64_t>::max()), "922337203685477.5807"},
      {"Precio", Currency::fromRaw(std::numeric_limits<int64_t>::min()), "-922337203685477.5808"},
      {"Cantidad", Currency(), ""},
      {"Cantidad", Currency::fromRaw(Currency::kScale), "1"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.campo) + " " + std::to_string(c.monto.raw()));
    ASSERT_TRUE(tabla_->Nuevo());
    poner(c.campo, QVariant::fromValue(c.monto));
    const QString esperado = *c.escrito ? QStringLiteral("INSERT INTO fila (%1) \r\nVALUES (%2)").arg(QString::fromUtf8(c.campo), QString::fromUtf8(c.escrito))
                                        : QString();
    EXPECT_EQ(tabla_->Generar(), esperado);
    tabla_->Cancelar();
  }
}

// Three ways of meeting a bad value. Text in a numeric column becomes 0 with a status message,
// text that is no boolean throws, and text that is no date is ignored. At the end the 0 equals the
// default of Cantidad and nothing else was taken, so Generar has nothing to write.
TEST_F(FilaSinServidor, ValoresQueNoSirven) {
  ASSERT_TRUE(tabla_->Nuevo());
  poner("Cantidad", QStringLiteral("abc"));
  EXPECT_EQ(tabla_->CamposBD()->Item(QStringLiteral("Cantidad"))->ValorNew(), QVariant(0));
  ASSERT_EQ(textosEstado().size(), 1);
  EXPECT_EQ(textosEstado()[0], QStringLiteral("El valor < abc > No es válido para el campo [Cantidad].\r\nEste campo exige un NUMERO"));
  EXPECT_THROW(poner("Activo", QStringLiteral("quizás")), zbt::vb::VbError);
  // A text that is no date leaves the value as it was.
  poner("Hora", QStringLiteral("mañana"));
  EXPECT_EQ(tabla_->Generar(), QString());
}

// The round trip on the server: a row written by Nuevo/Generar, read back,
// changed through Editar/Generar and read back again.
class FilaEnServidor : public zbt::test::PruebaConEntorno {
 protected:
  // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
  // checked here before ed_ is used. Setting CnADO afterwards lets Add find a table's definition
  // on the server from its name alone.
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    sesion();
    zbt::test::Preparar(ed_, {kFila, QStringLiteral("CREATE TABLE num (Id int(11) NOT NULL, Txt varchar(9) DEFAULT NULL, PRIMARY KEY (Id))"),
                              QStringLiteral("CREATE TABLE sinllave (A int(11) DEFAULT NULL)"),
                              QStringLiteral("INSERT INTO num VALUES (7, NULL)"), QStringLiteral("INSERT INTO sinllave VALUES (1)")});
    tablas_.CnADO = &ed_;
  }
  void TearDown() override {
    ReiniciarPrograma();
    PruebaConEntorno::TearDown();
  }
  // A failed open is recorded but does not stop the test, and the null recordset is returned.
  // Callers that read from it assert it first.
  zbt::recordset::RecordsetPtr leer(const QString& sql) {
    auto rs = ed_.OpenRS(sql, 1, 3, false, true);
    EXPECT_TRUE(rs) << ed_.LastErrorDesc().toStdString();
    return rs;
  }
  // Runs a generated statement and checks how many rows it touched, one unless told otherwise. An
  // empty statement fails here, so callers use it only where Generar must have something to write.
  // The assertions leave this helper, not the calling test.
  void ejecutar(const QString& sql, long filas = 1) {
    long ra = 0;
    ASSERT_FALSE(sql.isEmpty());
    ASSERT_TRUE(ed_.ExecuteSQL(sql, ra)) << sql.toStdString() << ": " << ed_.LastErrorDesc().toStdString();
    EXPECT_EQ(ra, filas) << sql.toStdString();
  }

  Tablas tablas_;
};

// Fecha is not set on the insert, so the server has to fill in its default, 2000-01-01. The later
// update leaves Foto alone, and the second read checks that its bytes survived.
TEST_F(FilaEnServidor, IdaYVueltaDeUnaFila) {
  const TablaPtr t = tablas_.Add(QStringLiteral("fila"));
  ASSERT_TRUE(t);
  auto campo = [&](const char* n) { return t->CamposBD()->Item(QString::fromUtf8(n)); };
  // Bytes that break careless quoting: a zero, a quote, a backslash and two that are not valid
  // UTF-8. The length is explicit because the first byte is zero.
  const QByteArray foto("\x00\x01'\\\xfe\xff", 6);
  const QDateTime hora(QDate(2026, 12, 14), QTime(10, 30, 45));

  ASSERT_TRUE(t->Nuevo());
  campo("Id")->setValorNew(QStringLiteral("O'Brien-1"), SesionActual());
  campo("Nombre")->setValorNew(QStringLiteral("D'Artagnan"), SesionActual());
  campo("Nota")->setValorNew(QVariant(), SesionActual());
  campo("Estado")->setValorNew(QStringLiteral("CERRADO"), SesionActual());
  campo("Precio")->setValorNew(1234.5678, SesionActual());
  campo("Hora")->setValorNew(hora, SesionActual());
  campo("Activo")->setValorNew(-1, SesionActual());
  campo("Foto")->setValorNew(foto, SesionActual());
  campo("Sucursal")->setValorNew(QString(), SesionActual());
  ejecutar(t->Generar());
  t->Cancelar();

  auto rs = leer(QStringLiteral("SELECT * FROM fila"));
  ASSERT_TRUE(rs);
  ASSERT_EQ(rs->recordCount(), 1);
  EXPECT_EQ(rs->value(u"Nombre").toString(), QStringLiteral("D'Artagnan"));
  EXPECT_FALSE(rs->value(u"Nota").isValid()) << "NULL kept over the column's default";
  EXPECT_EQ(rs->value(u"Estado").toString(), QStringLiteral("CERRADO"));
  EXPECT_DOUBLE_EQ(rs->value(u"Precio").toDouble(), 1234.5678);
  EXPECT_EQ(rs->value(u"Hora").toDateTime(), hora);
  EXPECT_EQ(rs->value(u"Fecha").toDate(), QDate(2000, 1, 1));
  EXPECT_EQ(rs->value(u"Activo").toInt(), -1);
  EXPECT_EQ(rs->value(u"Foto").toByteArray(), foto);
  EXPECT_EQ(rs->value(u"Sucursal").toInt(), 3);

  // Editar takes the recordset's current row as the old values, and Generar compares against them.
  // With no new value set there is no difference, hence no statement.
  ASSERT_TRUE(t->Editar(rs));
  EXPECT_EQ(t->Estado(), Tabla::kActualizar);
  EXPECT_EQ(t->Generar(), QString()) << "nothing changed";
  campo("Nombre")->setValorNew(QStringLiteral("L'Oréal"), SesionActual());
  campo("Nota")->setValorNew(QStringLiteral("ahora"), SesionActual());  // NULL -> value
  campo("Hora")->setValorNew(QVariant(), SesionActual());               // value -> NULL
  campo("Precio")->setValorNew(98.25, SesionActual());
  campo("Activo")->setValorNew(0, SesionActual());
  campo("Estado")->setValorNew(QStringLiteral("CERRADO"), SesionActual());  // unchanged: left out
  const QString update = t->Generar();
  // The columns follow their order in the table, not the order of the assignments: Precio comes
  // before Hora although it was set after it. Estado received the value it already had and is
  // missing. The key in the WHERE is quoted like any other text, with its apostrophe doubled.
  EXPECT_EQ(update, QStringLiteral("UPDATE fila SET \r\nNombre = 'L''Oréal', Nota = 'ahora', Precio = 98.25, Hora = NULL, Activo = 0"
                                   "\r\nWHERE (Id = 'O''Brien-1');"));
  ejecutar(update);
  t->Cancelar();

  rs = leer(QStringLiteral("SELECT * FROM fila"));
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->value(u"Nombre").toString(), QStringLiteral("L'Oréal"));
  EXPECT_EQ(rs->value(u"Nota").toString(), QStringLiteral("ahora"));
  EXPECT_FALSE(rs->value(u"Hora").isValid());
  EXPECT_DOUBLE_EQ(rs->value(u"Precio").toDouble(), 98.25);
  EXPECT_EQ(rs->value(u"Activo").toInt(), 0);
  EXPECT_EQ(rs->value(u"Foto").toByteArray(), foto);

  // Cancelar with a recordset reloads the old values from its row.
  t->Cancelar(rs);
  EXPECT_EQ(campo("Nombre")->ValorOld().toString(), QStringLiteral("L'Oréal"));
}

// A numeric key is written without quotes in the WHERE. The second half covers the refusals, whose
// dialog answers are scripted before each call because the dialog opens inside it.
TEST_F(FilaEnServidor, LlavesDelUpdate) {
  const TablaPtr num = tablas_.Add(QStringLiteral("num"));
  ASSERT_TRUE(num);
  auto rs = leer(QStringLiteral("SELECT * FROM num"));
  ASSERT_TRUE(num->Editar(rs));
  num->CamposBD()->Item(QStringLiteral("Txt"))->setValorNew(QStringLiteral("nuevo"), SesionActual());
  const QString update = num->Generar();
  EXPECT_EQ(update, QStringLiteral("UPDATE num SET \r\nTxt = 'nuevo'\r\nWHERE (Id = 7);"));
  ejecutar(update);
  // Back to inactive, so that the later refusal of num comes from the missing key column and not
  // from an edit still pending.
  num->Cancelar();

  // Editar refuses a table without a primary key and a recordset without the key's columns.
  const TablaPtr sin = tablas_.Add(QStringLiteral("sinllave"));
  ASSERT_TRUE(sin);
  scriptedDialogs().answer(zbt::ui::Answer::Ok,
                           QStringLiteral("No se puede Modificar esta tabla porque no fué posible identificar la [PRIMARY KEY]"));
  EXPECT_FALSE(sin->Editar(leer(QStringLiteral("SELECT * FROM sinllave"))));
  scriptedDialogs().answer(zbt::ui::Answer::Ok, QStringLiteral("el DataSet asociado no incluye el campo [Id]"));
  EXPECT_FALSE(num->Editar(leer(QStringLiteral("SELECT Txt FROM num"))));
  EXPECT_EQ(num->Estado(), Tabla::kInactiva);
  // A view or a table the server does not know gives nothing.
  EXPECT_FALSE(tablas_.Add(QStringLiteral("no_existe")));
}

// A DOUBLE declared without a scale keeps every digit of a typed value (the
// shortest text that reads back as the same double), whichever way the
// decimal point is typed (a mark repeated as thousands marks, "1.500.000",
// is none); a value beyond what a double holds is refused with
// the column's name and the row keeps the value it had. A DOUBLE with a scale
// and an integer column round as before.
TEST_F(FilaEnServidor, UnDoubleSinEscalaGuardaTodosSusDigitos) {
  // Tasa is nullable with no other default, so a row whose Tasa was never set reads back as NULL.
  // Fija and Entero are there for the rounding at the end.
  zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE reales (Id int NOT NULL, Tasa double DEFAULT NULL, "
                                           "Fija double(12,2) DEFAULT NULL, Entero int DEFAULT NULL, PRIMARY KEY (Id))")});
  const TablaPtr t = tablas_.Add(QStringLiteral("reales"));
  ASSERT_TRUE(t);
  // A plain second connection reads the results as the server prints them, so the model's own
  // reading cannot hide a fault in its writing.
  zbt::test::TestConnection sql(*server_, db_->name());
  ASSERT_TRUE(sql.ok()) << sql.error().toStdString();
  // A lone mark is a decimal point, so "1.500" is 1.5, while in "-2.500.000,5" the repeated point
  // only groups and the comma gives -2500000.5. "123456789.123456789" has more digits than a
  // double holds and comes back as 123456789.12345679, the shortest text for the stored number.
  const struct {
    QVariant valor;
    const char* tasa;  // as the server gives it back
  } casos[] = {
      {0.3, "0.3"},
      {QStringLiteral("0,3"), "0.3"},
      {QStringLiteral("0.3"), "0.3"},
      {QStringLiteral("123456789.123456789"), "123456789.12345679"},
      {QStringLiteral("-1234567,891"), "-1234567.891"},
      {1.7976931348623157e308, "1.7976931348623157e308"},
      {QStringLiteral("-1.7976931348623157E308"), "-1.7976931348623157e308"},
      {QStringLiteral("5e-324"), "5e-324"},
      {QStringLiteral("2,5e-7"), "0.00000025"},
      {-0.000001, "-0.000001"},
      {QStringLiteral("42"), "42"},
      // Thousands marks typed either way, the repeated mark being no decimal point.
      {QStringLiteral("1.500.000"), "1500000"},
      {QStringLiteral("1,500,000"), "1500000"},
      {QStringLiteral("-2.500.000,5"), "-2500000.5"},
      {QStringLiteral("1,500,000.25"), "1500000.25"},
      {QStringLiteral("1.500"), "1.5"},
  };
  // The counter runs on through both loops so that no key repeats. Row 1 holds 0.3, which the
  // update at the end relies on.
  int id = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.toString().toStdString());
    ASSERT_TRUE(t->Nuevo());
    t->CamposBD()->Item(QStringLiteral("Id"))->setValorNew(++id, SesionActual());
    t->CamposBD()->Item(QStringLiteral("Tasa"))->setValorNew(c.valor, SesionActual());
    ejecutar(t->Generar());
    t->Cancelar();
    EXPECT_EQ(sql.scalar(QStringLiteral("SELECT Tasa FROM reales WHERE Id = %1").arg(id)), QString::fromLatin1(c.tasa));
  }

  // Beyond a double: refused, told with the column, nothing written.
  for (const QVariant& grande : {QVariant(QStringLiteral("1e309")), QVariant(QStringLiteral("-2,5E400")),
                                 QVariant(std::numeric_limits<double>::infinity())}) {
    SCOPED_TRACE(grande.toString().toStdString());
    ASSERT_TRUE(t->Nuevo());
    t->CamposBD()->Item(QStringLiteral("Id"))->setValorNew(++id, SesionActual());
    try {
      t->CamposBD()->Item(QStringLiteral("Tasa"))->setValorNew(grande, SesionActual());
      ADD_FAILURE() << "not refused";
    } catch (const zbt::vb::VbError& e) {
      EXPECT_EQ(e.number(), 6);
      EXPECT_EQ(e.description(), QStringLiteral("El valor < %1 > no cabe en el campo [Tasa]").arg(grande.toString()));
    }
    EXPECT_FALSE(t->CamposBD()->Item(QStringLiteral("Tasa"))->ValorNew().isValid()) << "the value it had";
    // The refusal leaves the INSERT pending with its Id, so the row can still be written; only
    // Tasa is left to its default.
    ejecutar(t->Generar());
    t->Cancelar();
    EXPECT_EQ(sql.rows(QStringLiteral("SELECT IFNULL(Tasa, 'NULL') FROM reales WHERE Id = %1").arg(id)),
              QStringList{QStringLiteral("NULL")});
  }

  // An update of the same value writes nothing; a new one every digit.
  auto rs = leer(QStringLiteral("SELECT * FROM reales WHERE Id = 1"));
  ASSERT_TRUE(rs && t->Editar(rs));
  t->CamposBD()->Item(QStringLiteral("Tasa"))->setValorNew(QStringLiteral("0,3"), SesionActual());
  // The stored 0.3 and the typed "0,3" are the same double, so the column does not count as
  // changed.
  EXPECT_EQ(t->Generar(), QString());
  t->CamposBD()->Item(QStringLiteral("Tasa"))->setValorNew(QStringLiteral("0,1"), SesionActual());
  t->CamposBD()->Item(QStringLiteral("Fija"))->setValorNew(QStringLiteral("2,345"), SesionActual());
  t->CamposBD()->Item(QStringLiteral("Entero"))->setValorNew(2.5, SesionActual());
  ejecutar(t->Generar());
  t->Cancelar();
  EXPECT_EQ(sql.rows(QStringLiteral("SELECT Tasa, Fija, Entero FROM reales WHERE Id = 1")),
            QStringList{QStringLiteral("0.1|2.35|2")});
}

// The backup and restore copy rows through the model: a table with a column
// of each type and awkward values, copied row by row (INSERT into an empty
// twin, UPDATE over different rows of another), dumps as the original does.
namespace {

// The %1 is the table name, so the source and both targets share one definition. Nullable columns
// with a default (ti, dm, n) would reveal a NULL that was dropped on the way, since the default
// would appear in its place; v does the same for an empty text.
const char* const kTodos =
    "CREATE TABLE %1 (id int NOT NULL, ti tinyint DEFAULT 5, si smallint unsigned, mi mediumint, i int, bi bigint,"
    " bu bigint unsigned, f float, d double, de decimal(65,30), dm decimal(19,4) DEFAULT 1.5, b1 bit(1), b8 bit(8),"
    " dt date NOT NULL DEFAULT '2000-01-01', dtt datetime(6), ts timestamp(3) NULL DEFAULT NULL, tm time(6), y year,"
    " c char(5), v varchar(20) NOT NULL DEFAULT 'predeterminado', n varchar(10) DEFAULT 'nada', tx text,"
    " e enum('a','b'), s set('x','y'), bn binary(4), vb varbinary(10), bl blob, PRIMARY KEY (id))";

// Row 1 holds mostly upper limits, row 2 zeros, lower limits and empty texts, row 3 NULL wherever
// the column allows it, row 4 small fractions and lone blanks. Each id must stay a single digit
// right after the parenthesis, because the test cuts it out of the text by position.
const char* const kFilas[] = {
    "(1, -128, 65535, -8388608, 2147483647, -9223372036854775808, 18446744073709551615, 3.40282e38,"
    " 1.7976931348623157e308, 99999999999999999999999999999999999.999999999999999999999999999999,"
    " 999999999999999.9999, b'1', b'10101010', '9999-12-31', '9999-12-31 23:59:59.999999', '2030-01-01 00:00:00.123',"
    " '838:59:59.000000', 2155, 'abcde', '', NULL, 'línea 1\r\nlínea ''2''\n; -- # {B} [B]', 'b', 'x,y', X'61000000',"
    " X'00FF27', X'000102')",
    "(2, 0, 0, 0, -2147483648, 9223372036854775807, 0, -1.17549e-38, 5e-324, -0.000000000000000000000000000001,"
    " -922337203685477.5808, b'0', b'00000000', '0000-00-00', '0000-00-00 00:00:00', NULL, '-838:59:59.999999', 0,"
    " '', 'it''s', '', '', '', '', X'00000000', X'', X'')",
    "(3, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, '2024-02-29', NULL, NULL, NULL, NULL,"
    " NULL, 'x', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
    "(4, 1, 1, 1, 1, 1, 9223372036854775808, 0.1, 0.1, 0.000000000000000000000000000001, 0.0001, NULL, NULL,"
    " '1000-01-01', '2026-12-14 10:30:45.000001', '1970-01-02 00:00:00.999', '-00:00:00.500000', 1901, ' a', ' ',"
    " ' ', ' ', 'a', 'y', X'FF', X'20', X'00')",
};

// Dumps the rows of one table in a form that can be compared: one INSERT per row, in key order,
// binary columns in hexadecimal, and the table name replaced by t so that differently named tables
// give equal text.
QString volcado(const zbt::test::ServerConfig& s, const QString& base, const QString& tabla) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The client reads the password from this variable, which keeps it off the command line.
  env.insert(QStringLiteral("MYSQL_PWD"), s.password);
  p.setProcessEnvironment(env);
  p.start(QStringLiteral("mariadb-dump"),
          {QStringLiteral("-h") + s.host, QStringLiteral("-P") + QString::number(s.port), QStringLiteral("-u") + s.user,
           QStringLiteral("--skip-comments"), QStringLiteral("--compact"), QStringLiteral("--no-create-info"),
           QStringLiteral("--skip-extended-insert"), QStringLiteral("--hex-blob"), QStringLiteral("--order-by-primary"),
           base, tabla});
  // Also reached when the program could not be started. Error output is not read, so a dump that
  // fails at once returns whatever it printed, perhaps nothing.
  if (!p.waitForFinished(60000)) return QStringLiteral("<dump did not finish>");
  return QString::fromUtf8(p.readAllStandardOutput()).replace(u'`' + tabla + u'`', QStringLiteral("`t`"));
}

}  // namespace

TEST_F(FilaEnServidor, CopiasFielesDeCadaTipo) {
  // Replaces the whole mode, so strict checks and the ban on zero dates are gone and '0000-00-00'
  // can be stored. Backslashes in a literal are then ordinary characters.
  QStringList preparar = {QStringLiteral("SET SESSION sql_mode = 'NO_BACKSLASH_ESCAPES'")};
  for (const char* t : {"origen", "copia", "encima"}) preparar << QString::fromLatin1(kTodos).arg(QLatin1String(t));
  for (const char* f : kFilas) {
    preparar << QStringLiteral("INSERT INTO origen VALUES ") + QString::fromUtf8(f);
    // Rows to be overwritten: same keys, other values everywhere.
    preparar << QStringLiteral("INSERT INTO encima (id, ti, v, tx, dt, n) VALUES (%1, 9, 'otro', 'otro', '2001-01-01', 'otro')")
                    .arg(QString::fromUtf8(f).mid(1, 1));
  }
  zbt::test::Preparar(ed_, preparar);
  const QString original = volcado(*server_, db_->name(), QStringLiteral("origen"));
  // Three empty dumps would compare equal, so the original must first show its four rows.
  ASSERT_TRUE(original.count(QStringLiteral("INSERT INTO")) == 4) << original.toStdString();

  const TablaPtr copia = tablas_.Add(QStringLiteral("copia"));
  const TablaPtr encima = tablas_.Add(QStringLiteral("encima"));
  ASSERT_TRUE(copia && encima);
  auto rs = leer(QStringLiteral("SELECT * FROM origen ORDER BY id"));
  ASSERT_TRUE(rs);
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    SCOPED_TRACE(rs->value(u"id").toInt());
    // Loads the current row of the source as a new row of copia, which Generar then turns into an
    // INSERT. The Cancelar below frees the model for the next row.
    ASSERT_TRUE(copia->CopiarFila(rs));
    ejecutar(copia->Generar());
    copia->Cancelar();

    auto destino = leer(QStringLiteral("SELECT * FROM encima WHERE id = %1").arg(rs->value(u"id").toInt()));
    ASSERT_TRUE(destino && encima->Editar(destino));
    // The old values come from the row of encima and the new ones from the source, matched by
    // column name. They pass in their stored form and without a session, so an empty text is not
    // replaced by a working date or branch, and a zero date, which QDate cannot represent, has a
    // way through.
    for (const CampoBDPtr& c : *encima->CamposBD()) c->setValorGuardado(rs->storedValue(rs->fieldIndex(c->Nombre)));
    ejecutar(encima->Generar());
    encima->Cancelar();
  }
  EXPECT_EQ(volcado(*server_, db_->name(), QStringLiteral("copia")), original);
  EXPECT_EQ(volcado(*server_, db_->name(), QStringLiteral("encima")), original);
}
