// Escape in the program's window area, as a person meets it with several
// windows open: a document being typed in one window and Escape pressed in
// the window beside it (the counter, another document, a master window) does
// what that window does with it, and the document keeps what was typed; a
// document window whose search panel was opened and closed leaves, once
// closed, nothing that takes Escape from the counter; an item dialog keeps
// its Escape while the window of its document still holds the focus.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include "Esperar.h"
#include "Digitacion.h"
#include "VentanaModal.h"
#include "ZerbatSQL/counter/frmVentaEL.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"

using namespace zbt::test;
using zbt::ui::Answer;

namespace {

const QString kCerrarVenta = QString::fromUtf8("¿Realmente desea cerrar esta Ventana?");

class EscapeVentanas : public DigitacionConParametros {
 protected:
  QString etiqueta() const override { return QStringLiteral("esc"); }

  // The program's window area, in front and active.
  static void Mostrar(QMdiArea& area) {
    area.resize(1300, 800);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area, zbt::test::kEsperaMs));
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area, zbt::test::kEsperaMs));
  }

  // A launcher entry's window in the area, as the main window shows it: the
  // window closing itself takes its frame with it.
  template <class Ventana>
  QPointer<Ventana> EnArea(const QString& item, QMdiArea& area) {
    QPointer<Ventana> v = Abrir<Ventana>(item, &area).release();
    if (!v) return v;
    v->setAttribute(Qt::WA_DeleteOnClose);
    auto* marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    EXPECT_TRUE(marco);
    if (marco) QObject::connect(v.data(), &QObject::destroyed, marco, &QWidget::close);
    return v;
  }

  // A window of the area brought to the front, as its entry on the main
  // window's bar of open windows brings it.
  static void AlFrente(QWidget* v) {
    auto* marco = qobject_cast<QMdiSubWindow*>(v->parentWidget());
    ASSERT_TRUE(marco && marco->mdiArea());
    marco->mdiArea()->setActiveSubWindow(marco);
    marco->raise();
    QCoreApplication::processEvents();
  }

  // "Facturas de Venta", "Nuevo", a customer and a note typed.
  QPointer<frmDocumentosES> FacturaDigitada(QMdiArea& area) {
    QPointer<frmDocumentosES> v = EnArea<frmDocumentosES>("03.1.10", area);
    if (!v) return v;
    Pulsar(*v->Botones, ComandoBarra::Nuevo);
    EXPECT_TRUE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    Hacer(*v, {"@3", "800100200E", "@8", "ENTREGAR EN 'BODEGA NORTE'"});
    return v;
  }

  // What the invoice holds: still a new record, with what was typed.
  static std::string Factura(frmDocumentosES* v) {
    if (!v) return "closed";
    return (v->Botones->EsNuevo() ? std::string("new ") : std::string("not new ")) +
           v->campo(3).txtCampo()->text().toStdString() + " | " + v->campo(8).txtCampo()->text().toStdString();
  }
  static constexpr const char* kDigitada = "new 800100200E | ENTREGAR EN 'BODEGA NORTE'";
};

// The invoice typed, then in each window beside it a record begun and typed
// into (or the counter's code box clicked) and Escape: that window cancels
// its record or asks before closing; the invoice keeps what was typed.
TEST_F(EscapeVentanas, EscapeEnLaVentanaDeAlLadoNoTocaElDocumentoDigitado) {
  QMdiArea area;
  Mostrar(area);
  QPointer<frmDocumentosES> factura = FacturaDigitada(area);
  ASSERT_TRUE(factura);
  ASSERT_EQ(Factura(factura), kDigitada);

  QPointer<frmDocumentosES> otra = EnArea<frmDocumentosES>("03.1.10", area);
  QPointer<frmMaestro> maestro = EnArea<frmMaestro>("06.2.05", area);
  ASSERT_TRUE(otra && maestro);
  Usuario(QStringLiteral("VENDEDOR"));
  QPointer<frmVentaEL> venta = EnArea<frmVentaEL>("03.1.40", area);
  ASSERT_TRUE(venta);

  {
    SCOPED_TRACE("Venta en Linea");
    Clic(venta->txtCodigo);
    ASSERT_EQ(Foco(), venta->txtCodigo);
    dialogos().answer(Answer::No, kCerrarVenta);
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(dialogos().pending()) << "the counter asked before closing";
    EXPECT_TRUE(venta && venta->isVisible()) << "\"No\" keeps it open";
    EXPECT_EQ(Factura(factura), kDigitada);
  }
  const struct {
    const char* nombre;
    QWidget* ventana;
    BotonesStandard* botones;
  } vecinas[] = {{"another invoice", otra, otra->Botones}, {"a master window", maestro, maestro->Botones}};
  for (const auto& c : vecinas) {
    SCOPED_TRACE(c.nombre);
    AlFrente(c.ventana);
    Pulsar(*c.botones, ComandoBarra::Nuevo);
    ASSERT_TRUE(c.botones->EsNuevo()) << Textos().join(" | ").toStdString();
    ASSERT_TRUE(Foco() && c.ventana->isAncestorOf(Foco())) << "the record begun takes the cursor";
    Escribir("ZZ");
    Tecla(Qt::Key_Escape);
    EXPECT_FALSE(c.botones->EsNuevo()) << "Escape cancels the record of the window it was pressed in";
    EXPECT_EQ(Factura(factura), kDigitada);
  }
  // Escape in the invoice itself still cancels it.
  AlFrente(factura);
  Clic(Caja(factura->campo(8)));
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(factura->Botones->EsNuevo());
  EXPECT_FALSE(dialogos().pending());
}

