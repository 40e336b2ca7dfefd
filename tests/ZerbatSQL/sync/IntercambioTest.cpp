// The exchange between the master and a node on two real servers: rows of
// every kind of value sent both ways, changed rows by their identity, the
// duplicate question, the node's connection killed between a write and its
// marking, and the names sincrobd gives checked before they are used.
#include <QCoreApplication>
#include <QDate>

#include "Reloj.h"
#include "platform/vb/VbError.h"
#include "tests/ZerbatSQL/sync/PruebaSincro.h"

namespace zbt::test {
namespace {

using ui::Answer;

class Intercambio : public PruebaSincro {};

TEST_F(Intercambio, FilasNuevasYCambiadasViajanEnAmbasDirecciones) {
  Preparar({
      // New rows holding the system's own markers, a multi-line text, Null
      // and empty texts and every column at its extremes.
      QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre, Nota, Momento, Valor, Cantidad, Medida, Sinc) VALUES "
                     "('A1', 'O''Brien {X} [X]; -- fin\r\nsegunda línea', NULL, '2026-12-31 23:59:58', "
                     "999999999999999.9999, 2147483647, 1.7976931348623157e308, 'N'), "
                     "('A2', '', 'nota ; -- ''x'' \\\\ {Y}', '1000-01-01 00:00:01', -999999999999999.9999, -2147483648, "
                     "NULL, 'n'), "
                     "('A4', 'ya sincronizado', NULL, NULL, 0, 0, 0, 'S')"),
      // A changed row (its key changed too: it travels by its identity) and
      // one whose identity the node never had.
      QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre, Nota, Momento, Valor, Cantidad, Sinc, IdSinc) VALUES "
                     "('A3-nuevo', 'cambiado '' otra vez', NULL, '2026-02-28 12:34:56', 0.0001, 7, 'M', 'A3'), "
                     "('A5', 'huérfano', 'x', NULL, 1, 1, 'M', 'A5')"),
  });
  ASSERT_TRUE(nodoSql_->exec(
      QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre, Nota, Momento, Valor, Sinc, IdSinc) VALUES "
                     "('A3', 'viejo', 'nota vieja', '2020-01-01 00:00:00', 5, 'S', 'A3')")));
  ASSERT_TRUE(nodoSql_->exec(QStringLiteral(
      "INSERT INTO sinc_retorno (Codigo, Nombre, Nota, Momento, Valor, Sinc) VALUES "
      "('R1', 'del nodo ''R''', NULL, '2026-06-15 08:00:00.000', -0.5, 'N')")));

  auto s = Sincro();
  Correr(*s, 0, {QStringLiteral("sinc_prueba: A5")});

  const QString enviadas = QStringLiteral("Codigo IN ('A1', 'A2', 'A3-nuevo')");
  EXPECT_EQ(Filas(*nodoSql_, QStringLiteral("sinc_prueba"), enviadas), Filas(*sql_, QStringLiteral("sinc_prueba"), enviadas));
  EXPECT_EQ(Filas(*sql_, QStringLiteral("sinc_prueba")),
            (QStringList{
                QStringLiteral("A1|O'Brien {X} [X]; -- fin\r\nsegunda línea|<null>|2026-12-31 23:59:58|"
                               "999999999999999.9999|2147483647|1.7976931348623157e308|S|A1"),
                QStringLiteral("A2||nota ; -- 'x' \\ {Y}|1000-01-01 00:00:01|-999999999999999.9999|-2147483648|<null>|S|A2"),
                QStringLiteral("A3-nuevo|cambiado ' otra vez|<null>|2026-02-28 12:34:56|0.0001|7|<null>|S|A3-nuevo"),
                QStringLiteral("A4|ya sincronizado|<null>|<null>|0.0000|0|0|S|"),
                // No row of its identity at the node: still waiting, and told.
                QStringLiteral("A5|huérfano|x|<null>|1.0000|1|<null>|M|A5"),
            }));
  EXPECT_EQ(s->NoEncontrados, QStringList{QStringLiteral("sinc_prueba: A5")});
  // The changed row landed on the row of its identity, which both sides now
  // know by its new key; nothing else arrived.
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Codigo, IdSinc FROM sinc_prueba ORDER BY Codigo")),
            (QStringList{QStringLiteral("A1|A1"), QStringLiteral("A2|A2"), QStringLiteral("A3-nuevo|A3-nuevo")}));
  // The other way round.
  EXPECT_EQ(Filas(*sql_, QStringLiteral("sinc_retorno")),
            QStringList{QStringLiteral("R1|del nodo 'R'|<null>|2026-06-15 08:00:00|-0.5000|0|<null>|S|R1")});
  EXPECT_EQ(Filas(*nodoSql_, QStringLiteral("sinc_retorno")), Filas(*sql_, QStringLiteral("sinc_retorno")));

  // A second run sends the row changed again (the trigger marks it 'M') and
  // asks nothing but the confirmation and the row still unmatched.
  Preparar({QStringLiteral("UPDATE sinc_prueba SET Nombre = 'tercera vez' WHERE Codigo = 'A3-nuevo'")});
  Correr(*s, 0, {QStringLiteral("sinc_prueba: A5")});
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Nombre, Sinc FROM sinc_prueba WHERE Codigo = 'A3-nuevo'")),
            QStringList{QStringLiteral("tercera vez|S")});
  EXPECT_EQ(Filas(*nodoSql_, QStringLiteral("sinc_prueba"), enviadas), Filas(*sql_, QStringLiteral("sinc_prueba"), enviadas));
}

