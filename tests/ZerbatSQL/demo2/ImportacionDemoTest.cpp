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

  // A workbook of one sheet named after the table: the header, then the rows.
  QString Libro(const QString& nombre, const std::vector<QVariantList>& filas, const QString& tabla = QStringLiteral("unidadescom"),
                const QVariantList& titulos = {"IdUnidad", "Descripcion", "Abreviatura", "Piezas", "PermitirFraccion"}) {
    const QString ruta = carpeta_.filePath(nombre);
    zbt::workbook::Workbook w;
    auto* h = w.addSheet(zbt::workbook::SheetPosition::Last, tabla);
    for (int c = 0; c < titulos.size(); ++c) h->setValue(1, c + 1, titulos[c]);
    for (int f = 0; f < int(filas.size()); ++f)
      for (int c = 0; c < filas[std::size_t(f)].size(); ++c) h->setValue(f + 2, c + 1, filas[std::size_t(f)][c]);
    EXPECT_TRUE(w.saveAs(ruta));
    return ruta;
  }

  // "Unidades" (or another master) in its grid view, the import button
  // clicked, "Importar" keeping the rows there, the workbook chosen; the
  // import ends with cierre, after the answers scripted beforehand.
  void Importar(const QString& ruta, const QString& cierre, const char* item = "01.2.15") {
    auto v = Abrir<frmMaestro>(QString::fromLatin1(item));
    ASSERT_TRUE(v);
    QTest::mouseClick(v->Botones->cmdBD(ComandoBarra::CambiarVista), Qt::LeftButton);
    RejillaEsp& r = *v->RejillaEsp1;
    ASSERT_TRUE(r.isVisible() && r.BtImp()->isVisible());
    dialogos().choose(1, QStringLiteral("Este documento ya tiene Items.")).openPath(ruta);
    for (const auto& [respuesta, texto] : antesDelCierre_) dialogos().answer(respuesta, texto);
    dialogos().answer(Answer::Ok, cierre);
    QTest::mouseClick(r.BtImp(), Qt::LeftButton);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  }

  std::vector<std::pair<Answer, QString>> antesDelCierre_;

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

// A products workbook with one key on rows 5 and 6: the second row would
// overwrite the first unseen, so it is refused by its row and column naming
// the row the key came in, "Omitir" goes on with the rows below, and the
// counts say exactly what was written.
TEST_F(ImportacionDemo, UnaClaveRepetidaEnElLibroSeRechazaYLasCuentasSonExactas) {
  antesDelCierre_ = {{Answer::Ignore, "la clave << t10dup >> ya vino en la fila 5 (fila 6, columna A: IdProd)"}};
  // Every field of the products form, as its export writes them.
  const QVariantList titulos{"IdProd", "NomProd", "Marca", "Referencia", "CodBarras", "Categoria", "UndComercial",
                             "UndEmpaque", "IVA", "Origen", "StockMin", "Ubicacion", "Alias", "Activo"};
  const auto producto = [](const char* id, const char* nombre, const char* categoria, int unidad) {
    return QVariantList{id, nombre, "TRUPER", "R-1", QStringLiteral("BC-%1").arg(id), categoria, unidad, 1, 1, "NAL", 0, "A-1", "", "No"};
  };
  Importar(Libro(QStringLiteral("productos.xlsx"),
                 {producto("T10A", "PRIMERO 'A'; --", "HER", 1), producto("T10B", "SEGUNDO {X}", "HER", 1),
                  producto("T10C", "TERCERO [X]", "HER", 1), producto("T10DUP", "EL DE LA FILA 5", "HER", 1),
                  producto("t10dup", "EL DE LA FILA 6", "ELE", 2), producto("T10E", "QUINTO", "HER", 1)},
                 QStringLiteral("productos"), titulos),
           QStringLiteral("Proceso terminado...\r\nFilas escritas: 5\r\nFilas omitidas: 1"), "01.2.05");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(CONCAT_WS('|', IdProd, NomProd, Categoria, UndComercial) ORDER BY IdProd SEPARATOR ' ') FROM "
                "productos WHERE IdProd LIKE 'T10%'"),
            "T10A|PRIMERO 'A'; --|HER|1 T10B|SEGUNDO {X}|HER|1 T10C|TERCERO [X]|HER|1 T10DUP|EL DE LA FILA 5|HER|1 T10E|QUINTO|HER|1");
}

}  // namespace
