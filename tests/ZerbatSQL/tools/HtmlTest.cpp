// The HTML report writer and the list export: the page a browser reads, its
// thumbnails, its styling, and the dialogs around it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>

#include "PaginaHtml.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/tools/FiltroArchivos.h"
#include "ZerbatSQL/tools/clsHtml.h"
#include "ZerbatSQL/tools/mHTML.h"
#include "libs/ZbtApp/cCampos.h"
#include "platform/recordset/Recordset.h"
#include "tests/support/ScriptedDialogs.h"

using namespace zbt::recordset;
using zbt::test::LeerPagina;
using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

// Exports small record sets and a tree widget to HTML in a temporary folder, then reads the pages
// back and compares titles, cells, links and thumbnails with what went in. The tests drive either
// ExportarRsHTML, with its folder and open dialogs, or clsHtml directly with an output path.
// Dialogs are answered from a queue filled before each call, and the fixture fails if answers
// remain. The texts here carry quotes, markup and line breaks, so that a missing escape shows up
// as a changed cell.
const QString kDescripcion = QStringLiteral("Tornillo 3/8\" <acero> & 'galv'");
const QString kMultilinea = QString::fromUtf8("línea uno\r\nlínea dos -- ; {X} [X]");
const QString kCodigoRaro = QStringLiteral("O'Re&<1");

// Codigo, Descripcion, CostoVal, Cant, Fecha: a photo in upper case, one in
// mixed case, one missing, and a code no file can carry.
RecordsetPtr productos() {
  // Builds a new set on each call, so one export cannot hand its cursor position or changes to the
  // next.
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Codigo"), adVarChar, 20);
  rs->appendField(QStringLiteral("Descripcion"), adVarWChar, 200);
  rs->appendField(QStringLiteral("CostoVal"), adNumeric, 0, 0, 18, 2);
  rs->appendField(QStringLiteral("Cant"), adInteger, 4);
  rs->appendField(QStringLiteral("Fecha"), adDBDate);
  rs->open();
  RowAppender a(*rs);
  a.addRow({QStringLiteral("Ab1"), kDescripcion, 1500, 10, QDate(2026, 1, 31)});
  a.addRow({QStringLiteral("c-2"), kMultilinea, 2, QVariant(), QVariant()});
  a.addRow({QStringLiteral("zz9"), QStringLiteral("Sin foto"), 3, 0, QDate(1900, 1, 1)});
  // Written as a subtraction because 2147483648 does not fit an int: -2147483648 would be a wider
  // type, and the QVariant would hold that type instead.
  a.addRow({kCodigoRaro, QStringLiteral("x"), 4, -2147483647 - 1, QDate(9999, 12, 31)});
  a.finish();
  return rs;
}

void foto(const QString& ruta, QSize tamano) {
  QImage img(tamano, QImage::Format_RGB32);
  // A plain fill is enough, since the tests look at the format and size of the thumbnails and not
  // at their picture.
  img.fill(QColor(200, 30, 60));
  // The format is named, so the odd capitals of the extensions play no part in how the file is
  // written. The folder must exist already, because save() does not create it.
  ASSERT_TRUE(img.save(ruta, "JPG"));
}

// Gives each test two photos, an output folder that does not exist yet, and an establishment name
// full of markup. The program state is shared by the whole process, so it is reset before the test
// fills it and again afterwards.
class Html : public ::testing::Test {
 protected:
  void SetUp() override {
    scriptedDialogs().reset();
    ReiniciarPrograma();
    ASSERT_TRUE(dir_.isValid());
    fotos_ = dir_.filePath(QStringLiteral("fotos"));
    salida_ = dir_.filePath(QStringLiteral("salida"));
    QDir().mkpath(fotos_);
    // The codes are Ab1 and c-2 while the files are AB1.JPG and C-2.Jpg, so a photo is found only
    // if the search ignores case.
    foto(fotos_ + QStringLiteral("/AB1.JPG"), {640, 480});
    foto(fotos_ + QStringLiteral("/C-2.Jpg"), {300, 900});
    Programa().CarpetaFotos = fotos_;
    SesionActual().EstablecimientoActivo = QString::fromUtf8("Ferretería <Uno> & Cía");
  }
  void TearDown() override {
    EXPECT_FALSE(scriptedDialogs().pending()) << "answers left in the queue";
    ReiniciarPrograma();
  }
  // The list export into the output folder, through its dialogs.
  void exportar(const RecordsetPtr& rs) {
    // The export asks for the folder first and, once the page is written, whether to open it; both
    // answers have to be waiting.
    scriptedDialogs().folder(salida_).openWith(true);
    ExportarRsHTML(SesionActual(), rs, QStringLiteral("Codigo"), nullptr, QString(), nullptr);
  }
  QString pagina() const { return salida_ + QStringLiteral("/reporte.html"); }
  QByteArray texto(const QString& ruta) const {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    return f.readAll();
  }

