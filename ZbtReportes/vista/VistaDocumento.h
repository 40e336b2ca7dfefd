#pragma once
// The preview's side of an output document. The document raises its signals
// (output prepared for a preview, page closed, load progress) and knows no
// window; attaching a VistaDocumento makes the preview window open, size
// itself to the printer page, show the first page and follow the load.
#include <QObject>
#include <QPointer>

namespace zbt::report {

class cDocumento;
class cPagina;
struct EstadoCarga;
class frmVistaPrev;

class VistaDocumento : public QObject {
  Q_OBJECT
 public:
  // Attaches the preview to the document, once: a later call finds the one
  // already attached. The attachment lives and dies with the document.
  static VistaDocumento& acompanar(cDocumento& doc);
  // The document's preview window; null while none has been opened (or
  // when no preview is attached).
  static frmVistaPrev* de(const cDocumento& doc);

  ~VistaDocumento() override;
  frmVistaPrev* vista() const;

 private:
  explicit VistaDocumento(cDocumento& doc);
  void alPrepararSalida();
  void alCerrarPagina();
  void alProgreso(EstadoCarga& estado);
  void crearVista(bool mostrarPagina);
  void mostrar();

  cDocumento& doc_;
  QPointer<frmVistaPrev> vista_;
};

}  // namespace zbt::report
