#pragma once
// The columns older company databases lack, in one table, and the one step
// that adds them: the login runs it once, right after its data environment is
// connected and before anything of the company is read, so no loader repairs
// the schema on the way.
#include <QStringList>

namespace zbt::ado {
class ZbtADO;
}

// A missing column: its table, its name, the ALTER that adds it and the
// statements that fill it (in order). A column that older databases have
// with another type names that type (information_schema's DATA_TYPE): the
// repair then runs while the column still has it.
struct ReparacionEsquema {
  const char* tabla;
  const char* columna;
  QStringList sentencias;
  const char* tipoAnterior = nullptr;
};

const QList<ReparacionEsquema>& ReparacionesEsquema();

// Adds every column of the table that is missing (or changes the type of
// one that has the older type), in the table's order.
// Gives the "tabla.columna" added; a repair that fails is left for the next
// login (the loaders read what there is) and its column is not listed.
QStringList RepararEsquema(zbt::ado::ZbtADO& ed);
