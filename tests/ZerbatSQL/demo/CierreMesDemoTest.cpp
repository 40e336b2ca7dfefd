// The manager of the demo company, in the real main window: approves and
// reverts a voucher of "Comprobantes Contables" with Ctrl+F5, runs the month
// close from the launcher until a review lists a voucher out of balance and
// opens it with a double click, and previews the journal from "Libros
// Oficiales".
#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "TextosCortados.h"
#include "ZerbatSQL/accounting/dlgAP.h"
#include "ZerbatSQL/accounting/frmCierreMes.h"
#include "ZerbatSQL/accounting/frmLibros.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "VentanaModal.h"

using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

namespace {

// ZBT_CAPTURAS=<folder> keeps the screens to look at.
void Captura(QWidget& w, const char* nombre) {
  // With the variable unset or empty nothing is written, so an ordinary run leaves no files;
  // otherwise the name becomes, for example, dlgAP.png in that folder.
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    w.grab().save(QDir(capturas).filePath(QString::fromLatin1(nombre) + ".png"));
}

class CierreDemo : public ProgramaDemo {
 protected:
  // The previews are top-level widgets rather than windows of the main desktop, so they are found
  // by class name and deleted here, before the base fixture is torn down.
  void TearDown() override {
    // QPointer turns null if deleting one preview takes another with it, and deleting null does
    // nothing.
    QList<QPointer<QWidget>> previas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (QString(w->metaObject()->className()).endsWith("frmVistaPrev")) previas << w;
    for (const auto& w : previas) delete w.data();
    ProgramaDemo::TearDown();
  }
  // Opens the launcher option with that caption and returns its window, or null when no window was
  // added or the newest one is not a T.
  template <class T>
  T* Abrir(const QString& titulo) {
    // Counted before the click: without this, a click that opens nothing would hand back whichever
    // window was already last.
    const int antes = Hijas().size();
    for (const zbt::test::OpcionLanzador& o : zbt::test::OpcionesDe(*Menu()))
      if (o.titulo == titulo) Menu()->ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
    QCoreApplication::processEvents();
    const QList<QWidget*> h = Hijas();
    return h.size() > antes ? qobject_cast<T*>(h.last()) : nullptr;
  }
  // Ctrl+F5 on the window, pressing one button of the dialog and closing it.
  void Aprobacion(QWidget& v, QPushButton* (dlgAP::*boton)() const, const char* captura) {
    // The handler must be in place before the key is sent, because it does its clicking while the
    // dialog is up.
    zbt::test::AlMostrarse<dlgAP> d([&](dlgAP& a) {
      Captura(a, captura);
      QTest::mouseClick((a.*boton)(), Qt::LeftButton);
      QTest::mouseClick(a.Boton(0), Qt::LeftButton);
    });
    QTest::keyClick(&v, Qt::Key_F5, Qt::ControlModifier);
    // Without this check, a Ctrl+F5 that opened nothing would skip the handler and its clicks
    // unnoticed.
    EXPECT_TRUE(d.mostrada());
  }
};

TEST_F(CierreDemo, ElGerenteApruebaCierraElMesEImprimeLosLibros) {
  Entrar("GERENTE");
  const Sesion& s = SesionActual();

  auto* comprobantes = Abrir<frmMaestroDetalles>("Comprobantes Contables");
  ASSERT_TRUE(comprobantes);
  const QString llave = comprobantes->Botones->IdRS.toString();
  ASSERT_FALSE(llave.isEmpty());
  // Reads both flags as one text, so a single comparison covers them: "-1/-1" once approved, "0/0"
  // once reverted.
  const QString marcas = "SELECT CONCAT(PreAprobado, '/', Aprobado) FROM transacciones WHERE IdTransaccion = " +
                         zbt::ado::ValorSQL(llave);
  // The expected message is queued before the action that raises it, and it carries the key of the
  // voucher on screen.
  dialogos().answer(Answer::Ok, "Se ha Aprobado correctamente el Documento " + llave);
  Aprobacion(*comprobantes, &dlgAP::cmdAprobar, "dlgAP");
  EXPECT_EQ(sql_->scalar(marcas), "-1/-1");
  EXPECT_FALSE(sql_->rows("SELECT * FROM saldos").isEmpty());
  dialogos().answer(Answer::Ok, "Se ha DesAprobado correctamente el Documento " + llave);
  Aprobacion(*comprobantes, &dlgAP::cmdDesaprobar, "dlgAP_aprobado");
  EXPECT_EQ(sql_->scalar(marcas), "0/0");
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();

  // A voucher of the month whose credit line is missing.
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Ok, Concepto) "
            "VALUES ('X-9''1', 'NC', '9901', " +
                zbt::ado::ValorSQL(s.FechaPrograma.toString("yyyy-MM-dd")) + ", " + zbt::ado::ValorSQL(s.MesActivo) +
                ", " + QString::number(s.SucursalActiva) + ", 0, 'Descuadrado -- {X}')",
            "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito) VALUES "
            "('X-9-1', 'X-9''1', 1, '110505', 700, 0)"});
  // The voucher just inserted debits 700 and credits 0, so it is out by 700. Its key is stored as
  // X-9'1, the doubled quote being only SQL escaping.
  auto* cierre = Abrir<frmCierreMes>("Cierre de Mes");
  ASSERT_TRUE(cierre);
  // Each review's caption on the step button is read whole.
  for (const char* r : {"Mes Incoherente", "Comprobantes de Cartera", "Comprobantes de Contenedores"}) {
    EXPECT_TRUE(zbt::test::TextosCortados(*cierre).isEmpty()) << zbt::test::TextosCortados(*cierre).join("\n").toStdString();
    dialogos().answer(Answer::Ok, QString("No hay inconsistencias perceptibles en ") + r);
    // The same button runs each review in turn, so the three passes use up three answers and leave
    // it on the journal review.
    QTest::mouseClick(cierre->cmdOpcion(0), Qt::LeftButton);
  }
  EXPECT_EQ(cierre->cmdOpcion(0)->text(), "Revisar Integridad  Comprobantes de Diario");
  EXPECT_TRUE(zbt::test::TextosCortados(*cierre).isEmpty()) << zbt::test::TextosCortados(*cierre).join("\n").toStdString();
  QTest::mouseClick(cierre->cmdOpcion(0), Qt::LeftButton);
  RejillaEsp& rejilla = *cierre->RejillaDoc();
  // Two rows are row 0 and the one faulty voucher; the test stops here otherwise, since the steps
  // below read and click row 1.
  ASSERT_EQ(rejilla.Celdas().Rows(), 2) << Textos().join(" | ").toStdString();
  EXPECT_EQ(rejilla.Celdas().TextMatrix(1, 2), "X-9'1");
  Captura(*principal_, "CierreMes");
  const int abiertas = Hijas().size();
  rejilla.Enfocar();
  // visualRect gives viewport coordinates, so the double click goes to the viewport and not to the
  // grid widget itself.
  QTest::mouseDClick(rejilla.Rejilla()->viewport(), Qt::LeftButton, {},
                     rejilla.Rejilla()->visualRect(rejilla.Celdas().index(1, 2)).center());
  QCoreApplication::processEvents();
  ASSERT_EQ(Hijas().size(), abiertas + 1) << Textos().join(" | ").toStdString();
  auto* correccion = qobject_cast<frmMaestroDetalles*>(Hijas().last());
  ASSERT_TRUE(correccion);
  // The quote in the key has to survive the trip from the grid to the window that opens.
  EXPECT_EQ(correccion->Botones->IdRS.toString(), "X-9'1");
  Captura(*principal_, "Correccion");

  auto* libros = Abrir<frmLibros>("Libros Oficiales");
  ASSERT_TRUE(libros);
  Captura(*principal_, "Libros");
  // Accepts the print options as soon as they appear, after checking which report they were opened
  // for.
  zbt::test::AlMostrarse<DlgImpresora> opciones([](DlgImpresora& d) {
    EXPECT_EQ(d.NombreBase, "06GenerarLibroDiario");
    QTest::mouseClick(d.cmdAceptar[0], Qt::LeftButton);
  });
  QTest::mouseClick(libros->Cmd1(1), Qt::LeftButton);
  EXPECT_TRUE(opciones.mostrada());
  int previas = 0;
  // Only visible previews count, and exactly one is expected; TearDown deletes it.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (QString(w->metaObject()->className()).endsWith("frmVistaPrev") && w->isVisible()) {
      ++previas;
      Captura(*w, "LibroDiario");
    }
  EXPECT_EQ(previas, 1);
  // An answer still pending would mean that an expected message, such as one of the three clean
  // reviews, never appeared.
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
}

}  // namespace
