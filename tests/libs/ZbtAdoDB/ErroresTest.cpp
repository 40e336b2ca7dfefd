/*
 * Provokes failures on purpose and checks what the environment keeps about the last one: its
 * number, its Spanish text and the statement that caused it. Statements refused by the server come
 * first, then failures a statement declares as expected, then lost, refused and absent
 * connections. The number is what the predicates classify, and it has to be read before the next
 * statement, because a success sets it back to 0.
 */
#include "libs/ZbtAdoDB/ErroresADO.h"

#include <gtest/gtest.h>

#include "EntornoPrueba.h"

using namespace zbt::ado;

namespace {

using ErroresADO = zbt::test::PruebaConEntorno;

// Every refusal reaches the user's prompts in Spanish: the server's own
// words as the session asks for them, or the program's where it names the
// table concerned.
TEST_F(ErroresADO, ServerRefusalsGetTheirNumbersAndSpanishTexts) {
  // The rows are chosen so that each statement below breaks one rule. T1 is used by a client, so
  // deleting from terceros is refused, while C9 exists in no parent table. The product key P1'{X}
  // and the name with "; --" check that quotes and punctuation come through unchanged in the
  // server's message.
  ZbtADO& ed = ed_;
  zbt::test::Preparar(ed, {
      QStringLiteral("CREATE TABLE terceros (IdTercero VARCHAR(20) PRIMARY KEY) ENGINE=InnoDB"),
      QStringLiteral("CREATE TABLE productos (IdProd VARCHAR(20) PRIMARY KEY, NomProd VARCHAR(50), "
                     "Cant INT NOT NULL DEFAULT 0, UNIQUE KEY nombre (NomProd)) ENGINE=InnoDB"),
      QStringLiteral("CREATE TABLE clientes (IdCliente VARCHAR(20) PRIMARY KEY, "
                     "FOREIGN KEY (IdCliente) REFERENCES terceros (IdTercero)) ENGINE=InnoDB"),
      QStringLiteral("INSERT INTO productos VALUES ('P1''{X}', 'Tornillo; --', 1)"),
      QStringLiteral("INSERT INTO terceros VALUES ('T1'), ('T2')"),
      QStringLiteral("INSERT INTO clientes VALUES ('T1')"),
  });
  // One row per refusal: the statement, the number it must get, the predicate that must accept
  // that number, and the text. An empty text means the wording is not compared, as for the syntax
  // error.
  struct Caso { QString sql; long numero; bool (*predicado)(long); QString desc; };
  // A duplicate gets 110 when the key is PRIMARY and 150 for another unique key. A missing parent
  // has its own number, 290, but deleting a parent in use shares 250 with the other refusals. The
  // two foreign key texts name opposite tables: the insert names the parent that lacks the row,
  // the delete names the child that depends on it.
  const Caso casos[] = {
      {QStringLiteral("INSERT INTO productos VALUES ('P1''{X}', 'Otro', 1)"), 110, EsClavePrimariaDuplicada,
       QStringLiteral("Entrada duplicada 'P1'{X}' para la clave 'PRIMARY'")},
      {QStringLiteral("INSERT INTO productos VALUES ('P2', 'Tornillo; --', 1)"), 150, EsIndiceUnicoDuplicado,
       QStringLiteral("Entrada duplicada 'Tornillo; --' para la clave 'nombre'")},
      {QStringLiteral("SELECT Precio FROM productos"), 190, EsCampoDesconocido,
       QStringLiteral("No se reconoce la columna 'Precio' en SELECT")},
      {QStringLiteral("INSERT INTO clientes VALUES ('C9')"), 290, EsFaltaRegistroRelacionado,
       QStringLiteral("Se necesita un registro relacionado en la tabla (terceros)")},
      {QStringLiteral("DELETE FROM terceros"), 250, EsErrorServidor,
       QStringLiteral("Registros de la tabla (clientes) dependen de este registro; no se puede borrar ni cambiar su llave")},
      {QStringLiteral("INSERT INTO productos (IdProd, NomProd, Cant) VALUES ('P3', 'Clavo', NULL)"), 250, EsErrorServidor,
       QStringLiteral("La columna 'Cant' no puede ser nula")},
      {QStringLiteral("SELEC 1"), 250, EsErrorServidor, {}},
      {QStringLiteral("SELECT * FROM no_existe"), 250, EsErrorServidor,
       QStringLiteral("La tabla '%1.no_existe' no existe").arg(ed.BaseDatosActiva())},
  };
  for (const Caso& c : casos) {
    EXPECT_FALSE(ed.ExecuteSQL(c.sql)) << c.sql.toStdString();
    EXPECT_EQ(ed.LastErrorNumber(), c.numero) << c.sql.toStdString() << " " << ed.LastErrorDesc().toStdString();
    EXPECT_TRUE(c.predicado(ed.LastErrorNumber()));
    // The statement is kept exactly as the caller passed it.
    EXPECT_EQ(ed.LastErrorSQL(), c.sql);
    if (!c.desc.isEmpty()) EXPECT_EQ(ed.LastErrorDesc(), c.desc);
  }
  EXPECT_TRUE(EsClaveDuplicada(110) && EsClaveDuplicada(150));
  // The next success clears the last error.
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("SELECT 1")));
  EXPECT_EQ(ed.LastErrorNumber(), 0);
}

