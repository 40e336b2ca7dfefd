#include "ZerbatSQL/views/ZbtVista.h"

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "platform/recordset/RecordsetError.h"
#include "platform/ui/DialogService.h"

void ZbtVista::setID(const QString& id) {
  if (idAsignado_) return;
  id_ = id;
  idAsignado_ = true;
}

void ZbtVista::setSepVariable(const QString& sep) {
  if (ElegirDelimitadores(sep, SepIni, SepFin)) return;
  zbt::ui::message(QStringLiteral("La Vista << ") + id_ +
                   QStringLiteral(" >> Esta usando un Separador de Variables no Permitido << ") + sep +
                   QStringLiteral(" >>"));
}

void ZbtVista::setParametro(const QString& DefParam) { AsignarParametro(Parametros.get(), DefParam); }

zbt::basic::ZbtParametro* ZbtVista::ObtenerParametro(const QString& Nombre) const {
  if (!Parametros || !Parametros->Existe(Nombre.trimmed())) return nullptr;
  return &Parametros->Item(Nombre.trimmed());
}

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
