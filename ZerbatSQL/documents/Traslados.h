#pragma once
// What the transfer procedures of the documents window share: the pair row
// of an exit transfer as the review reads it, the workstation names and the
// destination's workstation. Every outside value enters the statements
// through the literal module.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zbt::ado {
class ZbtADO;
}

// The pair row of an exit transfer with its entry's header (LEFT JOIN):
// an entry that was deleted leaves PuestoTE, TipoDocumento and NumeroDoc Null.
struct ParTraslado {
  bool Existe = false;
  QVariant IdTraslado, IdDocEnt, IdPuestoSal, IdPuestoEnt, PuestoTE, TipoDocumento, NumeroDoc;
};

// The first pair row of the exit IdDocSal; False when it cannot be read.
bool LeerParTraslado(zbt::ado::ZbtADO& ed, const QString& IdDocSal, ParTraslado& par);

// The Nombre of a workstation ("" when there is none or it cannot be read).
QString NombrePuesto(zbt::ado::ZbtADO& ed, const QVariant& IdPuesto);

// The workstation of a destination third party: a workstation's own, an
// assembler's PuestoProd (v_puestos_te); Defecto when it has none.
int PuestoDestino(zbt::ado::ZbtADO& ed, const QString& Destino, int Defecto);

// The entry's number as the panel shows it: "TE. 12"; "" without a number.
QString NumeroTE(const ParTraslado& par);

// The four queries of the audit of every transfer, in the order it runs
// them (the benchmark replays them).
QStringList ConsultasAuditoriaTraslados();
