#pragma once
// Small routines of the application library that the other libraries share.
#include <QString>

namespace zbt::app {

// Type codes of the field types the definitions name.
enum TipoCampo : int { tcTexto = 0, tcTextoML = 1, tcNumero = 2, tcFecha = 3, tcLogico = 4 };

class ZbtRutinas {
 public:
  // The type code of a type name, read as zbt::ado::LeerTipoValor reads it:
  // "TEXTO" and "TEXTOSL" 0, "TEXTOML" 1, "NUMERO" 2, "FECHA" 3, "LOGICO" 4,
  // any other name 0.
  static int MyTipo(const QString& Tipo);
};

}  // namespace zbt::app
