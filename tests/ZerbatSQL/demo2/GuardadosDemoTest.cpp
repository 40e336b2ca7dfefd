// Saves of the demo company's windows along the paths the record toolbar
// and the grid take besides a plain new record: a product code made by the
// company's pattern, the record read again after it is added and edited, the
// detail of the form definitions window by its constant source, a voucher
// line imported from a workbook into the detail grid, and master rows saved
// through the grid view. Read back with the test's own SQL.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include "DefinicionDemo.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "platform/workbook/Workbook.h"

using zbt::ui::Answer;

namespace {

class GuardadosDemo : public zbt::test::SesionDemoCopias {
 protected:
  QString etiqueta() const override { return QStringLiteral("dgu"); }

  // Typed into a field's box as a user does, then Tab.
  static void Teclear(Campo& c, const QString& texto) {
    c.txtCampo()->setFocus();
    c.txtCampo()->selectAll();
    QTest::keyClicks(c.txtCampo(), texto);
    QTest::keyClick(c.txtCampo(), Qt::Key_Tab);
    QCoreApplication::processEvents();
  }
};

// A new product left without a code takes the one the company's pattern
// makes of its category and the next number, before its statements are
// built; without a pattern the empty code is refused and nothing is saved.
TEST_F(GuardadosDemo, UnProductoSinCodigoTomaElDeSuPatron) {
  Preparar({"DELETE FROM configuracion WHERE Opcion = 'CodProd'"});
  const QString definicion =
      zbt::test::DefinicionCambiada("01", "C0105", {{"[SECCION1]", "IdProd", {{"FormaGenerar", "CODPROD"}}}});
  const std::string productos = Uno("SELECT COUNT(*) FROM productos");
  auto w = AbrirCopia<frmMaestro>(definicion, "C0105");
  ASSERT_TRUE(w);
  w->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  Teclear(w->campo(1), QStringLiteral("OTRA"));
  Teclear(w->campo(5), QStringLiteral("HER"));
  dialogos().answer(Answer::Ok, QStringLiteral("El campo Codigo no puede quedar vacio"));
  w->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_TRUE(w->Botones->EsNuevo());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM productos"), productos);
  w->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  w.reset();

  Preparar({"INSERT INTO configuracion (Opcion, Descripcion, datos) VALUES ('CodProd', 'Codigos', "
            "'[GENERAL]\r\nForGenCodigo = CATCON\r\n[FINSECCION]\r\n')"});
  auto v = AbrirCopia<frmMaestro>(definicion, "C0105");
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  Teclear(v->campo(1), QStringLiteral("SIERRA 'CALADORA' {X}; --"));
  Teclear(v->campo(5), QStringLiteral("HER"));
  EXPECT_EQ(v->campo(5).Descripcion(), "HERRAMIENTAS");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(v->campo(0).Texto().toString(), "HER005") << "the demo has HER001 to HER004";
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', NomProd, Categoria) FROM productos WHERE IdProd = 'HER005'"),
            "SIERRA 'CALADORA' {X}; --|HER");
}

// After an account is added, and after it is edited, the window shows the
// record as the chart's view gives it, not as it was typed: the class,
// group and ledger account are the view's, whatever the boxes held.
TEST_F(GuardadosDemo, LaCuentaGuardadaSeLeeDeNuevoDeLaVista) {
  auto v = Abrir<frmMaestro>("06.2.25");
  ASSERT_TRUE(v);
  const qint64 cuentas = v->Botones->ConjuntoDatos()->recordCount();
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  Teclear(v->campo(0), QStringLiteral("11050510"));
  v->campo(1).setTexto(QStringLiteral("CAJA MENOR 'NORTE' {X}"));
  for (int i : {3, 4, 5}) v->campo(i).setTexto(QStringLiteral("9"));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  ASSERT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  const auto rs = v->Botones->ConjuntoDatos();
  EXPECT_EQ(rs->recordCount(), cuentas + 1);
  EXPECT_EQ(rs->value(u"Codigo").toString(), "11050510") << "the new record is the current one";
  const auto mostrados = [&] {
    return QStringList{v->campo(0).Texto().toString(), v->campo(1).Texto().toString(), v->campo(3).Texto().toString(),
                       v->campo(4).Texto().toString(), v->campo(5).Texto().toString(), v->campo(6).Texto().toString()}
        .join('|')
        .toStdString();
  };
  EXPECT_EQ(mostrados(), "11050510|CAJA MENOR 'NORTE' {X}|1|11|1105|110505");

  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  v->campo(1).setTexto(QStringLiteral("CAJA MENOR 'SUR'; --"));
  v->campo(3).setTexto(QStringLiteral("7"));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  ASSERT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(mostrados(), "11050510|CAJA MENOR 'SUR'; --|1|11|1105|110505");
  EXPECT_EQ(v->Botones->ConjuntoDatos()->value(u"Descripcion").toString(), "CAJA MENOR 'SUR'; --");
  EXPECT_EQ(Uno("SELECT Descripcion FROM puc WHERE Codigo = '11050510'"), "CAJA MENOR 'SUR'; --");
}

