// The manager opens "Interface Contable" from the demo company's launcher in
// the real main window and posts the sales of the working day with its button.
#include <QPushButton>

#include "ProgramaDemo.h"
#include "ZerbatSQL/accounting/frmInterface.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "PruebaDemo.h"

using zbt::test::ProgramaDemo;

namespace {

// Seeds one sale of two lines dated on the program's working day, opens the posting screen through
// the launcher and presses its button. The check then reads the database directly, so it covers
// the accounting entry itself as well as the screen. The sale must be in place before the button
// is pressed, and the dialog answers must be queued before that click.
TEST_F(ProgramaDemo, ElGerenteContabilizaLasVentasDelDiaDesdeElLanzador) {
  Entrar("GERENTE");
  const Sesion& s = SesionActual();
  const QString dia = zbt::ado::ValorSQL(s.FechaPrograma.toString("yyyy-MM-dd") + " 10:30:00");
  // The reference text holds a semicolon, a comment mark and braces inside one SQL literal, so
  // posting must carry them as plain data.
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto, CodTercero, FormaPago, "
            "Plazo, NumeroRef) VALUES ('D-1', 'FV', '5001', " + dia + ", " + zbt::ado::ValorSQL(s.MesActivo) +
                ", 0, '79555123C', 1, 0, 'Mostrador; -- {X}')",
            "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, IVA) VALUES "
            "('D-1-1', 'D-1', 1, 'HER001', 2, 35000.50, 0.19), ('D-1-2', 'D-1', 2, 'ELE001', 10, 1200, 0.19)"});

  frmInterface* v = nullptr;
  for (const zbt::test::OpcionLanzador& o : zbt::test::OpcionesDe(*Menu()))
    if (o.titulo == QLatin1String("Interface Contable")) Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
  // Lets pending events run before the child windows are searched by type.
  QCoreApplication::processEvents();
  for (QWidget* w : Hijas())
    if (auto* i = qobject_cast<frmInterface*>(w)) v = i;
  ASSERT_TRUE(v) << "the launcher opens the posting screen";
  EXPECT_EQ(v->windowTitle(), "Interface Contable");
  EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();

  dialogos().answer(zbt::ui::Answer::Yes, "Desea Contabilizar Estos Documentos");
  dialogos().answer(zbt::ui::Answer::No, "Proceso Terminado");
  QTest::mouseClick(v->cmdContab(1), Qt::LeftButton);
  EXPECT_EQ(v->RejillaDoc()->Celdas().Rows(), 2);
  // The insert names no Transaccion, so the joins find a row only once posting has linked one.
  // Debits less credits, times Cambio, must sum to zero: a balanced entry.
  EXPECT_EQ(sql_->rows("SELECT t.TipoComprobante, t.NumeroComp, t.Ok, ROUND(SUM((l.Debito - l.Credito) * l.Cambio), 4) "
                       "FROM documentossalida d JOIN transacciones t ON t.IdTransaccion = d.Transaccion "
                       "JOIN diario l ON l.CodTransaccion = t.IdTransaccion WHERE d.IdDocSal = 'D-1' GROUP BY t.IdTransaccion"),
            QStringList{"FV|5001|-1|0.0000"});
  // ZBT_CAPTURAS=<folder> keeps the screen after the run to look at.
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    principal_->grab().save(QDir(capturas).filePath("InterfazContable.png"));
}

}  // namespace
