// The grid's filter panel and sort buttons over its own rows in memory, and
// a row opening its linked form with the rights of the user's launcher rows.
#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <functional>

#include "RejillaAnfitrion.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/WindowFactory.h"

using zbt::ui::Answer;
using namespace zbt::recordset;

namespace {

// Adds three records to the host fixture's table, chosen so that each filter and sort below gives
// a different list of codes.
class RejillaFiltro : public zbt::test::RejillaAnfitrion {
 protected:
  void SetUp() override {
    RejillaAnfitrion::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before anything uses the grid.
    if (IsSkipped() || HasFatalFailure()) return;
    CargarOperadoresFiltro();
    // "abc" stands at the end, in the middle and as the whole of Nombre, and D alone has a
    // quantity below 0.5.
    Preparar({"INSERT INTO rej_art (Codigo, Nombre, Cantidad, Activo) VALUES ('C', 'Ana''s abc', 7.5, -1), "
              "('D', 'xabcx', 0.25, 0), ('E', 'abc', 30, -1)"});
  }
  // Reads column 1 from row 1, past the title, in the order shown, so it checks sorting as well as
  // filtering.
  QStringList Codigos() const {
    QStringList r;
    for (int f = 1; f < rej_->Celdas().Rows(); ++f) r << Celda(f, 1);
    return r;
  }
  // Field p of the list, an operator by its title and a value, applied.
  void Aplicar(int campo, const QString& operador, const QString& valor) {
    // The order matters: choosing a field rebuilds the operators and may replace the value, so the
    // value and the operator are set after it.
    rej_->CmbCamposFil()->setCurrentRow(campo);
    rej_->CmbCamposFil_Click();
    rej_->Valor()->setText(valor);
    const auto items = rej_->ListaOperadores()->findItems(operador, Qt::MatchExactly);
    // A failed ASSERT leaves only this helper, so the calling test goes on and fails at its own
    // checks.
    ASSERT_EQ(items.size(), 1) << operador.toStdString();
    rej_->ListaOperadores()->setCurrentItem(items.first());
    rej_->CmdFiltrarEsp_Click();
  }
};

// Whichever way first reaches the filter panel, it opens over the grid on the
// current column, filters alike and shows its value on the light yellow box.
TEST_F(RejillaFiltro, ThePanelWorksAlikeWhicheverWayFirstReachesIt) {
  struct Via {
    const char* que;
    std::function<void()> primera;
  };
  const std::vector<Via> vias{
      {"F8 on the grid", [&] { Tecla(Qt::Key_F8); }},
      {"the filter button", [&] { rej_->CmdFiltros()->click(); }},
      {"its value written before it opened",
       [&] {
         rej_->Valor()->setText(QStringLiteral("0,5"));
         rej_->CmdFiltros()->click();
       }},
  };
  for (const Via& v : vias) {
    SCOPED_TRACE(v.que);
    // The grid is rebuilt for each way in, so that each one really is the first to reach the
    // panel. rej_ must point to the new grid because the fixture's helpers work through it.
    delete rej_;
    rej_ = new RejillaEsp(&host_);
    rej_->resize(880, 380);
    rej_->setEntornoDatos(ed_);
    rej_->show();
    Abrir(false);
    // Grid column 3 is Cantidad, entry 2 of the field list, which counts from 0 and has no row
    // numbers.
    Ir(1, 3);
    v.primera();
    QFrame* panel = rej_->FraFiltroEsp();
    ASSERT_TRUE(panel->isVisible());
    ASSERT_TRUE(rej_->CmbCamposFil()->currentItem());
    EXPECT_EQ(rej_->CmbCamposFil()->currentItem()->text(), "Cantidad");
    // childAt gives the topmost widget at that point, so a panel lying under the grid would fail
    // here even though it counts as visible.
    EXPECT_TRUE(panel->isAncestorOf(rej_->childAt(panel->geometry().center()))) << "the panel lies over the grid";
    Aplicar(2, "Mayor Que", "0,5");
    // The decimal comma typed in the box becomes a point in the filter, and D, with 0.25, drops
    // out.
    EXPECT_EQ(Codigos(), (QStringList{"A", "B'1", "C", "E"}));
    EXPECT_EQ(rej_->RsDatos()->filterText(), "Cantidad > 0.5");
    QLineEdit* valor = rej_->Valor();
    const QImage caja = valor->grab().toImage();
    // Samples near the right edge, clear of the short text at the left, so the colour is the
    // background's.
    EXPECT_EQ(caja.pixelColor(caja.width() - 6, caja.height() / 2), QColor(0xFF, 0xFF, 0xC0));
  }
}

TEST_F(RejillaFiltro, ConditionsAccumulateInMemoryUntilRemoved) {
  Abrir(false);
  Ir(1, 2);
  rej_->cmdFiltros_Click();
  ASSERT_TRUE(rej_->FraFiltroEsp()->isVisible());
  EXPECT_EQ(rej_->CmbCamposFil()->currentItem()->text(), "Nombre");
  EXPECT_EQ(rej_->ListaOperadores()->count(), 8) << "a text field has every operator";

  struct Caso {
    int campo;
    const char* operador;
    const char* valor;
    QStringList codigos;
    const char* filtro;
  };
  // Each case adds to the filter of the one before. D's name contains "abc" as well, but the
  // quantity condition has already removed it. The third condition leaves the rows as they are,
  // since C and E are both active, so only the filter text shows that it was added.
  const Caso casos[] = {
      {2, "Mayor Que", "0,5", {"A", "B'1", "C", "E"}, "Cantidad > 0.5"},
      {1, "Contiene", "abc", {"C", "E"}, "Cantidad > 0.5 AND Nombre LIKE '%abc%'"},
      {3, "Igual", "si", {"C", "E"}, "Cantidad > 0.5 AND Nombre LIKE '%abc%' AND Activo = -1"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.filtro);
    Aplicar(c.campo, QString::fromUtf8(c.operador), QString::fromUtf8(c.valor));
    EXPECT_EQ(Codigos(), c.codigos);
    EXPECT_EQ(rej_->RsDatos()->filterText(), QString::fromUtf8(c.filtro));
  }
  rej_->CmdQuitarFil_Click();
  EXPECT_EQ(Codigos(), (QStringList{"A", "B'1", "C", "D", "E"}));
  EXPECT_TRUE(rej_->FraFiltroEsp()->isVisible()) << "the panel stays open";

  // "Comienza Por" a text holding a quote; hiding the panel keeps the filter.
  Aplicar(1, "Comienza Por", "Ana's");
  EXPECT_EQ(Codigos(), (QStringList{"C"}));
  // The same call that opened the panel closes it when it is open.
  rej_->cmdFiltros_Click();
  EXPECT_FALSE(rej_->FraFiltroEsp()->isVisible());
  EXPECT_EQ(rej_->CmdFiltros()->toolTip(), "Activar Filtros");
  EXPECT_EQ(Codigos(), (QStringList{"C"}));
}

// Choosing a field keeps a value that suits its type and replaces one that does not: "abc" becomes
// "0" for a number, and an empty value becomes "SI" for a logical field, which also offers its two
// values as suggestions.
TEST_F(RejillaFiltro, ChoosingAFieldOffersItsOperatorsAndADefaultValue) {
  Abrir(false);
  Ir(1, 1);
  rej_->cmdFiltros_Click();
  rej_->Valor()->clear();
  struct Caso {
    int campo;
    const char* antes;
    const char* despues;
    int operadores;
    QStringList sugerencias;
  };
  const Caso casos[] = {
      {2, "", "0", 6, {}},                  // NUMERO
      {2, "abc", "0", 6, {}},               // NUMERO, not a number
      {3, "", "SI", 2, {"SI", "NO"}},       // LOGICO
      {4, "15/03/2024", "15/03/2024", 6, {}},  // FECHA keeps a date
      {7, "x", "x", 0, {}},                 // TEXTOML matches no operator
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.campo);
    // Written before the field is chosen, because the choice decides whether it stays.
    rej_->Valor()->setText(QString::fromUtf8(c.antes));
    rej_->CmbCamposFil()->setCurrentRow(c.campo);
    rej_->CmbCamposFil_Click();
    EXPECT_EQ(rej_->Valor()->text(), QString::fromUtf8(c.despues));
    EXPECT_EQ(rej_->ListaOperadores()->count(), c.operadores);
    QStringList s;
    for (int i = 0; i < rej_->ListaSugerencias()->count(); ++i) s << rej_->ListaSugerencias()->item(i)->text();
    EXPECT_EQ(s, c.sugerencias);
  }
  // A field without operators cannot be filtered on: the error prompt.
  dialogos().answer(Answer::Abort, QStringLiteral("operadores"));
  rej_->CmdFiltrarEsp_Click();
  // "0" is how the recordset reports having no filter, so the failed attempt set none.
  EXPECT_EQ(rej_->RsDatos()->filterText(), "0");
}