  QTemporaryDir dir_;
  QString fotos_, salida_;
};

TEST_F(Html, TheListExportWritesAPageThatReadsBackWithItsThumbnailsAndValues) {
  // The thumbnail folder is there beforehand with a file of the user's, which both exports below
  // must leave alone.
  QDir().mkpath(salida_ + QStringLiteral("/imagenes"));
  foto(salida_ + QStringLiteral("/imagenes/mio.jpg"), {10, 10});
  exportar(productos());

  const auto& prompts = scriptedDialogs().prompts();
  ASSERT_EQ(prompts.size(), 2);
  EXPECT_EQ(prompts[0].title, QStringLiteral("seleccionar un directorio para exportar el Listview"));
  EXPECT_EQ(scriptedDialogs().openedWithProgram(), QStringList{pagina()});

  const auto p = LeerPagina(pagina());
  // Five fields give four titles after the blank one of the thumbnail column: CostoVal is left
  // out, and its 1500 must not turn up in the page either.
  EXPECT_EQ(p.titulos, (QStringList{"", "Codigo", "Descripcion", "Cant", "Fecha"}));
  ASSERT_EQ(p.filas.size(), 4);
  // The key column is written with two no-break spaces in front; they are cut off again below to
  // rebuild the image name.
  const QString nbsp2 = QString(2, QChar(0xA0));
  const struct {
    QStringList celdas;
    bool conFoto;
  } esperadas[] = {
      {{"", nbsp2 + "Ab1", kDescripcion, "10", "31/01/2026"}, true},
      {{"", nbsp2 + "c-2", kMultilinea, "", ""}, true},
      {{"", nbsp2 + "zz9", "Sin foto", "0", "01/01/1900"}, false},
      {{"", nbsp2 + kCodigoRaro, "x", "-2147483648", "31/12/9999"}, false},
  };
  for (int i = 0; i < 4; ++i) {
    const auto& f = p.filas[i];
    EXPECT_EQ(f.celdas, esperadas[i].celdas) << "row " << i;
    // Four values for five cells: the thumbnail cell has no entry in this list.
    EXPECT_EQ(f.alineacion, QStringList(4, QStringLiteral("Center")));
    const QString enlace = QUrl::fromPercentEncoding(f.imagen.toLatin1());
    // The link takes the code as spelt in the data, so AB1.JPG becomes imagenes/Ab1.jpg. It is
    // percent-encoded in the page, which lets O'Re&<1 come back whole.
    EXPECT_EQ(enlace, QStringLiteral("imagenes/") + f.celdas[1].mid(2) + QStringLiteral(".jpg"));
    EXPECT_EQ(f.alterna, QStringLiteral("SINFOTO"));
    const QString miniatura = salida_ + QLatin1Char('/') + enlace;
    // A row without a photo still has its link, and the browser falls back on the alternative
    // text; only the file is missing.
    EXPECT_EQ(QFile::exists(miniatura), esperadas[i].conFoto) << enlace.toStdString();
    if (!esperadas[i].conFoto) continue;
    QImageReader lector(miniatura);
    EXPECT_EQ(lector.format(), QByteArray("jpeg"));
    // The sources are 640x480 and 300x900, so the thumbnail has the requested size whatever the
    // proportions of the photo.
    EXPECT_EQ(lector.size(), QSize(128, 128));
  }
  EXPECT_TRUE(p.textos.contains(QString::fromUtf8("Ferretería <Uno> & Cía\r\n")));
  EXPECT_TRUE(p.textos.contains(QStringLiteral("Cliente:  Medio de Pago: ")));
  EXPECT_FALSE(texto(pagina()).contains("1500"));
  EXPECT_TRUE(texto(pagina()).endsWith("</HTML>\r\n"));

  // The second export into the same folder takes away the thumbnail of a
  // photo gone since, and leaves the user's own file.
  ASSERT_TRUE(QFile::remove(fotos_ + QStringLiteral("/AB1.JPG")));
  exportar(productos());
  EXPECT_FALSE(QFile::exists(salida_ + QStringLiteral("/imagenes/Ab1.jpg")));
  EXPECT_TRUE(QFile::exists(salida_ + QStringLiteral("/imagenes/c-2.jpg")));
  EXPECT_TRUE(QFile::exists(salida_ + QStringLiteral("/imagenes/mio.jpg")));
}

