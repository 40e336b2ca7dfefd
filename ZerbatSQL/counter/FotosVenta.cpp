#include "ZerbatSQL/counter/FotosVenta.h"
#include "ZerbatSQL/counter/LugarTwips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QWidget>

#include "libs/ZbtBasic/Imagenes.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

namespace {

constexpr int kNoEsImagen = 481;  // the language's "invalid picture"
const QString kSinFoto = QStringLiteral("NONE");

// Pictures are told by their content: a thumbnail is a bitmap named ".jpg".
QImage LeerImagen(const QString& ruta) {
  QImageReader lector(ruta);
  lector.setDecideFormatFromContent(true);
  return lector.read();
}

bool CodigoValido(const QString& codigo) {
  return !codigo.isEmpty() && !codigo.contains(QLatin1Char('/')) && !codigo.contains(QLatin1Char('\\')) &&
         !codigo.contains(QStringLiteral(".."));
}

// The existing file of that path in any letter case, or "".
QString Existente(const QString& ruta) {
  const QString r = zbt::basic::rutaExistente(ruta);
  return QFileInfo(r).isFile() ? r : QString();
}

void Dibujar(QLabel& caja, const QString& ruta) {
  const QImage foto = LeerImagen(ruta);
  if (foto.isNull()) throw zbt::vb::VbError(kNoEsImagen, QStringLiteral("Imagen no válida: ") + ruta);
  zbt::basic::clsCDImage::CreateThumbNail(foto, &caja, 0);
  caja.setProperty("Tag", ruta);
}

void Limpiar(QLabel& caja) {
  caja.clear();
  caja.setProperty("Tag", kSinFoto);
}

// The files of a folder by their names in lower case: a catalogue of
// thousands of products looks each name up once, in any letter case,
// without listing the folder again for every product that has none.
class IndiceCarpeta {
 public:
  explicit IndiceCarpeta(const QString& carpeta) : carpeta_(zbt::basic::rutaExistente(carpeta)) {
    if (!carpeta_.endsWith(QLatin1Char('/'))) carpeta_ += QLatin1Char('/');
    for (const QString& n : QDir(carpeta_).entryList(QDir::Files | QDir::Hidden)) nombres_.insert(n.toLower(), n);
  }
  // The path of the file of that name in any case, or "".
  QString Ruta(const QString& nombre) const {
    const auto it = nombres_.constFind(nombre.toLower());
    return it == nombres_.constEnd() ? QString() : carpeta_ + *it;
  }
  void Agregar(const QString& nombre) { nombres_.insert(nombre.toLower(), nombre); }

 private:
  QString carpeta_;
  QHash<QString, QString> nombres_;
};

}  // namespace

QString CarpetaConSeparador(const QString& carpeta) {
  QString base = zbt::basic::rutaLocal(carpeta.trimmed());
  if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
  return base;
}

QString IndiceFotos::Ruta(const QString& carpeta, const QString& nombre) {
  if (carpeta.trimmed().isEmpty()) return {};
  const QString base = CarpetaConSeparador(zbt::basic::rutaExistente(CarpetaConSeparador(carpeta)));
  const QDateTime cambio = QFileInfo(base).lastModified();
  if (base != carpeta_ || cambio != cambio_ || !cambio.isValid()) {
    carpeta_ = base;
    cambio_ = cambio;
    nombres_.clear();
    for (const QString& n : QDir(base).entryList(QDir::Files | QDir::Hidden)) nombres_.insert(n.toLower(), n);
  }
  const auto it = nombres_.constFind(nombre.toLower());
  return it == nombres_.constEnd() ? QString() : base + *it;
}

void BuscarFotos(const QString& codigo, const QString& carpeta, const CajasFoto& cajas, IndiceFotos& indice) {
  const QString nombre = codigo.trimmed();
  for (int n = 1; n <= 4; ++n) {
    // A slow network folder must not freeze the window.
    QCoreApplication::processEvents();
    const QString ruta = CodigoValido(nombre) ? indice.Ruta(carpeta, nombre + QStringLiteral("-%1.jpg").arg(n)) : QString();
    if (ruta.isEmpty()) Limpiar(*cajas[n - 1]);
    else Dibujar(*cajas[n - 1], ruta);
  }
}

void CambiarTamaño(int Accion, int Index, QWidget& fraFotos, const CajasFoto& cajas, const PosicionFoto& p) {
  QLabel& caja = *cajas[Index];
  fraFotos.raise();
  caja.raise();
  const QString tag = caja.property("Tag").toString();
  if (Accion == 1) {
    if (tag == kSinFoto) return;
    UbicarTwips(&caja, p.izquierdaGrande, 240, p.anchoGrande, p.altoGrande);
  } else if (Accion == 4) {
    const auto& l = p.cajas[Index];
    UbicarTwips(&caja, l.left, l.top, l.width, l.height);
  }
  if (!tag.isEmpty() && tag != kSinFoto && QFileInfo(tag).isFile()) Dibujar(caja, tag);
  else Limpiar(caja);
}

