/*
 * Offers the rows of a recordset as text in a pick list, and builds the search condition for a
 * text column. ElegirFila takes the rows through FilasTexto, narrows those copies and answers from
 * them, so the choice does not depend on where the recordset stands. CondicionBusqueda stands
 * apart: it touches no recordset and returns SQL text.
 */
#include "ListaSQL.h"

#include <QRegularExpression>

#include "libs/ZbtAdoDB/Comillas.h"
#include "platform/ui/DialogService.h"

using zbt::recordset::Recordset;

namespace {

QString texto(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toString() : QString(); }

QStringList columnas(const Recordset& rs) {
  QStringList c;
  for (const auto& f : rs.fields()) c << f.name;
  return c;
}

}  // namespace

QList<QStringList> FilasTexto(Recordset& rs) {
  QList<QStringList> filas;
  if (rs.recordCount() == 0) return filas;
  const int n = static_cast<int>(rs.fields().size());
  // The walk moves the caller's recordset and leaves it past its last row.
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    QStringList fila;
    for (int i = 0; i < n; ++i) fila << texto(rs.value(i));
    filas << fila;
  }
  return filas;
}

std::optional<EleccionFila> ElegirFila(const zbt::recordset::RecordsetPtr& rs, const QString& Titulo, int ColDep,
                                      const QString& ParteIni, int ColBus) {
  if (!rs) return std::nullopt;
  const QStringList nombres = columnas(*rs);
  const int devuelta = ColDep - 1;
  const int busqueda = (ColBus > 0 ? ColBus : ColDep) - 1;
  // ColDep 0 becomes -1 here and is refused before the rows are read.
  if (devuelta < 0 || devuelta >= nombres.size()) return std::nullopt;
  QList<QStringList> filas;
  for (const QStringList& f : FilasTexto(*rs))
    if (ParteIni.isEmpty() || (busqueda < f.size() && f[busqueda].startsWith(ParteIni, Qt::CaseInsensitive))) filas << f;
  if (filas.isEmpty()) return std::nullopt;
  zbt::ui::PickListRequest pedido;
  pedido.title = Titulo;
  pedido.columns = nombres;
  pedido.rows = filas;
  pedido.sql = rs->source();
  const int elegida = zbt::ui::dialogs().pickFromList(pedido);
  // The index counts the narrowed rows, not those of the recordset; a value outside them means no
  // choice.
  if (elegida < 0 || elegida >= filas.size()) return std::nullopt;
  const QStringList& fila = filas[elegida];
  QStringList pares;
  for (int i = 0; i < nombres.size(); ++i) pares << nombres[i] + QLatin1Char('=') + fila.value(i);
  return EleccionFila{fila[devuelta], pares.join(QLatin1Char('|'))};
}

QString CondicionBusqueda(const QString& Texto, const QString& Campo, const QString& Modo) {
  const QString texto = Texto.trimmed() + QLatin1Char('*');
  // The added "*" makes a blank search exactly one character long.
  if (texto.size() < 2) return {};
  static const QRegularExpression kSeparadores(QStringLiteral("[ *]+"));
  QStringList palabras = texto.split(kSeparadores, Qt::SkipEmptyParts);
  // A search of just "*" has no words; one empty word keeps the clause complete.
  if (palabras.isEmpty()) palabras << QString();
  QStringList condiciones;
  for (qsizetype i = 0; i < palabras.size(); ++i) {
    // "pan integral" asks for a column that begins with "pan" and holds "integral" anywhere; with
    // "CONTIENE" both may stand anywhere.
    const bool inicio = i == 0 && Modo != QLatin1String("CONTIENE");
    condiciones << QStringLiteral("(") + zbt::ado::CondicionLike(Campo, palabras[i], inicio ? QString() : QStringLiteral("%"),
                                                                 QStringLiteral("%")) +
                       QStringLiteral(")");
  }
  return QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" and "));
}
