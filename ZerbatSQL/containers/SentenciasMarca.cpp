/*
 * Keeps two fixed SQL templates about a brand's goods in a container and fills in their bracketed
 * markers. Both SentenciaDef overloads reduce their input to name and value pairs, Plantilla picks
 * the text by name, and Sustituir finds which markers that text holds, collects their values as
 * typed parameters through AgregarValor and replaces them together. The only state is StrDispMarca
 * in the caller's EstadoFacturacion, which holds the joined availability template between calls.
 * An empty result means there is no statement to run.
 */
#include "ZerbatSQL/containers/SentenciasMarca.h"

#include <QStringList>

#include "ZerbatSQL/containers/EstadoFacturacion.h"
#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DebugMode.h"

namespace {

const char* const kDisponible[] = {
    "SELECT CodProducto, NombreProd, Entradas, Salidas, Disponible, MaxFact, IF(Disponible > MaxFact, MaxFact, Disponible)Cant, ",
    "       PrecioVenta ValorBase, (t.PorIVA) IVA, (PrecioVenta)ValorNeto, IdItem, u.Referencia FROM ",
    "(( ",
    "    SELECT CodProducto, NombreProd, SUM(Ent)Entradas, SUM(IF(ISNULL(Sal), 0, Sal)) Salidas, SUM(Ent-IF(ISNULL(Sal), 0, Sal))Disponible, ",
    "           SUM(Ent * [PorcentajeCant]) MaxFact, PrecioVenta, e.IdItem, e.Referencia ",
    "    FROM ",
    "    ( ",
    "        SELECT i.CodProducto, CONCAT(NomProd, ' ', Marca, ' ', Referencia) NombreProd,  SUM(i.Cant)Ent, PrecioVenta, f.IdItem, f.Referencia ",
    "        FROM ((comprobantes c JOIN documentosentrada d ON c.IdComprobante = d.TipoDocumento)",
    "        JOIN itemsentradas i ON IdDocEnt = DocRelacionado)",
    "        JOIN productos_facturacion f ON i.IdItem = f.IdItem ",
    "        WHERE (NOT d.ANULADO) AND (c.ManejaKardex)",
    "        AND f.Salida = '[SALIDA]' AND MarcaClt = '[MARCA]' GROUP BY f.IdItem ",
    "    ) e LEFT JOIN ",
    "    ( ",
    "        SELECT IdItem, SUM(i.Cant)Sal ",
    "        FROM ((comprobantes c JOIN documentossalida d ON c.IdComprobante = d.TipoDocumento) ",
    "        JOIN itemssalidas i ON IdDocSal = DocRelacionado)",
    "        LEFT JOIN productos_facturacion f ON i.IdEnt = f.IdItem ",
    "        WHERE (NOT d.ANULADO) AND (c.ManejaKardex) ",
    "        AND f.Salida = '[SALIDA]' GROUP BY f.IdItem ",
    "    )s ON e.IdItem = s.IdItem GROUP BY IdItem",
    ")u JOIN productos p ON u.CodProducto = p.IdProd) LEFT JOIN tarifas t ON p.IVA = t.IdTar ",
    "WHERE (Disponible > 0 AND MaxFact > 0) OR [TODO]",
};

// The brand is matched through the invoiced items (f.MarcaClt), while the column returned as
// MarcaClt is the document's customer. GROUP BY folds the item rows of a document into one, and
// NumeroDoc + 0 sorts by value, so 9 comes before 10.
const char* const kFacturas[] = {
    "SELECT CONCAT(TipoDocumento, ': ', NumeroDoc) Documento, Fecha,  ",
    "       IF(ISNULL(t.Apellido), t.Nombre, CONCAT(t.Nombre, ' ', t.Apellido)) Cliente, ",
    "       t.IdTercero MarcaClt, d.Contenedor Salida,  IdDocSal ",
    "FROM ((documentossalida d JOIN itemssalidas i ON IdDocSal = DocRelacionado) ",
    "LEFT JOIN terceros t ON d.CodTercero = t.IdTercero)",
    "LEFT JOIN productos_facturacion f ON i.IdEnt = f.IdItem ",
    "WHERE Contenedor = '[SALIDA]' AND f.MarcaClt = '[MARCA]' GROUP BY IdDocSal ORDER BY NumeroDoc + 0",
};

template <std::size_t N>
QString Piezas(const char* const (&piezas)[N]) {
  QStringList l;
  for (const char* p : piezas) l << QString::fromUtf8(p);
  return l.join(QStringLiteral("\r\n"));
}

// The template by name; the availability one is kept for the session (built
// anew in debug mode, where it may be looked at and changed).
QString Plantilla(EstadoFacturacion& estado, const QString& Variable) {
  const QString nombre = Variable.toUpper();
  if (nombre == QLatin1String("STRFACVEN")) return Piezas(kFacturas);
  if (nombre != QLatin1String("STRDISPMARCA")) return {};
  if (estado.StrDispMarca.isEmpty() || zbt::ui::debugMode()) estado.StrDispMarca = Piezas(kDisponible);
  return estado.StrDispMarca;
}

// A marker's value as its parameter: texts for the container and the brand,
// numbers for the share and TODO. False when the value cannot be one.
bool AgregarValor(zbt::basic::ZbtParametros& prm, const QString& nombre, const QString& valor) {
  if (nombre == QLatin1String("TODO")) {
    if (valor != QLatin1String("-1") && valor != QLatin1String("0")) return false;
    prm.Add(nombre, QStringLiteral("NUMERO")).setValor(valor);
    return true;
  }
  // This marker stands outside quotes, in Ent * [PorcentajeCant], so a text that NumeroSQL can
  // only write as NULL is refused.
  if (nombre == QLatin1String("PorcentajeCant")) {
    if (zbt::ado::NumeroSQL(valor) == QLatin1String("NULL")) return false;
    prm.Add(nombre, QStringLiteral("NUMERO")).setValor(valor);
    return true;
  }
  prm.Add(nombre, QStringLiteral("TEXTO")).setValor(valor);
  return true;
}

// An unknown template, a value refused by AgregarValor and a failed substitution all end as an
// empty text, so one isEmpty() test covers them.
QString Sustituir(const QString& plantilla, const QList<QPair<QString, QString>>& pares) {
  if (plantilla.isEmpty()) return {};
  zbt::basic::ZbtParametros prm;
  for (const auto& [nombre, valor] : pares) {
    // Markers are named as written: "salida" is no name of "[SALIDA]".
    if (!plantilla.contains(QLatin1Char('[') + nombre + QLatin1Char(']'), Qt::CaseSensitive)) continue;
    if (prm.Existe(nombre)) prm.Item(nombre).setValor(valor);
    else if (!AgregarValor(prm, nombre, valor)) return {};
  }
  if (prm.Count() == 0) return plantilla;
  // The markers are the bracket form "[Name]": inside a literal the value is
  // its content as it stands (the delimited form would keep blanks around it).
  return SustituirParametros(plantilla, prm, QStringLiteral("{"), QStringLiteral("}")).value_or(QString());
}

}  // namespace

QString SentenciaDef(EstadoFacturacion& estado, const QString& Variable, const QString& Parametros) {
  QList<QPair<QString, QString>> pares;
  for (const QString& par : Parametros.split(QLatin1Char(';'))) {
    const QStringList partes = par.trimmed().split(QLatin1Char('='));
    if (partes.size() < 2) continue;
    pares.append({partes[0].trimmed(), partes[1].trimmed()});
  }
  return Sustituir(Plantilla(estado, Variable), pares);
}

QString SentenciaDef(EstadoFacturacion& estado, const QString& Variable, const ValoresMarca& v) {
  return Sustituir(Plantilla(estado, Variable), {{QStringLiteral("SALIDA"), v.salida},
                                                 {QStringLiteral("MARCA"), v.marca},
                                                 {QStringLiteral("TODO"), v.todo ? QStringLiteral("-1") : QStringLiteral("0")},
                                                 {QStringLiteral("PorcentajeCant"), v.porcentaje}});
}