// Button 1 sorts downwards and button 0 upwards by the current cell's column, which is why Ir
// comes before each click.
TEST_F(RejillaFiltro, SortReplacesTheLastOneAndKeepsTheFilter) {
  Abrir(false);
  Ir(1, 3);
  rej_->BtSup_Click(1);
  EXPECT_EQ(Codigos(), (QStringList{"E", "C", "B'1", "A", "D"}));
  Ir(1, 3);
  rej_->BtSup_Click(0);
  EXPECT_EQ(Codigos(), (QStringList{"D", "A", "B'1", "C", "E"}));
  // Just the one name: the new sort takes the place of the old one and is not added to it.
  EXPECT_EQ(rej_->RsDatos()->sort(), "Cantidad");
  rej_->cmdFiltros_Click();
  Aplicar(3, "Igual", "si");
  Ir(1, 3);
  rej_->BtSup_Click(1);
  // A and D are gone because of the filter, which the new sort left in force.
  EXPECT_EQ(Codigos(), (QStringList{"E", "C", "B'1"}));
  // With no cell current the buttons do nothing.
  rej_->Rejilla()->setCurrentIndex({});
  rej_->BtSup_Click(0);
  EXPECT_EQ(Codigos(), (QStringList{"E", "C", "B'1"}));
}