TEST_F(Intercambio, UnNodoNoCorreNada) {
  Preparar({QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre) VALUES ('A1', 'nuevo')")});
  for (const char* tipo : {"NODO", "nodo", " Nodo "}) {
    SCOPED_TRACE(tipo);
    SesionActual().TipoServidorActivo = QLatin1String(tipo);
    auto s = Sincro();
    s->BuscarCambios(QStringLiteral("CAMBIOS"), 0);  // no prompt expected
    EXPECT_TRUE(dialogos().prompts().isEmpty());
    EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Codigo FROM sinc_prueba")), QStringList());
    EXPECT_EQ(Filas(*sql_, QStringLiteral("sinc_prueba")).value(0).section(QLatin1Char('|'), 7), QStringLiteral("N|"));
  }
}

TEST_F(Intercambio, ClaveDuplicadaPreguntaSiReemplaza) {
  const struct {
    Answer respuesta;
    const char* nombreEnNodo;
  } casos[] = {{Answer::Yes, "del master"}, {Answer::No, "del nodo"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombreEnNodo);
    Preparar({QStringLiteral("DELETE FROM sinc_prueba"),
              QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre, Sinc) VALUES ('D1', 'del master', 'N')")});
    ASSERT_TRUE(nodoSql_->exec(QStringLiteral("DELETE FROM sinc_prueba")));
    ASSERT_TRUE(nodoSql_->exec(QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre, Sinc, IdSinc) VALUES "
                                              "('D1', 'del nodo', 'S', 'D1')")));
    auto s = Sincro();
    dialogos().answer(ui::Answer::Yes, QStringLiteral("Enviar y Recibir Cambios"))
        .answer(c.respuesta, QStringLiteral("¿Desea reemplazar el Registro?"));
    s->BuscarCambios(QStringLiteral("CAMBIOS"), 0);
    EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Nombre, Sinc, IdSinc FROM sinc_prueba")),
              QStringList{QLatin1String(c.nombreEnNodo) + QStringLiteral("|S|D1")});
    // Either way the origin row counts as synchronised.
    EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Sinc, IdSinc FROM sinc_prueba")), QStringList{QStringLiteral("S|D1")});
  }
}

// The node's connection goes between the write of a row on the master and
// its marking on the node: the run stops with the lost connection told, and
// the next run asks about the row already written and ends with both sides
// equal.
TEST_F(Intercambio, ConexionDelNodoPerdidaEntreEscrituraYMarca) {
  ASSERT_TRUE(nodoSql_->exec(QStringLiteral("INSERT INTO sinc_retorno (Codigo, Nombre, Momento) VALUES "
                                            "('R1', 'uno', '2026-01-01 01:01:01'), ('R2', 'dos\r\n;--', NULL), "
                                            "('R3', 'tres {X}', '2026-03-03 03:03:03')")));
  auto s = Sincro();
  TestConnection raiz(*otro_);
  QObject::connect(s.get(), &cSincro::ItemGrupo, [&](long n) {
    if (n == 2) raiz.exec(QStringLiteral("KILL ") + s->EDNodo().ConectionID());
  });
  Correr(*s, 0, {QStringLiteral("Ha perdido conexion con la Base de Datos << Origen >>")});
  EXPECT_TRUE(s->Cancelar);
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Codigo FROM sinc_retorno ORDER BY Codigo")),
            (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Codigo, Sinc FROM sinc_retorno ORDER BY Codigo")),
            (QStringList{QStringLiteral("R1|S"), QStringLiteral("R2|N"), QStringLiteral("R3|N")}));

  auto otra = Sincro();
  dialogos().answer(Answer::Yes, QStringLiteral("Enviar y Recibir Cambios"))
      .answer(Answer::No, QStringLiteral("generaria entradas duplicadas"));
  otra->BuscarCambios(QStringLiteral("CAMBIOS"), 0);
  EXPECT_FALSE(otra->Cancelar);
  EXPECT_EQ(Filas(*nodoSql_, QStringLiteral("sinc_retorno")), Filas(*sql_, QStringLiteral("sinc_retorno")));
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT DISTINCT Sinc FROM sinc_retorno")), QStringList{QStringLiteral("S")});
}

