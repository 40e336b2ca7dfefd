// The record protocol of a section: statements of a new and an edited record,
// quoting of values and keys, and formulas with the current values.
#include <gtest/gtest.h>

#include <QDate>
#include <limits>

#include "libs/ZbtApp/LiteralesSQL.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Numbers.h"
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
  // A quantity that reads as no number writes nothing, and the section says which field.
  EXPECT_EQ(s->GenerarScript(), QStringList{});
  const auto ilegible = s->CampoNoLegible();
  ASSERT_TRUE(ilegible);
  EXPECT_EQ(ilegible->campo->Nombre, "Cant");
  EXPECT_EQ(ilegible->valor.toString(), "abc");
  s->Campos().ExisteCmp("Cant", c);
  c->setValorActual("1.234,50");
  EXPECT_FALSE(s->CampoNoLegible());
  EXPECT_EQ(s->GenerarScript(),
            QStringList{"UPDATE `itemssalidas` SET `Cant` = 1234.50, `Exento` = 0 WHERE `IdItem` = 'K''7'"});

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

// What the lines' rule gives a value, "<no se lee>" when the value does not
// read as the field's type.
std::string Linea(const QVariant& valor, zbt::ado::TipoValor tipo, bool tecleado = true) {
  return zbt::app::literalSQL(valor, tipo, tecleado).value_or(QStringLiteral("<no se lee>")).toStdString();
}

// Dates reach the record protocol as dates or as the text the program wrote
// itself; any other text goes through the general date reader. Both ways
// must give the same literal; a text that is no date is refused, never
// written NULL in its place.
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
      {QStringLiteral("2023/02/29"), "<no se lee>"},
      {QStringLiteral("2024/13/01"), "<no se lee>"},
      {QStringLiteral("0099/01/01"), "<no se lee>"},
      {QStringLiteral("20a4/01/01"), "<no se lee>"},
      {QStringLiteral("{X}"), "<no se lee>"},
      {QStringLiteral("   "), "NULL"},
      {QStringLiteral("null"), "NULL"},
      {QVariant(), "NULL"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.toString().toStdString());
    EXPECT_EQ(Linea(c.valor, zbt::ado::TipoValor::Fecha), c.literal);
  }
}

// A number field's text is written exactly as the number it is, read as the
// program reads a typed amount: the rightmost "." or "," the decimal point,
// the other marks dropped, every digit kept. A text that is no typed amount
// (letters, an exponent, signs elsewhere, the system's markers) is refused,
// never written NULL in its place.
TEST(RegistroSeccion, NumbersAsTextGiveTheirExactLiteral) {
  const struct {
    const char* texto;
    const char* literal;
  } casos[] = {
      {"0", "0"},          {"-0", "0"},          {"-0.00", "0.00"},     {"007", "7"},
      {"0.5", "0.5"},      {"-0.5", "-0.5"},     {"1.50", "1.50"},      {"1.", "1"},
      {".5", "0.5"},       {"+5", "5"},          {" 12 ", "12"},        {"1251.25", "1251.25"},
      {"-98765432109876543210.0123456789", "-98765432109876543210.0123456789"},
      {"1.234,50", "1234.50"}, {"1,234.50", "1234.50"}, {"-1.234,50", "-1234.50"}, {"0,05", "0.05"},
      {"1.500.000", "1500000"}, {" 1.234,50 ", "1234.50"}, {"", "0"},  {"NULL", "NULL"},
      {"1e3", "<no se lee>"},  {"1e999", "<no se lee>"}, {"12a", "<no se lee>"}, {"--1", "<no se lee>"},
      {"--", "<no se lee>"},   {"{X}", "<no se lee>"},   {"'1; --", "<no se lee>"}, {"$5", "<no se lee>"},
      {"(5)", "<no se lee>"},  {"5-", "<no se lee>"},    {"1 234", "<no se lee>"},  {"abc", "<no se lee>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.texto);
    EXPECT_EQ(Linea(QString::fromLatin1(c.texto), zbt::ado::TipoValor::Numero), c.literal);
  }
  // Values already numbers keep their digits.
  EXPECT_EQ(Linea(QVariant::fromValue(zbt::vb::Currency::fromString("1234.5")), zbt::ado::TipoValor::Numero), "1234.5000");
  EXPECT_EQ(Linea(qlonglong(12), zbt::ado::TipoValor::Numero), "12");
  EXPECT_EQ(Linea(std::numeric_limits<double>::infinity(), zbt::ado::TipoValor::Numero), "<no se lee>");
}

// A flag reads the yes and no words the record toolbar reads; anything else
// is refused, never written No in its place.
TEST(RegistroSeccion, FlagsReadTheToolbarsYesAndNoWords) {
  const struct {
    QVariant valor;
    const char* literal;
  } casos[] = {
      {QString::fromUtf8("Sí"), "-1"},  {QStringLiteral("si"), "-1"}, {QStringLiteral(" S "), "-1"},
      {QStringLiteral("Yes"), "-1"},    {QStringLiteral("VERDADERO"), "-1"}, {QStringLiteral("true"), "-1"},
      {QStringLiteral("-1"), "-1"},     {QStringLiteral("1"), "-1"},  {true, "-1"},  {-1, "-1"},
      {QStringLiteral("No"), "0"},      {QStringLiteral("n"), "0"},   {QStringLiteral("Falso"), "0"},
      {QStringLiteral("FALSE"), "0"},   {QStringLiteral("0"), "0"},   {QStringLiteral(""), "0"},
      {QVariant(), "0"},                {false, "0"},
      {QString::fromUtf8("quizás"), "<no se lee>"}, {QStringLiteral("{X}"), "<no se lee>"}, {QStringLiteral("--"), "<no se lee>"},
      {QStringLiteral("Sí; --"), "<no se lee>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.toString().toStdString());
    EXPECT_EQ(Linea(c.valor, zbt::ado::TipoValor::Logico), c.literal);
    // The toolbar's reading of the same value: set where the lines write -1.
    if (std::string(c.literal) != "<no se lee>") EXPECT_EQ(zbt::vb::isFlagSet(c.valor), std::string(c.literal) == "-1");
  }
}

// A password is written as the server's digest of what was typed, never as
// its text; a stored digest loaded and not typed over goes back as it is.
TEST(RegistroSeccion, PasswordsAreWrittenAsTheirDigest) {
  using zbt::ado::TipoValor;
  EXPECT_EQ(Linea(QStringLiteral("clave 'x'; --"), TipoValor::Clave), "'*C8D00AB18ACDCEB15E156756FF7274AD140E91A5'");
  const QString digesto = QStringLiteral("*C8D00AB18ACDCEB15E156756FF7274AD140E91A5");
  EXPECT_EQ(Linea(digesto, TipoValor::Clave, false), "'" + digesto.toStdString() + "'");
  EXPECT_NE(Linea(digesto, TipoValor::Clave, true), "'" + digesto.toStdString() + "'") << "a digest typed over is a password";
  EXPECT_EQ(Linea(QStringLiteral(""), TipoValor::Clave), "''") << "an empty password is the empty text";
}
