// The lines of the documents the program carries change only where their
// checks run. In the lines grid of every documents definition no stored
// column takes a typed value, the keypad (F9) or a new record (F3), while
// the item dialog the definition names is there to change them; and the
// grid's "Eliminar" keeps a purchase line that already went into its
// product's cost, as the item dialogs keep it. Each window is the real one,
// opened by class name over the definition as the launcher opens it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QToolButton>
#include <QTableView>
#include <QTest>

#include "DialogosConAccion.h"
#include "SesionDocumentos.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/controls/CeldasRejilla.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/DialogoItems.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtApp/cCampos.h"
#include "platform/ui/WindowFactory.h"
#include "tests/ZerbatSQL/controls/AbridorNuevoContado.h"

using zbt::ui::Answer;

namespace {

class LineasDocumento : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("ldo"); }
  zbt::test::CompanyDatabase::Contenido contenido() const override { return zbt::test::CompanyDatabase::Contenido::EmpresaDemo; }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::SesionDeGerente(SesionActual(), ed_, 1);
    RegistrarAreas();
    CargarTeclasAtajo();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  }

  // A cell of the lines grid worked: a key typed (whether a cell editor
  // opens for it; one that did is left with Escape), then F9 and F3.
  static bool Trabajar(RejillaEsp& r, int fila, int columna) {
    r.Rejilla()->setCurrentIndex(r.Celdas().index(fila - 1, columna - 1));
    QTest::keyClick(r.Rejilla(), '5');
    const bool editor = r.EditorAbierto() != nullptr;
    if (editor) QTest::keyClick(r.EditorAbierto(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    QTest::keyClick(r.Rejilla(), Qt::Key_F9);
    QTest::keyClick(r.Rejilla(), Qt::Key_F3);
    return editor;
  }
};

// Every documents definition: in edit mode the row for a new line takes
// nothing in a column that is stored, by typing, by the keypad or by a new record; the
// definition's item dialog is one the program has (the entry transfers take
// their lines from the exit they receive, and name none).
TEST_F(LineasDocumento, LasColumnasGuardadasDeLasLineasNoSeDigitan) {
  zbt::ui::registerWindow(QStringLiteral("frmCalculadora"), [](QWidget* p) { return new CalculadoraProvisional(p); });
  zbt::test::AbridorNuevoContado nuevos(QStringLiteral("HER001"));
  const struct {
    const char* codigo;
    const char* dialogo;
  } casos[] = {
      {"P0105", "FrmItemsDE"},  {"P0110", "FrmItemsFV"},  {"P0111", "FrmItemsFV"},  {"P0113", "FrmItemsMI"},
      {"P0114", "FrmItemsFV"},  {"P0115", "FrmItemsTS"},  {"P0118", "FrmItemsIMP"}, {"P0120", ""},
      {"P0125", "FrmItemsDE"},  {"P0130", "FrmItemsFV"},  {"P0135", "FrmItemsDE"},  {"P0205", "FrmItemsDE"},
      {"P0210", "FrmItemsDE"},  {"P0215", "FrmItemsIMP"}, {"P0305", "FrmItemsFV"},  {"P0310", "FrmItemsFV"},
      {"P0315", "FrmItemsCT"},  {"P0317", "FrmItemsDS"},  {"P0320", "FrmItemsPC"},  {"P0325", "FrmItemsCC"},
      {"P0327", "FrmItemsFVC"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.codigo);
    auto v = zbt::test::AbrirDefinicion(ed_, QLatin1String(c.codigo));
    ASSERT_TRUE(v && !v->Cancelado);
    // The window in edit mode as "Nuevo" and "Editar" leave it, its grid
    // with a row for a new line.
    v->Botones->ModoBotones(ModoBarra::Edicion);
    RejillaEsp& r = *v->Rejilla;
    ASSERT_TRUE(r.PrincipalModEdit);
    const int fila = r.Celdas().Rows() - 1;
    ASSERT_GE(fila, 1) << "a row for a new line";
    QStringList guardadas;
    for (int col = 1; col <= r.cmps->Count(); ++col) {
      const auto campo = r.cmps->Item(col);
      if (!campo || campo->CampoAct.trimmed().isEmpty()) continue;
      guardadas << campo->Nombre;
      EXPECT_FALSE(Trabajar(r, fila, col)) << "a cell editor on " << campo->Nombre.toStdString();
      EXPECT_EQ(r.Celdas().TextMatrix(fila, col), QString()) << campo->Nombre.toStdString();
    }
    EXPECT_TRUE(guardadas.contains(QStringLiteral("Cant"), Qt::CaseInsensitive)) << guardadas.join(',').toStdString();
    EXPECT_FALSE(r.FilaModificada());
    EXPECT_EQ(nuevos.abiertos(), 0);
    EXPECT_FALSE(dialogos().pending());

    const auto clase = DialogoItemsDe(v->FrmCfg->InterfaceItems, v->FrmCfg->SeccionM().ObjetoSQL, 0);
    EXPECT_EQ(clase.value_or(QString()), QLatin1String(c.dialogo));
    if (clase) {
      std::unique_ptr<QWidget> d(zbt::ui::createWindow(*clase));
      EXPECT_TRUE(qobject_cast<DialogoItems*>(d.get())) << "the program has the dialog";
    }
    v->Botones->ModoBotones(ModoBarra::Navegacion);
  }
}

// The grid's own "Eliminar" on a purchase: a line that already went into
// its product's cost stays, with the item dialogs' words; one that did not
// is deleted after the question.
TEST_F(LineasDocumento, EliminarEnLaRejillaGuardaLaLineaQueYaAfectoCosto) {
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
            "('ZZ-9', 'FC', '9', '900777888E', 1, (SELECT MAX(Mes) FROM documentosentrada d), 0)",
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA, AfectoCosto) "
            "VALUES ('ZZ-9-1', 'ZZ-9', 1, 'HER001', 1234.5, 100, 0, 0, -1), ('ZZ-9-2', 'ZZ-9', 2, 'HER002', 2, 50, 0, 0, 0)"});
  auto v = zbt::test::AbrirDefinicion(ed_, QStringLiteral("P0205"));
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
  ASSERT_EQ(v->Botones->IdRS.toString(), "ZZ-9");
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  RejillaEsp& r = *v->Rejilla;
  const auto lineas = [&] {
    return sql_->rows("SELECT CONCAT_WS('|', IdEntrada, Cant + 0) FROM itemsentradas WHERE DocRelacionado = 'ZZ-9' ORDER BY Orden")
        .join(' ')
        .toStdString();
  };
  QToolButton* eliminar = r.BtRej(4);
  ASSERT_EQ(eliminar->toolTip(), "Eliminar");
  ASSERT_TRUE(eliminar->isEnabled());

  r.Rejilla()->setCurrentIndex(r.Celdas().index(0, 3));
  dialogos().answer(Answer::Ok, "Este Item ya Afectó Costo. No se puede Eliminar en este momento");
  QTest::mouseClick(eliminar, Qt::LeftButton);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(lineas(), "ZZ-9-1|1234.5000 ZZ-9-2|2.0000");

  r.Rejilla()->setCurrentIndex(r.Celdas().index(1, 3));
  dialogos().answer(Answer::Yes, "Esta seguro que desea borrar el Item");
  QTest::mouseClick(eliminar, Qt::LeftButton);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(lineas(), "ZZ-9-1|1234.5000");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}


