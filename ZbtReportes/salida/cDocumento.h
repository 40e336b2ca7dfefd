#pragma once
// The output document a report is written into. The host prepares it for a
// destination, writes the report with the drawing primitives line by line,
// reads CurrentY after each one and starts the pages itself. The document
// prints straight onto the printer, or records into its display lists from
// which the preview draws the pages; it never breaks pages by itself.
//
// The document knows no window: it tells what happens through its signals
// (output prepared, page closed, load progress) and the preview window
// (ZbtReportes/vista) listens to them.
#include <QImage>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

#include "ZbtReportes/modelo/EncPie.h"
#include "ZbtReportes/modelo/Enumeraciones.h"
#include "ZbtReportes/modelo/Fuentes.h"
#include "ZbtReportes/salida/Imagenes.h"
#include "ZbtReportes/salida/ListaObjetos.h"
#include "ZbtReportes/salida/Marcadores.h"
#include "ZbtReportes/salida/Paginas.h"
#include "ZbtReportes/modelo/Registros.h"
#include "platform/printing/Printer.h"
#include "platform/printing/Surface.h"

namespace zbt::report {

using SurfacePtr = std::shared_ptr<printing::Surface>;
using PrinterPtr = std::shared_ptr<printing::Printer>;

// How far the load has come, raised with every StatusCarga. A listener that
// lets the user stop the load sets cancelado; nobody listening leaves it as
// the host passed it.
struct EstadoCarga {
  int registroAct = 0;
  bool cargaCompleta = false;
  bool cancelado = false;
};

// A preview window keeps the document it shows alive until it is closed, as
// the host may let the report go while the user still reads it.
class cDocumento : public QObject, public std::enable_shared_from_this<cDocumento> {
  Q_OBJECT
 public:
  explicit cDocumento(QObject* parent = nullptr);
  ~cDocumento() override;

  // ---- public fields
  double NewPosY = 0;
  TipoDestino TipoOUT = TipoDestino::VistaPrevia;
  int TotalRegistros = 0;
  PrinterPtr ObjPrinter;
  QString Titulo;
  QString SubTitulo;
  double Ancho = 0, Alto = 0;
  double MSup = 0, MInf = 0, MIzq = 0, MDer = 0;
  int EstiloEncabezado = 0;
  bool FechaImpresion = false, HoraImpresion = false, Numeracion = false;
  QString Font;
  QString FuenteName;
  double FuenteSize = 0;
  bool VerEncab = false, VerPie = false;
  int NumeroST = 0, EstiloST = 0, EstiloFirmas = 0;
  int Destino = 0;
  ListaPtr RsEP, RsObjetos, RsPP;
  std::shared_ptr<Fuentes> Fonts;
  std::shared_ptr<EncPie> EncP, PieP, EncR, PieR;

  // ---- collections (the getters never hand out null)
  Imagenes& getImagenes();
  void setImagenes(std::shared_ptr<Imagenes> imagenes) { imagenes_ = std::move(imagenes); }
  Marcadores& getMarcadores();
  void setMarcadores(std::shared_ptr<Marcadores> marcadores) { marcadores_ = std::move(marcadores); }
  Paginas& getPaginas();
  void setPaginas(std::shared_ptr<Paginas> paginas);

  // When page is null or holds -1 the current page count is used (and
  // written back).
  void AddOutline(const QString& name, const QString& text, const QString& parent = QStringLiteral("0"),
                  int* page = nullptr, double posY = 0, double posX = 0, int percentZoom = 0);
  void StatusCarga(int registroAct, bool& cancelado, bool cargaCompleta = false);
  static ListaPtr CrearRS();

