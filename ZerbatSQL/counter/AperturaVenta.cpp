/*
 * Decides the default price list and the price-code formula, and writes and reads back the note
 * about an unfinished document with the queries that load it. The functions keep no state: the
 * values held before and the look-ups come in as arguments, and the notices go back with the
 * result for the caller to show. To resume, the caller takes the stored text through
 * DocumentoAReanudar and passes the id it yields to ConsultaReanudar.
 */
#include "ZerbatSQL/counter/AperturaVenta.h"

#include <QRegularExpression>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/vb/Numbers.h"

using zbt::ado::ValorSQL;

ListaPredeterminada ResolverListaPred(const QString& Actual, bool Depuracion, const std::function<QString()>& DelModulo,
                                      const std::function<QString()>& DeParametros) {
  ListaPredeterminada r{Actual, {}};
  // Converts r.Lista afresh at each call, so every test below sees the value the step before it
  // left there.
  const auto numero = [&r] { return zbt::vb::CDbl(r.Lista); };
  // In debug mode the module's setting replaces even a valid value held before.
  if (numero() == 0 || Depuracion) r.Lista = DelModulo();
  if (numero() == 0) {
    r.Lista = DeParametros();
    // Found, but in the place older versions kept it.
    if (numero() > 0 && numero() < 6)
      r.Avisos << QStringLiteral("El parámetro << ListaPred >> debe definirse por variables de Entorno");
  }
  if (numero() == 0) r.Lista = QStringLiteral("1");
  // Reached by a value from whichever source: 7 gives the notice and becomes "1", while 5 is kept.
  // A missing value was already turned into "1" above and brings no notice.
  if (numero() < 0 || numero() > 5) {
    r.Avisos << QStringLiteral("La << Lista de Precios >> predeterminada no es válida");
    r.Lista = QStringLiteral("1");
  }
  return r;
}

namespace {

// Has the same six-argument shape that FormulaClaveCif accepts.
const QString kFormulaPredeterminada = QStringLiteral("ClaveCif(PrecioVenta01, PrecioVenta02, PrecioVenta03, 0, 0, 0)");

// One argument of the formula as it goes into the SQL: a price column in
// the letter case of the schema, or a plain decimal number as written.
QString ArgumentoClaveCif(const QString& texto) {
  static const QRegularExpression columna(QStringLiteral("^PrecioVenta0([1-6])$"), QRegularExpression::CaseInsensitiveOption);
  // Takes "12.50" and "-3", but not ".5", "1e3" or more than six decimals.
  static const QRegularExpression numero(QStringLiteral("^-?[0-9]{1,15}(\\.[0-9]{1,6})?$"));
  const QString t = texto.trimmed();
  // The name is rebuilt from its digit, so "precioventa03" comes out as "PrecioVenta03". An empty
  // result marks an argument that is neither a column nor a number.
  if (const auto m = columna.match(t); m.hasMatch()) return QStringLiteral("PrecioVenta0") + m.captured(1);
  return numero.match(t).hasMatch() ? t : QString();
}

}  // namespace

QString FormulaClaveCif(const QString& Texto) {
  // The argument part may hold no brackets, which rules out nested calls and subqueries before the
  // arguments are looked at.
  static const QRegularExpression forma(QStringLiteral("^\\s*ClaveCif\\s*\\(([^()]*)\\)\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
  const auto m = forma.match(Texto);
  if (!m.hasMatch()) return QString();
  const QStringList partes = m.captured(1).split(QLatin1Char(','));
  // An empty place between two commas counts as an argument here and is then rejected in the loop.
  if (partes.size() != 6) return QString();
  QStringList argumentos;
  for (const QString& p : partes) {
    argumentos << ArgumentoClaveCif(p);
    if (argumentos.last().isEmpty()) return QString();
  }
  return QStringLiteral("ClaveCif(") + argumentos.join(QStringLiteral(", ")) + QLatin1Char(')');
}

FormulaPredeterminada ResolverFormulaCF(const QString& Actual, bool Depuracion, const std::function<QString()>& DelModulo) {
  FormulaPredeterminada r{Actual, {}};
  // Outside debug mode a formula already held is returned without parsing it again, so Actual
  // should be the result of an earlier call.
  if (!r.Formula.isEmpty() && !Depuracion) return r;
  const QString opcion = DelModulo();
  r.Formula = FormulaClaveCif(opcion);
  if (!r.Formula.isEmpty()) return r;
  r.Avisos << (opcion.trimmed().isEmpty()
                   ? QStringLiteral("No se ha definido Formula para ClaveCif")
                   : QStringLiteral("La Formula para ClaveCif de la configuración no es válida: solo se acepta "
                                    "ClaveCif( seis precios o números ); se usa la predeterminada"));
  r.Formula = kFormulaPredeterminada;
  return r;
}

QString ClaveReanudar(const QString& DireccionIP, const QString& BaseDatos, const QString& Usuario) {
  return DireccionIP + QLatin1Char(':') + BaseDatos + QLatin1Char(':') + Usuario;
}

QString TextoReanudar(const QString& TipoDocumento, const QString& IdDoc) {
  // The key names and the word EDICION must match what DocumentoAReanudar looks for, or a stored
  // document is never offered again.
  return QStringLiteral("[GENERAL]\r\nTIPODOC = ") + TipoDocumento + QStringLiteral("\r\nMODO = EDICION \r\n IDDOC = ") +
         IdDoc + QStringLiteral("\r\n[FINSECCION]");
}

QString DocumentoAReanudar(const QString& Texto, const QString& TipoDocumento) {
  zbt::basic::ZbtDividirSeccion s;
  s.ConfigSeccion(Texto);
  const QString id = s.ValorClave(QStringLiteral("IDDOC")).trimmed();
  if (s.ValorClave(QStringLiteral("TIPODOC")).trimmed() != TipoDocumento ||
      s.ValorClave(QStringLiteral("MODO")).trimmed() != QLatin1String("EDICION") || id.isEmpty())
    return {};
  return id;
}

QString ConsultaReanudar(const QString& TipoDocumento, const QString& Vendedor, const QString& FechaSQL,
                         const QString& IdDoc) {
  // The left joins keep a document whose customer or payment form is missing. The surname is
  // tested first because CONCAT with a NULL gives NULL and would lose the first name too. The
  // payment form's name is called MedioPago because d.* brings its own FormaPago.
  return QStringLiteral("SELECT CONCAT(TipoDocumento, ' # ', NumeroDoc) Docum, "
                        "       f.FormaPago MedioPago, IF(ISNULL(c.Apellido) OR c.Apellido = '', c.Nombre, "
                        "CONCAT(c.Nombre, ' ', c.Apellido)) NombreClt, d.* "
                        "FROM (documentossalida d LEFT JOIN terceros c ON d.Codtercero = c.IdTercero) "
                        "LEFT JOIN formaspago f ON d.FormaPago = f.IdFormaPago "
                        "WHERE TipoDocumento = ") +
         ValorSQL(TipoDocumento) + QStringLiteral(" AND Vendedor = ") + ValorSQL(Vendedor) +
         QStringLiteral(" AND NOT Sincronizado /*AND Fecha = '") + QString(FechaSQL).remove(QLatin1Char('*')) +
         QStringLiteral("'*/ AND IdDocSal = ") + ValorSQL(IdDoc);
}

QString ConsultaItems(const QString& IdDoc) {
  return QStringLiteral("SELECT * FROM itemssalidas WHERE DocRelacionado = ") + ValorSQL(IdDoc) +
         QStringLiteral(" ORDER BY Orden");
}