// The grid's own "Eliminar" on a line of a document that another
// workstation approved or pre-approved while it was being edited, before
// the click or while the grid's question is up: the line stays, with the
// words the edit and the item dialogs give; with no mark it is deleted.
TEST_F(LineasDocumento, EliminarEnLaRejillaRespetaUnDocumentoAprobadoEntretanto) {
  Preparar({"INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Mes, Puesto) VALUES "
            "('ZZ-8', 'FC', '8', '900777888E', 1, (SELECT MAX(Mes) FROM documentosentrada d), 0)",
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA, AfectoCosto) "
            "VALUES ('ZZ-8-1', 'ZZ-8', 1, 'HER001', 1, 100, 0, 0, 0), ('ZZ-8-2', 'ZZ-8', 2, 'HER002', 2, 50, 0, 0, 0)"});
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  const QString pregunta = QStringLiteral("Esta seguro que desea borrar el Item");
  const struct {
    const char* marca;  // set by the other workstation; nullptr: none
    bool alPreguntar;   // while the question is up, else before the click
    QString aviso;
    std::string quedan;
  } casos[] = {
      {"Aprobado", false, "Este Documento Ya Fue APROBADO no se puede Modoficar", "ZZ-8-1 ZZ-8-2"},
      {"PreAprobado", false, "Este Documento fue PREAPROBADO mientras se editaba", "ZZ-8-1 ZZ-8-2"},
      {"Aprobado", true, "Este Documento Ya Fue APROBADO no se puede Modoficar", "ZZ-8-1 ZZ-8-2"},
      {"PreAprobado", true, "Este Documento fue PREAPROBADO mientras se editaba", "ZZ-8-1 ZZ-8-2"},
      {nullptr, false, {}, "ZZ-8-2"},
  };
  const auto lineas = [&] {
    return sql_->rows("SELECT IdEntrada FROM itemsentradas WHERE DocRelacionado = 'ZZ-8' ORDER BY Orden").join(' ').toStdString();
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.marca ? c.marca : "none") + (c.alPreguntar ? " while asked" : ""));
    dialogos().reset();
    Preparar({"UPDATE documentosentrada SET Aprobado = 0, PreAprobado = 0 WHERE IdDocEnt = 'ZZ-8'"});
    auto v = zbt::test::AbrirDefinicion(ed_, QStringLiteral("P0205"));
    ASSERT_TRUE(v && !v->Cancelado);
    v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
    ASSERT_EQ(v->Botones->IdRS.toString(), "ZZ-8");
    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
    const QString marcar = c.marca ? QStringLiteral("UPDATE documentosentrada SET %1 = -1 WHERE IdDocEnt = 'ZZ-8'").arg(c.marca) : QString();
    if (c.marca && !c.alPreguntar) {
      ASSERT_TRUE(otro->ExecuteSQL(marcar));
    }
    zbt::test::DialogosConAccion conAccion;
    conAccion.durante = [&](const zbt::ui::MessageRequest& m) {
      if (c.marca && c.alPreguntar && m.text.startsWith(pregunta)) {
        EXPECT_TRUE(otro->ExecuteSQL(marcar)) << otro->LastErrorDesc().toStdString();
      }
    };
    if (!c.marca || c.alPreguntar) dialogos().answer(Answer::Yes, pregunta);
    if (c.marca) dialogos().answer(Answer::Ok, c.aviso);
    RejillaEsp& r = *v->Rejilla;
    r.Rejilla()->setCurrentIndex(r.Celdas().index(0, 3));
    QTest::mouseClick(r.BtRej(4), Qt::LeftButton);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(lineas(), c.quedan);
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
}

}  // namespace
