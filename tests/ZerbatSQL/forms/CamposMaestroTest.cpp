// The master window's answers to its field controls, through the real
// window on a scratch company: Enter moving on or saving, the variables of
// a field's look-up, the chart of accounts' fields filled from the account
// tables as the code is typed, and a refused date that no way of saving
// writes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "Esperar.h"
#include "VentanaMaestro.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "tests/ZerbatSQL/digitacion/Persona.h"

using zbt::test::CampoDef;
using zbt::ui::Answer;

class CamposMaestroTest : public zbt::test::SesionMaestro {
 protected:
  QString etiqueta() const override { return QStringLiteral("mca"); }


  std::unique_ptr<frmMaestro> Abrir(const QString& codForm, const QString& tabla, const QString& sql,
                                    const std::vector<CampoDef>& campos) {
    auto v = zbt::test::AbrirMaestro(
        zbt::test::DefinicionMaestro(codForm, tabla.toUpper(), tabla, campos[0].campo, sql, campos), codForm, ed_);
    EXPECT_TRUE(v && !v->Cancelado) << ed_.LastErrorDesc().toStdString();
    if (v) {
      v->show();
      v->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(v.get(), zbt::test::kEsperaMs));
    }
    return v;
  }
};

// Enter on a field: moves to the next one, or saves from a field whose
// action is to save and from the last visible field while a record is in
// hand; on the last field while only browsing it does nothing.
TEST_F(CamposMaestroTest, EnterMovesOnOrSaves) {
  Preparar({"CREATE TABLE mae_enter (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(40), Nota varchar(40))"});
  auto v = Abrir("MAE03", "mae_enter", "SELECT Codigo, Nombre, Nota FROM mae_enter ORDER BY Codigo",
                 {{"Codigo", "Texto", "mae_enter", "Codigo", "Llave"},
                  {"Nombre", "Texto", "mae_enter", "Nombre", "Index", "", "", "GUARDAR"},
                  {"Nota", "Texto", "mae_enter", "Nota"}});
  ASSERT_TRUE(v);
  struct Caso {
    int campo;
    bool nuevo, guardado;
    int foco;  // the field that holds the focus afterwards; -1 not looked at
  };
  const Caso casos[] = {
      {0, true, false, 1},
      {1, true, true, -1},
      {2, true, true, -1},
      {2, false, false, 2},
  };
  int n = 0;
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    const QString codigo = QStringLiteral("E'%1;--").arg(++n);
    if (c.nuevo) {
      v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
      v->campo(0).setTexto(codigo);
      v->campo(2).setTexto("linea {X}");
    }
    v->campo(c.campo).txtCampo()->setFocus();
    ASSERT_TRUE(zbt::test::Esperar(
        [&] { return QApplication::focusWidget() == static_cast<QWidget*>(v->campo(c.campo).txtCampo()); }));
    QTest::keyClick(QApplication::focusWidget(), '\r');
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM mae_enter WHERE Codigo = " + zbt::ado::ValorSQL(codigo)), c.guardado ? "1" : "0");
    if (c.foco >= 0) {
      EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget*>(v->campo(c.foco).txtCampo()));
    }
    if (v->Botones->EsNuevo()) v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
}

// A look-up's variable is the text of the field of that name; "CLIENTE"
// answers "CV"; any other is refused with a message.
TEST_F(CamposMaestroTest, LookupVariablesComeFromTheFields) {
  Preparar({"CREATE TABLE mae_var (Codigo varchar(20) NOT NULL PRIMARY KEY, Nombre varchar(40))",
            "INSERT INTO mae_var VALUES ('V-1', 'Ana ''{X}''; --')"});
  auto v = Abrir("MAE04", "mae_var", "SELECT Codigo, Nombre FROM mae_var",
                 {{"Codigo", "Texto", "mae_var", "Codigo", "Llave"}, {"Nombre", "Texto", "mae_var", "Nombre"}});
  ASSERT_TRUE(v);
  struct Caso {
    QString variable, valor;
    bool ok;
  };
  const Caso casos[] = {{"NOMBRE", "Ana '{X}'; --", true}, {"CLIENTE", "CV", true}, {"OTRA", "", false}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.variable.toStdString());
    if (!c.ok) dialogos().answer(Answer::Ok, "No se ha definido la variable: " + c.variable);
    ArgsBuscarDato a{c.variable, {}, false};
    emit v->campo(0).BuscarDato(a);
    EXPECT_EQ(a.Ok, c.ok);
    EXPECT_EQ(a.Valor, c.valor);
  }
}

