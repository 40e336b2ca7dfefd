#include "ZerbatSQL/scripts/Script.h"

#include "ZerbatSQL/scripts/ParametrosSQL.h"

void Script::ReemplazarParametros(bool) {
  if (!Parametros || Parametros->Count() == 0) {
    StrSQL = StrSqlBrt;
    Ok = true;
    return;
  }
  Ok = false;
  if (DelimitadorValido(SepIni)) StrSQL = SustituirParametros(StrSqlBrt, *Parametros, SepIni, SepFin);
  else StrSQL = StrSqlBrt;
  Ok = true;
}
