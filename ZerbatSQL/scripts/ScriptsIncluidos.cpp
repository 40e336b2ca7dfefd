/*
 * Holds a fixed table of the scripts known by name and returns it by reference. Each row has the
 * script's name, a second name, its parameter declaration and a flag that is false for scripts
 * named but not carried. The declarations follow the form that Scripts::Declarar splits at the
 * bar.
 */
#include "ZerbatSQL/scripts/ScriptsIncluidos.h"

// The approval scripts (AprobarDoc, AprobarTRANS, AprobarDia, AprobarMes) are
// written with the approval work, and the version 3.2 upgrade scripts
// (ActSucursales32, ActInventario32) with the one-time upgrades; until then
// they are named here and not carried.
const std::vector<ScriptIncluido>& ScriptsIncluidos() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  // The second name is not unique: AprobarDia and AprobarMes both use 06AprobarDia with different
  // declarations, so only the first name tells rows apart. Rows with an empty second name also
  // have an empty declaration and a false flag.
  static const std::vector<ScriptIncluido> lista = {
      {QStringLiteral("AprobarDoc"), QStringLiteral("06AprobarDoc"),
       QStringLiteral("IDDOC, Sucursal Numero, MesACT, ACCION, SW LOGICO | {"), false},
      {QStringLiteral("AprobarTRANS"), QStringLiteral("06AprobarTrans"),
       QStringLiteral("IDTRAN, IDDOC, Sucursal Numero, MesACT, ACCION, SW LOGICO | {"), false},
      {QStringLiteral("AprobarDia"), QStringLiteral("06AprobarDia"),
       QStringLiteral("Sucursal Numero, FechaProg Fecha, TodoElMes LOGICO, ACCION, SW LOGICO, MesACT TEXTO, "
                      "PtoACT NUMERO | {"),
       false},
      {QStringLiteral("AprobarMes"), QStringLiteral("06AprobarDia"),
       QStringLiteral("Sucursal Numero, MesACT, ACCION, SW LOGICO | {"), false},
      {QStringLiteral("ReliquidarDoc"), QStringLiteral("01ReliquidarDoc"),
       QStringLiteral("IDDOC, Lista Numero 1 tiposcliente, UtilidadNAL Numero 0, UtilidadIMP Numero 0, "
                      "CalcularUtilidadSobre  | {"),
       true},
      {QStringLiteral("03ActualizacionVentas"), QStringLiteral("06ActualizacionVentas"), QString(), true},
      {QStringLiteral("12CombinarProductos"), QStringLiteral("12CombinarProductos"),
       QStringLiteral("CodNuevo, CodViejo | {"), true},
      {QStringLiteral("06ActualizacionContabilidad32"), QStringLiteral("06ActualizacionContabilidad"), QString(),
       true},
      {QStringLiteral("ActSucursales32"), QStringLiteral("ActSucursales32"), QStringLiteral("ANOFISCAL | {"), false},
      {QStringLiteral("ActInventario32"), QStringLiteral("ActInventario32"), QStringLiteral("ANOFISCAL | {"), false},
      {QStringLiteral("RevertirPreAprobacion"), QString(), QString(), false},
      {QStringLiteral("ActInventario32_2"), QString(), QString(), false},
      {QStringLiteral("06Contabilidad321"), QString(), QString(), false},
  };
  return lista;
}
