#pragma once
// Text helpers every area builds its statements and reads its sectioned
// texts with. One shared instance holds the running text of CadenaLarga.
#include <QString>

namespace zbt::basic {

class ZbtCadenas {
 public:
  // Add false starts a new running text with STR; true appends CR LF and STR.
  // Returns the whole running text.
  const QString& CadenaLarga(const QString& STR, bool Add);

  // The body of the first section whose header "[Seccion]" appears in fDatos
  // (any letter case): the lines after the header's line up to "[FINSECCION]"
  // or, when given, "[SigSeccion]" (whichever comes first; the end of the text
  // when neither does), without leading and trailing line breaks and tabs.
  // "" when there is no such section.
  static QString MidSeccion(const QString& fDatos, const QString& Seccion, const QString& SigSeccion = QString());
  // The text without its leading and trailing line breaks and tabs, as a
  // section's body is read.
  static QString SinBordes(QStringView texto);

  // The first word (up to the first blank, leading blanks skipped).
  static QString PrimeraPalabra(const QString& Cadena);

 private:
  QString running_;
};

// The program-wide instance.
ZbtCadenas& cadenas();

}  // namespace zbt::basic
