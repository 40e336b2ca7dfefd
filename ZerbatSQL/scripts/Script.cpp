/*
 * Puts parameter values into a script body and runs the resulting statements. Ejecutar uses what
 * the last ReemplazarParametros left in Sentencias.
 */
#include "ZerbatSQL/scripts/Script.h"

#include "libs/ZbtAdoDB/ZbtADO.h"

bool Script::ReemplazarParametros(bool) {
  StrSQL.clear();
  Sentencias.clear();
  const auto texto = Sustituir(StrSqlBrt);
  if (!texto) return false;
  // Cut first, then each statement takes its values.
  auto sentencias = zbt::ado::DividirGuion(StrSqlBrt);
  for (auto& s : sentencias) {
    const auto conValores = Sustituir(s.texto);
    if (!conValores) return false;
    s.texto = *conValores;
  }
  // Assigned only once every substitution succeeded, so a failure leaves both empty.
  StrSQL = *texto;
  Sentencias = std::move(sentencias);
  return true;
}

QString Script::Ejecutar(zbt::ado::ZbtADO& ed, bool& FinalizadoOk) const {
  return ed.EjecutarSentencias(Sentencias, FinalizadoOk, EnTransaccion());
}