// The form definitions window whose detail comes from the constant source
// "12_SQLCAMPOS" shows a definition's fields under it, and none for a new one.
// It is a window kept for root.
TEST_F(GuardadosDemo, ElDetalleDeFuenteConstanteMuestraLosCamposDelFormulario) {
  Preparar({"INSERT INTO formularios (IdForm, Titulo, Tabla) VALUES ('F''1', 'Uno ''{X}''', 'a'), ('F2', 'Dos', 'b')",
            "INSERT INTO campos (IdForm, LlaveComb, IndexC, NomCampo, Titulo) VALUES "
            "('F''1', 'F''1-0', 0, 'Codigo', 'C; --'), ('F''1', 'F''1-1', 1, 'Nombre', '[N]'), ('F2', 'F2-0', 0, 'Otro', 'O')"});
  // The window given to the user, as an installation gives it.
  Preparar({"INSERT INTO menup (CodForm, Titulo, VerEnMenu, PriAdd, PriEdit, PriDelete, SecAdd, SecEdit, SecDelete) "
            "VALUES ('C1215', 'Configuración de formularios', 0, -1, -1, -1, -1, -1, -1)",
            "INSERT INTO privilegios (CodUser, CodForm, Ver, Buscar, PriInsertar, PriEditar, PriEliminar, SecInsertar, "
            "SecEditar, SecEliminar, Filtro) VALUES ('root', 'C1215', -1, -1, -1, -1, -1, -1, -1, -1, '')"});
  Usuario(QStringLiteral("root"));
  auto v = AbrirCopia<frmMaestroDetalles>(
      zbt::test::DefinicionCambiada("12", "C1215", {}, {{"[SECCION2]", "Tipo_Obj_Sql", "CONSTANTE"}}), "C1215");
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Primero);
  ASSERT_EQ(v->campo(0).Texto().toString(), "F'1");
  const RejillaEsp& r = *v->RejillaEsp2;
  QStringList filas;
  for (int f = 1; f < r.Celdas().Rows(); ++f) filas << r.Celdas().TextMatrix(f, 1) + '|' + r.Celdas().TextMatrix(f, 4);
  EXPECT_EQ(filas, (QStringList{"F'1|Codigo", "F'1|Nombre"}));

  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  EXPECT_TRUE(v->Botones->EsNuevo());
  int conDatos = 0;
  for (int f = 1; f < r.Celdas().Rows(); ++f) conDatos += !r.Celdas().TextMatrix(f, 1).isEmpty();
  EXPECT_EQ(conDatos, 0) << "a new definition has no fields yet";
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// A line of a voucher imported from a workbook into its detail grid: the
// sheet is the one named after the voucher's type and the number the window
// shows, and the grid shows the line once the import ends. The manager
// imports at her own level (5), which the import asks for.
TEST_F(GuardadosDemo, LasLineasDeUnComprobanteSeImportanDeUnLibro) {
  SesionActual().NivelUsuario = 5;
  auto v = Abrir<frmMaestroDetalles>("06.1.10");
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(7).setTexto(QStringLiteral("Importado"));
  v->campo(7).txtCampo()->setFocus();
  QCoreApplication::processEvents();
  v->RejillaEsp2->Rejilla()->setFocus();
  QCoreApplication::processEvents();
  ASSERT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  // The import waits until the record is no longer being edited; a voucher
  // without lines is kept as a temporary one.
  dialogos().answer(Answer::Ok, QStringLiteral("TRANSACION TEMPORAL"));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  ASSERT_FALSE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
  const QString id = v->campo(1).Texto().toString();
  const QString numero = v->campo(3).Texto().toString();
  ASSERT_FALSE(numero.isEmpty());

  QTemporaryDir carpeta;
  const QString libro = carpeta.filePath(QStringLiteral("lineas.xlsx"));
  {
    zbt::workbook::Workbook w;
    auto* h = w.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("NC") + numero);
    const QVariantList filas[] = {
        {"Cuenta", "Tercero", "Concepto", "Debito", "Credito"},
        {"110505", "79555123C", "Pago {X}; -- [Y]\nsegunda linea", 1500.25, "0"},
        {"130505", "79555123C", "Cruce 'uno'; --", "0", 1500.25},
    };
    for (int f = 0; f < int(std::size(filas)); ++f)
      for (int c = 0; c < int(filas[f].size()); ++c) h->setValue(f + 1, c + 1, filas[f][c]);
    ASSERT_TRUE(w.saveAs(libro));
  }
  dialogos().openPath(libro).answer(Answer::Ok, QStringLiteral("Proceso terminado..."));
  QTest::mouseClick(v->RejillaEsp2->BtImp(), Qt::LeftButton);
  // Every line of the sheet, in order, keyed by the voucher and its own number.
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT_WS(':', Cuenta, Tercero, Concepto, Debito, Credito) "
                "ORDER BY CAST(SUBSTRING_INDEX(Asiento, '-', -1) AS UNSIGNED) SEPARATOR ' ') "
                "FROM diario WHERE CodTransaccion = " + zbt::ado::ValorSQL(id)),
            "110505:79555123C:Pago {X}; -- [Y]\nsegunda linea:1500.2500:0.0000 130505:79555123C:Cruce 'uno'; --:0.0000:1500.2500");
  EXPECT_EQ(Uno("SELECT COUNT(DISTINCT Asiento) FROM diario WHERE Asiento LIKE CONCAT(CodTransaccion, '-%') AND "
                "SUBSTRING_INDEX(Asiento, '-', -1) REGEXP '^[1-9][0-9]*$' AND CodTransaccion = " +
                zbt::ado::ValorSQL(id)),
            "2");
  EXPECT_EQ(v->RejillaEsp2->Celdas().TextMatrix(1, 3), "110505") << "the grid shows the imported line (Cuenta, field 2)";
}

