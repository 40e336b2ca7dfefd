/*
 * Finds the description that belongs to a typed code. BuscarDescripcion learns the query's columns
 * once with a run that returns no rows, lets CriterioDescripcion turn the text into a comparison,
 * and sends that as the WHERE of the query wrapped as a derived table, so one row comes back. When
 * the query cannot be wrapped, or the key column is not among those learnt, PorFiltro reads the
 * whole query and applies the same comparison as a recordset filter. Both paths end in
 * PrimeraFila, and a query that does not open or a filter that is refused comes back as Fallo.
 */
#include "ZerbatSQL/controls/DescripcionCampo.h"

#include <QRegularExpression>
#include <exception>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Numbers.h"

namespace {

namespace rs = zbt::recordset;

// Just these two types compare as text; a key of any other type, fixed-length text included, goes
// through the numeric branch of CriterioDescripcion.
bool EsClaveTexto(int tipo) { return tipo == rs::adVarChar || tipo == rs::adVarWChar; }

// The filter's text literal: quoted as the server's, its quotes doubled.
QString TextoFiltro(const QString& t) { return QLatin1Char('\'') + zbt::ado::DoblarComillas(t) + QLatin1Char('\''); }

QString NombreFiltro(const QString& columna) { return QLatin1Char('[') + columna + QLatin1Char(']'); }

// The typed text as a LIKE pattern that matches as the filter does: "%" and
// "*" are wildcards, every other character (the server's "_" too) only itself.
QString PatronLike(const QString& texto) {
  // The split comes before the escaping so that TextoLike never sees a wildcard: "AB*1" gives the
  // pieces "AB" and "1" and comes back as "AB%1". A leading wildcard leaves an empty first piece,
  // which keeps its "%".
  static const QRegularExpression kComodines(QStringLiteral("[%*]"));
  QStringList piezas = texto.split(kComodines);
  for (QString& p : piezas) p = zbt::ado::TextoLike(p);
  return piezas.join(QLatin1Char('%'));
}

// The lookup's text as the body of a derived table: without the closing
// semicolons it may carry.
QString CuerpoConsulta(QString sql) {
  // A semicolon inside the parentheses of Derivada would end the statement there. Each pass trims
  // again, so "SELECT 1; ;" ends as "SELECT 1".
  sql = sql.trimmed();
  while (sql.endsWith(QLatin1Char(';'))) sql = sql.chopped(1).trimmed();
  return sql;
}

// resto follows the alias, so its condition can name just the columns the query gives out, not
// those of the tables inside it.
QString Derivada(const QString& sql, const QString& resto) {
  return QStringLiteral("SELECT * FROM (") + CuerpoConsulta(sql) + QStringLiteral(") AS zbt_bus ") + resto;
}

ResultadoDescripcion Resultado(ResultadoDescripcion::Estado e, const QVariant& descripcion = {}) {
  ResultadoDescripcion r;
  r.estado = e;
  r.descripcion = descripcion;
  return r;
}

// estado is left at its default, Fallo. The checks made in this code pass number 0 with a text,
// while a data environment error brings its own number.
ResultadoDescripcion Fallido(long numero, const QString& desc) {
  ResultadoDescripcion r;
  r.error = numero;
  r.errorDesc = desc;
  return r;
}

ResultadoDescripcion Fallido(zbt::ado::ZbtADO& ed) { return Fallido(ed.LastErrorNumber(), ed.LastErrorDesc()); }

// The end of the rows is tested before the column, so a wrong colDevuelta is reported only once
// some row matches.
ResultadoDescripcion PrimeraFila(rs::Recordset& r, int colDevuelta) {
  if (r.eof()) return Resultado(ResultadoDescripcion::NoEncontrado);
  if (colDevuelta < 0 || colDevuelta >= r.fieldCount()) return Fallido(0, QStringLiteral("columna de descripción inexistente"));
  return Resultado(ResultadoDescripcion::Encontrado, r.value(colDevuelta));
}

// The whole query read and narrowed by the recordset's filter: for query
// texts that cannot stand as a derived table.
ResultadoDescripcion PorFiltro(zbt::ado::ZbtADO& ed, const QString& sql, int colClave, int colDevuelta,
                               const QString& operador, const QString& texto, bool comodinesSeBuscan) {
  const rs::RecordsetPtr r = ed.OpenRS(sql, 1, 3, false, true);
  if (!r) return Fallido(ed);
  if (r->recordCount() == 0) return Resultado(ResultadoDescripcion::NoEncontrado);
  if (colClave < 0 || colClave >= r->fieldCount())
    return Fallido(0, QStringLiteral("columna clave inexistente"));
  const CriterioClave c = CriterioDescripcion(r->fields()[colClave], operador, texto, comodinesSeBuscan);
  if (c.motivo == CriterioClave::NoEsNumero) return Resultado(ResultadoDescripcion::NoEsNumero);
  if (c.motivo == CriterioClave::SinCriterio) return Resultado(ResultadoDescripcion::NoEncontrado);
  try {
    // A filter that throws ends here as a Fallo with the exception's text, so the caller has one
    // way of learning of it.
    r->setFilter(c.filtro);
  } catch (const std::exception& e) {
    return Fallido(0, QString::fromUtf8(e.what()));
  }
  return PrimeraFila(*r, colDevuelta);
}

}  // namespace