void ListaImagenes::Agregar(const QString& clave, const QImage& imagen) {
  if (!imagenes_.contains(clave)) claves_ << clave;
  imagenes_.insert(clave, imagen);
}

void ListaImagenes::Vaciar() {
  claves_.clear();
  imagenes_.clear();
}

QString CampoCodigo(const zbt::recordset::Recordset& rs) {
  return rs.fieldIndex(QStringLiteral("Codigo")) >= 0 ? QStringLiteral("Codigo") : QStringLiteral("CodProducto");
}

namespace {

// The thumbnail of the photo found: the picture scaled into the canvas and
// written as a bitmap under the photo's own name. Its name ("" when the
// photo cannot be read or the thumbnail written) and the picture written.
std::pair<QString, QImage> Miniatura(const QString& foto, const CargaImagenes& c) {
  const QImage imagen = LeerImagen(foto);
  if (imagen.isNull()) return {};
  const QString nombre = QFileInfo(foto).fileName();
  QImage mini = zbt::basic::clsCDImage::CreateThumbNail(imagen, QSize(c.ancho, c.alto), 0);
  if (!mini.save(c.carpetaMiniaturas + nombre, "BMP")) return {};
  return {nombre, std::move(mini)};
}

}  // namespace

bool CrearFotoMini(const QString& codigo, const CargaImagenes& c) {
  const QString foto = Existente(c.carpetaFotos + codigo + QStringLiteral("-1.jpg"));
  return !foto.isEmpty() && !Miniatura(foto, c).first.isEmpty();
}

void CargarImagenes(zbt::recordset::Recordset& rs, bool ForzarCopia, const CargaImagenes& c, ListaImagenes& lista) {
  const int total = rs.recordCount();
  if (total > 0) {
    bool crear = false;
    bool hayCarpeta = QFileInfo(c.carpetaMiniaturas).isDir();
    if (!hayCarpeta) {
      crear = ForzarCopia || (c.crearCarpeta && c.crearCarpeta());
      if (crear && !QDir().mkpath(c.carpetaMiniaturas)) {
        zbt::ui::message(QStringLiteral("No se pudo crear el directorio de fotos en miniatura"));
        crear = false;
      }
      hayCarpeta = crear;
    }
    lista.Vaciar();
    const QString campo = CampoCodigo(rs);
    IndiceCarpeta miniaturas(c.carpetaMiniaturas);
    const IndiceCarpeta fotos(c.carpetaFotos);
    rs.moveFirst();
    for (int i = 1; !rs.eof(); ++i, rs.moveNext()) {
      const QString codigo = rs.value(campo).toString();
      const QString archivo = codigo + QStringLiteral("-1.jpg");
      QString mini = CodigoValido(codigo) ? miniaturas.Ruta(archivo) : QString();
      // Without a folder to write into, the product is listed without its picture.
      const QString foto = hayCarpeta && CodigoValido(codigo) && (ForzarCopia || crear || mini.isEmpty()) ? fotos.Ruta(archivo) : QString();
      QImage hecha;
      if (!foto.isEmpty()) {
        // The picture just written is the file's content: it is not read back.
        auto [nombre, imagen] = Miniatura(foto, c);
        if (!nombre.isEmpty()) miniaturas.Agregar(nombre);
        hecha = std::move(imagen);
        mini = miniaturas.Ruta(archivo);
      }
      QString nota = QStringLiteral(" << SIN FOTO >>");
      if (!mini.isEmpty() && lista.Count() >= ListaImagenes::kLimite) {
        nota = QStringLiteral(" << SUPERO LIMITE DE FOTOS >>");
      } else if (!mini.isEmpty()) {
        lista.Agregar(QStringLiteral("_") + codigo + QStringLiteral("-1"), hecha.isNull() ? LeerImagen(mini) : hecha);
        nota = QStringLiteral(" << FotoMini >>");
      }
      if (c.estado)
        c.estado(QStringLiteral("Cargando catalogo dinámico ") + QString::number(i) + QStringLiteral(" de ") +
                 QString::number(total) + nota);
    }
  }
  if (c.estado)
    c.estado(QStringLiteral("Hay ") + QString::number(total) + QStringLiteral(" productos en catálogo dinámico y ") +
             (total ? QString::number(lista.Count()) + QStringLiteral(" tienen foto") : QStringLiteral("todos tienen foto")));
  if (total > 0) rs.moveFirst();
}
