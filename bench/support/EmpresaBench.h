#pragma once
// A scratch company for the benchmarks that work on a company database, made
// by the program's own routine as a new company is.
#include <QElapsedTimer>
#include <QStringList>

#include <cstdio>

#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "bench/support/ServidorBench.h"

namespace zbt::bench {

// On the server ed is connected to: drops the database base when it is there,
// makes it a new company with the options given (ed left on it) and runs the
// statements on it; false (what failed on stderr) at the first failure.
inline bool EmpresaNueva(ado::ZbtADO& ed, const QString& base, const OpcionesEmpresa& opciones,
                         const QStringList& sentencias = {}) {
  if (!Ejecutar(ed, {QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base)})) return false;
  QString error;
  if (!CrearBaseDatosEmpresa(ed, base, opciones, error)) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return false;
  }
  return Ejecutar(ed, sentencias);
}

// The same from nothing: ed (with cn) connected to the server of the ZBT_DB_*
// variables, the company made and filled with datos; segundos, when given,
// takes how long making and filling it took.
inline bool EmpresaCargada(ado::ZbtADO& ed, ado::ConexionPtr& cn, const QString& base, const OpcionesEmpresa& opciones,
                           const QStringList& datos, double* segundos = nullptr) {
  if (!Preparar(ed, cn, QStringLiteral("mysql"), {})) return false;
  QElapsedTimer carga;
  carga.start();
  if (!EmpresaNueva(ed, base, opciones, datos)) return false;
  if (segundos) *segundos = carga.nsecsElapsed() / 1e9;
  return true;
}

}  // namespace zbt::bench
