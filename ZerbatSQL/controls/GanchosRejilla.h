#pragma once
// What the areas that own the business add to the editable grid and the
// record navigator bar: the accounting, documents and items areas install
// them once, from their registrations at the start-up, so the controls name no
// business table themselves. A hook nobody installed leaves its step out.
#include <QString>
#include <functional>
#include <memory>

#include "platform/vb/Currency.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::app {
class cCampos;
class cFormulario;
}
namespace zbt::recordset {
class Recordset;
}

// The rules the area that owns a detail grid's master keeps for a row it
// enters itself, which a workbook import into that grid keeps too: made for
// one import, before its writes.
class ReglasFilasImportadas {
 public:
  virtual ~ReglasFilasImportadas() = default;
  struct Veredicto {
    bool leido = true;  // false: what the rules need could not be read (the reason left in the environment)
    QString rechazo;    // why the row is not written; "" when it is
    QString campo;      // the field the refusal names
  };
  // The row whose fields hold the values it is about to write: the rules set
  // the fields they fill and say whether it may be written.
  virtual Veredicto Revisar(zbt::ado::ZbtADO& ed, zbt::app::cCampos& campos) = 0;
};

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
  // The rules of the rows an import writes into a detail table of the
  // definition's master record (its key), read on ed for the grid's
  // session; none when the area keeps none there.
  std::function<std::unique_ptr<ReglasFilasImportadas>(zbt::ado::ZbtADO&, Sesion*, zbt::app::cFormulario& definicion,
                                                       const QString& tablaDetalle, const QString& llave)>
      ReglasImportacion;
};

// Installs the hooks set in g; the others stay as they were.
void InstalarGanchosRejilla(const GanchosRejilla& g);
const GanchosRejilla& GanchosDeRejilla();
