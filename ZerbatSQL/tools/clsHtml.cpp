/*
 * Builds a report page in HTML from a data set or a list view, together with the pictures it
 * links. Both public exports hand exportar a body to run; exportar first prepares the colours,
 * alignment words, page file and picture folder, and afterwards saves the list of written pictures
 * and tells of a failure. The body saves its thumbnails, then writes head, table start, rows and
 * footer in that order, since each piece continues the markup of the one before. Exportacion
 * carries the state of one run, while the worked-out colours, alignments and backgrounds live in
 * the object's members.
 */
#include "clsHtml.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QTreeWidget>
#include <QTime>
#include <QUrl>
#include <optional>
#include <utility>

#include "libs/ZbtApp/cCampos.h"
#include "libs/ZbtBasic/Imagenes.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

using zbt::recordset::Recordset;
using zbt::recordset::RecordsetPtr;

namespace {

using zbt::vb::kCrLf;
// The folder's name on disk. enlace spells the same name in the links, so the two must change
// together.
const QString kImagenes = QStringLiteral("imagenes");
// The files the last export wrote into "imagenes", one name a line: what the
// next export may delete there.
const QString kLista = QStringLiteral(".exportados");

// A failure that ends an export, told with its number as the title.
struct Falla {
  int numero;
  QString descripcion;
};

Falla accesoArchivo(const QString& ruta) {
  return Falla{75, QStringLiteral("Error de acceso a la ruta o el archivo: %1").arg(ruta)};
}

// Text for the page: markup characters as entities and everything outside
// ASCII as a character reference, so the page reads right whatever encoding
// the browser assumes for a file opened from disk.
QString esc(const QString& texto) {
  QString out;
  out.reserve(texto.size());
  // toUcs4 joins surrogate pairs into one code point, so é gives "&#233;" and U+1F600 gives the
  // single reference "&#128512;". The continue statements inside the switch move this loop on to
  // its next character.
  for (uint c : texto.toUcs4()) {
    switch (c) {
      case '&': out += QLatin1String("&amp;"); continue;
      case '<': out += QLatin1String("&lt;"); continue;
      case '>': out += QLatin1String("&gt;"); continue;
      case '"': out += QLatin1String("&quot;"); continue;
      case '\'': out += QLatin1String("&#39;"); continue;
      default: break;
    }
    if (c < 0x80) out += QChar(char16_t(c));
    else out += QStringLiteral("&#%1;").arg(c);
  }
  return out;
}

// A value as the page shows it: Null writes nothing, text as it is, other
// values in the program's regional form.
QString textoValor(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  // Text skips Format, so a code such as "007" reaches the page and the photo's name unchanged.
  if (v.typeId() == QMetaType::QString) return v.toString();
  return zbt::vb::Format(v);
}

// A file name as a link names it: every character outside the unreserved
// ones percent-encoded, so the unquoted attribute holds it whole.
QString enlace(const QString& nombre) {
  // "a b.jpg" gives "imagenes/a%20b.jpg"; a bare space would end the unquoted attribute. The
  // encoded bytes are plain ASCII, so fromLatin1 loses nothing.
  return QStringLiteral("imagenes/") + QString::fromLatin1(QUrl::toPercentEncoding(nombre));
}

// Gives "" for a number outside 0 to 2; callers that want to keep an earlier word test the range
// themselves first.
QString palabraAlineacion(int32_t a) {
  static const QString palabras[] = {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
  return a >= 0 && a <= 2 ? palabras[a] : QString();
}

}  // namespace

// The working state of one export, created on exportar's stack and passed by reference to the body
// and the writing methods. Its helpers throw Falla when a write fails, which ends the body at
// once.
struct clsHtml::Exportacion {
  QString carpeta;   // the page's folder, with its final separator
  QString imagenes;  // carpeta + "imagenes"
  QFile pagina;
  // Filled by guardarJpeg and copiarImagen after each success; guardarLista saves it so that the
  // next export knows what to delete.
  QStringList escritos;  // file names written into imagenes
  zbt::basic::cImage imagen;
  zbt::basic::cJpeg jpeg;