TEST_F(Html, FieldDefinitionsGiveTitlesFormatsAndAlignment) {
  auto rs = Recordset::create();
  rs->appendField(QStringLiteral("Codigo"), adVarChar, 20);
  rs->appendField(QStringLiteral("NomProd"), adVarChar, 60);
  rs->appendField(QStringLiteral("Precio"), adNumeric, 0, 0, 18, 2);
  rs->open();
  {
    RowAppender a(*rs);
    a.addRow({QStringLiteral("A"), QStringLiteral("Martillo & <cia>"), 1234.5});
    a.finish();
  }
  zbt::app::cCampos campos;
  // Four definitions meet a set of three fields: PrecioVenta01 is not in it. The blanks around
  // Codigo must be trimmed from the title, and the markup in Precio <$> must survive as text.
  const struct {
    const char* nombre;
    const char* titulo;
    int alineacion;
    const char* formato;
  } defs[] = {{"Codigo", " Codigo ", 0, ""}, {"NomProd", "Nombre", 2, ""}, {"PrecioVenta01", "PrecioVenta", 1, "Currency"},
              {"Precio", "Precio <$>", 7, "Currency"}};
  for (const auto& d : defs) {
    auto c = std::make_shared<zbt::app::cCampo>();
    c->Nombre = QString::fromLatin1(d.nombre);
    c->Titulo = QString::fromLatin1(d.titulo);
    c->Alineacion = d.alineacion;
    c->Formato = QString::fromLatin1(d.formato);
    campos.Add(c, c->Nombre);
  }
  clsHtml html;
  html.setAlignFontCell(0);
  html.setOutputPath(salida_ + QStringLiteral("/lista.html"));
  ASSERT_TRUE(html.ExportarHTML(rs, fotos_, nullptr, 100, 64, 64, QString(), &campos));
  const auto p = LeerPagina(salida_ + QStringLiteral("/lista.html"));
  // Five titles here against four cells below, the difference being PrecioVenta01.
  EXPECT_EQ(p.titulos, (QStringList{"", "Codigo", "Nombre", "PrecioVenta", "Precio <$>"}));
  ASSERT_EQ(p.filas.size(), 1);
  // The field the data set lacks has its title and no cell; a definition
  // with an alignment outside 0 to 2 takes the last one worked out.
  EXPECT_EQ(p.filas[0].celdas, (QStringList{"", QString(2, QChar(0xA0)) + "A", "Martillo & <cia>", "$ 1,234.50"}));
  // Code 0 gives Left, 2 Right and 1 Center. Precio has 7, so it keeps the Center worked out for
  // PrecioVenta01 just before it, although that field wrote no cell.
  EXPECT_EQ(p.filas[0].alineacion, (QStringList{"Left", "Right", "Center"}));
}

