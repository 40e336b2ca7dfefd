// The filter dialog against a test host on a scratch company: the condition
// each operator and field type builds, values that hold quotes and
// wildcards, conditions that add up, and a statement the server refuses.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "SesionEmpresa.h"
#include "ZerbatSQL/controls/dlgFiltro.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cFormulario.h"

namespace {

// The window the dialog narrows: a form over a table, and the data sets it was handed.
class Anfitrion : public AnfitrionFiltro {
 public:
  std::shared_ptr<zbt::app::cFormulario> f = std::make_shared<zbt::app::cFormulario>();
  // In the order received, so its size tells how many times the dialog has reopened the data.
  QList<zbt::recordset::RecordsetPtr> mostrados;
  std::shared_ptr<zbt::app::cFormulario> FrmCfg() override { return f; }
  void MostrarConjuntoDatos(const zbt::recordset::RecordsetPtr& d) override { mostrados << d; }

  // The title and the column name are given apart, so a field can name a column that the table
  // does not have. The type decides how a typed value is written into the condition.
  void Campo(const QString& titulo, const QString& nombre, const QString& tipo) {
    auto c = std::make_shared<zbt::app::cCampo>();
    c->Titulo = titulo;
    c->Nombre = nombre;
    c->setTipo(tipo);
    f->SeccionM().Campos().Add(c, nombre);
  }
  // The codes of the rows last shown.
  QString Codigos() const {
    // "<nada>" means that no data set was ever handed over; an empty string means that one was,
    // with no rows.
    QStringList c;
    if (mostrados.isEmpty()) return "<nada>";
    auto rs = mostrados.last();
    for (qint64 i = 0; i < rs->recordCount(); ++i) c << rs->valueAt(i, 0).toString();
    return c.join(',');
  }
};

class Filtro : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("flt"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A return inside the base SetUp leaves only that method, so a skipped or failed session has
    // to be checked for again here.
    if (IsSkipped() || HasFatalFailure()) return;
    // A and B differ only in their last character, so a typed % taken as a wildcard would find
    // both. D is the inactive row: it turns up only when the form's own filter is missing.
    Preparar({"CREATE TABLE filtroprueba (Codigo VARCHAR(5) PRIMARY KEY, Nombre VARCHAR(40), Precio DECIMAL(10,2),"
              " Fecha DATE, Activo TINYINT)",
              "INSERT INTO filtroprueba VALUES ('A', 'O''Brien 100%', 12, '2024-03-15', -1),"
              "('B', 'O''Brien 100x', 1.5, '2024-03-16', -1), ('C', 'mesa', 1, '2024-03-15', -1),"
              "('D', 'oculta', 12, '2024-03-15', 0)"});
    host.f->FiltroWhere = " WHERE Activo <> 0";
    host.f->SeccionM().TipoSQL = "sql";
    host.f->SeccionM().SQL = "SELECT * FROM filtroprueba";
    host.Campo("Nombre", "Nombre", "TEXTO");
    host.Campo("Precio", "Precio", "NUMERO");
    host.Campo("Fecha", "Fecha", "FECHA");
    // Its column does not exist, so the server refuses any condition on it.
    host.Campo("Falta", "NoHay", "TEXTOSL");
  }
  // Opens the dialog and runs the steps inside it; "Aceptar" closes it.
  void Abrir(const std::function<void(dlgFiltro&)>& pasos) {
    // exec() does not return until the dialog closes, so the steps are queued first and run inside
    // its event loop. Steps may close the dialog themselves; otherwise it is accepted here, or
    // exec() would never end.
    dlgFiltro d;
    d.RecibirContexto({SesionCompartida(), &ed_, nullptr});
    d.frmOrigen = &host;
    QTimer::singleShot(0, &d, [&] {
      pasos(d);
      if (d.isVisible()) d.accept();
    });
    d.exec();
  }
  // Fills in the form and presses the filter button. click() runs its handlers before returning,
  // so the result can be checked on the next line.
  static void Aplicar(dlgFiltro& d, int campo, int operador, const QString& valor) {
    d.ListaCampos()->setCurrentRow(campo);
    d.ListaOperadores()->setCurrentIndex(operador);
    d.Valor()->setText(valor);
    d.findChild<QPushButton*>("CmdFiltrarEsp")->click();
  }
  Anfitrion host;
};