// A window the linked forms open, keeping what it was given.
class VentanaEnlazada : public QWidget {
 public:
  VentanaEnlazada() { setProperty("EsFormDatos", true); }
};

// Builds the launcher rows that decide what a user may open. The values follow the field order,
// eight texts and then the flags in pairs, one pair for each right.
RecordsetPtr FilasMenu() {
  FieldList f;
  for (const char* n : {"CodForm", "FormPRG", "IdItem", "FiltroF", "FiltroUF", "ObjetoSQL", "Tipo_Obj_SQL", "Titulo"}) {
    FieldInfo i;
    i.name = QString::fromLatin1(n);
    i.type = adVarChar;
    i.definedSize = 100;
    f << i;
  }
  for (const char* n : {"Insertar", "SePuedeAgregar", "Editar", "SePuedeModificar", "Eliminar", "SePuedeEliminar"}) {
    FieldInfo i;
    i.name = QString::fromLatin1(n);
    i.type = adSmallInt;
    f << i;
  }
  auto rs = Recordset::create();
  rs->open(f);
  RowAppender a(*rs);
  // The pairs for DOC1 are -1 with -1 for adding, -1 with 0 for editing and Null with -1 for
  // deleting, so only adding should be allowed.
  a.addRow({"DOC1", "VentanaEnlazada", "15", "EscogerTD|MESACT|OTRA", "'FV'", "vDocs", "VISTA", "Documentos", -1, -1, -1, 0, {}, -1});
  a.addRow({"DOC2", "VentanaEnlazada", "-1", {}, {}, {}, {}, "Sin derechos", -1, -1, -1, -1, -1, -1});
  a.finish();
  return rs;
}