// The chart of accounts: typing the code fills class, group, account and
// sub-account, and from six digits on the description, nature, currency,
// its rate and the account's flags; a quote in the code is only a value.
TEST_F(CamposMaestroTest, ChartOfAccountsFieldsFollowTheCode) {
  Preparar({"DELETE FROM subcuentas WHERE IdSubcuenta = '990505'", "DELETE FROM puc WHERE Codigo LIKE '99%'",
            "INSERT INTO subcuentas (IdSubcuenta, Subcuenta, Naturaleza, ManejaAuxiliares, ManejaTerceros, "
            "ManejaSaldosIniciales, Moneda) VALUES ('990505', 'Caja', 'Debito', -1, 0, -1, 7)",
            "REPLACE INTO monedas (IdMoneda, Moneda, Cambio) VALUES (7, 'Dolar', 3900.5)",
            "INSERT INTO puc (Codigo, Descripcion, Visible, NaturalezaCta) VALUES ('99050501', 'Caja {X} [Y]', -1, 'Debito')"});
  std::vector<CampoDef> campos = {{"Codigo", "Texto", "puc", "Codigo", "Llave"},
                                  {"Descripcion", "Texto", "puc", "Descripcion"},
                                  {"NaturalezaCta", "Texto", "puc", "NaturalezaCta"}};
  const char* otros[] = {"Clase", "Grupo", "Cuenta", "SubCta", "Moneda", "Cambio", "Aux", "Terc", "SaldosIni", "Visible"};
  QString sql = "SELECT Codigo, Descripcion, NaturalezaCta";
  for (const char* o : otros) {
    campos.push_back({o, "Texto", "puc", o});
    sql += QStringLiteral(", '' AS ") + o;
  }
  sql += " FROM puc WHERE Codigo LIKE '99%'";
  auto v = Abrir("C0625", "puc", sql, campos);
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  auto textos = [&] {
    QStringList t;
    for (int i = 1; i <= 12; ++i) t << v->campo(i).Texto().toString();
    return t.join('|').toStdString();
  };
  struct Caso {
    QString codigo;
    std::string campos;  // fields 1 to 12
  };
  const Caso casos[] = {
      {"99", "||9|99||||||||"},
      {"99050501", "Caja {X} [Y]|Debito|9|99|9905|990505|7|3900.500000||0|-1|-1"},
      {"99'050", "||9|99|99'0|99'050||||||"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.codigo.toStdString());
    for (int i = 1; i <= 12; ++i) v->campo(i).setTexto(QString());
    v->campo(0).setTexto(QString());
    v->campo(0).txtCampo()->setFocus();
    QTest::keyClicks(v->campo(0).txtCampo(), c.codigo);
    EXPECT_EQ(textos(), c.campos);
  }
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// A date the field's check refused is never saved, however the save is
// started while the field still holds it: "Guardar" clicked (a toolbar
// button takes no focus, so the field is never left), Ctrl+G or Enter in
// the field. The save says the field's own word and writes nothing; the
// date typed right is saved.
TEST_F(CamposMaestroTest, UnaFechaRechazadaNoSeGuarda) {
  Preparar({"CREATE TABLE mae_fecha (Codigo varchar(20) NOT NULL PRIMARY KEY, Nota varchar(40), Fecha date)"});
  auto v = Abrir("MAE05", "mae_fecha", "SELECT Codigo, Nota, Fecha FROM mae_fecha ORDER BY Codigo",
                 {{"Codigo", "Texto", "mae_fecha", "Codigo", "Llave"},
                  {"Nota", "Texto", "mae_fecha", "Nota"},
                  {"Fecha", "Fecha", "mae_fecha", "Fecha"}});
  ASSERT_TRUE(v);
  CargarTeclasAtajo();
  const QString rechazo = QStringLiteral("En este campo debe digitar una Fecha");
  const struct {
    const char* como;
    std::function<void()> guardar;
  } casos[] = {
      {"Guardar", [&] { zbt::test::persona::Pulsar(*v->Botones, ComandoBarra::Guardar); }},
      {"Ctrl+G", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::ControlModifier); }},
      {"Enter", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    v->campo(0).setTexto(QStringLiteral("F'1; --"));
    v->campo(1).setTexto(QStringLiteral("nota {X}"));
    zbt::test::persona::Clic(v->campo(2).txtCampo());
    QTest::keyClicks(v->campo(2).txtCampo(), QStringLiteral("31/02/2026"));
    dialogos().answer(Answer::Ok, rechazo);
    QTest::keyClick(v->campo(2).txtCampo(), Qt::Key_Tab);
    ASSERT_TRUE(v->campo(2).isAncestorOf(QApplication::focusWidget())) << "the refused field keeps the focus";
    dialogos().answer(Answer::Ok, rechazo);
    c.guardar();
    EXPECT_FALSE(dialogos().pending()) << "the save tells the field's own refusal";
    EXPECT_TRUE(v->Botones->EsNuevo());
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM mae_fecha"), "0");
    EXPECT_TRUE(v->campo(2).isAncestorOf(QApplication::focusWidget()));
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }

  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(0).setTexto(QStringLiteral("F'1; --"));
  zbt::test::persona::Clic(v->campo(2).txtCampo());
  QTest::keyClicks(v->campo(2).txtCampo(), QStringLiteral("28/02/2026"));
  zbt::test::persona::Pulsar(*v->Botones, ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsNuevo());
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', Codigo, Fecha) FROM mae_fecha"), "F'1; --|2026-02-28");
}
