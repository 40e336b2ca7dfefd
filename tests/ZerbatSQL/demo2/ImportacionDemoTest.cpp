// A workbook imported through the grid view of a demo master window as a
// person does it: the grid's import button, the questions answered, the
// sheet named after the table. Flag cells read the yes and no words the
// record toolbar reads, number cells read as typed amounts; a cell that
// reads as neither stops the import, told by its row and column, with
// nothing written. Read back with the test's own SQL.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

#include "EmpresaDemo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/sesion/UsuarioEmpresas.h"
#include "platform/workbook/Workbook.h"

using zbt::ui::Answer;

namespace {

class ImportacionDemo : public zbt::test::SesionDemo {
 protected:
  QString etiqueta() const override { return QStringLiteral("dim"); }

  // The manager's level, as the login reads it: the import's permission is asked for it.
  void SetUp() override {
    SesionDemo::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(CargarUsuarioYEmpresas(ed_, SesionActual())) << Textos().join(" | ").toStdString();
  }

  // A workbook of one sheet "unidadescom": the header, then the rows.
  QString Libro(const QString& nombre, const std::vector<QVariantList>& filas) {
    const QString ruta = carpeta_.filePath(nombre);
    zbt::workbook::Workbook w;
    auto* h = w.addSheet(zbt::workbook::SheetPosition::Last, QStringLiteral("unidadescom"));
    const QVariantList titulos{"IdUnidad", "Descripcion", "Abreviatura", "Piezas", "PermitirFraccion"};
    for (int c = 0; c < titulos.size(); ++c) h->setValue(1, c + 1, titulos[c]);
    for (int f = 0; f < int(filas.size()); ++f)
      for (int c = 0; c < filas[std::size_t(f)].size(); ++c) h->setValue(f + 2, c + 1, filas[std::size_t(f)][c]);
    EXPECT_TRUE(w.saveAs(ruta));
    return ruta;
  }

  // "Unidades" in its grid view, the import button clicked, "Importar"
  // keeping the rows there, the workbook chosen; the import ends with cierre.
  void Importar(const QString& ruta, const QString& cierre) {
    auto v = Abrir<frmMaestro>("01.2.15");
    ASSERT_TRUE(v);
    QTest::mouseClick(v->Botones->cmdBD(ComandoBarra::CambiarVista), Qt::LeftButton);
    RejillaEsp& r = *v->RejillaEsp1;
    ASSERT_TRUE(r.isVisible() && r.BtImp()->isVisible());
    dialogos().choose(1, QStringLiteral("Este documento ya tiene Items.")).openPath(ruta).answer(Answer::Ok, cierre);
    QTest::mouseClick(r.BtImp(), Qt::LeftButton);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  }

  std::string Unidades(const char* desde, const char* hasta) {
    return Uno(QStringLiteral("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS('|', IdUnidad, Descripcion, Piezas, PermitirFraccion) ORDER BY IdUnidad "
                              "SEPARATOR ' '), '') FROM unidadescom WHERE IdUnidad BETWEEN %1 AND %2")
                   .arg(QLatin1String(desde), QLatin1String(hasta)));
  }
};

TEST_F(ImportacionDemo, LasBanderasYLasCifrasDeUnLibroSeLeenComoSeTeclean) {
  Importar(Libro(QStringLiteral("unidades.xlsx"),
                 {{901, "CAJA 'X'; --", "CJ", "1.234,50", QString::fromUtf8("Sí")},
                  {902, "PAR", "PR", 2, "No"},
                  {903, "DOCENA", "DC", "12", "si"},
                  {904, "GRUESA", "GR", "1,5", "Verdadero"},
                  {905, "MEDIA", "MD", 0.5, "falso"},
                  {906, "BULTO", "BL", "-12,25", "S"}}),
           QStringLiteral("Proceso terminado..."));
  EXPECT_EQ(Unidades("901", "906"),
            "901|CAJA 'X'; --|1234.5000|-1 902|PAR|2.0000|0 903|DOCENA|12.0000|-1 904|GRUESA|1.5000|-1 "
            "905|MEDIA|0.5000|0 906|BULTO|-12.2500|-1");
}

// One cell that reads as no flag, or as no number, stops the import at its
// row: told with its row and its column, and the rows before it are not kept.
TEST_F(ImportacionDemo, UnaCeldaQueNoSeLeeDetieneLaImportacionYDiceDonde) {
  const struct {
    const char* archivo;
    QVariant piezas, fraccion;
    const char* aviso;
  } kCasos[] = {
      {"bandera.xlsx", "1", QString::fromUtf8("quizás"), "<< quizás >> no es Sí ni No (fila 3, columna E: PermitirFraccion)"},
      {"cifra.xlsx", "1e5", "No", "<< 1e5 >> no es un número (fila 3, columna D: Piezas)"},
      {"marcas.xlsx", "{X}; --", "No", "<< {X}; -- >> no es un número (fila 3, columna D: Piezas)"},
  };
  for (const auto& c : kCasos) {
    SCOPED_TRACE(c.archivo);
    Importar(Libro(QString::fromLatin1(c.archivo), {{911, "UNO", "U1", "1", "No"}, {912, "DOS", "U2", c.piezas, c.fraccion}}),
             QString::fromUtf8(c.aviso));
    EXPECT_EQ(Unidades("911", "912"), "") << "nothing written";
  }
}

}  // namespace