TEST_F(Filtro, EachConditionNarrowsWithinTheFormsOwnFilter) {
  // Text has its quotes doubled and, under LIKE, a typed % escaped with "!". Leading blanks are
  // dropped except by operator 6, which keeps the one in " 100". Numbers are read up to the first
  // character that does not fit: "12abc" gives 12, "1,5" gives 1 and "abc" gives 0. Dates are
  // typed day first and written year first.
  struct Caso {
    int campo, operador;
    QString valor, condicion, filas;
  } casos[] = {
      {0, 6, "O'Brien 100%", "Nombre LIKE '%O''Brien 100!%%' ESCAPE '!'", "A"},
      {0, 7, " o'b", "Nombre LIKE 'o''b%' ESCAPE '!'", "A,B"},
      {0, 6, " 100", "Nombre LIKE '% 100%' ESCAPE '!'", "A,B"},
      {0, 0, "  m  ", "Nombre > 'm'", "A,B,C"},
      {0, 4, "x' OR '1'='1", "Nombre = 'x'' OR ''1''=''1'", ""},
      {0, 4, "-- ; {X} [X]", "Nombre = '-- ; {X} [X]'", ""},
      {1, 4, "12abc", "Precio = 12", "A"},
      {1, 2, "1,5", "Precio >= 1", "A,B,C"},
      {1, 4, "1.5", "Precio = 1.5", "B"},
      {1, 5, "abc", "Precio <> 0", "A,B,C"},
      {2, 4, "15/03/2024", "Fecha = '2024/03/15'", "A,C"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.valor.toStdString());
    // Otherwise a case that shows nothing would pass on the rows of the one before.
    host.mostrados.clear();
    // Copied out because the dialog is gone once Abrir returns.
    QString filtro, sentencia;
    Abrir([&](dlgFiltro& d) {
      EXPECT_EQ(d.Filtro(), "  Activo <> 0") << "the form's own filter without its WHERE";
      Aplicar(d, c.campo, c.operador, c.valor);
      filtro = d.Filtro();
      sentencia = d.Sentencia();
    });
    // Each new condition wraps the old filter as a blank, the filter, " AND (", the condition and
    // ") ". The two blanks left by removing WHERE thus become three.
    EXPECT_EQ(filtro, "   Activo <> 0 AND (" + c.condicion + ") ");
    EXPECT_EQ(sentencia, "SELECT * FROM \r\n(SELECT * FROM filtroprueba)z \r\nWHERE " + filtro);
    EXPECT_EQ(host.Codigos(), c.filas);
  }
}

TEST_F(Filtro, ConditionsAddUpAndARefusedStatementKeepsTheDataShown) {
  // With no filter of the form's own, the first condition stands bare and row D can appear.
  host.f->FiltroWhere.clear();
  Abrir([&](dlgFiltro& d) {
    EXPECT_EQ(d.ListaCampos()->count(), 4);
    EXPECT_EQ(d.ListaOperadores()->currentText(), "Igual");
    // The answer is scripted beforehand because the message opens during the click.
    dialogos().answer(zbt::ui::Answer::Ok, "Especifique Palabra Clave");
    Aplicar(d, 0, 6, "   ");
    EXPECT_TRUE(host.mostrados.isEmpty());

    Aplicar(d, 1, 4, "12");
    EXPECT_EQ(d.Filtro(), "Precio = 12");
    EXPECT_EQ(d.Sentencia(), "SELECT * FROM \r\n(SELECT * FROM filtroprueba)z \r\nWHERE Precio = 12");
    EXPECT_EQ(host.Codigos(), "A,D");
    Aplicar(d, 0, 7, "o'");
    EXPECT_EQ(d.Filtro(), " Precio = 12 AND (Nombre LIKE 'o''%' ESCAPE '!') ");
    EXPECT_EQ(host.Codigos(), "A");

    dialogos().answer(zbt::ui::Answer::Ok, "NoHay");
    Aplicar(d, 3, 4, "x");
    // Two so far: the price and the "o'" condition. Neither the blank value nor the refused one
    // reached the host.
    EXPECT_EQ(host.mostrados.size(), 2) << "the host keeps what it showed";
    EXPECT_EQ(d.Filtro(), " Precio = 12 AND (Nombre LIKE 'o''%' ESCAPE '!') ");
    Aplicar(d, 0, 6, "bri");
    EXPECT_EQ(host.Codigos(), "A") << "the refused condition is not carried on";

    // Enter in the value closes without applying.
    d.Valor()->setText("mesa");
    QTest::keyClick(d.Valor(), Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
  });
  // The third came from "bri"; "mesa" was typed but never applied.
  EXPECT_EQ(host.mostrados.size(), 3);
}

// With a table's name as TipoSQL the condition is kept but no statement is built, so the host gets
// nothing. With "VIEW" and the name in SQL, the same condition does reach the host.
TEST_F(Filtro, AFormOverAPlainTableAcceptsConditionsButNeverReopens) {
  host.f->SeccionM().TipoSQL = "filtroprueba";
  Abrir([&](dlgFiltro& d) {
    Aplicar(d, 0, 4, "mesa");
    EXPECT_EQ(d.Filtro(), "   Activo <> 0 AND (Nombre = 'mesa') ");
    EXPECT_EQ(d.Sentencia(), "");
  });
  EXPECT_TRUE(host.mostrados.isEmpty());
  host.f->SeccionM().TipoSQL = "VIEW";
  host.f->SeccionM().SQL = "filtroprueba";
  Abrir([&](dlgFiltro& d) { Aplicar(d, 0, 4, "mesa"); });
  EXPECT_EQ(host.Codigos(), "C");
}

}  // namespace
