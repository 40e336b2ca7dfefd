#include "ZerbatSQL/views/ZbtVista.h"

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "platform/recordset/RecordsetError.h"

void ZbtVista::ReemplazarParametros(bool) {
  // A view without parameters is ready as it was loaded.
  if (!Parametros || Parametros->Count() == 0) {
    StrSQL = StrSqlBrt;
    BeforeOpen = BeforeOpenBrt;
    Ok = true;
    return;
  }
  Ok = false;
  if (!DelimitadorValido(SepIni)) return;
  BeforeOpen = SustituirParametros(BeforeOpenBrt, *Parametros, SepIni, SepFin);
  StrSQL = SustituirParametros(StrSqlBrt, *Parametros, SepIni, SepFin);
  Ok = true;
}

void ZbtVista::Cerrar() {
  for (auto* rs : {&Rs1, &rs2}) {
    if (*rs) (*rs)->close();
    rs->reset();
  }
  EstadoRS1 = EstadoRS2 = false;
}

void ZbtVista::Refress() {
  for (auto* rs : {&Rs1, &rs2}) {
    if (!*rs) continue;
    try {
      (*rs)->requery();
    } catch (const zbt::recordset::RecordsetError&) {
    }
  }
}
