#include "ZerbatSQL/scripts/Script.h"

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "platform/ui/DialogService.h"

void Script::setID(const QString& id) {
  if (idAsignado_) return;
  id_ = id;
  idAsignado_ = true;
}

void Script::setSepVariable(const QString& sep) {
  if (ElegirDelimitadores(sep, SepIni, SepFin)) return;
  zbt::ui::message(QStringLiteral("El Script << ") + id_ +
                   QStringLiteral(" >> Esta usando un Separador de Variables no Permitido << ") + sep +
                   QStringLiteral(" >>"));
}

zbt::basic::ZbtParametro* Script::ObtenerParametro(const QString& Nombre) const {
  if (!Parametros || !Parametros->Existe(Nombre.trimmed())) return nullptr;
  return &Parametros->Item(Nombre.trimmed());
}

void Script::setParametro(const QString& DefParam) { AsignarParametro(Parametros.get(), DefParam); }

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
