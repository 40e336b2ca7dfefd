#pragma once
// A person at the keyboard and the mouse in front of a demo window: clicks on
// a field's own box and on the toolbar's real buttons, keys sent to whatever
// has the focus, one at a time as a keyboard sends them, and what reached the
// database read back with the test's own SQL. The test never calls the
// window's own members to put a value in or to run a command: what a person
// cannot do, it does not do either, so a key that lands in the wrong field
// shows in the row written.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "Esperar.h"
#include "ListaModal.h"
#include "Persona.h"
#include "VentanaModal.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/items/ComandosItems.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "tests/ZerbatSQL/demo2/EmpresaDemo.h"

namespace zbt::test {

using namespace persona;

class Digitacion : public SesionDemo {
 protected:
  // The window of a launcher entry, in front and active, as a person finds it.
  template <class Ventana>
  std::unique_ptr<Ventana> AbrirActiva(const QString& item) {
    auto v = Abrir<Ventana>(item);
    if (!v) return v;
    v->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(v.get(), zbt::test::kEsperaMs));
    return v;
  }

  // The last document of a launcher entry (or the one `documento` moves to)
  // in edit mode, "Items" clicked and the dialog of that class worked by
  // `persona` once it shows; whatever the person left in hand is cancelled,
  // then the dialog left.
  template <class Dialogo>
  void EnItems(const QString& item, const std::function<void(Dialogo&)>& persona, ComandoBarra documento = ComandoBarra::Ultimo) {
    auto v = AbrirActiva<frmDocumentosES>(item);
    ASSERT_TRUE(v);
    EnItems<Dialogo>(*v, persona, documento);
  }
  // The same in a documents window already open (over a company's own
  // copy of a definition, say).
  template <class Dialogo>
  void EnItems(frmDocumentosES& ventana, const std::function<void(Dialogo&)>& persona, ComandoBarra documento = ComandoBarra::Ultimo) {
    frmDocumentosES* v = &ventana;
    v->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(v, zbt::test::kEsperaMs));
    v->Botones->cmdBD_Click(documento);
    doc_ = v->Botones->IdRS.toString();
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
    AlMostrarse<Dialogo> usuario([&](Dialogo& d) {
      d.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d, zbt::test::kEsperaMs));
      persona(d);
      for (int i = 0; i < 3 && d.isVisible(); ++i) QTest::keyClick(&d, Qt::Key_Escape);
    });
    Clic(v->CmdItems);
    EXPECT_TRUE(usuario.mostrada());
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }

  // "Nuevo" clicked in a line dialog and a product code typed and entered:
  // the new line in hand and the focus on its quantity, or why not.
  template <class Dialogo>
  ::testing::AssertionResult LineaNueva(Dialogo& d, const char* codigo) {
    Clic(d.cmdBD[ComandoItems::Nuevo]);
    if (!d.ItemNuevo) return ::testing::AssertionFailure() << "\"Nuevo\" left no new line";
    Escribir(codigo);
    Tecla(Qt::Key_Return);
    if (Foco() != Caja(*d.Campos[2])) return ::testing::AssertionFailure() << "the code did not pass the focus to the quantity";
    return ::testing::AssertionSuccess();
  }

  // The lines of that document in a table, in order, the columns joined by ":".
  std::string Lineas(const char* tabla, const char* columnas) {
    return Uno(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(':', %1) ORDER BY Orden SEPARATOR ' '), '') FROM %2 "
                              "WHERE DocRelacionado = ")
                   .arg(QLatin1String(columnas), QLatin1String(tabla)) +
               zbt::ado::ValorSQL(doc_));
  }

  // No message the user saw carries the server's own words.
  void SinIngles() {
    static const char* const kIngles[] = {"Column",     "cannot be null", "Duplicate entry", "doesn't have", "Unknown",
                                          "for key",    "SQL syntax",     "Data too long",   "Incorrect",    "constraint"};
    for (const Prompt& p : dialogos().prompts())
      for (const char* palabra : kIngles)
        EXPECT_FALSE(p.text.contains(QLatin1String(palabra))) << "English on screen: " << p.text.toStdString();
  }

  // The document EnItems worked on.
  QString doc_;
};

// The same, with the company's parameters read as the login reads them: the
// item dialogs and the counter take their rules from them.
class DigitacionConParametros : public Digitacion {
 protected:
  void SetUp() override {
    Digitacion::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(CargarParametrosGenerales(SesionActual()));
  }
};

}  // namespace zbt::test
