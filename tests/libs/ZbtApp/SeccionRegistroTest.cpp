// The record protocol of a section: statements of a new and an edited record,
// quoting of values and keys, and formulas with the current values.
#include <gtest/gtest.h>

#include <QDate>

#include "libs/ZbtApp/LiteralesSQL.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "libs/ZbtApp/cSeccion.h"
#include "tests/support/ScriptedDialogs.h"

using namespace zbt::app;
using zbt::test::scriptedDialogs;

namespace {

const QString S = QString(QChar(0x00AC));
QString linea(const QStringList& partes) { return partes.join(" " + S + " "); }

// Items of a document: a text key, a number, a date, a flag, a field not saved.
cSeccionPtr seccionItems() {
  auto s = std::make_shared<cSeccion>();
  s->TablaPri = "itemssalidas";
  s->LlaveUnica = "IdItem";
  cCampos& c = s->Campos();
  c.setIdForm("TMP001");
  const QString h = linea({"NomCampo", "Tipo", "Tabla", "Campo", "ValorPred"});
  c.AddCampoRes(linea({"IdItem", "Texto", "itemssalidas", "IdItem", ""}), h);
  c.AddCampoRes(linea({"Cant", "Numero", "itemssalidas", "Cant", ""}), h);
  c.AddCampoRes(linea({"Fecha", "Fecha", "itemssalidas", "Fecha", "01/02/2026"}), h);
  c.AddCampoRes(linea({"Exento", "Logico", "itemssalidas", "Exento", ""}), h);
  c.AddCampoRes(linea({"Nota", "Texto", "itemssalidas", "Nota", ""}), h);
  c.AddCampoRes(linea({"Total", "Numero", "", "", ""}), h);
  s->ajustarLlave();
  return s;
}

TEST(RegistroSeccion, NewRecordWritesEveryBoundFieldQuotedByType) {
  cSeccionPtr s = seccionItems();
  EXPECT_EQ(s->SepLlave, "'");
  s->NuevoRegistro("");
  cCampoPtr c;
  s->Campos().ExisteCmp("IdItem", c);
  c->setValorActual("A-1");
  s->Campos().ExisteCmp("Cant", c);
  c->setValorActual("2.5");
  s->Campos().ExisteCmp("Nota", c);
  c->setValorActual("O'Brien; DROP TABLE x");
  EXPECT_EQ(s->GenerarSQL(),
            "INSERT INTO `itemssalidas` (`IdItem`, `Cant`, `Fecha`, `Exento`, `Nota`) "
            "VALUES ('A-1', 2.5, '2026/02/01', 0, 'O''Brien; DROP TABLE x')");
}

// Records written one after another take the columns as they stand at each
// one: a field bound to another column, a table renamed, a column name with
// a backtick.
TEST(RegistroSeccion, EachNewRecordNamesTheColumnsAsTheyStandThen) {
  cSeccionPtr s = seccionItems();
  cCampoPtr cant, nota;
  s->Campos().ExisteCmp("Cant", cant);
  s->Campos().ExisteCmp("Nota", nota);
  const auto nuevo = [&] {
    s->NuevoRegistro("");
    cant->setValorActual("1");
    const QString sql = s->GenerarSQL();
    s->CancelarTodo(nullptr);
    return sql.toStdString();
  };
  const std::string antes = nuevo();
  EXPECT_EQ(nuevo(), antes);
  nota->CampoAct = "Nota`2";
  EXPECT_EQ(nuevo(), "INSERT INTO `itemssalidas` (`IdItem`, `Cant`, `Fecha`, `Exento`, `Nota``2`) VALUES ('', 1, '2026/02/01', 0, '')");
  s->Campos().Tbls().Item(1)->Key = "itemsentradas";
  nota->TablaAct = "itemsentradas";
  for (const char* n : {"IdItem", "Cant", "Fecha", "Exento"}) {
    cCampoPtr c;
    s->Campos().ExisteCmp(n, c);
    c->TablaAct = "itemsentradas";
  }
  EXPECT_EQ(nuevo(), "INSERT INTO `itemsentradas` (`IdItem`, `Cant`, `Fecha`, `Exento`, `Nota``2`) VALUES ('', 1, '2026/02/01', 0, '')");
  nota->CampoAct = "Nota";
  EXPECT_EQ(nuevo(), "INSERT INTO `itemsentradas` (`IdItem`, `Cant`, `Fecha`, `Exento`, `Nota`) VALUES ('', 1, '2026/02/01', 0, '')");
}

TEST(RegistroSeccion, EditedRecordWritesOnlyWhatChangedUnderItsKey) {
  cSeccionPtr s = seccionItems();
  FilaLista fila(QList<QPair<QString, QVariant>>{
      {"IdItem", "K'7"}, {"Cant", 3}, {"Fecha", QDate(2026, 1, 5)}, {"Exento", true}, {"Nota", "x"}});
  s->EditarRegistro("itemssalidas", fila);
  EXPECT_EQ(s->ValorLlaveUnica(), "K'7");
  EXPECT_EQ(s->GenerarSQL(), "") << "nothing changed yet";
  cCampoPtr c;
  s->Campos().ExisteCmp("Cant", c);
  EXPECT_EQ(c->ValorActual().toInt(), 3);
  c->setValorActual("abc");
  s->Campos().ExisteCmp("Exento", c);
  c->setValorActual("0");
  EXPECT_EQ(s->GenerarScript(),
            QStringList{"UPDATE `itemssalidas` SET `Cant` = NULL, `Exento` = 0 WHERE `IdItem` = 'K''7'"});

  scriptedDialogs().answer(zbt::ui::Answer::Ok, "Debe cancelar o Guardar antes de Insertar un Nuevo Registro");
  s->NuevoRegistro("");
  EXPECT_TRUE(s->GenerarSQL().startsWith("UPDATE")) << "a new record was refused while editing";
  s->CancelarTodo(&fila);
  EXPECT_EQ(s->GenerarSQL(), "");
  s->NuevoRegistro("");
  EXPECT_TRUE(s->GenerarSQL().startsWith("INSERT"));
  EXPECT_FALSE(scriptedDialogs().pending());
}

TEST(RegistroSeccion, NumericKeysAreWrittenBareOnlyWhenTheyAreNumbers) {
  cSeccion s;
  s.TablaPri = "t";
  s.LlaveUnica = "Id";
  s.Campos().AddCampoRes(linea({"Id", "Numero", "t", "Id"}), linea({"NomCampo", "Tipo", "Tabla", "Campo"}));
  s.Campos().AddCampoRes(linea({"V", "Numero", "t", "V"}), linea({"NomCampo", "Tipo", "Tabla", "Campo"}));
  s.ajustarLlave();
  EXPECT_EQ(s.SepLlave, "");
  for (const auto& [llave, esperado] : QList<QPair<QString, QString>>{{"12", "12"}, {"1 OR 1=1", "'1 OR 1=1'"}}) {
    s.CancelarTodo();
    s.EditarRegistro("t", FilaLista(QList<QPair<QString, QVariant>>{{"V", 1}}));
    s.setValorLlaveUnica(llave);
    s.Campos().Item(2)->setValorActual(4);
    EXPECT_EQ(s.GenerarSQL(), "UPDATE `t` SET `V` = 4 WHERE `Id` = " + esperado);
  }
}

TEST(RegistroSeccion, FormulasTakeTheCurrentValues) {
  cSeccionPtr s = seccionItems();
  s->NuevoRegistro("");
  s->Campos().Item(2)->setValorActual("4");
  s->Campos().Item(6)->setValorActual("10");
  EXPECT_EQ(s->FormulaRemVal("@Cant | * | @total | + | @Falta"), "4*10+0");
}

}  // namespace

