// The official books as a person prints them, offscreen on a scratch company
// with vouchers in the open month: each book asks the print options of its
// own report family and goes to the preview even when the options chose the
// printer; cancelling the options changes nothing and Esc still closes.
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "PruebaContable.h"
#include "ZbtReportes/control/ZbtPrinterCOM.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "ZerbatSQL/accounting/frmLibros.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/RegistroReportes.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"
#include "tests/support/TextosCortados.h"
#include "tests/support/VentanaModal.h"

namespace {

using zbt::ui::Answer;

class LibrosOficiales : public zbt::test::PruebaContable {
 protected:
  void SetUp() override {
    PruebaContable::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes, Sucursal, Ok) VALUES "
              "('A-1', 'NC', '1', '2024-02-05', '2402', 1, -1), ('A-2', 'NC', '2', '2024-03-06', '2403', 1, -1)",
              "INSERT INTO diario (Asiento, CodTransaccion, Orden, Cuenta, Debito, Credito, Concepto) VALUES "
              "('A-1-1', 'A-1', 1, '110505', 1000, 0, 'Aporte'), ('A-1-2', 'A-1', 2, '310505', 0, 1000, 'Aporte'), "
              "('A-2-1', 'A-2', 1, '130505', 500, 0, 'Venta ''C;1'''), ('A-2-2', 'A-2', 2, '413536', 0, 500, 'Venta')"});
    PrepararInformes();
    ventana_ = std::make_unique<frmLibros>();
    ContextoVentana contexto = ContextoDeSesion();
    contexto.anfitrion = &host_;
    ventana_->RecibirContexto(contexto);
    ventana_->show();
  }
  void TearDown() override {
    ventana_.reset();
    QList<QPointer<QWidget>> previas;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (QString(w->metaObject()->className()).endsWith("frmVistaPrev")) previas << w;
    for (const auto& w : previas) delete w.data();
    FijarImpresoraActual({});
    PruebaContable::TearDown();
  }

  // The print options answered with one of their buttons; the families they listed kept.
  void Responder(int boton) {
    eleccion_ = std::make_unique<zbt::test::AlMostrarse<DlgImpresora>>([this, boton](DlgImpresora& d) {
      base_ = d.NombreBase;
      QTest::mouseClick(boton < 0 ? static_cast<QWidget*>(d.CmdCancelar) : d.cmdAceptar[boton], Qt::LeftButton);
    });
  }
  int Previas() const {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (QString(w->metaObject()->className()).endsWith("frmVistaPrev") && w->isVisible()) ++n;
    return n;
  }

  zbt::test::AnfitrionPrueba host_;
  std::unique_ptr<frmLibros> ventana_;
  std::unique_ptr<zbt::test::AlMostrarse<DlgImpresora>> eleccion_;
  QString base_;
};

TEST_F(LibrosOficiales, CadaLibroPideSusOpcionesYVaALaVistaPrevia) {
  EXPECT_EQ(ventana_->ListLibros()->currentRow(), 0);
  EXPECT_EQ(ventana_->Lbl1(1)->text(), "Imprimir Libro Diario");
  EXPECT_EQ(ventana_->lblInfo(0)->text(), "Mes Abierto: 2403");
  EXPECT_EQ(ventana_->lblInfo(1)->text(), "Fecha de Sesion: 15/03/2024");
  const struct {
    const char* nombre;
    const char* base;
  } libros[] = {{"Libro Diario", "06GenerarLibroDiario"},
                {"Libro Mayor y Balance", "06GenerarLibroMayorBalance"},
                {"Libro Inventario y Balance", "06GenerarLibroInventarioBalance"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(libros[i].nombre);
    ventana_->ListLibros()->setCurrentRow(i);
    EXPECT_EQ(ventana_->Lbl1(1)->text(), QString("Imprimir ") + libros[i].nombre);
    Responder(1);  // the printer chosen: the book still goes to the preview
    QTest::mouseClick(ventana_->Cmd1(1), Qt::LeftButton);
    EXPECT_TRUE(eleccion_->mostrada());
    EXPECT_EQ(base_, libros[i].base);
    ASSERT_TRUE(host_.control.ReporteActual());
    EXPECT_EQ(host_.control.ReporteActual()->Titulo, libros[i].nombre);
    EXPECT_EQ(Previas(), i + 1);
    EXPECT_TRUE(QDir(carpeta_.filePath("PDF")).entryList({"*.pdf"}, QDir::Files).isEmpty());
    EXPECT_TRUE(ventana_->SalirCancela());
  }
  EXPECT_TRUE(dialogos().prompts().isEmpty()) << Textos().join(" | ").toStdString();
}

TEST_F(LibrosOficiales, CancelarLasOpcionesNoCambiaNadaYEscCierra) {
  Responder(-1);
  QTest::mouseClick(ventana_->Lbl1(1), Qt::LeftButton);  // the label does what its button does
  EXPECT_TRUE(eleccion_->mostrada());
  EXPECT_EQ(Previas(), 0);
  EXPECT_TRUE(ventana_->SalirCancela());
  dialogos().answer(Answer::No, "¿Esta seguro que desea volver al Munu Principal?");
  QTest::keyClick(ventana_.get(), Qt::Key_Escape);
  EXPECT_TRUE(ventana_->isVisible());
  dialogos().answer(Answer::Yes, "¿Esta seguro que desea volver al Munu Principal?");
  QTest::keyClick(ventana_.get(), Qt::Key_Escape);
  EXPECT_FALSE(ventana_->isVisible());
  EXPECT_FALSE(dialogos().pending());
}

// The session's lines show the company's database whatever the length of
// its name (the test fixture's own names change length from run to run):
// every length from 1 to 80 characters, at the window's design size and
// wider, each line whole by the check the launcher's walk runs, the name in
// the smaller type only when the large one cannot hold it.
TEST_F(LibrosOficiales, LasLineasDeSesionMuestranEnteroUnNombreDeCualquierLargo) {
  const QString base = Programa().NombreBaseDatos, anio = Programa().AnioSesion;
  Programa().AnioSesion = QStringLiteral("2026");
  const QSize diseño = ventana_->size();
  int reducidas = 0;
  for (const QSize tamaño : {diseño, QSize(1600, 900)}) {
    ventana_->resize(tamaño);
    for (const char* patron : {"zt_prg_7940_0_99057_", "empresa_de_demostracion_", "mwmw"})
      for (const QString& nombre : zbt::test::TextosDeCadaLargo(QString::fromLatin1(patron))) {
        SCOPED_TRACE(QStringLiteral("%1 characters, %2 px wide").arg(nombre.size()).arg(tamaño.width()).toStdString());
        Programa().NombreBaseDatos = nombre;
        ventana_->RecibirContexto(ContextoDeSesion());
        EXPECT_EQ(ventana_->lblInfo(2)->text(), "Base de Datos: " + nombre + "2026");
        EXPECT_EQ(zbt::test::TextosCortados(*ventana_), QStringList());
        reducidas += ventana_->lblInfo(2)->font().pointSizeF() < 24;
      }
  }
  EXPECT_GT(reducidas, 0) << "the longest names take a smaller type";
  EXPECT_EQ(ventana_->lblInfo(0)->font().pointSizeF(), 24) << "a line that fits keeps the large type";
  Programa().NombreBaseDatos = base;
  Programa().AnioSesion = anio;
}

}  // namespace
