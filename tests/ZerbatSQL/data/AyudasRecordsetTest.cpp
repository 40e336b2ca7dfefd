/*
 * Reads single values, field positions and type words from a small scratch table and compares them
 * with what reports and filters expect. The fixture creates one full row and one that is null
 * except for its key, so that a missing row, a null and a missing field can be told apart. The
 * first test goes through the environment's connection by key; the second works on an open
 * recordset and then on plain values that need no database.
 */
#include "ZerbatSQL/data/AyudasRecordset.h"

#include <gtest/gtest.h>

#include "ScriptedDialogs.h"
#include "EntornoPrueba.h"

using zbt::test::scriptedDialogs;

namespace {

class Ayudas : public zbt::test::PruebaConEntorno {
 protected:
  void SetUp() override {
    PruebaConEntorno::SetUp();
    // A skip or failure in the base SetUp returns only from that call, so it is checked here
    // before the connection is used.
    if (IsSkipped() || HasFatalFailure()) return;
    for (const char* sql : {"CREATE TABLE puestos (IdPuesto INT PRIMARY KEY, Nombre VARCHAR(30), Activo BIT(1), "
                            "Alta DATE, IdCliente VARCHAR(10))",
                            "INSERT INTO puestos VALUES (3, 'Bodega O''Hara', 1, '2024-01-02', 'C1'), (4, NULL, NULL, NULL, NULL)"})
      ASSERT_TRUE(ed_.ExecuteSQL(QString::fromLatin1(sql)));
  }
  void TearDown() override {
    PruebaConEntorno::TearDown();
  }
};

TEST_F(Ayudas, AbrirConsultaReadsOneValueAsText) {
  struct Caso { QString columna, llave, campo, esperado; };
  const QString id = QStringLiteral("IdPuesto");
  // No row gives the default, "-", but a row holding null does not: null text reads as empty and a
  // null BIT as 0. The last key has quotes inside and must be matched as a plain value, finding
  // nothing.
  const Caso casos[] = {
      {id, QStringLiteral("3"), QStringLiteral("Nombre"), QStringLiteral("Bodega O'Hara")},
      {id, QStringLiteral("9"), QStringLiteral("Nombre"), QStringLiteral("-")},
      {id, QStringLiteral("4"), QStringLiteral("Activo"), QStringLiteral("0")},
      {id, QStringLiteral("4"), QStringLiteral("Nombre"), QString()},
      {QStringLiteral("IdCliente"), QStringLiteral("C1"), QStringLiteral("IdPuesto"), QStringLiteral("3")},
      {QStringLiteral("IdCliente"), QStringLiteral("x' OR '1'='1"), QStringLiteral("Nombre"), QStringLiteral("-")},
  };
  for (const Caso& c : casos) {
    zbt::ado::ZbtADO& ed = ed_;
    EXPECT_EQ(AbrirConsulta(QStringLiteral("Puestos"), c.columna, c.llave, c.campo, {},
                            QStringLiteral("-"), ed),
              c.esperado)
        << c.llave.toStdString();
    EXPECT_EQ(&ed, &ed_);  // the environment named is the one read
  }
  // A field that does not exist is an error: it shows this message and gives empty text, not the
  // default.
  scriptedDialogs().answer(zbt::ui::Answer::Ok,
                           "Ocurrio un error inesperado, es posible que halla perdido conexion con el Servidor");
  zbt::ado::ZbtADO& ed = ed_;
  EXPECT_EQ(AbrirConsulta(QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QStringLiteral("3"),
                          QStringLiteral("Falta"), {}, QStringLiteral("-"), ed),
            QString());
}

TEST_F(Ayudas, FieldPositionsAndTypeWords) {
  const auto rs = ed_.OpenRS(QStringLiteral("SELECT * FROM puestos"));
  ASSERT_TRUE(rs);
  QString delim = QStringLiteral("?");
  // The name is trimmed and matched in any letter case, and positions count from 0. The delimiter
  // comes back through the last argument: a quote for the text field, nothing for the date.
  EXPECT_EQ(IndiceCampoTipo(rs, QStringLiteral("  idcliente "), delim), 4);
  EXPECT_EQ(delim, QStringLiteral("'"));
  EXPECT_EQ(IndiceCampoTipo(rs, QStringLiteral("Alta"), delim), 3);
  EXPECT_EQ(delim, QString());
  // Set again to a mark no field would give, to show that a field not found leaves the caller's
  // delimiter untouched.
  delim = QStringLiteral("?");
  EXPECT_EQ(IndiceCampoTipo(rs, QStringLiteral("Falta"), delim), -1);
  EXPECT_EQ(delim, QStringLiteral("?"));
  EXPECT_EQ(IndiceCampoRs(rs, QStringLiteral("NOMBRE")), 1);
  EXPECT_EQ(IndiceCampoRs(nullptr, QStringLiteral("Nombre")), -1);

  struct Caso { int tipo; const char* reporte; const char* filtro; };
  // The two functions differ in more than capitals: text is TextoSL for a report and TEXTO for a
  // filter.
  const Caso casos[] = {{3, "Numero", "NUMERO"}, {131, "Numero", "NUMERO"}, {133, "Fecha", "FECHA"},
                        {11, "Logico", "LOGICO"}, {134, "Hora", "HORA"}, {135, "Fecha/Hora", "FECHA/HORA"},
                        {200, "TextoSL", "TEXTO"}, {205, "TextoSL", "TEXTO"}};
  for (const Caso& c : casos) {
    EXPECT_EQ(TipoCampoReporte(c.tipo), QString::fromLatin1(c.reporte)) << c.tipo;
    EXPECT_EQ(TipoCampoFiltro(c.tipo), QString::fromLatin1(c.filtro)) << c.tipo;
  }
  const QString textos[][2] = {{{}, {}}, {QStringLiteral("O'Hara"), QStringLiteral("O''Hara")},
                               {QStringLiteral("''"), QStringLiteral("''''")}};
  for (const auto& t : textos) EXPECT_EQ(DuplicarComillas(t[0]), t[1]);
}

}  // namespace