// A run writes into the chosen node's own database ("{YYYY}" as this year),
// whichever node was reviewed before and whatever BD_ORIGEN says.
TEST_F(Intercambio, EscribeEnLaBaseDelNodoElegido) {
  const QString anual = QStringLiteral("zbt_sincanual_%1_").arg(QCoreApplication::applicationPid());
  // The node's database of this year, and of the next on a year's last day:
  // the run reads the clock itself, midnight may pass before it does.
  const QDate hoy = QDate::currentDate();
  QStringList bases{anual + QString::number(hoy.year())};
  if (hoy.month() == 12 && hoy.day() == 31) bases << anual + QString::number(hoy.year() + 1);
  TestConnection raiz(*otro_);
  struct Borrar {
    TestConnection& c;
    QStringList b;
    ~Borrar() {
      for (const QString& base : b) c.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
    }
  } borrar{raiz, bases};
  for (const QString& base : bases) {
    ASSERT_TRUE(raiz.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base)));
    ASSERT_TRUE(raiz.exec(QStringLiteral("CREATE DATABASE `%1`").arg(base)));
    TestConnection c(*otro_, base);
    Tabla(c, QStringLiteral("sinc_prueba"));
    Tabla(c, QStringLiteral("sinc_retorno"));
  }
  Preparar({QStringLiteral("INSERT INTO puestos (IdPuesto, Nombre, Sucursal, IP_NODO, NombreBD) VALUES "
                           "(3, 'BODEGA SUR', 1, '%1', '%2{YYYY}')").arg(otro_->host, anual),
            QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre) VALUES ('Y1', 'para el sur')")});
  SesionActual().BDOrigen = nodo_->name();
  auto s = Sincro();
  EXPECT_EQ(s->NombresNodos(), (QStringList{QStringLiteral("BODEGA SUR"), QStringLiteral("BODEGA NORTE")}));
  ASSERT_TRUE(s->AbrirRV(1));
  EXPECT_EQ(s->NombreBDNodo, nodo_->name());
  Correr(*s, 0);
  EXPECT_TRUE(zbt::test::SegunHoy(s->NombreBDNodo, hoy, [&](const QDate& d) { return anual + QString::number(d.year()); }));
  EXPECT_EQ(TestConnection(*otro_, s->NombreBDNodo).rows(QStringLiteral("SELECT Codigo FROM sinc_prueba")),
            QStringList{QStringLiteral("Y1")});
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Codigo FROM sinc_prueba")), QStringList());
}

