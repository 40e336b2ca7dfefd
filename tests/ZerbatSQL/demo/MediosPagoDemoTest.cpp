// The demo's sales ticket paid MULTIPLE as its manager meets it: from the
// launcher's "Tiquetes de Venta" the ticket shows on panel 6, its note is
// changed and saved, and the split over the payment means is asked right
// after the save; the rows stored are read back with the test's own SQL.
#include <QCoreApplication>
#include <QGroupBox>
#include <QTest>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Literales.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;

TEST_F(ProgramaDemo, ElGerenteRepartePorMediosDePagoUnTiqueteMultiple) {
  Entrar("GERENTE");
  const QList<QWidget*> antes = Hijas();
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(*Menu()))
    if (o.titulo == QLatin1String("Tiquetes de Venta") && !o.reporte) {
      Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
      QCoreApplication::processEvents();
    }
  frmDocumentosES* v = nullptr;
  for (QWidget* h : Hijas())
    if (!antes.contains(h)) v = qobject_cast<frmDocumentosES*>(h);
  ASSERT_TRUE(v) << "the option opens the documents window";
  EXPECT_TRUE(v->Marcos().Marco(6)->isVisible());
  const QString id = *sql_->scalar("SELECT IdDocSal FROM documentossalida WHERE TipoDocumento = 'TV' AND FormaPago = 3");
  v->Botones->MoverFinal();
  ASSERT_EQ(v->Botones->IdRS.toString(), id) << "the ticket paid MULTIPLE is the last one";

  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  int nota = -1;
  for (int i = 0; i < v->Campos().Count(); ++i)
    if (v->campo(i).NombreCampo.compare("Nota", Qt::CaseInsensitive) == 0) nota = i;
  ASSERT_GE(nota, 0);
  v->campo(nota).setFocus();
  QTest::keyClicks(QApplication::focusWidget(), " 'pagada' {X}; --");
  // The split: what is stored comes as the default; 50.000 of cash and the
  // rest on credit, nothing by card.
  const QString credito = *sql_->scalar("SELECT TotalDoc - 50000 FROM documentossalida WHERE IdDocSal = " + zbt::ado::ValorSQL(id));
  dialogos().type("50000", "CONTADO").type(credito, "CREDITO").type("0", "TARJETA").answer(zbt::ui::Answer::Yes, "Acepta estos valores");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  QString ofrecido;
  for (const auto& p : dialogos().prompts())
    if (p.text == QLatin1String("CREDITO")) ofrecido = p.defaultValue;
  EXPECT_EQ(ofrecido.toDouble(), 20000.0) << "the credit stored before";
  EXPECT_EQ(sql_->scalar("SELECT GROUP_CONCAT(CONCAT(FormaPago, '=', Valor) ORDER BY FormaPago) FROM documentossal_fp "
                         "WHERE IdDoc = " + zbt::ado::ValorSQL(id)),
            "1=50000.0000,2=" + credito);
  EXPECT_EQ(sql_->scalar("SELECT TRIM(Nota) FROM documentossalida WHERE IdDocSal = " + zbt::ado::ValorSQL(id)),
            "'pagada' {X}; --") << "the note typed over the one shown";
}