// Categories typed into the grid view of their window: a row is saved as
// the cursor leaves it, and an edited one by the key it had.
TEST_F(GuardadosDemo, LasCategoriasSeGuardanDesdeLaVistaDeRejilla) {
  auto v = Abrir<frmMaestro>("01.2.10");
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::CambiarVista);
  RejillaEsp& r = *v->RejillaEsp1;
  ASSERT_TRUE(r.isVisible());
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  r.BtRej_Click(0);
  const int fila = r.Celdas().Rows() - 1;
  const auto escribir = [&](int campo, const QString& texto) {
    r.Rejilla()->setCurrentIndex(r.Celdas().index(fila - 1, campo));
    for (QChar ch : texto) {
      QWidget* w = r.EditorAbierto() ? static_cast<QWidget*>(r.EditorAbierto()) : r.Rejilla();
      QTest::keyClicks(w, QString(ch));
    }
    if (r.EditorAbierto()) QTest::keyClick(r.EditorAbierto(), Qt::Key_Return);
    QCoreApplication::processEvents();
  };
  escribir(0, QStringLiteral("T'{X}"));
  escribir(1, QStringLiteral("TORNILLERIA [X]; -- 'A'"));
  r.Rejilla()->setCurrentIndex(r.Celdas().index(0, 1));
  QCoreApplication::processEvents();
  EXPECT_EQ(Uno("SELECT Descripcion FROM categorias WHERE IdCategoria = 'T''{X}'"), "TORNILLERIA [X]; -- 'A'")
      << Textos().join(" | ").toStdString();
}

}  // namespace