TEST_F(ErroresADO, ExpectedFailuresAnswerTrueWithNumber99) {
  ZbtADO& ed = ed_;
  zbt::test::Preparar(ed, {QStringLiteral("CREATE TABLE costos (CodProducto VARCHAR(20) PRIMARY KEY)"),
                           QStringLiteral("INSERT INTO costos VALUES ('A')")});
  // The duplicate 'A' is refused by the server, yet the call answers true because the statement
  // carries the marker. A caller that needs to know must look at the error number, which this
  // success does not leave at 0.
  EXPECT_TRUE(ed.ExecuteSQL(QStringLiteral("INSERT INTO costos (CodProducto) VALUES('A')/*IGNOREERROR*/;")));
  EXPECT_TRUE(EsErrorIgnorado(ed.LastErrorNumber()));
  EXPECT_TRUE(ed.LastErrorDesc().startsWith(QStringLiteral("Error previsto por /*IGNOREERROR*/")));
}

// The client library's own texts and the server's refusals of a connection
// (before the session could ask for Spanish) are put in Spanish too, and a
// session opened again after a loss asks for Spanish again.
TEST_F(ErroresADO, ConnectionFailuresSpeakSpanishAndAReconnectionKeepsTheLanguage) {
  // A second connection is needed to end the session of ed_ from outside, so that ed_ finds out
  // only when it next uses it.
  zbt::test::TestConnection otra(*server_);
  ASSERT_TRUE(otra.exec(QStringLiteral("KILL %1").arg(ed_.ConectionID())));
  // The table does not exist, which shows that a write is not sent again after the loss: on a new
  // session the error would be the missing table and not the lost connection.
  EXPECT_FALSE(ed_.ExecuteSQL(QStringLiteral("UPDATE no_existe SET x = 1")));
  EXPECT_TRUE(EsConexionPerdida(ed_.LastErrorNumber()));
  // The loss can be noticed at different moments, when sending or while waiting for the answer, so
  // any of these wordings is accepted.
  const QStringList perdida{QStringLiteral("El servidor de base de datos cerró la conexión"),
                            QStringLiteral("Se perdió la conexión con el servidor durante la consulta"),
                            QStringLiteral("Se perdió la conexión con el servidor"),
                            QStringLiteral("La conexión con el servidor fue cerrada")};
  EXPECT_TRUE(perdida.contains(ed_.LastErrorDesc())) << ed_.LastErrorDesc().toStdString();
  // A read opens the session again by itself, with the same settings.
  EXPECT_EQ(ed_.Formula(QStringLiteral("@@SESSION.lc_messages")).toString(), QStringLiteral("es_ES"));

  // The first case reaches the server with a wrong password, the second has the right password but
  // a port where no server is expected. This separates a refusal by the server from a failure of
  // the client library.
  struct Caso {
    QString clave, puerto, desc;
  } casos[] = {
      {QStringLiteral("mala'{X}; --"), QString::number(server_->port),
       QStringLiteral("Acceso denegado para el usuario '%1': revise el usuario y la contraseña").arg(server_->user)},
      {server_->password, QStringLiteral("1"), QStringLiteral("No se pudo conectar con el servidor de base de datos")},
  };
  for (const Caso& c : casos) {
    // Each case uses its own environment, so neither the session of ed_ nor an earlier error can
    // affect the result.
    ZbtADO ed;
    ConexionPtr cn;
    EXPECT_FALSE(ed.AbrirCN(cn, kMySQL50, server_->host, {}, server_->user, c.clave, c.puerto));
    EXPECT_EQ(ed.LastErrorDesc(), c.desc);
  }
}

TEST(ErroresSinConexion, NoConnectionIsTheLibrarysOwnFailure) {
  ZbtADO ed;
  long filas = 0;
  EXPECT_FALSE(ed.ExecuteSQL(QStringLiteral("SELECT 1"), filas));
  EXPECT_EQ(ed.LastErrorNumber(), kSinConexion);
  EXPECT_TRUE(EsConexionPerdida(ed.LastErrorNumber()));
  // Without a connection ObtenerDato returns the text "ERROR" and not a null value, so a caller
  // that only checks for null would take it for data.
  EXPECT_EQ(ed.ObtenerDato(QStringLiteral("SELECT 1"), {}, {}, {}, {}, 5).toString(), QStringLiteral("ERROR"));
}

}  // namespace
