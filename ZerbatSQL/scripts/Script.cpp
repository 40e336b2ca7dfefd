#include "ZerbatSQL/scripts/Script.h"

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "platform/ui/DialogService.h"

void Script::setID(const QString& id) {
  if (idAsignado_) return;
  id_ = id;
  idAsignado_ = true;
}

void Script::setSepVariable(const QString& sep) {
  const QString s = sep.trimmed();
  if (s == QLatin1String("{")) {
    SepIni = QStringLiteral("{");
    SepFin = QStringLiteral("}");
  } else if (s == QLatin1String("[")) {
    SepIni = QStringLiteral("[");
    SepFin = QStringLiteral("]");
  } else if (s.isEmpty()) {
    SepIni = SepFin = QStringLiteral(" ");
  } else {
    zbt::ui::message(QStringLiteral("El Script << ") + id_ +
                     QStringLiteral(" >> Esta usando un Separador de Variables no Permitido << ") + sep +
                     QStringLiteral(" >>"));
  }
}

zbt::basic::ZbtParametro* Script::ObtenerParametro(const QString& Nombre) const {
  if (!Parametros || !Parametros->Existe(Nombre.trimmed())) return nullptr;
  return &Parametros->Item(Nombre.trimmed());
}

void Script::setParametro(const QString& DefParam) {
  if (!Parametros || Parametros->Count() == 0) return;
  const QStringList partes = DefParam.split(QLatin1Char('='));
  if (partes.size() == 2) {
    if (auto* p = ObtenerParametro(partes[0])) {
      p->setValor(partes[1].trimmed());
      return;
    }
  }
  zbt::ui::message(QStringLiteral("El parametro ") + partes[0] + QStringLiteral(" No esta definido"));
}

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
