// Statements sent in batches: the INSERTs of one table that follow each
// other go as one multi-row INSERT, in the order given, and a failing row is
// still the one named (its batch sent again row by row), with the rows
// before it written and the rest sent only when the caller goes on.
#include "libs/ZbtAdoDB/LoteInserciones.h"

#include <gtest/gtest.h>

#include "EntornoPrueba.h"
#include "libs/ZbtAdoDB/Comillas.h"

using namespace zbt::ado;

namespace {

const QString kNota = QStringLiteral("linea 1\nlinea 2; -- {X} [X] 'q' VALUES (x)");

QString Insertar(int id, const QString& texto, const QString& valor = QStringLiteral("1")) {
  return QStringLiteral("INSERT INTO `lote` (`Id`, `Texto`, `Valor`) VALUES (%1, %2, %3)").arg(id).arg(ValorSQL(texto), valor);
}
QString SoloId(int id) { return QStringLiteral("INSERT INTO `lote` (`Id`) VALUES (%1)").arg(id); }
QString Cambiar(int id, const QString& texto) {
  return QStringLiteral("UPDATE `lote` SET `Texto` = %1 WHERE `Id` = %2").arg(ValorSQL(texto)).arg(id);
}

class LoteInsercionesTest : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::Preparar(ed_, {QStringLiteral("CREATE TABLE lote (Id INT PRIMARY KEY, Texto VARCHAR(60), Valor DECIMAL(6,2) "
                                             "CHECK (Valor < 1000)) ENGINE=InnoDB")});
  }
  QString Filas() {
    zbt::test::TestConnection c(*server_, db_->name());
    return c.rows(QStringLiteral("SELECT CONCAT_WS('|', Id, IFNULL(Texto, '-'), IFNULL(Valor, '-')) FROM lote ORDER BY Id")).join(u' ');
  }
};

struct Caso {
  const char* nombre;
  QList<QPair<QString, int>> sentencias;  // statement, sheet row
  QList<bool> respuestas;                 // what the caller answers to each failure
  int maxFilas;
  bool resultado;
  QList<int> fallidas;
  QString filas;
};