  void pieza(const QString& texto) {
    // QFile buffers its output, so a write may succeed here and fail later; exportar checks for
    // that after closing the page.
    if (pagina.write((texto + kCrLf).toUtf8()) < 0) throw accesoArchivo(pagina.fileName());
  }
  // The picture held in imagen, w × h from its corner, saved as a JPEG.
  void guardarJpeg(int w, int h, const QString& nombre) {
    // The caller must have placed the picture in imagen before this. The name joins escritos once
    // the save has succeeded; a failed save ends the whole export.
    jpeg.SampleHDC(imagen.hdc(), w, h);
    if (!jpeg.SaveFile(rutaImagen(nombre))) throw accesoArchivo(rutaImagen(nombre));
    escritos << nombre;
  }
  QString rutaImagen(const QString& nombre) const { return imagenes + QLatin1Char('/') + nombre; }
};

// The defaults go through the setters and so pass the same numeric check as a caller's values.
// SizeBorderTable gets none and stays empty until it is set.
clsHtml::clsHtml(QObject* parent) : QObject(parent) {
  setFontSizeHeader(QStringLiteral("6"));
  setFontSizeSubHeader(QStringLiteral("3"));
  setFontSizeCell(QStringLiteral("2"));
  setFontSizeColumnHeaders(QStringLiteral("3"));
  setFontSizeFoother(QStringLiteral("2"));
}

// Keeps the value's own text rather than a converted number, since the sizes go straight into the
// markup.
void clsHtml::numero(QString& destino, const QVariant& valor) {
  if (zbt::vb::IsNumeric(valor)) {
    destino = valor.toString();
    return;
  }
  zbt::ui::message(QStringLiteral("El valor ingresado no es un número"), zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
}

// Reads the bytes from the lowest up, so red comes first in the text. 14333586 is 146 + 182 × 256
// + 218 × 65536 and gives "#92B6DA". Each part is padded to two digits, so 255 gives "#FF0000";
// bits above the lowest 24 are dropped.
QString clsHtml::GetHexadecimalFromRgb(int32_t Color) {
  const auto par = [](int32_t v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); };
  return QLatin1Char('#') + par(Color & 255) + par((Color & 65280) / 256) + par((Color & 16711680) / 65536);
}

// Works from colores_, the texts the caller set, into color_, the copies the page uses.
// escribirCabeza may blank some of the copies, so they are rebuilt at each export.
void clsHtml::prepararColores() {
  for (int i = 0; i < kColores; ++i) {
    const QString t = colores_[i].trimmed();
    if (t.isEmpty()) color_[i].clear();
    else if (t.contains(QLatin1Char('#'))) color_[i] = esc(colores_[i]);
    else color_[i] = GetHexadecimalFromRgb(zbt::vb::CLng(t));  // a word raises "No coinciden los tipos"
  }
}

// A number outside 0 to 2 leaves the word of the last export, or "" if there was none. The logo's
// word has no such memory and becomes "".
void clsHtml::prepararAlineacion() {
  const auto ajustar = [](QString& palabra, int32_t a) {
    if (a >= 0 && a <= 2) palabra = palabraAlineacion(a);
  };
  ajustar(alinHeader_, alignFontHeader_);
  ajustar(alinColumnHeader_, alignFontColumnHeader_);
  ajustar(alinCell_, alignFontCell_);
  alinLogo_ = palabraAlineacion(pictureLogoAlign_).toLower();
}

// Copies a picture into imagenes as nombre + T + its extension, T the seconds
// since midnight; the name written, "" when the copy failed.
QString clsHtml::copiarImagen(Exportacion& e, const QString& ruta, const QString& nombre) {
  const QFileInfo origen(ruta);
  // Three decimals: a "png" logo copied at 12:00:00.250 is named "logo43200.250.png".
  const QString t = QString::number(QTime::currentTime().msecsSinceStartOfDay() / 1000.0, 'f', 3)
                        .replace(QLatin1Char(','), QLatin1Char('-'));
  const QString copia = nombre + t + QLatin1Char('.') + origen.suffix();
  // QFile::copy refuses to overwrite, so a file already holding the name has to go first.
  QFile::remove(e.rutaImagen(copia));
  if (!QFile::copy(ruta, e.rutaImagen(copia))) return {};
  e.escritos << copia;
  return copia;
}

// Must run before escribirInicioTabla and the rows, because it sets fondoTabla_ and blanks the
// colours a background picture replaces. A picture that is not found is told in a message and the
// page goes on without it.
void clsHtml::escribirCabeza(Exportacion& e) {
  fondoTabla_.clear();
  fondoPagina_.clear();
  // Returns a whole attribute such as "background=imagenes/PictureBackGroundTable43200.250.png",
  // or "" when the property is empty, the file is missing or the copy fails. With "" the
  // configured colours stay in force.
  const auto fondo = [&](const QString& propiedad, const char* nombre) -> QString {
    if (propiedad.isEmpty()) return {};
    const QString ruta = zbt::basic::rutaExistente(propiedad);
    if (!QFileInfo(ruta).isFile()) {
      zbt::ui::message(QStringLiteral("No se encontró la ruta del archivo: ") + propiedad, zbt::ui::Buttons::Ok,
                       zbt::ui::Icon::Critical, QStringLiteral("Error al cargar imagen"));
      return {};
    }
    const QString copia = copiarImagen(e, ruta, QString::fromLatin1(nombre));
    return copia.isEmpty() ? QString() : QStringLiteral("background=") + enlace(copia);
  };
  fondoTabla_ = fondo(pictureBackGroundTable_, "PictureBackGroundTable");
  if (!fondoTabla_.isEmpty()) {
    // The picture shows through the table.
    color_[BackGroundColorTable_].clear();
    color_[BackGroundColorCell_].clear();
  }
  fondoPagina_ = fondo(backGroundPicturePage_, "BackGroundPicturePage");
  if (!fondoPagina_.isEmpty()) {
    fondoPagina_.prepend(QLatin1Char(' '));
    // Blanks this run's copy, not the property, so a later export without the picture has its
    // colour back.
    color_[BackGroundColorPage_].clear();
  }

  QString logo;
  if (!pictureLogoPath_.isEmpty()) {
    const QString ruta = zbt::basic::rutaExistente(pictureLogoPath_);
    if (QFileInfo(ruta).isFile()) {
      const QString copia = copiarImagen(e, ruta, QStringLiteral("logo"));
      if (!copia.isEmpty()) logo = QStringLiteral("<p align=%1><img src=%2></p>").arg(alinLogo_, enlace(copia));
    } else {
      zbt::ui::message(QStringLiteral("No se ha encontrado el archivo para el logo ") + pictureLogoPath_,
                       zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical);
    }
  }
  // insertado_.value gives "" for a place nobody filled and does not add it to the map, so unused
  // places leave no trace in the page.
  e.pieza(QStringLiteral("<HTML><HEAD></HEAD><BODY ") + fondoPagina_ + QStringLiteral(" BGCOLOR=") +
          color_[BackGroundColorPage_] + QLatin1Char('>') + kCrLf + logo + insertado_.value(0) +
          QStringLiteral("<p align=") + alinHeader_ + QStringLiteral("><font face=") + esc(fontNameHeader_) +
          QStringLiteral(" size=") + fontSizeHeader_ + QStringLiteral(" color=") + color_[FontColorHeader_] +
          QLatin1Char('>') + esc(textHeader_) + QStringLiteral("</font></p><HR>") + insertado_.value(1) +
          QStringLiteral("<p><font face=") + esc(fontNameSubHeader_) + QStringLiteral(" size=") + fontSizeSubHeader_ +
          QStringLiteral(" color=") + color_[FontColorSubHeader_] + QLatin1Char('>') + esc(textSubHeader_) +
          QStringLiteral("</font></p><HR>") + insertado_.value(3));
}

void clsHtml::escribirInicioTabla(Exportacion& e, const QStringList& titulos) {
  // The empty first heading stands over the picture cell that inicioFila opens in each row;
  // without it the titles would sit one column too far left.
  QString t = QStringLiteral("<TABLE width=100% ") + fondoTabla_ + QStringLiteral(" BORDER=") + sizeBorderTable_ +
              QStringLiteral(" Bordercolor=") + color_[BorderColorTable_] + QStringLiteral(" bgcolor=") +
              color_[BackGroundColorTable_] + QLatin1Char('>') + kCrLf + QStringLiteral("<TR bgcolor=") +
              color_[BackGroundColorHeader_] + QStringLiteral("> ") + kCrLf + QStringLiteral(" <TH width=16px></TH>") +
              kCrLf;
  for (const QString& titulo : titulos)
    t += QStringLiteral(" <TH><div align=") + alinColumnHeader_ + QStringLiteral("><font size=") +
         fontSizeColumnHeaders_ + QStringLiteral(" face=") + esc(fontNameHeader_) + QStringLiteral(" color=") +
         color_[FontColorColumnHeader_] + QLatin1Char('>') + esc(titulo.trimmed()) +
         QStringLiteral("</font></div></TH>") + kCrLf;
  e.pieza(t + QStringLiteral("</TR>") + kCrLf);
}

// Closes the table and page that the earlier pieces left open. The footer shares the header's text
// colour, as the Color list has no entry of its own for it.
void clsHtml::escribirPie(Exportacion& e) {
  e.pieza(QStringLiteral("</TR>") + kCrLf);
  e.pieza(QStringLiteral("</table>") + kCrLf + QStringLiteral("<BR>") + insertado_.value(4) +
          QStringLiteral("<HR><font face=verdana size=") + fontSizeFoother_ + QStringLiteral(" color=") +
          color_[FontColorHeader_] + QLatin1Char('>') + esc(textFoother_) + QStringLiteral("</font><P>") +
          insertado_.value(5) +
          QStringLiteral("</BODY><HEAD><META HTTP-EQUIV=PRAGMA CONTENT=NO-CACHE></HEAD></HTML>"));
}

namespace {

QString celda(const QString& alineacion, const QString& color, const QString& tamano, const QString& fuente,
              const QString& contenido) {
  // The font name is escaped here but contenido is written as given, so callers pass values
  // through esc first. That lets ExportarHTML put two non-breaking spaces before its first value.
  return QStringLiteral(" <td><div align=") + alineacion + QStringLiteral("><font color=") + color +
         QStringLiteral(" size=") + tamano + QStringLiteral(" face=") + esc(fuente) + QLatin1Char('>') + contenido +
         QStringLiteral("</font></div></td>") + kCrLf;
}

// A data row up to its picture cell.
QString inicioFila(const QString& fondo, const QString& w, const QString& h, const QString& imagen, const QString& cierre) {
  // Leaves the row open for the celda calls and the closing tag the export adds. cierre has to end
  // the image tag, so each caller passes its last attributes together with the closing bracket.
  return QStringLiteral("<TR bgcolor=") + fondo + QStringLiteral(" > ") + kCrLf + QStringLiteral("<td width=\"") + w +
         QStringLiteral("\"><img src=") + imagen + QStringLiteral(" width=") + w + QStringLiteral(" height=") + h + cierre +
         QStringLiteral("</td>");
}

// Deletes what the previous export wrote into the folder, or creates it.
void prepararImagenes(const QString& carpeta) {
  QDir dir(carpeta);
  if (!dir.exists()) {
    // mkdir makes a single level, which is enough: exportar has already opened the page in the
    // parent folder.
    if (!QDir().mkdir(carpeta))
      throw accesoArchivo(carpeta);
    return;
  }
  QFile lista(dir.filePath(kLista));
  // Without a list nothing tells the writer's files from others, so the folder is left as it is.
  if (!lista.open(QIODevice::ReadOnly)) return;
  for (const QString& nombre : QString::fromUtf8(lista.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    if (!nombre.contains(QLatin1Char('/'))) QFile::remove(dir.filePath(nombre.trimmed()));
  lista.close();
  lista.remove();
}

void guardarLista(const QString& carpeta, QStringList escritos) {
  // Records that share a code write the same JPEG more than once and so repeat its name.
  escritos.removeDuplicates();
  QFile lista(QDir(carpeta).filePath(kLista));
  if (escritos.isEmpty()) {
    lista.remove();
    return;
  }
  if (lista.open(QIODevice::WriteOnly | QIODevice::Truncate)) lista.write(escritos.join(QLatin1Char('\n')).toUtf8());
}

}  // namespace

// Runs cuerpo between the common start and end of an export; the result is true when both the body
// and the closing of the page succeeded. Falla and VbError become a message here, while other
// exceptions pass on to the caller.
bool clsHtml::exportar(const std::function<void(Exportacion&)>& cuerpo) {
  const QString ruta = zbt::basic::rutaLocal(outputPath_);
  // "/datos/informes/lista.html" is cut after "informes/", which puts the pictures in
  // "/datos/informes/imagenes". A path without a "/" names no folder and ends the export, with
  // EndExport sent but no StartExport.
  const int corte = ruta.lastIndexOf(QLatin1Char('/'));
  if (corte < 0) {
    zbt::ui::message(QStringLiteral("No se ha indicado la ruta para generar el archivo html en la propiedad OutputPath"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
    emit EndExport();
    return false;
  }
  Exportacion e;
  e.carpeta = ruta.left(corte + 1);
  e.imagenes = e.carpeta + kImagenes;
  bool listo = false;
  std::optional<Falla> falla;
  // Stays false when the run fails before the folder is ready. guardarLista must not run then: an
  // empty escritos would delete the list of the pictures still there from the last export.
  bool imagenesListas = false;
  try {
    if (!QFileInfo(e.carpeta).isDir()) QDir().mkdir(e.carpeta);
    emit StartExport();
    // Inside the try because a colour that does not read as a number raises VbError, which then
    // ends as the message below.
    prepararColores();
    prepararAlineacion();
    // Belongs to the try block, so it is destroyed before the error message appears.
    zbt::ui::CursorEspera ocupado;
    e.pagina.setFileName(ruta);
    if (!e.pagina.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw accesoArchivo(ruta);
    // Comes after the page has opened, so a page that cannot be written leaves the earlier
    // pictures in place, and before the body, whose new files it could otherwise delete.
    prepararImagenes(e.imagenes);
    imagenesListas = true;
    cuerpo(e);
    // Closing flushes what QFile still holds, so error() now shows a late write failure that pieza
    // could not see.
    e.pagina.close();
    if (e.pagina.error() != QFileDevice::NoError)
      throw accesoArchivo(ruta);
    listo = true;
  } catch (const Falla& f) {
    falla = f;
  } catch (const zbt::vb::VbError& f) {
    falla = Falla{f.number(), f.description()};
  }
  e.pagina.close();  // what was written stays on disk
  // Runs after a failure too, so the pictures of a half-finished export are listed and the next
  // one removes them.
  if (imagenesListas) guardarLista(e.imagenes, e.escritos);
  if (falla)
    zbt::ui::message(falla->descripcion, zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical,
                     QStringLiteral("N° de error: %1").arg(falla->numero));
  emit EndExport();
  return listo;
}

bool clsHtml::ExportarHTML(const RecordsetPtr& Rs, const QString& ImagePath, QWidget*, const QVariant& intJPG_Quality,
                           int32_t ImgWidth, int32_t ImgHeight, const QString& SufijoFoto,
                           const zbt::app::cCampos* cmps) {
  // Thrown outside exportar, so it reaches the caller and no signal is sent.
  if (!Rs) throw zbt::vb::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
  const RecordsetPtr rs = Rs->clone();
  const QString w = QString::number(ImgWidth), h = QString::number(ImgHeight);
  return exportar([&](Exportacion& e) {
    // Converted inside the body, so a quality that does not read as a number is told as a message.
    e.jpeg.Quality = zbt::vb::CLng(intJPG_Quality);
    // Code 1024 with the suffix "_a" gives "1024_a.jpg". The thumbnail pass and the row's link
    // both call this, which keeps the saved name and the linked name the same.
    const auto nombreFoto = [&](Recordset& fila) { return textoValor(fila.value(0)) + SufijoFoto + QStringLiteral(".jpg"); };

    // Thumbnails first, one photo in memory at a time.
    if (rs->recordCount() > 0) {
      for (Recordset& fila : zbt::recordset::eachRow(*rs)) {
        const QString nombre = nombreFoto(fila);
        // A code holding a separator names no file of the photo folder.
        const bool enCarpeta = !ImagePath.trimmed().isEmpty() && !nombre.contains(QLatin1Char('/')) &&
                               !nombre.contains(QLatin1Char('\\'));
        const QString foto = enCarpeta ? zbt::basic::rutaExistente(ImagePath + QLatin1Char('/') + nombre) : QString();
        // A record without a photo is passed over, though its row still links the name. A file
        // that is there but cannot be decoded ends the export.
        if (enCarpeta && QFileInfo(foto).isFile()) {
          QImage imagen(foto);
          if (imagen.isNull()) throw Falla{481, QStringLiteral("Imagen no válida: %1").arg(foto)};
          e.imagen.CopyHDC(zbt::basic::clsCDImage::CreateThumbNail(imagen, QSize(ImgWidth, ImgHeight)), ImgWidth,
                           ImgHeight);
          imagen = QImage();
          e.guardarJpeg(ImgWidth, ImgHeight, nombre);
        }
        // Lets the windows repaint and react during a long run, so other slots may execute in the
        // middle of an export.
        QCoreApplication::processEvents();
      }
    }

    escribirCabeza(e);
    // Titles and cells use this same test, so the columns stay in step. Index 0 is exempt because
    // its cell is written for each row without asking.
    const auto costo = [&](int i) {
      return i > 0 && rs->fields()[i].name.trimmed().compare(QLatin1String("COSTOVAL"), Qt::CaseInsensitive) == 0;
    };
    QStringList titulos;
    if (cmps) {
      for (const auto& c : *cmps) titulos << c->Titulo;
    } else {
      for (int i = 0; i < rs->fieldCount(); ++i)
        if (!costo(i)) titulos << rs->fields()[i].name;
    }
    escribirInicioTabla(e, titulos);

    const QString colorCelda = color_[FontColorCell_];
    QString palabra;  // a definition's alignment outside 0 to 2 takes the last one worked out
    if (rs->recordCount() > 0) {
      for (Recordset& fila : zbt::recordset::eachRow(*rs)) {
        QString t = inicioFila(color_[BackGroundColorCell_], w, h, enlace(nombreFoto(fila)),
                               QStringLiteral(" align=absmiddle ALT = SINFOTO >")) +
                    celda(alinCell_, colorCelda, fontSizeCell_, fontNameCell_,
                          QStringLiteral("&nbsp;&nbsp;") + esc(textoValor(fila.value(0))));
        if (cmps) {
          bool primera = true;
          for (const auto& c : *cmps) {
            // The first definition's cell was already written from field 0; exchange returns true
            // once per row, for that definition.
            if (std::exchange(primera, false)) continue;
            // Alignments 2, 7 and 0 give Right, Right and Left. The word is set before the field
            // is looked up, so a definition whose field is absent still passes its alignment on.
            if (c->Alineacion >= 0 && c->Alineacion <= 2) palabra = palabraAlineacion(c->Alineacion);
            if (fila.fieldIndex(c->Nombre) < 0) continue;
            const QVariant v = fila.value(c->Nombre);
            // An invalid or Null value bypasses the definition's format and leaves the cell blank.
            const QString texto = c->Formato.isEmpty() || !v.isValid() || v.isNull() ? textoValor(v)
                                                                                      : zbt::vb::Format(v, c->Formato);
            t += celda(palabra, colorCelda, fontSizeCell_, fontNameCell_, esc(texto));
          }
        } else {
          for (int i = 1; i < fila.fieldCount(); ++i)
            if (!costo(i)) t += celda(alinCell_, colorCelda, fontSizeCell_, fontNameCell_, esc(textoValor(fila.value(i))));
        }
        e.pieza(t + QStringLiteral("</TR>") + kCrLf);
      }
    }
    escribirPie(e);
  });
}

bool clsHtml::ExportHtml(QTreeWidget* ListView, const QSize& Imagenes, const QVariant& intJPG_Quality) {
  if (!ListView) throw zbt::vb::VbError(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
  // An unset size becomes 0 × 0, which skips the saving of icons below.
  const int W = Imagenes.isValid() ? Imagenes.width() : 0, H = Imagenes.isValid() ? Imagenes.height() : 0;
  // The third item gives "3.jpg" without a key and "A7.jpg" with the key "A7". Both loops pass i +
  // 1, so the saved file and the link agree.
  const auto clave = [](QTreeWidgetItem* item, int numero) {
    const QString k = item->data(0, Qt::UserRole).toString();
    return (k.isEmpty() ? QString::number(numero) : k) + QStringLiteral(".jpg");
  };
  return exportar([&](Exportacion& e) {
    e.jpeg.Quality = zbt::vb::CLng(intJPG_Quality);
    const int n = ListView->topLevelItemCount();
    if (W > 0 && H > 0) {
      // Format_RGB32 holds no transparency, so the list's own background colour is laid under the
      // clear parts of an icon.
      const QColor fondo = ListView->palette().color(QPalette::Base);
      for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* item = ListView->topLevelItem(i);
        const QIcon icono = item->icon(0);
        const QString nombre = clave(item, i + 1);
        if (icono.isNull() || nombre.contains(QLatin1Char('/'))) continue;
        QImage lienzo(W, H, QImage::Format_RGB32);
        lienzo.fill(fondo);
        {
          // The inner block ends the painter before the finished image is handed on.
          QPainter p(&lienzo);
          icono.paint(&p, QRect(0, 0, W, H));
        }
        e.imagen.CopyStdPicture(lienzo);
        e.guardarJpeg(W, H, nombre);
        QCoreApplication::processEvents();
      }
    }
    escribirCabeza(e);
    QStringList titulos;
    QTreeWidgetItem* cabecera = ListView->headerItem();
    const int columnas = ListView->columnCount();
    for (int c = 0; c < columnas; ++c) titulos << cabecera->text(c);
    escribirInicioTabla(e, titulos);
    const QString w = QString::number(W), h = QString::number(H);
    for (int i = 0; i < n; ++i) {
      QTreeWidgetItem* item = ListView->topLevelItem(i);
      QString t = inicioFila(color_[BackGroundColorCell_], w, h, enlace(clave(item, i + 1)),
                             QStringLiteral(" align=absmiddle>")) +
                  celda(alinCell_, color_[FontColorCell_], fontSizeCell_, fontNameCell_, esc(item->text(0)));
      for (int c = 1; c < columnas; ++c)
        t += celda(alinCell_, color_[FontColorCell_], fontSizeCell_, fontNameCell_, esc(item->text(c)));
      e.pieza(t + QStringLiteral("</TR>") + kCrLf);
      // Three items give 33, 67 and 100; a half goes to the even number, so the first of eight
      // gives 12. The loop runs only when n is above 0, so the division has a divisor.
      const double parte = zbt::vb::roundHalfEven((i + 1) * 100.0 / n);
      if (parte <= 100) emit Progress(int16_t(parte));
    }
    escribirPie(e);
  });
}
