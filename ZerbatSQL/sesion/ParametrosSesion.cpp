/*
 * Writes one named session parameter, creating the entry first so that the write by name finds it.
 */
#include "ParametrosSesion.h"

#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtBasic/ZbtParametros.h"

void FijarParametroApp(Sesion& s, const QString& Nombre, const QVariant& Valor) {
  auto& lista = s.ParametrosApp;
  if (!lista.Existe(Nombre)) lista.Add(Nombre, QStringLiteral("TEXTO"));
  lista.Item(Nombre).setValorPred(Valor);
}
