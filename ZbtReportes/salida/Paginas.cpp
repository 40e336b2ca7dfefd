/*
 * Owns the pages of a document and turns drawing requests into display-list rows. Add closes the
 * current page, appends the new one and signals both moments. The recording methods pick a target
 * list through destino, take a row from filaNueva, fill in its coordinates and append it with
 * agregar. A page's number is its 1-based position, so a page must be added before the rows that
 * belong to it.
 */
#include "ZbtReportes/salida/Paginas.h"

#include "ZbtReportes/modelo/ErrorReporte.h"

namespace zbt::report {

Paginas::Paginas(QObject* parent) : QObject(parent) {}
Paginas::~Paginas() = default;

// The key check runs before any signal or change, so a duplicate leaves the collection as it was;
// empty keys are exempt and may repeat. AntesDeNuevaPagina fires while the new page is not yet
// counted, DespuesDeNuevaPagina once it is both counted and current.
cPagina* Paginas::Add(const QString& sKey) {
  if (!sKey.isEmpty()) {
    for (const auto& p : paginas_) {
      if (p->Key.compare(sKey, Qt::CaseInsensitive) == 0) {
        throw ErrorReporte(457, QStringLiteral("Esta clave ya esta asociada con un elemento de esta coleccion"));
      }
    }
  }
  if (actual_) emit AntesDeNuevaPagina(actual_);
  auto pagina = std::make_unique<cPagina>();
  pagina->Key = sKey;
  actual_ = pagina.get();
  paginas_.push_back(std::move(pagina));
  emit DespuesDeNuevaPagina(actual_);
  return actual_;
}

int Paginas::posicionDe(const QVariant& indiceOClave) const {
  if (indiceOClave.typeId() == QMetaType::QString) {
    const QString clave = indiceOClave.toString();
    for (int i = 0; i < Count(); ++i) {
      if (!paginas_[i]->Key.isEmpty() && paginas_[i]->Key.compare(clave, Qt::CaseInsensitive) == 0) return i;
    }
    throw ErrorReporte(5, QStringLiteral("Llamada a procedimiento o argumento no valido"));
  }
  const int posicion = indiceOClave.toInt();
  if (posicion < 1 || posicion > Count()) throw ErrorReporte(9, QStringLiteral("Subindice fuera del intervalo"));
  return posicion - 1;
}

cPagina* Paginas::Item(const QVariant& indiceOClave) const { return paginas_[posicionDe(indiceOClave)].get(); }

void Paginas::Remove(const QVariant& indiceOClave) {
  const int i = posicionDe(indiceOClave);
  // The erase destroys the page, so a current pointer to it is cleared first; the next Add then
  // raises no AntesDeNuevaPagina.
  if (actual_ == paginas_[i].get()) actual_ = nullptr;
  paginas_.erase(paginas_.begin() + i);
}

ListaObjetos& Paginas::destino(ListaPtr* rsObj) {
  if (rsObj && *rsObj) return **rsObj;
  if (!RsObjetos) RsObjetos = std::make_shared<ListaObjetos>();
  if (rsObj) *rsObj = RsObjetos;
  return *RsObjetos;
}

FilaObjeto Paginas::filaNueva(const char* tipo) const {
  FilaObjeto fila;
  fila.ID = QString::number((RsObjetos ? RsObjetos->totalFilas() : 0) + 1);
  // The page count serves as the page number: with 3 pages the row gets 3, and with none it gets
  // 0.
  fila.Pagina = Count();
  fila.Tipo = QLatin1String(tipo);
  return fila;
}

void Paginas::AddDato(const QVariant& dato, double x, double y, const QString& font, double size, const QString&,
                      ListaPtr* rsObj, const QString& variable, int angulo) {
  ListaObjetos& lista = destino(rsObj);
  FilaObjeto fila = filaNueva("Texto");
  fila.Dato = dato.toString();
  if (fila.Dato.isNull()) fila.Dato = QLatin1String("");
  fila.DatoSF = fila.Dato;
  // The trimmed font key is cut to two characters: " F12" is stored as "F1".
  fila.Font = font.trimmed().left(2);
  fila.Size = size;
  fila.X1 = x;
  fila.Y1 = y;
  fila.Variable = variable.isNull() ? QLatin1String("") : variable;
  fila.Angulo = angulo;
  lista.agregar(std::move(fila));
}

void Paginas::AddLinea(double x1, double y1, double x2, double y2, int drawWidth, int drawStyle, int color, int, int,
                       ListaPtr* rsObj) {
  ListaObjetos& lista = destino(rsObj);
  FilaObjeto fila = filaNueva("Line");
  fila.X1 = x1;
  fila.Y1 = y1;
  fila.X2 = x2;
  fila.Y2 = y2;
  fila.DrawWidth = drawWidth;
  fila.DrawStyle = drawStyle;
  fila.Color = color;
  lista.agregar(std::move(fila));
}

void Paginas::AddImagen(double x1, double y1, double alto, double ancho, const QString& sKey, ListaPtr* rsObj) {
  ListaObjetos& lista = destino(rsObj);
  FilaObjeto fila = filaNueva("Imagen");
  fila.Dato = sKey.isNull() ? QLatin1String("") : sKey;
  fila.X1 = x1;
  fila.Y1 = y1;
  // For a picture X2 and Y2 hold its width and height, not a second corner.
  fila.X2 = ancho;
  fila.Y2 = alto;
  lista.agregar(std::move(fila));
}

void Paginas::AddCirculo(double x1, double y1, double radio, double ini, double fin, int, int, int, int, int,
                         ListaPtr* rsObj) {
  ListaObjetos& lista = destino(rsObj);
  FilaObjeto fila = filaNueva("Circle");
  fila.X1 = x1;
  fila.Y1 = y1;
  fila.Radio = radio;
  // For a circle X2 and Y2 carry the start and end angles, so a reader must look at Tipo before
  // using them.
  fila.X2 = ini;
  fila.Y2 = fin;
  lista.agregar(std::move(fila));
}

}  // namespace zbt::report