// A document window whose search panel was opened and closed, then the
// window closed: Escape in the counter still asks before closing it.
TEST_F(EscapeVentanas, UnaVentanaCerradaNoSeQuedaConElEscape) {
  QMdiArea area;
  Mostrar(area);
  QPointer<frmDocumentosES> factura = FacturaDigitada(area);
  ASSERT_TRUE(factura);
  Pulsar(*factura->Botones, ComandoBarra::Cancelar);
  ASSERT_FALSE(factura->Botones->EsNuevo());
  Pulsar(*factura->Botones, ComandoBarra::Buscar);
  ASSERT_TRUE(factura->Botones->EstaBuscando);
  Tecla(Qt::Key_Escape);
  ASSERT_FALSE(factura->Botones->EstaBuscando) << "Escape closes the search panel";
  dialogos().choose(1, QString::fromUtf8("¿Que desea hacer?"));  // "Cerrar Formulario"
  Pulsar(*factura->Botones, ComandoBarra::Salir);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(factura) << "\"Salir\" closes the invoice's window";

  Usuario(QStringLiteral("VENDEDOR"));
  QPointer<frmVentaEL> venta = EnArea<frmVentaEL>("03.1.40", area);
  ASSERT_TRUE(venta);
  Clic(venta->txtCodigo);
  dialogos().answer(Answer::No, kCerrarVenta);
  Tecla(Qt::Key_Escape);
  EXPECT_FALSE(dialogos().pending()) << "the counter asked before closing";
  EXPECT_TRUE(venta && venta->isVisible());
}

// The item dialog of a ticket being edited in the window area, and Escape
// pressed as soon as it shows, while the ticket's window still holds the
// focus: the dialog takes it and closes; the ticket stays in edition.
TEST_F(EscapeVentanas, ElDialogoDeItemsConservaSuEscape) {
  QMdiArea area;
  Mostrar(area);
  QPointer<frmDocumentosES> tiquete = EnArea<frmDocumentosES>("03.1.15", area);
  ASSERT_TRUE(tiquete);
  Pulsar(*tiquete->Botones, ComandoBarra::Ultimo);
  Pulsar(*tiquete->Botones, ComandoBarra::Editar);
  ASSERT_TRUE(tiquete->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  bool visto = false;
  AlMostrarse<FrmItemsCT> persona([&](FrmItemsCT& d) {
    visto = true;
    ASSERT_TRUE(area.isActiveWindow() && tiquete->isAncestorOf(Foco())) << "the ticket's window still holds the focus";
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(tiquete->Botones->EsEditado()) << "Escape went to the ticket behind the dialog";
    if (d.isVisible()) {
      ADD_FAILURE() << "Escape left the item dialog open";
      Clic(d.cmdBD[8]);
    }
  });
  Clic(tiquete->CmdItems);
  EXPECT_TRUE(visto);
  EXPECT_TRUE(tiquete->Botones->EsEditado());
  Pulsar(*tiquete->Botones, ComandoBarra::Cancelar);
  EXPECT_FALSE(dialogos().pending());
}

}  // namespace
