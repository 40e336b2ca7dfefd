#pragma once
// A report printed once for every record of a catalogue view: the report
// kind 9 of the print options. The definition the user chose names, in its
// section "General", the report printed for each record ("Reporte") and the
// kind of its source ("TipoOrigen", only "VISTA" is printed); the view is the
// caller's. Each record gets a generator of its own over the view's data set
// standing on that record, so the record's report keeps to it (its Filtro
// "Columna = @Columna" reads the current record).
//
// The kind of the record's print (0 or 2 record by record, 1 not available,
// anything else prints nothing) is the "TipoInforme" of the record's report,
// 0 when it has none: the chosen definition's own "TipoInforme" is the 9 that
// brought the print here. When the chosen definition came from the report
// table (folder "TMP"), the record's report is copied from the table beside it.
//
// Esc: the window running the loop sees keys before its controls and calls
// Cancelar() while Imprimiendo(). Pending window events run before each
// record, so the key is seen there; the loop then asks "¿Está seguro(a) que
// desea Cancelar la Impresion?": Yes ends the print before that record, No
// goes on with it. The caller keeps its own commands from starting while the
// loop runs. Failures that escape a step go to the one error prompt (Abort
// ends the print, Retry runs the step again, Ignore goes on).
#include <QString>
#include <cstdint>
#include <functional>

#include "platform/recordset/Recordset.h"

class AnfitrionVentanas;
class Sesion;

// What the print options answered (DialogoImpresion).
struct OpcionesImpresion {
  qint32 Destino = 1;
  QString NombreRpt;
  quint8 TipoInforme = 0;
  QString FolderRpt;
  bool ExportarXLS = false;
  bool EnumerarItems = false;
};

// The keys of a kind-9 definition and of the report it prints per record.
struct DefinicionPorRegistro {
  QString Reporte;
  int TipoInforme = 0;
  QString OrigenSQL;
  QString TipoOrigen;
};

// One step of a print under the one error prompt titled Titulo: the report
// library's errors keep their numbers. True when the print goes on.
bool PasoImpresion(const QString& Titulo, const std::function<void()>& Paso);

class ImpresionPorRegistro {
 public:
  // The session gives the data environment the view opens on; the host the
  // report control every generator prints through.
  ImpresionPorRegistro(Sesion& sesion, AnfitrionVentanas& anfitrion);

  // The title of the error prompt of the print's steps.
  QString TituloError = QStringLiteral("Error Inesperado DR");

  bool Imprimiendo() const { return imprimiendo_; }
  bool CancelacionPedida() const { return cancelar_; }
  // Esc during the loop: asked about before the next record.
  void Cancelar();

  // Reads the chosen definition and prints the record's report for each
  // record of the view IdVista. The number of records sent to the printer.
  int Imprimir(const OpcionesImpresion& opciones, const QString& IdVista);

  // The chosen definition's keys (and the record kind of its report);
  // throws when a name would leave its folder.
  static DefinicionPorRegistro LeerDefinicion(const OpcionesImpresion& opciones);

 private:
  bool SeguirTrasEsc();
  bool ImprimirRegistro(const OpcionesImpresion& opciones, const QString& reporte,
                        const zbt::recordset::RecordsetPtr& datos, int posicion, int total);

  Sesion& sesion_;
  AnfitrionVentanas& anfitrion_;
  bool imprimiendo_ = false;
  bool cancelar_ = false;
};
