/*
 * Holds the parameters and delimiters of a text with placeholders and puts the values into it on
 * request.
 */
#include "ZerbatSQL/scripts/TextoConParametros.h"

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "platform/ui/DialogService.h"

void TextoConParametros::setID(const QString& id) {
  // The flag decides, not the content, so an empty identifier also counts as the first assignment.
  if (idAsignado_) return;
  id_ = id;
  idAsignado_ = true;
}

void TextoConParametros::setSepVariable(const QString& sep) {
  if (ElegirDelimitadores(sep, SepIni, SepFin)) return;
  zbt::ui::message(nombreClase_ + QStringLiteral(" << ") + id_ +
                   QStringLiteral(" >> Esta usando un Separador de Variables no Permitido << ") + sep +
                   QStringLiteral(" >>"));
}

void TextoConParametros::setParametro(const QString& DefParam) { AsignarParametro(Parametros.get(), DefParam); }

// The pointer leads into the parameter collection and is not the caller's to delete. Blanks around
// the name are ignored.
zbt::basic::ZbtParametro* TextoConParametros::ObtenerParametro(const QString& Nombre) const {
  if (!Parametros || !Parametros->Existe(Nombre.trimmed())) return nullptr;
  return &Parametros->Item(Nombre.trimmed());
}

std::optional<QString> TextoConParametros::Sustituir(const QString& texto) const {
  if (!Parametros || Parametros->Count() == 0 || !DelimitadorValido(SepIni)) return texto;
  return SustituirParametros(texto, *Parametros, SepIni, SepFin);
}
