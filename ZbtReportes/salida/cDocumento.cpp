/*
 * Writes a report either straight onto a printer or into display lists that are drawn later.
 * PrepararSalida sets the destination, the printer and, when recording, the surface on which texts
 * are measured; AddPage then opens the pages. The primitives choose between the two routes through
 * imprimeDirecto and leave the resulting vertical position in NewPosY. Page events raised by
 * Paginas are passed on through the document's own signals.
 */
#include "ZbtReportes/salida/cDocumento.h"

#include <cmath>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/salida/Dibujo.h"
#include "ZbtReportes/modelo/ErrorReporte.h"
#include "platform/printing/RecorderSurface.h"

namespace zbt::report {

namespace {
ErrorReporte sinObjeto(const char* que) {
  return ErrorReporte(91, QStringLiteral("Variable de objeto no establecida (%1)").arg(QLatin1String(que)));
}
}  // namespace

// Paginas receives the same RsObjetos list as the document, so rows without an explicit target
// land in one body list whichever of the two supplies it. Going through setPaginas also connects
// the page signals.
cDocumento::cDocumento(QObject* parent) : QObject(parent) {
  marcadores_ = std::make_shared<Marcadores>();
  RsEP = CrearRS();
  RsObjetos = CrearRS();
  RsPP = CrearRS();
  Destino = 0;
  auto paginas = std::make_shared<Paginas>();
  paginas->RsPaginas = nullptr;
  paginas->RsObjetos = RsObjetos;
  setPaginas(std::move(paginas));
}

cDocumento::~cDocumento() {
  // The page collection is shared and can outlive the document, so its signals are cut before the
  // members go.
  if (paginas_) paginas_->disconnect(this);
}

ListaPtr cDocumento::CrearRS() { return std::make_shared<ListaObjetos>(); }

Imagenes& cDocumento::getImagenes() {
  if (!imagenes_) imagenes_ = std::make_shared<Imagenes>();
  return *imagenes_;
}

Marcadores& cDocumento::getMarcadores() {
  if (!marcadores_) marcadores_ = std::make_shared<Marcadores>();
  return *marcadores_;
}

Paginas& cDocumento::getPaginas() {
  if (!paginas_) setPaginas(std::make_shared<Paginas>());
  return *paginas_;
}

// The old collection is disconnected first; otherwise it would keep raising events here, and
// setting the same one twice would deliver each event twice. Null is accepted: the next getPaginas
// creates a new collection.
void cDocumento::setPaginas(std::shared_ptr<Paginas> paginas) {
  if (paginas_) paginas_->disconnect(this);
  paginas_ = std::move(paginas);
  if (!paginas_) return;
  connect(paginas_.get(), &Paginas::AntesDeNuevaPagina, this, &cDocumento::alCerrarPagina, Qt::DirectConnection);
  connect(paginas_.get(), &Paginas::DespuesDeNuevaPagina, this, &cDocumento::DespuesDeNuevaPagina,
          Qt::DirectConnection);
}

void cDocumento::alCerrarPagina(cPagina* pagina) {
  emit PaginaCerrada(this, pagina);
  emit AntesDeNuevaPagina(pagina);
}

void cDocumento::AddOutline(const QString& name, const QString& text, const QString& parent, int* page, double posY,
                            double posX, int percentZoom) {
  int numero = page ? *page : -1;
  if (numero == -1) numero = getPaginas().Count();
  if (page) *page = numero;
  // Unlike getMarcadores, a null collection is not replaced here but fails with error 91, after
  // *page has already been written.
  if (!marcadores_) throw sinObjeto("Marcadores");
  marcadores_->AgregarMarcador(name, text, parent, numero, posX, posY, percentZoom);
}

// ---- surfaces

printing::Surface* cDocumento::Lienzo() const {
  if (TipoOUT == TipoDestino::DirectoImpresora) return printer_.get();
  return picture_.get();
}

void cDocumento::setLienzo(const SurfacePtr& objeto) {
  // An object that is no printer leaves the present printer in place, whereas setPrinterOut clears
  // it in that case.
  if (auto p = std::dynamic_pointer_cast<printing::Printer>(objeto)) printer_ = p;
}

void cDocumento::setPrinterOut(const SurfacePtr& objeto) { printer_ = std::dynamic_pointer_cast<printing::Printer>(objeto); }

void cDocumento::setPictureOUT(const SurfacePtr& objeto) {
  // A printer or a null object clears the field, after which picture() fails with error 91.
  picture_ = objeto && !objeto->isPrinter() ? objeto : nullptr;
}

printing::Surface& cDocumento::picture() const {
  if (!picture_) throw sinObjeto("PictureOUT");
  return *picture_;
}

printing::Printer& cDocumento::printer() const {
  if (!printer_) throw sinObjeto("PrinterOut");
  return *printer_;
}

void cDocumento::ponerFuente(printing::Surface& s, const QString& clave, double size) const {
  if (!Fonts) throw sinObjeto("Fonts");
  const cFont& f = *Fonts->Item(clave);
  s.setFontName(f.Nombre);
  s.setFontSize(size);
  s.setFontBold(f.FontBold);
  s.setFontItalic(f.FontItalic);
}

// Gives the rows about to be recorded a page to belong to. If no page is current but some exist,
// the last one becomes current without any signal; Add, which signals, runs only for an empty
// collection.
void cDocumento::asegurarPagina() {
  Paginas& p = getPaginas();
  if (p.PaginaActual()) return;
  if (p.Count() > 0) {
    p.setPaginaActual(p.items().back().get());
  } else {
    p.Add();
  }
}

// ---- primitives

void cDocumento::ImprimirTexto(const QVariant& dato, double posX, double posY, const QString& font, double size,
                               ListaPtr* rsObj, const QString& variable, bool configuracion, int angulo) {
  QVariant copia = dato;
  // The copy is a non-const lvalue, so this picks the other overload instead of calling itself,
  // and any marker replacement stays in the copy.
  ImprimirTexto(copia, posX, posY, font, size, rsObj, variable, configuracion, angulo);
}

void cDocumento::ImprimirTexto(QVariant& dato, double posX, double posY, const QString& font, double size,
                               ListaPtr* rsObj, const QString& variable, bool configuracion, int angulo) {
  // An empty caller variable is filled with the body list, so the caller's later calls with it go
  // to the same list. This happens in direct printing too.
  if (rsObj && !*rsObj) *rsObj = RsObjetos;
  ListaPtr destino = rsObj ? *rsObj : RsObjetos;
  if (!Fonts) throw sinObjeto("Fonts");
  Fonts->Item(font);
  if (imprimeDirecto(configuracion)) {
    printing::Printer& p = printer();
    ponerFuente(p, font, size);
    p.currentX = posX;
    p.currentY = posY;
    // The page total is not known while pages are still being printed, so that part is dropped. On
    // page 3, "Pagina {Pag} de {Pags}" becomes "Pagina 3 ", and dato keeps the replaced text for
    // the caller.
    if (variable.toUpper() == QLatin1String("NUMERACION")) {
      QString texto = dato.toString();
      texto.replace(QLatin1String("{Pag}"), QString::number(getPaginas().Count()));
      texto.remove(QLatin1String("de {Pags}"));
      dato = texto;
    }
    p.print(dato.toString());
    NewPosY = posY + p.textHeight(QStringLiteral("A"));
    return;
  }
  // Besides securing a page, this creates paginas_ if it is null, which the direct use of the
  // pointer below relies on.
  asegurarPagina();
  paginas_->AddDato(dato, posX, posY, font, size, {}, &destino, variable, angulo);
  if (TipoOUT != TipoDestino::DirectoImpresora) {
    printing::Surface& s = picture();
    ponerFuente(s, font, size);
    NewPosY = posY + s.textHeight(QStringLiteral("A"));
  } else {
    NewPosY = posY + printer().textHeight(QStringLiteral("A"));
  }
}

void cDocumento::ImprimirLinea(double x1, double y1, double x2, double y2, int drawWidth, int drawStyle, int, int,
                               int, ListaPtr* rsObj, bool configuracion) {
  if (rsObj && !*rsObj) *rsObj = RsObjetos;
  ListaPtr destino = rsObj ? *rsObj : RsObjetos;
  if (imprimeDirecto(configuracion)) {
    trazarLinea(printer(), x1, y1, x2, y2, drawWidth, drawStyle);
  } else {
    asegurarPagina();
    paginas_->AddLinea(x1, y1, x2, y2, drawWidth, drawStyle, 0, 1, 0, &destino);
  }
  // The position follows the lower end whatever the drawing direction: a line from y 50 up to y 20
  // leaves 50.
  NewPosY = y2 > y1 ? y2 : y1;
}

void cDocumento::ImprimirImagen(const QString& key, double x1, double y1, double alto, double ancho, int, double,
                                int, ListaPtr* rsObj, bool configuracion) {
  if (rsObj && !*rsObj) *rsObj = RsObjetos;
  ListaPtr destino = rsObj ? *rsObj : RsObjetos;
  if (imprimeDirecto(configuracion)) {
    Imagen* imagen = getImagenes().Item(key);
    if (!imagen) throw sinObjeto("Imagenes");
    printer().paintPicture(imagen->StdImagen, x1, y1, ancho, alto);
  } else {
    asegurarPagina();
    paginas_->AddImagen(x1, y1, alto, ancho, key, &destino);
  }
  // The position stays at the top of the picture, so a caller that writes below it must add alto
  // itself.
  NewPosY = y1;
}

void cDocumento::Marco(double ancho, double alto, double* porcEsquina, double posX, double posY, int drawWidth,
                       int drawStyle, int, int, int, ListaPtr* rsObj, bool configuracion) {
  if (rsObj && !*rsObj) *rsObj = RsObjetos;
  ListaPtr destino = rsObj ? *rsObj : RsObjetos;
  // An empty frame draws nothing and leaves NewPosY and *porcEsquina unchanged, though an empty
  // target variable has already been filled.
  if (ancho <= 0 || alto <= 0) return;
  double porc = porcEsquina ? *porcEsquina : 0;
  // A value of 10 becomes 0.1 and is written back, so a second call with the same variable uses
  // 0.1 as it is. With ancho 100 and alto 40 the corner radius is then 40 * 0.1 = 4.
  if (porc >= 1) {
    porc /= 100;
    if (porcEsquina) *porcEsquina = porc;
  }
  const double r = std::min(ancho, alto) * porc;
  // The sides stop one radius short of each corner to leave room for the arcs: at posX 0, ancho
  // 100 and r 4, the top side runs from 4 to 96. With r 0 the sides meet and no arcs are drawn.
  const double xl = posX + r, xr = posX + ancho - r, yt = posY + r, yb = posY + alto - r;
  const double lados[4][4] = {{xl, posY, xr, posY},
                              {xl, posY + alto, xr, posY + alto},
                              {posX, yt, posX, yb},
                              {posX + ancho, yt, posX + ancho, yb}};
  constexpr double pi = 3.14159265358979323846;
  // Each arc is centre x, centre y, start and end angle in radians, with 0 pointing right and pi /
  // 2 up; the top left corner thus runs from pi / 2 to pi.
  const double arcos[4][4] = {{xl, yt, pi / 2, pi}, {xl, yb, pi, 3 * pi / 2}, {xr, yb, 3 * pi / 2, 0}, {xr, yt, 0, pi / 2}};
  if (imprimeDirecto(configuracion)) {
    printing::Printer& p = printer();
    p.drawWidth = drawWidth;
    p.drawStyle = drawStyle;
    for (const auto& l : lados) p.line(l[0], l[1], l[2], l[3]);
    if (r > 0) {
      for (const auto& a : arcos) p.circle(a[0], a[1], r, a[2], a[3]);
    }
  } else {
    Paginas& pag = getPaginas();
    for (const auto& l : lados) pag.AddLinea(l[0], l[1], l[2], l[3], drawWidth, drawStyle, 0, 1, 0, &destino);
    if (r > 0) {
      for (const auto& a : arcos) pag.AddCirculo(a[0], a[1], r, a[2], a[3], drawWidth, drawStyle, 0, 1, 0, &destino);
    }
  }
  NewPosY = posY + alto;
}

void cDocumento::WImage(double, double, double, double, const QString&, double) {}

void cDocumento::CargarImagen(const QImage& image, const QString& name, bool, bool, bool) {
  getImagenes().Add(image, name);
}

// ---- output

void cDocumento::PrepararSalida(const SurfacePtr& objPrinter, TipoDestino tipoSalida, int totalReg) {
  auto impresora = std::dynamic_pointer_cast<printing::Printer>(objPrinter);
  if (!impresora) throw ErrorReporte(13, QStringLiteral("No coinciden los tipos"));
  printer_ = impresora;
  TipoOUT = tipoSalida;
  TotalRegistros = totalReg;
  // Direct printing needs no measuring surface, so picture_ is left as it was and SalidaPreparada
  // is not raised.
  if (TipoOUT == TipoDestino::DirectoImpresora) return;
  // Texts are measured on a hidden page-sized surface at the printer's
  // resolution, so the preview lays them out as the printer will.
  const double dpi = printing::kTwipsPerInch / printer_->twipsPerPixelX();
  auto medida = std::make_shared<printing::RecorderSurface>(std::round(printer_->width()), std::round(printer_->height()), dpi);
  // This surface serves only to measure texts, so it need not log what is done on it.
  medida->setLogging(false);
  picture_ = std::move(medida);
  emit SalidaPreparada(this);
}

printing::Surface* cDocumento::AddPage(int* numero) {
  Paginas& p = getPaginas();
  // The page signals fire inside this call, so listeners handle the closed page before the printer
  // is told to start a new sheet.
  p.Add();
  if (numero) *numero = p.Count();
  if (TipoOUT == TipoDestino::DirectoImpresora) {
    printing::Printer& impresora = printer();
    impresora.newPage();
    NewPosY = 0;
    trazarEncabezadoEnImpresora(p.Count());
    return printer_.get();
  }
  if (picture_) {
    picture_->cls();
    picture_->currentX = 0;
    picture_->currentY = 0;
  }
  return picture_.get();
}

void cDocumento::trazarEncabezadoEnImpresora(int pagina) {
  printing::Surface* destino = printer_.get();
  double escala = 1;
  DibujarObjetos(*this, RsEP, destino, escala, pagina, true);
}

void cDocumento::StatusCarga(int registroAct, bool& cancelado, bool cargaCompleta) {
  // The listener's answer travels back in estado, which is read right after the signal; this works
  // only with listeners that run synchronously, as direct connections do.
  EstadoCarga estado{registroAct, cargaCompleta, cancelado};
  emit ProgresoCarga(this, estado);
  cancelado = estado.cancelado;
}

std::shared_ptr<Registros> cDocumento::RsRpt() const { return rsRpt_; }

// Without EncP the records are just stored. Otherwise the header is laid out and, in direct
// printing, drawn at once for page 1; later pages get theirs from AddPage. Outside debug mode a
// failure is not thrown: the records are dropped, so a null RsRpt() is the sign that it happened.
void cDocumento::setRsRpt(std::shared_ptr<Registros> rs) {
  try {
    rsRpt_ = std::move(rs);
    if (!EncP) return;
    ConfigurarEncabezado();
    if (TipoOUT == TipoDestino::DirectoImpresora) trazarEncabezadoEnImpresora(1);
  } catch (...) {
    if (ajustes().ModoDepuracion) throw;
    rsRpt_.reset();
  }
}

}  // namespace zbt::report
