// The demo's exit transfer as its manager meets it: from the launcher the
// window of exit transfers opens on panel 3, the demo's transfer from the
// ALMACEN to the BODEGA is effected with the transfer button, and the entry,
// its pair row and its mirrored items are read back with the test's own SQL;
// the window of entry transfers shows the entry with "Aceptar TE".
#include <QCoreApplication>
#include <QGroupBox>
#include <QPushButton>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/PanelTraslado.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;

TEST_F(ProgramaDemo, ElGerenteEfectuaElTrasladoDeLaDemostracion) {
  Entrar("GERENTE");
  const auto abrir = [&](const QString& titulo) -> frmDocumentosES* {
    const QList<QWidget*> antes = Hijas();
    for (const OpcionLanzador& o : zbt::test::OpcionesDe(*Menu()))
      if (o.titulo == titulo && !o.reporte) {
        Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
        QCoreApplication::processEvents();
        break;
      }
    for (QWidget* h : Hijas())
      if (!antes.contains(h)) return qobject_cast<frmDocumentosES*>(h);
    return nullptr;
  };
  frmDocumentosES* ts = abrir(QStringLiteral("Traslados Salida"));
  ASSERT_TRUE(ts) << "the option opens the documents window";
  ASSERT_TRUE(ts->Marcos().Marco(3)->isVisible());
  const QString id = ts->Botones->ConjuntoDatos()->value(u"IdDocSal").toString();
  EXPECT_EQ(TextoPanel(ts->Marcos(), "CmdET"), "Efectuar Traslado");
  auto* boton = qobject_cast<QPushButton*>(ts->Marcos().Control("CmdET"));
  ASSERT_TRUE(boton);
  QTest::mouseClick(boton, Qt::LeftButton);
  EXPECT_EQ(Textos(), QStringList());
  const QString te = sql_->scalar("SELECT IdDocEnt FROM traslados WHERE IdDocSal = '" + id + "'").value_or("");
  ASSERT_FALSE(te.isEmpty());
  EXPECT_EQ(sql_->scalar("SELECT CONCAT_WS('|', TipoDocumento, Puesto, CodTercero) FROM documentosentrada WHERE IdDocEnt = '" +
                         te + "'"),
            "TE|1|ALMACEN");
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', e.CodProducto, e.Cant = s.Cant, e.ValorUnit = s.ValorUnit) FROM itemssalidas s "
                       "LEFT JOIN itemsentradas e ON e.IdSal = s.IdSalida AND e.DocRelacionado = '" + te +
                       "' WHERE s.DocRelacionado = '" + id + "' ORDER BY s.Orden"),
            sql_->rows("SELECT CONCAT_WS('|', CodProducto, 1, 1) FROM itemssalidas WHERE DocRelacionado = '" + id +
                       "' ORDER BY Orden"));
  EXPECT_EQ(TextoPanel(ts->Marcos(), "CmdET"), "Traslado Efectuado");
  EXPECT_EQ(TextoPanel(ts->Marcos(), "PtoEnt"), "BODEGA");
  frmDocumentosES* entrada = abrir(QStringLiteral("Traslados Entrada"));
  ASSERT_TRUE(entrada);
  EXPECT_EQ(TextoPanel(entrada->Marcos(), "CmdET"), "Aceptar TE");
  EXPECT_EQ(Textos(), QStringList());
}
