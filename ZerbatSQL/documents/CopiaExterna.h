#pragma once
// The copy of configured tables from an outside database into the company
// database: table `sincronizar` names, row by row in `Orden`, the source
// table (or, for "Sincronizar...", a SELECT of its own), the destination
// table, its key column and the key's position. The source is a Jet file
// read through mdbtools or the company's own connection ("LOCAL").
//
// A source row is matched by key: none inserts it, one updates it, more than
// one cancels the run. Each row is one statement, so it lands whole or not
// at all; the rows before it stay (the copy is no transaction, and a rerun
// replaces by key). A row the destination refuses is not counted and the
// summary names it. Names from `sincronizar` enter statements only after
// the schema has them; values go through the one literal module, decimals
// exact.
#include <QString>

class ConexionADO;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// One table: SQLori read on the source, the destination's columns from
// SQLdes (its rows unused). Resumen receives the table's summary ("" when
// it ended before one); Cancel is set when the whole run must stop.
void CopiarTablaExterna(zbt::ado::ZbtADO& destino, ConexionADO& origen, const QString& SQLori, const QString& SQLdes, int idLlave,
                        const QString& GrupoDatos, QString& Resumen, bool& Cancel);

// Every included row of `sincronizar` in order, over the source given. As
// a statement in OrigenAcces is taken only by "Sincronizar..." (Consultas),
// the migration reads table names alone. The per-table summaries, each after
// a line break, are appended to Resultado. False when `sincronizar` could
// not be read.
enum class OrigenSincronizar { Consultas, SoloTablas };
bool CopiarTablasConfiguradas(zbt::ado::ZbtADO& destino, ConexionADO& origen, OrigenSincronizar forma, QString& Resultado, bool& Cancel);

// "Sincronizar..." of panel 5: permission 12_300, the BD_ORIGEN file (or
// "LOCAL"), every configured table, the summaries in one box.
void ComandoSincronizarOrigen(zbt::ado::ZbtADO& ed, Sesion& sesion, const QString& titulo);

// "Sincronizar" of the quotation frame: permission ST_101, the window's
// outside connection, a question, every configured table.
void ComandoMigrarDatos(zbt::ado::ZbtADO& ed, Sesion& sesion, ConexionADO* ConnOS, const QString& titulo);