TEST_F(Html, ColoursConvertFromNumbersAndTexts) {
  // The red part sits in the lowest byte, the reverse of the HTML order: 1193046 is 0x123456 and
  // becomes #563412. For -1 the low 24 bits are all set, which gives white.
  const struct {
    int32_t numero;
    const char* texto;
  } numeros[] = {{16777215, "#FFFFFF"}, {255, "#FF0000"}, {65280, "#00FF00"}, {16711680, "#0000FF"},
                 {0, "#000000"},        {1193046, "#563412"}, {-1, "#FFFFFF"}};
  for (const auto& c : numeros) EXPECT_EQ(clsHtml::GetHexadecimalFromRgb(c.numero), QLatin1String(c.texto));

  // A number and a text of digits are converted, a text starting with # goes out as it is, and
  // blanks or nothing leave the attribute empty. A word is a type mismatch, which stops the
  // export.
  const struct {
    QVariant valor;
    const char* escrito;  // nullptr: the export fails
  } colores[] = {{16777215, "#FFFFFF"},          {QStringLiteral("255"), "#FF0000"}, {QStringLiteral("#92B6DA"), "#92B6DA"},
                 {QStringLiteral("  "), ""},       {QString(), ""},                   {QStringLiteral("rojo"), nullptr}};
  const RecordsetPtr rs = productos();
  for (const auto& c : colores) {
    clsHtml html;
    html.setBackGroundColorHeader(c.valor);
    html.setOutputPath(salida_ + QStringLiteral("/c.html"));
    bool terminado = false;
    // EndExport must come after a failed export too, so that a listener waiting for the end is not
    // left hanging.
    QObject::connect(&html, &clsHtml::EndExport, [&] { terminado = true; });
    // Queued for the failing value alone; on the good ones it would stay in the queue and fail
    // TearDown.
    if (!c.escrito) scriptedDialogs().answer(Answer::Ok, QStringLiteral("No coinciden los tipos"));
    EXPECT_EQ(html.ExportarHTML(rs, fotos_, nullptr, 90, 16, 16, QString(), nullptr), c.escrito != nullptr);
    EXPECT_TRUE(terminado);
    if (!c.escrito) {
      EXPECT_EQ(scriptedDialogs().prompts().last().title, QStringLiteral("N° de error: 13"));
      continue;
    }
    // The search includes the blank and the line end after the tag, so a change in how the header
    // row is laid out breaks this check.
    EXPECT_TRUE(texto(salida_ + QStringLiteral("/c.html")).contains("<TR bgcolor=" + QByteArray(c.escrito) + "> \r\n"))
        << c.escrito;
  }
}

TEST_F(Html, ASizeThatIsNoNumberIsRefusedAndTheOldOneKept) {
  clsHtml html;
  EXPECT_EQ(html.FontSizeCell(), QStringLiteral("2"));
  EXPECT_EQ(html.SizeBorderTable(), QString());
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("El valor ingresado no es un número"));
  html.setFontSizeCell(QStringLiteral("grande"));
  EXPECT_EQ(html.FontSizeCell(), QStringLiteral("2"));
  scriptedDialogs().answer(Answer::Ok, QStringLiteral("El valor ingresado no es un número"));
  // The text starts with a digit on purpose: the whole of it has to be a number, not just its
  // beginning.
  html.setSizeBorderTable(QStringLiteral("1; DROP"));
  EXPECT_EQ(html.SizeBorderTable(), QString());
  // A number and a text of digits are both taken, and the getters return text in either case.
  html.setFontSizeCell(4);
  html.setSizeBorderTable(QStringLiteral("3"));
  EXPECT_EQ(html.FontSizeCell(), QStringLiteral("4"));
  EXPECT_EQ(html.SizeBorderTable(), QStringLiteral("3"));
}

TEST_F(Html, NoPageWithoutAFolderNorWhenTheFolderDialogIsCancelled) {
  // A bare file name is refused like an empty path, because it names no folder to write into.
  for (const QString& ruta : {QString(), QStringLiteral("reporte.html")}) {
    clsHtml html;
    html.setOutputPath(ruta);
    bool terminado = false;
    QObject::connect(&html, &clsHtml::EndExport, [&] { terminado = true; });
    scriptedDialogs().answer(Answer::Ok,
                             QStringLiteral("No se ha indicado la ruta para generar el archivo html en la propiedad OutputPath"));
    EXPECT_FALSE(html.ExportarHTML(productos(), fotos_, nullptr, 100, 128, 128, QString(), nullptr));
    EXPECT_TRUE(terminado);
  }
  // A relative name would have ended up in the working directory, outside the temporary folder.
  EXPECT_FALSE(QFile::exists(QStringLiteral("reporte.html")));
  scriptedDialogs().folder(QString());
  ExportarRsHTML(SesionActual(), productos(), QStringLiteral("Codigo"), nullptr, QString(), nullptr);
  // SetUp leaves this folder uncreated, so its absence shows that the cancelled export stopped
  // before touching the disk.
  EXPECT_FALSE(QFileInfo::exists(salida_));
  // No data set: told under the export button's title, nothing written.
  scriptedDialogs().folder(salida_).answer(Answer::Ok);
  ExportarRsHTML(SesionActual(), nullptr, QStringLiteral("Codigo"), nullptr, QString(), nullptr);
  EXPECT_EQ(scriptedDialogs().prompts().last().title, QStringLiteral("error en botón exportar"));
  EXPECT_FALSE(QFile::exists(pagina()));
}

