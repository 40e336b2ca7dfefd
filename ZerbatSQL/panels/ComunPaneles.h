#pragma once
// What the panel commands share: the Yes/No question titled "Advertencia",
// the line break of their messages, the clone of the window's data set that
// keeps the window's filter, a run written whole whose refused pieces are
// asked about with no transaction open, and the count's statements for the
// active workstation and month.
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Strings.h"

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

inline const QString& kSalto = zbt::vb::kCrLf;

// True only when the user answered Yes.
bool Confirmar(const QString& texto, const QString& titulo = QStringLiteral("Advertencia"));

// A clone of the data set with the data set's filter, narrowed further by
// condicion when given ("Diferencia > 0").
zbt::recordset::RecordsetPtr ClonDelConjunto(const zbt::recordset::RecordsetPtr& rs, const QString& condicion);

// A run written in one transaction whose pieces (an item, a product) the
// server may refuse one by one, each refusal to be asked about. The question
// never waits inside the transaction, where the rows already written (and
// the document's number) would stay locked from the other workstations: a
// run with refused pieces is undone, each is asked about with nothing open,
// and when the user goes on without all of them the run is written again,
// in the same order, without them. `escribir` writes every piece but the
// excluded ones, adds the key of each piece the server refuses to
// `rechazados` and goes on; it answers false to give the run up (a failure
// that is not a piece's, left in the environment). `preguntar` asks about
// one refused piece: true goes on without it. Nothing is written unless the
// run is Hecho; `excluidos` ends holding the pieces left out.
enum class Escritura { Hecho, Abandonado, Fallido };
Escritura EscribirSinRechazados(zbt::ado::ZbtADO& ed,
                                const std::function<bool(const QSet<QString>& excluidos, QStringList& rechazados)>& escribir,
                                const std::function<bool(const QString& pieza)>& preguntar, QSet<QString>& excluidos);

// Every count of the workstation and month back to 0.
QString SentenciaBorrarConteo(const Sesion& s);
// Each counted product of the workstation and month at the sum of its
// quantities over the open count documents CF of that workstation and month.
QString SentenciaConsolidarConteo(const Sesion& s);