TEST_F(LoteInsercionesTest, RowsKeepTheirOrderAndAFailingRowIsNamed) {
  const QList<Caso> casos = {
      {"an update between inserts sees the rows before it",
       {{Insertar(1, "a"), 2}, {Insertar(2, kNota), 3}, {Cambiar(1, "b; --"), 3}, {Insertar(3, "c"), 4}, {SoloId(4), 5}, {SoloId(5), 6}},
       {},
       500,
       true,
       {},
       "1|b; --|1.00 2|" + kNota + "|1.00 3|c|1.00 4|-|- 5|-|-"},
      {"a bad row in the middle is named and the caller goes on",
       {{Insertar(1, "a"), 2}, {Insertar(2, "b", "5000"), 3}, {Insertar(3, "c"), 4}},
       {true},
       500,
       true,
       {3},
       "1|a|1.00 3|c|1.00"},
      {"the caller stops at the bad row: nothing after it is sent",
       {{Insertar(1, "a"), 2}, {Insertar(2, "b", "5000"), 3}, {Insertar(3, "c"), 4}},
       {false},
       500,
       false,
       {3},
       "1|a|1.00"},
      {"a key repeated in one batch fails at its second row",
       {{Insertar(7, "a"), 2}, {Insertar(8, "b"), 3}, {Insertar(7, "otra"), 4}, {Insertar(9, "d"), 5}},
       {true},
       500,
       true,
       {4},
       "7|a|1.00 8|b|1.00 9|d|1.00"},
      {"a row of several statements that fails leaves nothing of itself",
       {{Insertar(1, "a"), 2}, {Insertar(2, kNota), 3}, {Insertar(3, "c", "5000"), 3}, {Insertar(4, "d"), 4}},
       {true},
       500,
       true,
       {3},
       "1|a|1.00 4|d|1.00"},
      {"full batches are sent as rows come; every bad row is named",
       {{Insertar(1, "a"), 2}, {Insertar(2, "b"), 3}, {Insertar(3, "c", "1000"), 4}, {Insertar(4, "d"), 5}, {Insertar(5, "e", "99999"), 6}},
       {true, true},
       2,
       true,
       {4, 6},
       "1|a|1.00 2|b|1.00 4|d|1.00"},
  };
  // Each case also with its batches sent ahead after every row or every
  // second one: the same rows, the same questions, the same answer.
  for (const int adelantarCada : {0, 1, 2})
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    SCOPED_TRACE(adelantarCada);
    ASSERT_TRUE(ed_.ExecuteSQL(QStringLiteral("DELETE FROM lote")));
    QList<int> fallidas;
    QList<bool> respuestas = caso.respuestas;
    LoteInserciones lote(
        ed_,
        [&](int fila) {
          fallidas << fila;
          EXPECT_FALSE(ed_.LastErrorDesc().isEmpty());
          return !respuestas.isEmpty() && respuestas.takeFirst();
        },
        caso.maxFilas);
    bool seguir = true;
    int filas = 0;
    for (qsizetype i = 0; i < caso.sentencias.size(); ++i) {
      const int fila = caso.sentencias[i].second;
      if (seguir) seguir = lote.Agregar(caso.sentencias[i].first, fila);
      const bool finDeFila = i + 1 == caso.sentencias.size() || caso.sentencias[i + 1].second != fila;
      if (seguir && adelantarCada && finDeFila && ++filas % adelantarCada == 0) seguir = lote.Adelantar();
    }
    if (seguir) seguir = lote.Vaciar();
    EXPECT_TRUE(lote.Vacio());
    EXPECT_EQ(seguir, caso.resultado);
    EXPECT_EQ(fallidas, caso.fallidas);
    EXPECT_EQ(Filas(), caso.filas);
  }
}

TEST_F(LoteInsercionesTest, ALostConnectionStopsWithoutSendingTheRowsAgain) {
  QList<int> fallidas;
  LoteInserciones cortado(ed_, [&](int fila) {
    fallidas << fila;
    return true;  // even a caller that would go on is not asked again
  });
  for (int i = 1; i <= 3; ++i) cortado.Agregar(Insertar(i, kNota), i + 1);
  zbt::test::TestConnection otro(*server_, db_->name());
  ASSERT_TRUE(otro.exec(QStringLiteral("KILL ") + ed_.ConectionID()));
  EXPECT_FALSE(cortado.Vaciar());
  EXPECT_EQ(fallidas, QList<int>{2});
  EXPECT_TRUE(EsConexionPerdida(ed_.LastErrorNumber()));
  EXPECT_EQ(Filas(), "");
  EXPECT_TRUE(cortado.Vacio());
}

}  // namespace

// A batch sent ahead on a connection that is gone: the answer says so when
// it is taken, the first row is named, and nothing is sent again.
TEST_F(LoteInsercionesTest, ABatchSentAheadOnALostConnectionStopsAtItsAnswer) {
  QList<int> fallidas;
  LoteInserciones cortado(ed_, [&](int fila) {
    fallidas << fila;
    return true;
  });
  for (int i = 1; i <= 3; ++i) cortado.Agregar(Insertar(i, kNota), i + 1);
  zbt::test::TestConnection otro(*server_, db_->name());
  ASSERT_TRUE(otro.exec(QStringLiteral("KILL ") + ed_.ConectionID()));
  EXPECT_TRUE(cortado.Adelantar());
  EXPECT_FALSE(cortado.Vacio());
  EXPECT_FALSE(cortado.Vaciar());
  EXPECT_EQ(fallidas, QList<int>{2});
  EXPECT_TRUE(EsConexionPerdida(ed_.LastErrorNumber()));
  EXPECT_EQ(Filas(), "");
  EXPECT_TRUE(cortado.Vacio());
}