TEST_F(Html, InsertedHtmlGoesToItsPlaceAsGiven) {
  clsHtml html;
  html.setTextHeader(QStringLiteral("CABEZA"));
  html.setTextSubHeader(QStringLiteral("SUB"));
  html.setTextFoother(QStringLiteral("PIE"));
  // The texts are HTML comments, so they are found in the page only if they were written without
  // escaping.
  for (int sitio : {0, 1, 2, 3, 4, 5}) html.InsertHtml(QStringLiteral("<!--p%1-->").arg(sitio), sitio);
  // A second text for the same place replaces the first: p1b is expected in the page and p1 is
  // not. The text given for place 2 does not reach the page either.
  html.InsertHtml(QStringLiteral("<!--p1b-->"), 1);
  html.setOutputPath(salida_ + QStringLiteral("/i.html"));
  ASSERT_TRUE(html.ExportarHTML(productos(), fotos_, nullptr, 100, 8, 8, QString(), nullptr));
  const QByteArray t = texto(salida_ + QStringLiteral("/i.html"));
  const QList<QByteArray> orden = {"<!--p0-->", "CABEZA", "<!--p1b-->", "SUB", "<!--p3-->", "<TABLE", "</table>",
                                   "<!--p4-->", "PIE", "<!--p5-->", "</BODY>"};
  // indexOf gives -1 for a piece that is missing, and -1 is not greater than -1, so even the first
  // piece fails if absent.
  qsizetype antes = -1;
  for (const QByteArray& pieza : orden) {
    const qsizetype aqui = t.indexOf(pieza);
    EXPECT_GT(aqui, antes) << pieza.constData();
    antes = aqui;
  }
  EXPECT_FALSE(t.contains("<!--p2-->"));
  EXPECT_FALSE(t.contains("<!--p1-->"));
}

TEST_F(Html, AListViewExportsWithItsIconsAndProgress) {
  QTreeWidget lista;
  lista.setHeaderLabels({QStringLiteral(" Codigo "), QStringLiteral("Nombre")});
  QPixmap icono(16, 16);
  icono.fill(Qt::blue);
  // The items are created with the list as parent, which owns and deletes them.
  auto* a = new QTreeWidgetItem(&lista, {QStringLiteral("A&1"), QStringLiteral("<uno>")});
  a->setIcon(0, QIcon(icono));
  // The key stored with the item names its image, clave.jpg. An item without a key takes its row
  // number instead, so the second row links to 2.jpg.
  a->setData(0, Qt::UserRole, QStringLiteral("clave"));
  new QTreeWidgetItem(&lista, {QStringLiteral("B2"), QStringLiteral("dos")});
  new QTreeWidgetItem(&lista, {QStringLiteral("C3"), QStringLiteral("tres")});
  clsHtml html;
  QList<int> avance;
  QObject::connect(&html, &clsHtml::Progress, [&](int16_t v) { avance << v; });
  html.setOutputPath(salida_ + QStringLiteral("/lv.html"));
  ASSERT_TRUE(html.ExportHtml(&lista, QSize(32, 32), 80));
  // Three rows give 33.3, 66.7 and 100 percent; 67 shows that the value is rounded and not cut.
  EXPECT_EQ(avance, (QList<int>{33, 67, 100}));
  const auto p = LeerPagina(salida_ + QStringLiteral("/lv.html"));
  EXPECT_EQ(p.titulos, (QStringList{"", "Codigo", "Nombre"}));
  ASSERT_EQ(p.filas.size(), 3);
  EXPECT_EQ(p.filas[0].celdas, (QStringList{"", "A&1", "<uno>"}));
  EXPECT_EQ(p.filas[0].imagen, QStringLiteral("imagenes/clave.jpg"));
  // The 16x16 icon is brought to the 32x32 asked for.
  EXPECT_EQ(QImageReader(salida_ + QStringLiteral("/imagenes/clave.jpg")).size(), QSize(32, 32));
  EXPECT_EQ(p.filas[1].imagen, QStringLiteral("imagenes/2.jpg"));
  // The second item has no icon, so its link is written but no file is made.
  EXPECT_FALSE(QFile::exists(salida_ + QStringLiteral("/imagenes/2.jpg")));
}

