/*
 * Turns availability rows into checked items and writes a range of them as one sales document,
 * with its header and item lines inside a single transaction. Items are read and checked first, so
 * a missing price or tax rate stops the work before anything is written. The writer then takes an
 * id, a number and order numbers from the environment before each insert that needs them. Prices,
 * rates and quantities travel as decimal text from the row to the statement, never through a
 * double. The numbering for typed numbers keeps its own count and moves on only when told to.
 */
#include "ZerbatSQL/containers/FacturaMarca.h"

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/recordset/RowRange.h"
#include "platform/vb/Decimal.h"

using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One more unit on a whole number written in digits.
QString MasUno(QString digitos) {
  // Carries from the right on the text itself, so the length has no limit: 199 becomes 200, and
  // 999 runs out of digits and becomes 1000.
  for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
    if (digitos[i] != u'9') {
      digitos[i] = QChar(digitos[i].unicode() + 1);
      return digitos;
    }
    digitos[i] = u'0';
  }
  return QLatin1Char('1') + digitos;
}

}  // namespace

bool TipoVentaValido(const QString& tipo) {
  static const QStringList tipos = {QStringLiteral("CT"), QStringLiteral("FV"), QStringLiteral("TV"), QStringLiteral("OS"),
                                    QStringLiteral("RM")};
  // The comparison is exact: lower case or surrounding spaces make a type invalid.
  return tipos.contains(tipo);
}

QString CantidadEntera(const QVariant& cantidad) {
  const auto d = zbt::vb::exactDecimal(cantidad);
  if (!d) return {};
  const QString digitos = QString::fromLatin1(d->digits());
  // The digits carry no decimal point and the scale says how many of them are decimals: 2.5 is
  // "25" with scale 1, which splits into "2" and "5".
  const qsizetype enteros = digitos.size() - d->scale();
  QString entero = enteros > 0 ? digitos.left(enteros) : QStringLiteral("0");
  const QString fraccion = d->scale() > 0 ? digitos.right(d->scale()) : QString();
  const QChar primera = fraccion.isEmpty() ? QChar(u'0') : fraccion[0];
  const bool restoCero = fraccion.mid(1).count(u'0') == fraccion.mid(1).size();
  const bool impar = (entero.back().unicode() - u'0') % 2 == 1;
  // Above a half rounds up and below it stays. On an exact half only an odd whole part goes up:
  // 3.5 gives 4 and 2.5 stays 2, but 2.51 gives 3 because the rest isn't zero.
  if (primera > u'5' || (primera == u'5' && (!restoCero || impar))) entero = MasUno(entero);
  while (entero.size() > 1 && entero[0] == u'0') entero.remove(0, 1);
  // The sign is put back after rounding the magnitude, and never on a zero, so -0.4 gives "0" and
  // not "-0".
  return d->negative() && entero != QLatin1String("0") ? QLatin1Char('-') + entero : entero;
}

NumeracionManual::NumeracionManual(const QString& primero) : largo_(int(primero.size())) {
  qsizetype i = primero.size();
  while (i > 0 && primero[i - 1].isDigit()) --i;
  // The leading zeros move from the number to the prefix: FV0099 gives the number 99, the prefix
  // "FV00" and a length of 6.
  QString base = primero.mid(i);
  while (base.size() > 1 && base[0] == u'0') base.remove(0, 1);
  if (base.isEmpty()) base = QStringLiteral("0");
  base_ = base.toLongLong();
  // With no digit at the end the number is "0" and takes the place of one character, so XYZ keeps
  // the prefix "XY".
  if (base.size() < primero.size()) prefijo_ = primero.left(primero.size() - base.size());
}

QString NumeracionManual::Actual() {
  const QString n = QString::number(base_ + k_);
  // At the count after FV0099, "FV00" and "100" would make 7 characters against 6, so one zero is
  // dropped and FV0100 results. A prefix without a zero at its end just lets the number grow: FV99
  // is followed by FV100. The length is set again, so asking twice before moving on gives the same
  // number.
  if (prefijo_.size() + n.size() > largo_ && prefijo_.endsWith(u'0')) {
    prefijo_.chop(1);
    largo_ = int(prefijo_.size() + n.size());
  }
  return prefijo_ + n;
}

std::vector<ItemVenta> ItemsDisponibles(Recordset& filas, QString& error) {
  std::vector<ItemVenta> items;
  error.clear();
  for (Recordset& r : zbt::recordset::eachRow(filas)) {
    const auto valor = zbt::vb::exactDecimal(r.value(QStringLiteral("ValorNeto")));
    const auto iva = zbt::vb::exactDecimal(r.value(QStringLiteral("IVA")));
    // Tests whether there is a number at all, not its value: a price or rate of zero passes.
    if (!valor || !iva) {
      error = QStringLiteral("El item ") + r.value(QStringLiteral("IdItem")).toString() + QStringLiteral(" (") +
              r.value(QStringLiteral("NombreProd")).toString() + QStringLiteral(") no tiene ") +
              (!valor ? QStringLiteral("precio de venta") : QStringLiteral("tarifa de IVA")) +
              QStringLiteral("; no se creó ningún documento.");
      return {};
    }
    items.push_back({r.value(QStringLiteral("CodProducto")).toString(), CantidadEntera(r.value(QStringLiteral("Cant"))),
                     valor->toString(), iva->toString(), r.value(QStringLiteral("IdItem")).toString()});
  }
  return items;
}

