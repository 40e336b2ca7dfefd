/*
 * Turns the rows of a container into one purchase document. RevisarFilasCompra has to pass first,
 * because the writing code reads the exchange rate without testing it again. EscribirCompra then
 * opens the guard, EscribirEncabezado draws the id and number and inserts the header, and
 * SentenciaItem builds one INSERT ... SELECT per row, so that the server copies and computes the
 * amounts itself. A false from any step inside the guard gives up the whole document.
 */
#include "ZerbatSQL/containers/CompraImportacion.h"

#include <functional>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/vb/Decimal.h"
#include "platform/recordset/RowRange.h"

using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Texto(Recordset& r, const char* campo) { return r.value(QString::fromLatin1(campo)).toString(); }

QString Producto(Recordset& r) {
  return QStringLiteral("El producto ") + Texto(r, "NomProd") + u' ' + Texto(r, "Marca") + u' ' + Texto(r, "Referencia") + kCrLf;
}

// These types get their dollar cost by dividing by the rate, which is why RevisarFila demands a
// rate above zero for them alone.
bool DivideEntreTasa(const QString& tipo) { return tipo == QLatin1String("CO") || tipo == QLatin1String("EM"); }

// What makes one row unwritable, or empty.
QString RevisarFila(Recordset& r, const QString& tipo) {
  const auto cant = zbt::vb::exactDecimal(r.value(QStringLiteral("Cant")));
  if (!cant || cant->isZero())
    return Producto(r) + QStringLiteral("No tiene un valor válido para la campo [cant]. Este proceso se cancelará");
  // These amounts only have to be readable as decimals; a zero is accepted here, unlike in the
  // quantity.
  for (const char* campo : {"CostoUS", "CostoBase", "Gasto", "IVA", "TasaCambio"})
    if (!zbt::vb::exactDecimal(r.value(QString::fromLatin1(campo))))
      return Producto(r) + QStringLiteral("No tiene un valor válido para el campo [%1]. Este proceso se cancelará")
                               .arg(QString::fromLatin1(campo));
  if (Texto(r, "CodProducto").trimmed().isEmpty())
    return Producto(r) + QStringLiteral("No tiene código de producto. Este proceso se cancelará");
  // The loop above has already proved that TasaCambio holds a decimal, so it can be dereferenced
  // here; moving this test before the loop would break that.
  if (DivideEntreTasa(tipo) && !(*zbt::vb::exactDecimal(r.value(QStringLiteral("TasaCambio"))) > zbt::vb::Decimal()))
    return Producto(r) + QStringLiteral("No tiene una tasa de cambio mayor que cero. Este proceso se cancelará");
  return {};
}

// The cost columns by the voucher type: the dollar cost and the unit value,
// computed by the server on the row's own DECIMAL values, so nothing is
// rounded on the way.
QPair<QString, QString> Costos(const QString& tipo) {
  // With a rate of 4000, an "IM" row of CostoUS 10 gets a unit value of 40000, and a "CO" or "EM"
  // row of CostoBase 40000 gets a dollar cost of 10. Other types write 0 in both columns.
  if (tipo == QLatin1String("IM")) return {QStringLiteral("f.CostoUS"), QStringLiteral("f.CostoUS * f.TasaCambio")};
  if (DivideEntreTasa(tipo)) return {QStringLiteral("f.CostoBase / f.TasaCambio"), QStringLiteral("f.CostoBase")};
  return {QStringLiteral("0"), QStringLiteral("0")};
}

// One item from its container row: boxes and units per box kept only when
// they multiply to the quantity, else the quantity in units of one.
QString SentenciaItem(const QString& idDoc, const QString& idItem, long orden, const QString& columnaItem,
                      const QString& tipo, bool conIVA) {
  // Five boxes of 12 with Cant 60 are kept as they are; with Cant 58 the product differs, so the
  // item is written as 58 boxes of 1. IFNULL makes a missing count take the same path as a zero.
  const QString suelto = QStringLiteral("(IFNULL(f.CantCajas, 0) = 0 OR IFNULL(f.UndEmp, 0) = 0 OR f.CantCajas * f.UndEmp <> f.Cant)");
  const auto [costoUS, valorUnit] = Costos(tipo);
  // The seven values go in through a single arg call, so a percent sign followed by a digit inside
  // an id is not taken for another placeholder. IdEntrada is the document id, a hyphen and the
  // order number.
  return QStringLiteral("INSERT INTO itemsentradas ") + kCrLf +
         QStringLiteral("(DocRelacionado, CodProducto, CantCajas, UndEmp, Cant, CostoUS, ValorUnit, IVA, CostoFL, Orden, "
                        "IdEntrada, %1 )")
             .arg(columnaItem) +
         kCrLf +
         QStringLiteral("SELECT %1, f.CodProducto, IF(%2, f.Cant, f.CantCajas), IF(%2, 1, f.UndEmp), f.Cant, %3, %4, %5, "
                        "f.Gasto, %6, %7, f.IDITEM")
             .arg(ValorSQL(idDoc), suelto, costoUS, valorUnit, conIVA ? QStringLiteral("f.IVA") : QStringLiteral("0"),
                  QString::number(orden), ValorSQL(idDoc + u'-' + QString::number(orden))) +
         kCrLf + QStringLiteral("FROM productos_facturacion f WHERE f.IDITEM = ") + ValorSQL(idItem);
}

