// The demo company walked by its manager through the real program: the main
// window loads, the manager logs in through its login window, and every
// entry the menu table holds is offered and opens (a form option its window
// on the main window's desktop over its rows, a report option its print)
// without one error box.
#include <QCoreApplication>
#include <map>

#include "ListaModal.h"
#include "ProgramaDemo.h"
#include "PruebaDemo.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;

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

  // Windows that ask, as they open, for what they show: the cubic measures
  // of one container (typed in the parameter dialog), the closing panel
  // (its kind picked from a list).
  const struct Pregunta {
    int fila;
    QString valor;
  } ninguna{-1, {}};
  const std::map<QString, Pregunta> preguntan{{"07.1.30", {-1, "IMP-2402"}}, {"07.1.40", {0, {}}}};
  for (const OpcionLanzador& o : opciones) {
    SCOPED_TRACE((o.idItem + " " + o.titulo).toStdString());
    dialogos().reset();
    impresos_.clear();
    const QList<QWidget*> antes = Hijas();
    const auto pregunta = preguntan.find(o.idItem);
    const Pregunta& p = pregunta == preguntan.end() ? ninguna : pregunta->second;
    if (!p.valor.isEmpty())
      dialogos().type(p.valor, "CONTENEDOR").answer(zbt::ui::Answer::Yes, QString::fromUtf8("¿Acepta estos valores?"));
    // Any other window that offers a pick list as it opens (the counter
    // window asks the manager, who sells for nobody, which seller) is
    // answered Escape.
    const auto lista = zbt::test::ElegirEnLista(p.fila);
    Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Textos().size(), p.valor.isEmpty() ? 0 : 2) << "no box is shown: " << Textos().join(" | ").toStdString();
    if (o.reporte) {
      // The print step gets the report the menu row names.
      EXPECT_EQ(impresos_, QStringList{*sql_->scalar(QStringLiteral("SELECT NombreRpt FROM menu WHERE IdItem = '%1'").arg(o.idItem))});
      continue;
    }
    QWidget* w = nullptr;
    for (QWidget* h : Hijas())
      if (!antes.contains(h)) w = h;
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
