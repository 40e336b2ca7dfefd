#pragma once
// What a workstation is asked while it upgrades the old-database fixture
// (tests/support/BaseDatosAntigua.h) at login, and the answers that upgrade
// it; shared by the login tests and the second workstation they start.
#include <QStringList>

#include "ScriptedDialogs.h"

namespace zbt::test {

inline const char* const kBienvenida354 = "Bienvenido a la Versión final 3.5.4 de ZerbatSQL";
inline const char* const kPreguntaAnulacion = "Implementar Anulación de Documentos";
inline constexpr int kTablasNuevas354 = 7;  // the tables of the 3.5.4 list the old database lacks

inline void RespuestasDeLaActualizacion(ScriptedDialogs& d) {
  d.answer(ui::Answer::Yes, QString::fromUtf8(kBienvenida354));
  for (int i = 0; i < kTablasNuevas354; ++i) d.closeText();
  d.answer(ui::Answer::Yes, QString::fromUtf8(kPreguntaAnulacion));
  d.answer(ui::Answer::Ok, QStringLiteral("Es necesario Ejecutar actualizaciónes Automaticas "));
}

// The texts of the prompts shown, on one line.
inline QString Vistos(const QList<Prompt>& prompts) {
  QStringList t;
  for (const auto& p : prompts) t << p.text;
  return t.join(QStringLiteral(" | ")).replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

}  // namespace zbt::test
