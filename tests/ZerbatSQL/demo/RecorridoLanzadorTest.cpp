// The demo company walked by its manager through the real program: the main
// window loads, the manager logs in through its login window, and every
// entry the menu table holds is offered and opens (a form option its window
// on the main window's desktop over its rows, a report option its print)
// without one error box; and every window so opened, on the desktop of the
// main window at the size the program gives it, shows each of its captions
// whole.
#include <QCoreApplication>
#include <map>

#include "ListaModal.h"
#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "TextosCortados.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;

namespace {

// Windows that ask, as they open, for what they show: the cubic measures of
// one container (typed in the parameter dialog), the closing panel (its kind
// picked from a list).
struct Pregunta {
  int fila = -1;
  QString valor;
};
const Pregunta& PreguntaDe(const OpcionLanzador& o) {
  static const std::map<QString, Pregunta> preguntan{{"07.1.30", {-1, "IMP-2402"}}, {"07.1.40", {0, {}}}};
  static const Pregunta ninguna;
  const auto p = preguntan.find(o.idItem);
  return p == preguntan.end() ? ninguna : p->second;
}

// Clicks the option as the manager does and answers what its window asks as
// it opens; any other window that offers a pick list as it opens (the
// counter window asks the manager, who sells for nobody, which seller) is
// answered Escape. Gives the child window it opened on the desktop, if any.
QWidget* AbrirDelMenu(const FrmMenu& menu, const std::function<QList<QWidget*>()>& hijas, const OpcionLanzador& o) {
  const QList<QWidget*> antes = hijas();
  const Pregunta& p = PreguntaDe(o);
  if (!p.valor.isEmpty())
    zbt::test::scriptedDialogs().type(p.valor, "CONTENEDOR").answer(zbt::ui::Answer::Yes, QString::fromUtf8("¿Acepta estos valores?"));
  const auto lista = zbt::test::ElegirEnLista(p.fila);
  menu.ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
  QCoreApplication::processEvents();
  QWidget* w = nullptr;
  for (QWidget* h : hijas())
    if (!antes.contains(h)) w = h;
  return w;
}

}  // namespace

TEST_F(ProgramaDemo, ElGerenteAbreCadaEntradaDelMenuSinUnAvisoDeError) {
  Entrar("GERENTE");
  // The entries come from the company's rows, so every screen added to the
  // menu is walked too; a definition kept out of sight (VerEnMenu 0, opened
  // only from other windows) is not offered.
  const QStringList filas = sql_->rows(QStringLiteral(
      "SELECT CONCAT(m.IdItem, '|', m.Tipo) FROM menu m LEFT JOIN menup p ON p.CodForm = m.CodForm "
      "WHERE m.Tipo IN ('FRM', 'RPT') AND IFNULL(p.VerEnMenu, 1) <> 0 ORDER BY m.IdItem"));
  ASSERT_FALSE(filas.isEmpty());
  const QList<OpcionLanzador> opciones = zbt::test::OpcionesDe(*Menu());
  QStringList ofrecidas;
  for (const OpcionLanzador& o : opciones) ofrecidas << o.idItem + (o.reporte ? "|RPT" : "|FRM");
  ofrecidas.sort();
  EXPECT_EQ(ofrecidas, filas);

  for (const OpcionLanzador& o : opciones) {
    SCOPED_TRACE((o.idItem + " " + o.titulo).toStdString());
    dialogos().reset();
    impresos_.clear();
    QWidget* w = AbrirDelMenu(*Menu(), [this] { return Hijas(); }, o);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Textos().size(), PreguntaDe(o).valor.isEmpty() ? 0 : 2) << "no box is shown: " << Textos().join(" | ").toStdString();
    if (o.reporte) {
      // The print step gets the report the menu row names.
      EXPECT_EQ(impresos_, QStringList{*sql_->scalar(QStringLiteral("SELECT NombreRpt FROM menu WHERE IdItem = '%1'").arg(o.idItem))});
      continue;
    }
    ASSERT_TRUE(w) << "the option opens its window on the desktop";
    EXPECT_FALSE(w->property("Cancelado").toBool());
    EXPECT_TRUE(w->isVisible());
    // A master window shows the first of its rows.
    if (auto* m = qobject_cast<frmMaestro*>(w)) {
      ASSERT_TRUE(m->Botones->ConjuntoDatos());
      EXPECT_GT(m->Botones->ConjuntoDatos()->recordCount(), 0);
      EXPECT_FALSE(m->campo(0).Texto().toString().isEmpty());
    }
    delete w->parentWidget();
  }
}

// Every window of the launcher as it opens on the desktop of the main window,
// at the size the program gives it: no label, button or frame cuts its own
// text, measured in the font and style it is drawn with. Each window is
// closed by its frame, as the manager closes it, so the next one opens in
// the desktop's state as it does on screen.
TEST_F(ProgramaDemo, CadaVentanaDelMenuMuestraSusTitulosEnteros) {
  Entrar("GERENTE");
  QStringList cortados;
  int ventanas = 0;
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(*Menu())) {
    if (o.reporte) continue;
    SCOPED_TRACE((o.idItem + " " + o.titulo).toStdString());
    dialogos().reset();
    QWidget* w = AbrirDelMenu(*Menu(), [this] { return Hijas(); }, o);
    ASSERT_TRUE(w) << "the option opens its window on the desktop";
    ++ventanas;
    for (const QString& c : zbt::test::TextosCortados(*w)) cortados << o.idItem + " " + c;
    w->parentWidget()->close();
    QCoreApplication::processEvents();
  }
  EXPECT_GT(ventanas, 40);
  EXPECT_TRUE(cortados.isEmpty()) << cortados.join("\n").toStdString();
}
