#pragma once
// The photos of the counter order window: up to four files named after the
// product code ("ABC-1.jpg" to "ABC-4.jpg", found in any letter case) drawn
// into four boxes, one of them enlarged over the photo frame and put back;
// and the catalogue's thumbnails, made once per product and database from
// photo 1 as 128 × 128 bitmaps (their names still end in ".jpg": pictures
// are always read by their content) and kept as the catalogue's image list.
#include <QHash>
#include <QImage>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

#include "platform/recordset/Recordset.h"

class QLabel;
class QWidget;

using CajasFoto = std::array<QLabel*, 4>;

// The mosaic place of each box and the enlarged geometry, in twips.
struct PosicionFoto {
  struct Lugar {
    int top = 0, left = 0, height = 0, width = 0;
  };
  std::array<Lugar, 4> cajas{};
  int anchoGrande = 0, altoGrande = 0;
  int izquierdaGrande = 60;
};

// The photo folder as the photos are looked up: trimmed, translated, with
// one final separator.
QString CarpetaConSeparador(const QString& carpeta);

// Draws photos 1 to 4 of the trimmed code into the boxes; a box whose photo
// is missing is cleared. Each box's property "Tag" holds the drawn path or
// "NONE". A code that names a path has no photos. A file that is no picture
// raises zbt::vb::VbError to the caller.
// The photo folder's files by their names in any letter case, listed again
// only when the folder changed (a photo added, removed or renamed), so a
// look-up of a product without photos does not list the folder each time.
class IndiceFotos {
 public:
  // The path of the file of that name in the folder, in any case, or "".
  QString Ruta(const QString& carpeta, const QString& nombre);

 private:
  QString carpeta_;
  QDateTime cambio_;
  QHash<QString, QString> nombres_;
};
void BuscarFotos(const QString& codigo, const QString& carpeta, const CajasFoto& cajas, IndiceFotos& indice);

// Accion 1 enlarges box Index over the frame (a box without photo is only
// brought to the front), 4 puts it back in the mosaic; the photo is drawn
// again at the new size, or the box is cleared when its file went away.
void CambiarTamaño(int Accion, int Index, QWidget& fraFotos, const CajasFoto& cajas, const PosicionFoto& p);

// The catalogue's pictures by key ("_" + code + "-1"), in the order added.
class ListaImagenes {
 public:
  static constexpr int kLimite = 1000;
  int Count() const { return int(claves_.size()); }
  bool Existe(const QString& clave) const { return imagenes_.contains(clave); }
  const QImage& Imagen(const QString& clave) const { return imagenes_.find(clave).value(); }
  const QStringList& Claves() const { return claves_; }
  void Agregar(const QString& clave, const QImage& imagen);
  void Vaciar();

 private:
  QStringList claves_;
  QHash<QString, QImage> imagenes_;
};

// What the catalogue's picture load needs from the window.
struct CargaImagenes {
  QString carpetaFotos;       // with its final separator
  QString carpetaMiniaturas;  // the database's thumbnail folder
  int ancho = 128, alto = 128;
  // Asked when the thumbnail folder is missing: true to create it.
  std::function<bool()> crearCarpeta;
  std::function<void(const QString&)> estado;  // the status bar's first panel
};

// Fills the list from the catalogue's rows (field "Codigo", or "CodProducto"
// as the stock views name it): a thumbnail is made when forced, when its
// folder was just created or when there is none yet and photo 1 exists. A
// thumbnail folder that is missing and not created leaves the catalogue
// without pictures. The recordset is left on its first row.
void CargarImagenes(zbt::recordset::Recordset& rs, bool ForzarCopia, const CargaImagenes& c, ListaImagenes& lista);

// The thumbnail of the code from photo 1: its name as the folder holds it.
// False when the photo or the thumbnail cannot be read or written.
bool CrearFotoMini(const QString& codigo, const CargaImagenes& c);

// The code column of a catalogue recordset.
QString CampoCodigo(const zbt::recordset::Recordset& rs);