TEST_F(RejillaFiltro, ALinkedFormOpensOnlyWithTheRightOfTheLauncherRows) {
  // The name registered here must match the FormPRG value of the launcher rows.
  zbt::ui::registerWindow(QStringLiteral("VentanaEnlazada"), [](QWidget*) { return new VentanaEnlazada; });
  auto app = std::make_shared<zbt::app::cAplicacion>();
  app->setFormsRS(FilasMenu());
  rej_->RecibirContexto({SesionCompartida(), &ed_, nullptr, app});
  // The month holds a quote to show that it is doubled in the condition built from it.
  SesionCompartida()->MesActivo = QStringLiteral("2024'03");
  // Finds the windows by object name. The class above does not set one, so it has to come from the
  // way the form is opened.
  const auto abiertas = [] {
    QList<QWidget*> r;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("VentanaEnlazada")) r << w;
    return r;
  };
  Abrir(false);

  dialogos().answer(Answer::Ok, QStringLiteral("Usted no tiene permiso para abrir el Formulario DOC9"));
  // DOC9 has no launcher row and is denied. DOC2 has one with every flag at -1 but no object or
  // filter, and is refused with another message.
  rej_->AbrirFormLink(QStringLiteral("DOC9"), 1, QStringLiteral("A"), {}, QStringLiteral("FV"));
  EXPECT_EQ(dialogos().prompts().last().title, "Acceso Denegado");
  dialogos().answer(Answer::Ok, QStringLiteral("No se han definido los parametro correctos para el Usuario: "));
  rej_->AbrirFormLink(QStringLiteral("DOC2"), 1, QStringLiteral("A"), {}, QStringLiteral("FV"));
  EXPECT_TRUE(abiertas().isEmpty());

  // A double click on a row of a linked grid: its document type filters the form.
  rej_->FormLink = QStringLiteral("DOC1");
  rej_->IdxLink = 1;
  rej_->CampoComprobante = QStringLiteral("codigo");
  // Grid row 2, column 1 is model index (1, 0), the cell with code B'1. The click is sent to the
  // viewport, in whose coordinates visualRect answers.
  const auto dobleClic = [&] {
    Ir(2, 1);
    QTest::mouseDClick(rej_->Rejilla()->viewport(), Qt::LeftButton, {},
                       rej_->Rejilla()->visualRect(rej_->Celdas().index(1, 0)).center());
  };
  dobleClic();
  EXPECT_TRUE(abiertas().isEmpty()) << "a definition's grid opens its links in edit mode only";
  rej_->ModoBt(true);
  dobleClic();
  const QList<QWidget*> v = abiertas();
  ASSERT_EQ(v.size(), 1);
  QWidget* w = v.first();
  // The quotes in B'1 and in the month are doubled inside the SQL text, while ValorWhere and
  // VrInicial carry the value as it is. "OTRA", the third part of the launcher's filter, adds no
  // condition.
  EXPECT_EQ(w->property("FiltroWhere").toString(), " WHERE TipoComprobante = 'B''1' AND Mes = '2024''03'");
  EXPECT_EQ(w->property("CampoWhere").toString(), "TipoComprobante");
  EXPECT_EQ(w->property("ValorWhere").toString(), "B'1");
  EXPECT_EQ(w->property("VrInicial").toString(), "B'1");
  EXPECT_EQ(w->property("TituloFrm").toString(), "Documentos");
  EXPECT_EQ(w->property("SQLform").toString(), "vDocs");
  EXPECT_EQ(w->property("ModoApertura").toInt(), 2);
  // A right takes both flags of its pair: -1 with -1 allows adding, while a 0 or a Null on either
  // side denies editing and deleting.
  EXPECT_TRUE(w->property("PermitirADD").toBool());
  EXPECT_FALSE(w->property("PermitirEDIT").toBool()) << "-1 with 0";
  EXPECT_FALSE(w->property("PermitirDELETE").toBool()) << "a Null flag";
  // The window has no parent to delete it, and left open it would still be among the top-level
  // widgets.
  delete w;
}

}  // namespace
