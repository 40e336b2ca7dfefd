#pragma once
// The pick lists every window offers: ElegirDeLista shows rows in the
// pick-list window (OrigenFilas) and hands back the chosen value, the chosen
// row as text and as a one-row recordset; the rows come from an SQL text run
// on a data environment, from a recordset the caller has, or from a fixed
// list written as text (CrearRsLista). ArmarWhereBusqueda turns the words a
// user typed into a WHERE clause that the callers append to their own SQL.
#include <QString>
#include <optional>

#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}

// Where the rows come from.
struct OrigenLista {
  QString SQLLista;                           // run when no recordset is given
  QString ModoOrigen = QStringLiteral("BOUND");  // "UBOUND": the fixed list of TextoCampos and TextoFilas
  QString TextoCampos;                        // "Opcion TEXTO; Descripcion Texto"
  QString TextoFilas;                         // "CN1, Local; CN2, Norte"
  zbt::recordset::RecordsetPtr RsLista;       // rows to offer instead of running SQLLista
};

// What comes back. ValorDev and NumFilas are written whenever rows were
// looked for (also when none were offered), ValorDes, RegOF and RsFila only
// when a row was chosen; the caller's values stay otherwise.
struct EleccionLista {
  QString ValorDev;                          // the chosen row's cell of column ColDep as shown
  QString ValorDes;                          // the chosen row's second field ("" for one field or Null)
  QString RegOF;                             // the chosen row: "Name=value" pairs joined by "|"
  long NumFilas = 0;                         // rows offered
  zbt::recordset::RecordsetPtr RsFila;       // a one-row copy of the chosen row
};

// True only when the user chose a row. AncColS: column widths ("800; 4000").
// ParteIni: the opening text; on rows of SQL or of a recordset it also keeps
// only the rows whose field at position ColDep (from 0) begins with it, when
// that field holds text or dates (EstrechaPorInicio). ColDep: the returned column from 1 (0:
// the first). An empty SQL without a recordset answers False at once; no
// rows (also after narrowing) answer False without showing the window. The
// offered recordset, the caller's included, is closed afterwards. The data
// environment runs SQLLista and checks a seller's key.
bool ElegirDeLista(zbt::ado::ZbtADO& ED, const QString& AncColS, const QString& ParteIni, long ColDep,
                   const OrigenLista& Origen, EleccionLista& Eleccion);
// The same for rows that need no database: a fixed list or a recordset.
bool ElegirDeLista(const QString& AncColS, const QString& ParteIni, long ColDep, const OrigenLista& Origen,
                   EleccionLista& Eleccion);

// Whether an opening text narrows the rows on a field of that type: texts
// and dates (by the text they show), never numbers.
bool EstrechaPorInicio(int tipo);

// The search text as "WHERE (Campo LIKE 'w1%' ESCAPE '!') and (Campo LIKE
// '%w2%' ESCAPE '!') ...": one condition per word (blanks and "*" separate
// words, any number of them), every word anywhere in the column but the
// first, which must begin it unless ModoBusqueda is "CONTIENE". The words
// match only themselves: quotes, "%" and "_" are escaped. "" for an empty
// search. CampoBuscado is the caller's own column or expression.
QString ArmarWhereBusqueda(const QString& TextoBuscado, const QString& CampoBuscado, const QString& ModoBusqueda);

// What follows WHERE in a clause of ArmarWhereBusqueda, for the views that
// take the condition alone and bounded in length: its conditions kept whole,
// as many of them from the first as fit in Maximo characters, so the text
// never ends inside a word or its quotes; "-1" (no condition) when the
// clause has none or its first condition alone is longer.
QString CondicionesHasta(const QString& ClausulaWhere, int Maximo);

// A choice of one row of a recordset for callers written before
// ElegirDeLista: Valor is the chosen row's cell of ColDep (from 1), RegOF
// the row; ParteIni keeps the rows whose column ColBus (from 1; 0: ColDep)
// begins with it. Nothing when no row is offered or chosen.
struct EleccionFila {
  QString Valor;
  QString RegOF;
};
std::optional<EleccionFila> ElegirDeRecordset(const zbt::recordset::RecordsetPtr& rs, const QString& AncColS,
                                             int ColDep, const QString& ParteIni, int ColBus);
inline std::optional<EleccionFila> ElegirFila(const zbt::recordset::RecordsetPtr& rs, const QString& /*Titulo*/,
                                              int ColDep, const QString& ParteIni = QString(), int ColBus = 0) {
  return ElegirDeRecordset(rs, QStringLiteral("1400;4000;1400;1400"), ColDep, ParteIni, ColBus);
}