// Dates reach the record protocol as dates or as the text the program wrote
// itself; any other text goes through the general date reader. Both ways
// must give the same literal.
TEST(RegistroSeccion, DatesGiveOneLiteralWhicheverWayTheyCome) {
  const struct {
    QVariant valor;
    const char* literal;
  } casos[] = {
      {QStringLiteral("2024/02/29"), "'2024/02/29'"},
      {QDate(2024, 2, 29), "'2024/02/29'"},
      {QDateTime(QDate(2024, 2, 29), QTime(23, 59)), "'2024/02/29'"},
      {QStringLiteral("29/02/2024"), "'2024/02/29'"},
      {QStringLiteral("2024/2/9"), "'2024/02/09'"},
      {QStringLiteral("2023/02/29"), "NULL"},
      {QStringLiteral("2024/13/01"), "NULL"},
      {QStringLiteral("0099/01/01"), "NULL"},
      {QStringLiteral("20a4/01/01"), "NULL"},
      {QStringLiteral("   "), "NULL"},
      {QVariant(), "NULL"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.toString().toStdString());
    EXPECT_EQ(zbt::app::literalSQL(c.valor, zbt::app::tcFecha).toStdString(), c.literal);
  }
}

// A number field's text is written exactly as the number it is: every digit
// kept, signs and leading zeros as the exact decimal reads them, and text
// that is no number as NULL.
TEST(RegistroSeccion, NumbersAsTextGiveTheirExactLiteral) {
  const struct {
    const char* texto;
    const char* literal;
  } casos[] = {
      {"0", "0"},          {"-0", "0"},          {"-0.00", "0.00"},     {"007", "7"},
      {"0.5", "0.5"},      {"-0.5", "-0.5"},     {"1.50", "1.50"},      {"1.", "1"},
      {".5", "0.5"},       {"+5", "5"},          {" 12 ", "12"},        {"1251.25", "1251.25"},
      {"-98765432109876543210.0123456789", "-98765432109876543210.0123456789"},
      {"1e3", "1000"},     {"", "0"},            {"12a", "NULL"},       {"--1", "NULL"},
      {"1.2.3", "NULL"},   {"'1; --", "NULL"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(zbt::app::literalSQL(QString::fromLatin1(c.texto), zbt::app::tcNumero).toStdString(), c.literal);
  }
}