namespace {

bool EscribirEncabezado(zbt::ado::ZbtADO& ed, const Sesion& s, const DatosFactura& d, QString& idDoc, QString& numero,
                        QString& motivo) {
  // A false without a text in motivo leaves the caller to show the environment's last error.
  if (!ed.NuevoDoc(d.cliente, idDoc, QStringLiteral("documentossalida"), QString())) return false;
  if (numero.isEmpty()) {
    zbt::ado::ZbtFuente fuente;
    fuente.setED(&ed);
    fuente.setID(d.tipo);
    QString aviso;
    fuente.ConfigConsec(s.CajaActiva, s.SucursalActiva, aviso);
    numero = ed.NuevoComprobante(&fuente, s.SucursalActiva, s.CajaActiva, aviso);
    // Failed numbering shows as a blank or as the word ERROR in any case. The number is cleared so
    // that this word never reaches a document or the caller.
    if (numero.trimmed().isEmpty() || numero.toUpper() == QLatin1String("ERROR")) {
      numero.clear();
      motivo = aviso.isEmpty() ? QStringLiteral("No se pudo numerar el documento ") + d.tipo : aviso;
      return false;
    }
  }
  const long orden = ed.TablaConsec(QStringLiteral("documentossalida"));
  if (orden <= 0) return false;
  return ed.ExecuteSQL(QStringLiteral("INSERT INTO documentossalida ") + kCrLf +
                       QStringLiteral("(IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, FormaPago, Mes, Puesto, "
                                      "Contenedor, Orden )") +
                       kCrLf +
                       QStringLiteral("VALUES(%1, %2, %3, %4, %5, %6, %7, %8, %9, ")
                           .arg(ValorSQL(idDoc), ValorSQL(d.tipo), ValorSQL(numero), ValorSQL(FechaSQL(d.fecha)),
                                ValorSQL(d.cliente), QString::number(d.formaPago), ValorSQL(s.MesActivo),
                                QString::number(d.bodega), ValorSQL(d.salida)) +
                       QString::number(orden) + QStringLiteral(" )"));
}

}  // namespace

bool EscribirFacturaMarca(zbt::ado::ZbtADO& ed, const Sesion& s, const DatosFactura& d, const std::vector<ItemVenta>& items,
                          std::size_t desde, std::size_t hasta, QString& numero, QString& motivo,
                          const std::function<void(const QString&)>& avance) {
  motivo.clear();
  const QString manual = numero;
  const bool hecho = zbt::ado::GuardarTodoOnada(ed, [&] {
    numero = manual;  // a run again after a deadlock draws its number again
    QString idDoc;
    if (!EscribirEncabezado(ed, s, d, idDoc, numero, motivo)) return false;
    // Asks for the order numbers of the whole range in one call and counts on from the first:
    // items 50 to 52 with a first number of 901 get 901, 902 and 903.
    const long primero = ed.TablaConsec(QStringLiteral("itemssalidas"), long(hasta - desde));
    if (primero <= 0) return false;
    for (std::size_t i = desde; i < hasta; ++i) {
      const ItemVenta& it = items[i];
      const long orden = primero + long(i - desde);
      // Counts over all the items of the run, not those of this document. The callback runs while
      // the transaction is open, and again for the same items if the body is run again.
      if (avance) avance(QStringLiteral("Item %1 de %2").arg(i + 1).arg(items.size()));
      // The values go in through one arg call, which replaces all the markers in a single pass, so
      // a "%2" inside a product code is left as it is.
      const QString sql =
          QStringLiteral("INSERT INTO itemssalidas ") + kCrLf +
          QStringLiteral("(DocRelacionado, CodProducto, Cant, ValorUnit, IVA, Orden, IdSalida, IdEnt )") + kCrLf +
          QStringLiteral("VALUES(%1, %2, %3, %4, %5, %6, %7, %8 )")
              .arg(ValorSQL(idDoc), ValorSQL(it.producto), zbt::ado::NumeroSQL(it.cant), zbt::ado::NumeroSQL(it.valor),
                   zbt::ado::NumeroSQL(it.iva), QString::number(orden), ValorSQL(idDoc + u'-' + QString::number(orden)),
                   ValorSQL(it.idItem));
      if (!ed.ExecuteSQL(sql)) {
        motivo = QStringLiteral("No se pudo escribir el item ") + it.idItem + QStringLiteral(": ") + ed.LastErrorDesc();
        return false;
      }
    }
    return true;
  });
  // A drawn number belongs to the undone document and is withdrawn; a typed one stays for the
  // caller.
  if (!hecho && manual.isEmpty()) numero.clear();
  return hecho;
}
