#pragma once
// "Trasladar" of the containers panel of the master-detail window: for every
// exit document of the shown container, its TR entry document at the
// container's destination, the link between the two, and entry lines that
// mirror the exit lines the window shows. It shares the browser's transfer
// statements and lock; it judges the lines against the window's detail rows
// and, when they differ, rebuilds them whole from the stored exit lines.
//
// Every question of a document is asked before its first write; the
// document's writes (header, link, repairs, lines) go in one transaction, so
// a failure leaves nothing half made and the next click starts from clean
// rows. Lines carry their units (packages × units per package, exact), so
// an unchanged document compares equal and keeps its lines. An entry
// document that may not be reprocessed (approved, or its receivable) keeps
// its lines.
#include <QString>

#include "platform/recordset/Recordset.h"

class frmMaestroDetalles;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

class TrasladoVentana {
 public:
  explicit TrasladoVentana(frmMaestroDetalles& ventana);

  // The click: the shown container, each exit document in turn.
  void cmdTrasladar();
  // Writes the TR header of the exit document of RsDS's current row and its
  // link, inside the caller's transaction. IdDocEnt receives the new id as
  // soon as it is drawn. Origen "IMP" (empty counts as "IMP"). False when a
  // number could not be drawn or a statement failed (Motivo() says why; the
  // caller rolls back and tells).
  bool fCrearEncTR(const zbt::recordset::Recordset& RsDS, QString& IdDocEnt, const QString& Origen = QStringLiteral("IMP"));
  QString Motivo() const { return motivo_; }

  // Whether the entry lines (in their order) differ from the window's rows
  // of the exit document (in theirs): count, product, packages, units
  // (packages × units per package against the entry's units) or dollar cost.
  // An empty value never counts as a difference.
  static bool LineasDifieren(const zbt::recordset::RecordsetPtr& ventana, const QString& idDocSal,
                             zbt::recordset::Recordset& entrada);

 private:
  struct Plan;
  void GenerarEntradaTraslado(const zbt::recordset::Recordset& RsDS);
  bool Planear(const zbt::recordset::Recordset& RsDS, Plan& plan);
  bool PlanearEntradaExistente(const zbt::recordset::Recordset& enlace, Plan& plan);
  bool PlanearLineas(Plan& plan, bool soloBorrar);
  void Escribir(const zbt::recordset::Recordset& RsDS, Plan& plan);

  frmMaestroDetalles& ventana_;
  zbt::ado::ZbtADO& ed_;
  Sesion* sesion_ = nullptr;
  QString salida_;   // the container's code
  int destino_ = 0;  // its destination workstation
  bool perdida_ = false;
  QString motivo_;
};