// A row's step that fails unexpectedly (the window's handler of the row
// event fails at the second row of the first table) is told on the one error
// prompt, titled "Error inesperado [Sub SincroOD]", with the row's statement
// behind the logo. "Reintentar" runs the step again and "Ignorar" goes on
// with the row's write: every row arrives. "Abortar" leaves the rest of that
// table unsent and unmarked for the next run, and the run goes on with the
// next table.
TEST_F(Intercambio, UnFalloInesperadoDeUnaFilaOfreceAbortarReintentarIgnorar) {
  const struct {
    int boton;
    QStringList enNodo;
    QStringList enMaster;
    int avisosFila2;
  } casos[] = {
      {1, {"F1", "F2", "F3"}, {"F1|S", "F2|S", "F3|S"}, 2},
      {2, {"F1", "F2", "F3"}, {"F1|S", "F2|S", "F3|S"}, 1},
      {0, {"F1"}, {"F1|S", "F2|N", "F3|N"}, 1},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.boton);
    Preparar({QStringLiteral("DELETE FROM sinc_prueba"), QStringLiteral("DELETE FROM sinc_retorno"),
              QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre, Sinc) VALUES ('F1', 'uno', 'N'), "
                             "('F2', 'dos ''{X}'' [X]; --\r\nfin', 'N'), ('F3', 'tres', 'N')")});
    for (const char* s : {"DELETE FROM sinc_prueba", "DELETE FROM sinc_retorno",
                          "INSERT INTO sinc_retorno (Codigo, Nombre, Sinc) VALUES ('R1', 'de vuelta', 'N')"})
      ASSERT_TRUE(nodoSql_->exec(QLatin1String(s))) << nodoSql_->error().toStdString();
    auto s = Sincro();
    QString tabla;
    int avisosFila2 = 0;
    QObject::connect(s.get(), &cSincro::InicioGrupo, [&](const QString& nombre, long) { tabla = nombre; });
    QObject::connect(s.get(), &cSincro::ItemGrupo, [&](long n) {
      if (tabla != QLatin1String("sinc_prueba") || n != 2) return;
      if (++avisosFila2 == 1) throw vb::VbError(380, QStringLiteral("El valor de la propiedad no es válido"));
    });
    dialogos()
        .answer(Answer::Yes, QStringLiteral("Enviar y Recibir Cambios"))
        .choose(c.boton, QStringLiteral("Ocurrio el error 380: El valor de la propiedad no es válido"));
    s->BuscarCambios(QStringLiteral("CAMBIOS"), 0);
    EXPECT_FALSE(dialogos().pending());
    ASSERT_EQ(dialogos().prompts().size(), 2);
    const Prompt& error = dialogos().prompts().last();
    EXPECT_EQ(error.title, QStringLiteral("Error inesperado [Sub SincroOD]"));
    EXPECT_EQ(error.buttons, QStringLiteral("Abortar; Reintentar; Ignorar"));
    EXPECT_TRUE(error.sql.startsWith(QStringLiteral("INSERT INTO"))) << error.sql.toStdString();
    EXPECT_TRUE(error.sql.contains(QStringLiteral("'F2'"))) << error.sql.toStdString();
    EXPECT_EQ(avisosFila2, c.avisosFila2);
    EXPECT_FALSE(s->Cancelar);
    EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Codigo FROM sinc_prueba ORDER BY Codigo")), c.enNodo);
    EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Codigo, Sinc FROM sinc_prueba ORDER BY Codigo")), c.enMaster);
    // The next table was sent all the same.
    EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Codigo, Sinc FROM sinc_retorno")), QStringList{QStringLiteral("R1|S")});
    EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Sinc FROM sinc_retorno")), QStringList{QStringLiteral("S")});
    dialogos().reset();
  }
}

// Table and key names come from sincrobd: one that is no table on both
// sides, or whose key is no column, is told and passed over; the others go on.
TEST_F(Intercambio, NombresDeSincrobdSeVerificanEnElEsquema) {
  Preparar({QStringLiteral("DELETE FROM sincrobd"),
            QStringLiteral("INSERT INTO sincrobd (Orden, NomTabla, NomLlave, Origen, Destino) VALUES "
                           "(1, 'sinc_prueba` WHERE 1; DROP TABLE puestos; --', 'Codigo', 'MASTER', 'NODO'), "
                           "(2, 'puestos', 'Codigo', 'MASTER', 'NODO'), "
                           "(3, 'sinc_prueba', 'Codigo'' OR ''1''=''1', 'MASTER', 'NODO'), "
                           "(4, 'sinc_prueba', 'CODIGO', 'master', 'nodo')"),
            QStringLiteral("INSERT INTO sinc_prueba (Codigo, Nombre) VALUES ('K1', 'llega')")});
  ASSERT_TRUE(nodoSql_->exec(QStringLiteral("SET FOREIGN_KEY_CHECKS = 0")));
  ASSERT_TRUE(nodoSql_->exec(QStringLiteral("DROP TABLE puestos")));
  auto s = Sincro();
  Correr(*s, 0,
         {QStringLiteral("no existe en el MASTER"),
          QStringLiteral("<< puestos >> de la lista de Sincronizacion no existe en el NODO"),
          QStringLiteral("La columna llave")});
  EXPECT_TRUE(sql_->scalar(QStringLiteral("SHOW TABLES LIKE 'puestos'")));
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Codigo, Sinc, IdSinc FROM sinc_prueba")), QStringList{QStringLiteral("K1|S|K1")});
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Sinc, IdSinc FROM sinc_prueba")), QStringList{QStringLiteral("S|K1")});
}

}  // namespace
}  // namespace zbt::test