  // ---- primitives. dato is written back while printing directly (markers).
  void ImprimirTexto(QVariant& dato, double posX, double posY, const QString& font, double size,
                     ListaPtr* rsObj = nullptr, const QString& variable = {}, bool configuracion = false,
                     int angulo = 0);
  void ImprimirTexto(const QVariant& dato, double posX, double posY, const QString& font, double size,
                     ListaPtr* rsObj = nullptr, const QString& variable = {}, bool configuracion = false,
                     int angulo = 0);
  void ImprimirLinea(double x1, double y1, double x2, double y2, int drawWidth = 1, int drawStyle = 0,
                     int color = 0, int fillStyle = 1, int fillColor = 0, ListaPtr* rsObj = nullptr,
                     bool configuracion = false);
  void ImprimirImagen(const QString& key, double x1, double y1, double alto, double ancho, int color = 0,
                      double grosor = 1, int drawStyle = 0, ListaPtr* rsObj = nullptr, bool configuracion = false);
  // porcEsquina of 1 or more is a percentage and is written back divided by 100.
  void Marco(double ancho, double alto, double* porcEsquina = nullptr, double posX = 0, double posY = 0,
             int drawWidth = 1, int drawStyle = 0, int color = 0, int fillStyle = 1, int fillColor = 0,
             ListaPtr* rsObj = nullptr, bool configuracion = false);

  // The object must be a printer; anything else fails (error 13) before any
  // field changes.
  void PrepararSalida(const SurfacePtr& objPrinter, TipoDestino tipoSalida = TipoDestino::VistaPrevia, int totalReg = 0);
  printing::Surface* AddPage(int* numero = nullptr);
  printing::Surface* ContextoPrinter() const { return Lienzo(); }
  printing::Surface* Lienzo() const;
  void setLienzo(const SurfacePtr& objeto);
  double CurrentY() const { return NewPosY; }
  void setCurrentY(double y) { NewPosY = y; }
  void CargarImagen(const QImage& image, const QString& name, bool grayScale = false, bool zipped = false,
                    bool useClipboard = true);
  void WImage(double top, double left, double height, double width, const QString& imageName, double rotation = 0);

  std::shared_ptr<Registros> RsRpt() const;
  void setRsRpt(std::shared_ptr<Registros> rs);
  void ConfigurarEncabezado();
  void ConfigurarPieRpt();

  PrinterPtr PrinterOut() const { return printer_; }
  void setPrinterOut(const SurfacePtr& objeto);
  SurfacePtr PictureOUT() const { return picture_; }
  void setPictureOUT(const SurfacePtr& objeto);

  // The text block of the header layout: a text in a box of width ancho,
  // aligned and, when asked, cut or wrapped character by character.
  void ImprimirBloqueTexto(double x, double y, const QString& texto, printing::Surface& superficie, int alin,
                           double ancho, bool multilinea, int cortar, QString claveFuente, int size,
                           ListaPtr* rsObj, const QString& variable, bool configuracion);

 signals:
  void AntesDeNuevaPagina(zbt::report::cPagina* cPag);
  void DespuesDeNuevaPagina(zbt::report::cPagina* cPag);
  // For the preview (direct connections, raised on the host's thread):
  // PrepararSalida chose a preview destination (printer, page size and
  // record total are set); a page was closed, before AntesDeNuevaPagina;
  // StatusCarga reported progress.
  void SalidaPreparada(zbt::report::cDocumento* doc);
  void PaginaCerrada(zbt::report::cDocumento* doc, zbt::report::cPagina* cPag);
  void ProgresoCarga(zbt::report::cDocumento* doc, zbt::report::EstadoCarga& estado);

 private:
  void alCerrarPagina(cPagina* pagina);
  void asegurarPagina();
  bool imprimeDirecto(bool configuracion) const { return TipoOUT == TipoDestino::DirectoImpresora && !configuracion; }
  printing::Surface& picture() const;
  printing::Printer& printer() const;
  void ponerFuente(printing::Surface& s, const QString& clave, double size) const;
  void trazarEncabezadoEnImpresora(int pagina);
  void disenoItems(const EncPie& items, printing::Surface& s, bool encabezado, double& bajo);
  void bloqueEmpresa(printing::Surface& s, double anchoLogo, double altoLogo);
  printing::Surface& iniciarDiseno();
  void marcoEmpresa(printing::Surface& s);
  void lineaEmpresa(printing::Surface& s, double x, double y, const QString& texto, int alin, double ancho, int size);
  void reglasEncabezado(printing::Surface& s);
  void cerrarEncabezado(printing::Surface& s, double bajo);
  QString campoEmpresa(const QString& campo) const;

  std::shared_ptr<Imagenes> imagenes_;
  std::shared_ptr<Marcadores> marcadores_;
  std::shared_ptr<Paginas> paginas_;
  PrinterPtr printer_;
  SurfacePtr picture_;
  std::shared_ptr<Registros> rsRpt_;
};

}  // namespace zbt::report