// The operator is written unquoted into the filter and the SQL, so nothing outside this list may
// pass: "like" gives LIKE, while "=>" or an operator with blanks around it gives "=".
QString OperadorDescripcion(const QString& operador) {
  static const QStringList kOperadores{QStringLiteral(">"),  QStringLiteral("<"),  QStringLiteral(">="),
                                       QStringLiteral("<="), QStringLiteral("="),  QStringLiteral("<>"),
                                       QStringLiteral("LIKE")};
  const QString op = operador.toUpper();
  return kOperadores.contains(op) ? op : QStringLiteral("=");
}

// Gives back the text as compared, not the entry as the list spells it: " b " against "a, b"
// returns "B". An empty text matches an empty entry, such as the middle one of "A,,B".
std::optional<QString> EntradaDeLista(const QString& lista, const QString& texto) {
  const QString buscado = texto.toUpper().trimmed();
  for (const QString& entrada : lista.split(QLatin1Char(',')))
    if (entrada.toUpper().trimmed() == buscado) return buscado;
  return std::nullopt;
}

CriterioClave CriterioDescripcion(const rs::FieldInfo& clave, const QString& operador, const QString& texto,
                                  bool comodinesSeBuscan) {
  const QString op = OperadorDescripcion(operador);
  const QString nombre = zbt::ado::IdentificadorSQL(clave.name);
  if (EsClaveTexto(clave.type)) {
    static const QStringList kSinCriterio{QString(), QStringLiteral("*"), QStringLiteral("%"), QStringLiteral("-"),
                                          QStringLiteral(";")};
    const QString t = texto.trimmed();
    // The empty result has motivo SinCriterio, which both callers answer with NoEncontrado without
    // reading a description.
    if (!comodinesSeBuscan && kSinCriterio.contains(t)) return {};
    // The two forms must select the same rows. For "AB*1" the filter reads LIKE 'AB*1%' and the
    // condition LIKE 'AB%1%', the last "%" making it a prefix search in both.
    if (op == QLatin1String("LIKE"))
      return {CriterioClave::Comparar, NombreFiltro(clave.name) + QStringLiteral(" LIKE ") + TextoFiltro(t + u'%'),
              nombre + QStringLiteral(" LIKE '") + PatronLike(t) + QStringLiteral("%' ESCAPE '") +
                  QChar(zbt::ado::kEscapeLike) + QLatin1Char('\'')};
    // The blank after the text keeps the original criterion; both the filter
    // and the server compare without trailing blanks.
    const QString valor = t + u' ';
    return {CriterioClave::Comparar, NombreFiltro(clave.name) + u' ' + op + u' ' + TextoFiltro(valor),
            nombre + u' ' + op + u' ' + zbt::ado::ValorSQL(valor)};
  }
  if (!zbt::vb::IsNumeric(texto)) {
    CriterioClave c;
    c.motivo = CriterioClave::NoEsNumero;
    return c;
  }
  // The literal is written from the converted number, so the typed spelling does not reach the
  // SQL. op plays no part here: ">" with 12 still looks for the key equal to 12.
  const QString numero = zbt::ado::LiteralNumero(zbt::vb::CDbl(texto));
  return {CriterioClave::Comparar, NombreFiltro(clave.name) + u'=' + numero, nombre + u'=' + numero};
}

ResultadoDescripcion BuscarDescripcion(zbt::ado::ZbtADO& ed, const QString& sql, int colClave, int colDevuelta,
                                       const QString& operador, const QString& texto, bool comodinesSeBuscan,
                                       ColumnasConsulta& columnas) {
  // LIMIT 0 brings the names and types of the columns without rows. It runs again only when the
  // query text differs from the one kept in columnas.
  if (columnas.sql != sql) {
    const rs::RecordsetPtr vacia = ed.OpenRS(Derivada(sql, QStringLiteral("LIMIT 0")), 1, 3, false, true);
    // A lost connection says nothing about the query, so columnas is left untouched and the next
    // call asks again. Any other failure is kept as not derivable, and later lookups with the same
    // text go straight to PorFiltro.
    if (!vacia && zbt::ado::EsConexionPerdida(ed.LastErrorNumber())) return Fallido(ed);
    columnas = {sql, vacia != nullptr, vacia ? vacia->fields() : rs::FieldList{}};
  }
  if (!columnas.derivable || colClave < 0 || colClave >= columnas.campos.size())
    return PorFiltro(ed, sql, colClave, colDevuelta, operador, texto, comodinesSeBuscan);
  const CriterioClave c = CriterioDescripcion(columnas.campos[colClave], operador, texto, comodinesSeBuscan);
  if (c.motivo == CriterioClave::NoEsNumero) return Resultado(ResultadoDescripcion::NoEsNumero);
  if (c.motivo == CriterioClave::SinCriterio) return Resultado(ResultadoDescripcion::NoEncontrado);
  const rs::RecordsetPtr r = ed.OpenRS(Derivada(sql, QStringLiteral("WHERE ") + c.condicion + QStringLiteral(" LIMIT 1")), 1,
                                       3, false, true);
  if (!r) {
    columnas = {};  // the query's columns may have changed; look again next time
    return Fallido(ed);
  }
  return PrimeraFila(*r, colDevuelta);
}
