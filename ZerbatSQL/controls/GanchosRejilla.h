#pragma once
// What the areas that own the business add to the editable grid and the
// record navigator bar: the accounting and documents areas install them
// once, from their registrations at the start-up, so the controls name no
// business table themselves. A hook nobody installed leaves its step out.
#include <QString>
#include <functional>

#include "platform/vb/Currency.h"

namespace zbt::ado {
class ZbtADO;
}
namespace zbt::recordset {
class Recordset;
}

struct GanchosRejilla {
  // The base percentage of an account, when a CUENTA cell is entered (0
  // for an account without one).
  std::function<zbt::vb::Currency(zbt::ado::ZbtADO&, const QString& cuenta)> PorcentajeBase;
  // The pick list a linked form's filter key offers (ESCOGERCOMPROBANTE,
  // ESCOGERCUENTA...), narrowed by the link's FiltroUF; "" for a key that
  // offers none.
  std::function<QString(const QString& clave, const QString& filtroUF)> ListaFiltro;
  // The master field that holds a detail table's document number (the
  // sheet a workbook import into a detail grid reads is named after it);
  // "" for a table that has none.
  std::function<QString(const QString& tabla)> CampoNumeroDetalle;
  // The counterpart side a voucher type names (DEBITO, CREDITO); "" when
  // the type has no row, names none, or cannot be read.
  std::function<QString(zbt::ado::ZbtADO&, const QString& tipo)> ContrapartidaTipo;
  // The statement that deletes the record navigator bar's current row.
  std::function<QString(const zbt::recordset::Recordset& fila)> EliminarFilaNavegador;
  // Why a grid's row may not be deleted (its table, the grid's document
  // type, its key's name and value); "" when it may.
  std::function<QString(zbt::ado::ZbtADO&, const QString& tabla, const QString& tipo, const QString& llave,
                        const QString& valor)>
      RechazoEliminarFila;
};

// Installs the hooks set in g; the others stay as they were.
void InstalarGanchosRejilla(const GanchosRejilla& g);
const GanchosRejilla& GanchosDeRejilla();
