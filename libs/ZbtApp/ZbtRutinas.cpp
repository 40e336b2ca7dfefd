/*
 * Maps a type name to its number code through the ADO library's own reading, with text as the
 * fallback.
 */
#include "libs/ZbtApp/ZbtRutinas.h"

#include "libs/ZbtAdoDB/ValoresCampo.h"

namespace zbt::app {

int ZbtRutinas::MyTipo(const QString& Tipo) {
  switch (ado::LeerTipoValor(Tipo)) {
    case ado::TipoValor::TextoML: return tcTextoML;
    case ado::TipoValor::Numero: return tcNumero;
    case ado::TipoValor::Fecha: return tcFecha;
    case ado::TipoValor::Logico: return tcLogico;
    default: return tcTexto;
  }
}

}  // namespace zbt::app
