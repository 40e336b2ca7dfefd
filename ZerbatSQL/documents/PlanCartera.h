#pragma once
// The client's credit plan as the credit control of a sale reads it when a
// document is taken to be edited: the plan's rules, the client's credit
// limit and balance, and what was already authorised for the document.
// Every value typed on the header reaches SQL as a literal.
#include <QString>
#include <optional>

#include "ZerbatSQL/documents/CreditoCliente.h"
#include "platform/vb/Currency.h"

namespace zbt::ado {
class ZbtADO;
}

// The plan and the balance of the client of the document on screen.
struct PlanCliente {
  QString CodPlan;
  bool EnCartera = false, ControlCupo = false;
  bool PrimeroContado = true, ExigirSaldoCero = true, ExigirMoraCero = true, RequiereAut = true;
  zbt::vb::Currency CupoAsignado, SaldoActual, CupoDisponible, ValorAutorizado;
};

// The document whose credit is read: its main table, its header fields
// (nothing when the definition lacks one), whether it is new, the type its
// own posting carries (with the number field), and its id.
struct DocumentoCredito {
  QString TablaPri;
  std::optional<CampoCabecera> tercero, numero, formaPago;
  bool esNuevo = false;
  QString tipoDoc, idDoc;
};

// The client's balance as one row (Tercero, Debitos, Creditos, Saldo): the
// journal lines of his approved, live transactions on accounts that carry
// opening balances; an edited document takes off the debits its own posting
// (type and number) made, so it does not count against itself.
QString ConsultaSaldoCartera(const QString& tercero, const DocumentoCredito& doc);

// The amount authorised for the document IdDoc, 0 when none (Existe false)
// or when it cannot be read.
zbt::vb::Currency ValorAutorizado(zbt::ado::ZbtADO& ed, const QString& IdDoc, bool& Existe);

// Reloads plan and credit for the document: a sale's credit payment form
// reads the client's plan (keeping the earlier code and term when the client
// has none), its balance net of what this very document posted, and the
// amount authorised for it. Messages go to the status bar. False when the
// plan cannot be read, or the balance cannot be read and the plan demands
// a zero balance; anything else, a cash sale or another table included, is
// true.
bool CargarPlanCartera(zbt::ado::ZbtADO& ed, const DocumentoCredito& doc, EstadoCredito& credito, PlanCliente& plan);