// The header, its number drawn on this connection inside the transaction.
bool EscribirEncabezado(zbt::ado::ZbtADO& ed, const Sesion& s, const QString& salida, Recordset& filas, const DatosCompra& d,
                        zbt::ado::ZbtFuente& fuente, QString& idDoc, QString& numero, QString& motivo) {
  if (!ed.NuevoDoc(d.proveedor, idDoc, QStringLiteral("documentosentrada"), s.PrefijoDocumentos)) return false;
  QString aviso;
  fuente.ConfigConsec(s.CajaActiva, s.SucursalActiva, aviso);
  numero = ed.NuevoComprobante(&fuente, s.SucursalActiva, s.CajaActiva, aviso);
  // A failed numbering is told by the returned text, blank or "ERROR" in any case, so it is tested
  // before the number can reach the INSERT.
  if (numero.trimmed().isEmpty() || numero.toUpper() == QLatin1String("ERROR")) {
    motivo = aviso.isEmpty() ? QStringLiteral("No se pudo numerar el documento ") + d.tipo : aviso;
    return false;
  }
  const long orden = ed.TablaConsec(QStringLiteral("documentosentrada"));
  if (orden <= 0) return false;
  filas.moveFirst();
  // The header carries the rate of the first row, while each item is computed with its own. This
  // needs at least one row in filas and a rate already checked by RevisarFilasCompra.
  const QString tasa = zbt::vb::exactDecimal(filas.value(QStringLiteral("TasaCambio")))->toString();
  return ed.ExecuteSQL(QStringLiteral("INSERT INTO documentosentrada ") + kCrLf +
                       QStringLiteral("(IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, FormaPago, Mes, Puesto, "
                                      "Contenedor, TasaCambio, Orden, OrigenCompra)") +
                       kCrLf +
                       QStringLiteral("VALUES(%1, %2, %3, %4, %5, %6, %7, %8, %9, ")
                           .arg(ValorSQL(idDoc), ValorSQL(d.tipo), ValorSQL(numero), ValorSQL(FechaSQL(d.fecha)),
                                ValorSQL(d.proveedor), QString::number(d.formaPago), ValorSQL(s.MesActivo),
                                QString::number(d.bodega), ValorSQL(salida)) +
                       zbt::ado::NumeroSQL(tasa) + QStringLiteral(", ") + QString::number(orden) + QStringLiteral(", 'IMP')"));
}

}  // namespace

QString RevisarFilasCompra(Recordset& filas, const QString& tipo) {
  for (Recordset& r : zbt::recordset::eachRow(filas))
    if (QString m = RevisarFila(r, tipo); !m.isEmpty()) return m;
  return {};
}

bool EscribirCompra(zbt::ado::ZbtADO& ed, const Sesion& s, const QString& salida, Recordset& filas, const DatosCompra& d,
                    QString& numero, QString& motivo, const std::function<void(const QString&)>& avance) {
  // Cleared at the start so that an empty motivo after a false means the reason is the
  // environment's last error and not a text left from an earlier call.
  motivo.clear();
  zbt::ado::ZbtFuente fuente;
  fuente.setED(&ed);
  fuente.setID(d.tipo);
  // The table is asked once, before the guard opens, which of the two column names it has; the
  // answer serves every item.
  const QString columnaItem =
      ed.ExisteCampo(QStringLiteral("itemsentradas"), QStringLiteral("IdItem")) ? QStringLiteral("IdItem") : QStringLiteral("IdSal");
  const qint64 total = filas.recordCount();
  return zbt::ado::GuardarTodoOnada(ed, [&] {
    QString idDoc;
    if (!EscribirEncabezado(ed, s, salida, filas, d, fuente, idDoc, numero, motivo)) return false;
    // Items are numbered in a run from primero: with 101 and three rows they get 101, 102 and 103.
    // The count asked for must therefore match the rows walked below.
    const long primero = ed.TablaConsec(QStringLiteral("itemsentradas"), total);
    if (primero <= 0) return false;
    long orden = primero;
    for (Recordset& r : zbt::recordset::eachRow(filas)) {
      if (avance)
        avance(QStringLiteral("Item %1 de %2: ").arg(r.absolutePosition()).arg(total) + Texto(r, "NomProd") + u' ' +
               Texto(r, "Marca") + u' ' + Texto(r, "Referencia"));
      long escritas = 0;
      const QString sql = SentenciaItem(idDoc, Texto(r, "IdItem"), orden++, columnaItem, d.tipo, fuente.ManejaIVA());
      if (!ed.ExecuteSQL(sql, escritas)) return false;
      // An INSERT ... SELECT whose source row is gone succeeds with 0 rows written, so only the
      // count reveals it. Returning false also drops the header and the items before it.
      if (escritas != 1) {
        motivo = QStringLiteral("El item ") + Texto(r, "IdItem") + QStringLiteral(" ya no existe en el contenedor");
        return false;
      }
    }
    return true;
  });
}