TEST_F(Html, DialogHelpersGoThroughTheDialogService) {
  // Made from a QChar, since a NUL inside an ordinary string literal would end the text there.
  const QString nul(QChar(0));
  // The index counts filters from 1 and decides the extension that is added. With index 2 of the
  // NUL-separated list, " /x/a " is trimmed and becomes /x/a.html. Nothing is added if the name
  // already has the extension in either case, if the pattern is *.*, or if the index lies past the
  // last filter.
  const struct {
    QString filtro;
    int indice;
    QString escrito, devuelto;
  } guardar[] = {
      {QStringLiteral("Paginas (*.htm)|*.htm"), 1, "/x/lista", "/x/lista.htm"},
      {QStringLiteral("Paginas (*.htm)|*.htm|"), 1, "/x/lista.htm", "/x/lista.htm"},
      {QStringLiteral("Paginas (*.htm)|*.htm"), 1, "/x/LISTA.HTM", "/x/LISTA.HTM"},
      {QStringLiteral("Todos|*.*"), 1, "/x/lista", "/x/lista"},
      {"Texto" + nul + "*.txt" + nul + "Paginas" + nul + "*.html" + nul, 2, " /x/a ", "/x/a.html"},
      {QStringLiteral("Texto|*.txt"), 3, "/x/a", "/x/a"},
  };
  clsHtml html;
  for (const auto& c : guardar) {
    scriptedDialogs().savePath(c.escrito);
    EXPECT_EQ(html.ShowSaveFileDialog(c.filtro, QStringLiteral("Guardar"), c.indice), c.devuelto) << c.escrito.toStdString();
  }
  scriptedDialogs().cancelFile(zbt::ui::PromptKind::SaveFile);
  EXPECT_EQ(html.ShowSaveFileDialog(QStringLiteral("a|*.a"), QString(), 1), QString());

  scriptedDialogs().openPath(QStringLiteral(" /x/b.txt "));
  // A filter of blanks is replaced by the one for all files, and the chosen path comes back
  // trimmed.
  EXPECT_EQ(html.ShowOpenFileDialog(QStringLiteral("  "), QStringLiteral("Abrir"), QStringLiteral("/x")),
            QStringLiteral("/x/b.txt"));
  EXPECT_EQ(scriptedDialogs().prompts().last().text, QStringLiteral("Todos los archivos (*.*)|*.*"));

  // The closing slash is dropped, except from the root, which would otherwise become empty and
  // look like a cancelled dialog.
  for (const auto& [elegida, devuelta] : {std::pair{"/tmp/x/", "/tmp/x"}, {"/", "/"}, {"", ""}}) {
    scriptedDialogs().folder(QString::fromLatin1(elegida));
    EXPECT_EQ(html.BrowseForFolder(nullptr, QStringLiteral("t")), QLatin1String(devuelta));
  }
  scriptedDialogs().colour(QColor(0x12, 0x34, 0x56));
  // Same byte order as the number table above, with red lowest: 0x12, 0x34, 0x56 gives 0x563412.
  EXPECT_EQ(html.ShowCommonDialogoColor(2), 0x563412);
  scriptedDialogs().openWith(false);
  EXPECT_FALSE(html.OpenFile(QStringLiteral("/no/existe.html")));

  // NUL separators become bars and the closing ones are dropped; a filter made of nothing but
  // separators and blanks comes out empty.
  EXPECT_EQ(FiltroDialogo("A" + nul + "*.a" + nul + nul), QStringLiteral("A|*.a"));
  EXPECT_EQ(FiltroDialogo(QStringLiteral("|| ")), QString());
  // A filter with two patterns does not say which extension is meant, so none is given.
  EXPECT_EQ(ExtensionDeFiltro(QStringLiteral("Libros|*.xlsx;*.xls"), 1), QString());
}

}  // namespace
