/*
 * Carries out the steps several windows share on the connection or recordset they pass in:
 * offering sellers in a modal list, reading an account, writing a journal line and filling a tree
 * from rows. InsertarAsiento goes through LeerCuentaContable, whose percentage gives the line its
 * base. Refusals come back as false, but an account read that fails throws a VbError, which passes
 * through InsertarAsiento to its caller.
 */
#include "ZerbatSQL/general/ProcedimientosComunes.h"

#include <QDialog>
#include <QTreeWidget>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/shell/SentenciasDepuracion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::ado::ValorSQL;
using zbt::recordset::RecordsetPtr;
using zbt::vb::Currency;

namespace {

using zbt::vb::isNullOrEmpty;

// An amount with every one of its digits.
QString importeSQL(zbt::vb::Currency importe) { return zbt::ado::Literal(QVariant::fromValue(importe)); }

}  // namespace

bool ElegirVendedor(zbt::ado::ZbtADO& ED, const Sesion& sesion, QString& Codigo, const QString& ParteIni) {
  // Every column but the seller's key, which the pick list checks on the server.
  const QString columnas = QStringLiteral("SELECT IdVendedor, Codigo, Nombre, Puesto, MultiPuesto, Activo FROM vendedores ");
  // The workstation number goes through ValorSQL like a text, and both statements below use the
  // same value.
  const QString puesto = ValorSQL(QString::number(sesion.PuestoActivo));
  RecordsetPtr rs = ED.OpenRS(columnas + QStringLiteral("WHERE (Activo) AND (Puesto = ") + puesto +
                                  QStringLiteral(" OR Multipuesto);"),
                              1, 3, false, true);
  // A null recordset means the statement failed, which differs from an empty result. The second
  // try leaves out the Activo condition, so inactive sellers can then appear in the list.
  if (!rs)
    rs = ED.OpenRS(columnas + QStringLiteral("WHERE (Puesto = ") + puesto + QStringLiteral(" OR Multipuesto);"), 1, 3,
                   false, true);
  if (!rs) return false;
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No se han creado Vendedores para esete Puesto, Consulte a Soporte Técnico"),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Intente con otro codigo"));
    return false;
  }
  OrigenFilas lista;
  // The list reads only the data environment it is given.
  lista.RecibirContexto({nullptr, &ED, nullptr});
  // The id, the code and the name, each wide enough for its header; the
  // workstation and flags the list was filtered by stay hidden.
  lista.AncColS = QStringLiteral("1500;1000;3500");
  lista.ParteIni = ParteIni;
  lista.ValorDev.clear();
  lista.Tag = QStringLiteral("Vendedores");
  lista.ColDep = 1;
  // Cleared before exec, so that a true value afterwards can come from this showing of the list
  // alone. Codigo is left as it was unless that happens.
  lista.DevolvioDato = false;
  lista.datOrigen = rs;
  lista.exec();
  // The list works on this same recordset through datOrigen, so it is closed here only while
  // Descargado is not set.
  if (!lista.Descargado) rs->close();
  if (!lista.DevolvioDato) return false;
  Codigo = lista.ValorDev;
  return true;
}

bool LeerCuentaContable(zbt::ado::ZbtADO& ED, const QString& Codigo, CuentaContable& Cuenta) {
  const RecordsetPtr rs = ED.OpenRS(QStringLiteral("SELECT * FROM 06cuentas WHERE Codigo = ") + ValorSQL(Codigo), 1, 3,
                                     false, true);
  if (!rs) {
    const QString texto = QStringLiteral("Ocurrió el error: ") + QString::number(ED.LastErrorNumber()) +
                          QStringLiteral(": ") + ED.LastErrorDesc();
    zbt::ui::message(texto, zbt::ui::Buttons::Ok);
    // Thrown after the message so that callers can tell a failed read from an account that does
    // not exist, which returns false below.
    throw zbt::vb::VbError(static_cast<int>(ED.LastErrorNumber()), ED.LastErrorDesc());
  }
  if (rs->recordCount() == 0) return false;
  rs->moveFirst();
  const QVariant saldos = rs->value(QStringLiteral("ManejaSaldosIniciales"));
  const QVariant naturaleza = rs->value(QStringLiteral("NaturalezaCta"));
  const QVariant porcentaje = rs->value(QStringLiteral("Porcentaje"));
  Cuenta.Existe = true;
  // Null or empty counts as no, and any number other than zero counts as yes, so both 1 and -1
  // turn it on.
  Cuenta.SaldosIniciales = !isNullOrEmpty(saldos) && saldos.toDouble() != 0;
  Cuenta.Naturaleza = isNullOrEmpty(naturaleza) ? QString() : naturaleza.toString();
  Cuenta.Porcentaje = isNullOrEmpty(porcentaje) ? Currency() : zbt::vb::CCur(porcentaje);
  // UsaBase is true only for a percentage above zero. InsertarAsiento divides by Porcentaje under
  // this flag, so a null, zero or negative percentage never becomes a divisor there.
  Cuenta.UsaBase = Cuenta.Porcentaje > Currency();
  const QVariant baseMin = rs->value(QStringLiteral("BaseMin"));
  // The minimum base is kept only for accounts that use a base; for the others it stays zero even
  // when the column holds a value.
  Cuenta.BaseMinima = Cuenta.UsaBase && !isNullOrEmpty(baseMin) ? zbt::vb::CCur(baseMin) : Currency();
  return true;
}

bool InsertarAsiento(zbt::ado::ZbtADO& ED, const Sesion& sesion, const QString& CodTransaccion, const QString& Cuenta, const QString& Concepto,
                     const QString& Tercero, Currency Debito, Currency Credito, Currency Cambio,
                     bool EsPrincipal, const QString& Contenedor) {
  // Equal amounts have no side to post to, and this covers both being zero, which gets its own
  // wording. The test comes before any database access.
  if (Debito == Credito) {
    zbt::ui::message(Debito == Currency() ? QStringLiteral("Debito y Credito no deben tener valores 0 (cero)")
                                          : QStringLiteral("Debito y Credito no deben ser iguales"));
    return false;
  }
  // The larger amount decides the side, and the base is worked out from that side alone; both
  // amounts are still written to the row as given.
  const bool esDebito = Debito > Credito;
  CuentaContable cuenta;
  if (!LeerCuentaContable(ED, Cuenta, cuenta)) return false;
  // The amount is divided by the percentage as stored: a debit of 190 with 0.19 gives a base of
  // 1000. Accounts without a percentage write a base of zero.
  const Currency base = cuenta.UsaBase ? (esDebito ? Debito : Credito) / cuenta.Porcentaje : Currency();
  // Drawn after the amounts and the account have been accepted, so a line refused for those
  // reasons asks for no order number.
  const long orden = ED.TablaConsec(QStringLiteral("diario"));
  // Without its order number the line would take the name "<transaction>-0",
  // and the next such line of the transaction would clash with it.
  if (orden <= 0) return false;
  // Transaction "T-12" with order 57 gives "T-12-57".
  const QString asiento = CodTransaccion + QLatin1Char('-') + QString::number(orden);
  auto& cad = zbt::basic::cadenas();
  // The statement is built in two calls on the same cadenas() object: the columns with false, then
  // the values with true, whose result is what gets executed. Keep the two calls together and in
  // this order. The thirteen values must also follow the order of the thirteen columns named here.
  cad.CadenaLarga(QStringLiteral(
                      "INSERT INTO diario (     Cuenta          , Concepto     ,     Base       ,     Debito       ,     "
                      "Credito       ,     Cambio       ,      Tercero     ,     EsPrincipal  ,     Puesto    ,      "
                      "CodTransaccion     ,      Asiento     ,     Orden,          Conte     )"),
                  false);
  const QString sql = cad.CadenaLarga(
      QStringLiteral("            VALUES (") + ValorSQL(Cuenta) + QStringLiteral(", ") + ValorSQL(Concepto) +
          QStringLiteral(", ") + importeSQL(base) + QStringLiteral(", ") + importeSQL(Debito) +
          QStringLiteral(", ") + importeSQL(Credito) + QStringLiteral(", ") + importeSQL(Cambio) +
          QStringLiteral(", ") + ValorSQL(Tercero) + QStringLiteral(", ") +
          (EsPrincipal ? QStringLiteral("-1") : QStringLiteral("0")) + QStringLiteral(", ") +
          QString::number(sesion.PuestoActivo) + QStringLiteral(", ") + ValorSQL(CodTransaccion) +
          QStringLiteral(", ") + ValorSQL(asiento) + QStringLiteral(", ") + QString::number(orden) +
          QStringLiteral(", ") + ValorSQL(Contenedor) + QStringLiteral(")"),
      true);
  MostrarSentenciaDepuracion(sql);
  long filas = 0;
  // The number of rows is received but not examined; the result is the one ExecuteSQL returns.
  return ED.ExecuteSQL(sql, filas, QString());
}

void LlenarListView(QTreeWidget& Lista, const RecordsetPtr& Rs, const QString& CampoLlave, const QString&,
                    const QString& Icono, const QString& IconoPeq, const QString& KeyPrefix) {
  // Cleared before the recordset is checked, so a null or empty one leaves an empty list and not
  // the previous rows.
  Lista.clear();
  if (!Rs || Rs->recordCount() == 0) return;
  QTreeWidgetItem* cabecera = Lista.headerItem();
  const int columnas = Lista.columnCount();
  QSet<QString> claves;
  for (Rs->moveFirst(); !Rs->eof(); Rs->moveNext()) {
    const QVariant llave = Rs->value(CampoLlave);
    const QString clave = KeyPrefix + (isNullOrEmpty(llave) ? QString() : llave.toString());
    // Of several rows with the same key the first one read is shown. Keys are compared with their
    // prefix and exact case.
    if (isNullOrEmpty(llave) || claves.contains(clave)) continue;
    claves.insert(clave);
    auto* item = new QTreeWidgetItem(&Lista);
    item->setText(0, llave.toString());
    item->setData(0, Qt::UserRole, clave);
    // Icono decides whether there is an icon at all, and IconoPeq, when given, is the one used.
    // IconoPeq alone shows nothing.
    if (!Icono.isEmpty()) item->setIcon(0, QIcon::fromTheme(IconoPeq.isEmpty() ? Icono : IconoPeq));
    // Column 0 already holds the key, so field 0 is not shown by position. The loop ends at the
    // shorter side: three columns and five fields show fields 1 and 2.
    for (int c = 1; c < columnas && c < static_cast<int>(Rs->fields().size()); ++c) {
      const QVariant v = Rs->value(c);
      // A null in a LOGICO column reads "No", while in other columns it leaves the cell blank.
      if (cabecera && cabecera->data(c, Qt::UserRole).toString().toUpper() == QLatin1String("LOGICO"))
        item->setText(c, !isNullOrEmpty(v) && v.toBool() ? QStringLiteral("Si") : QStringLiteral("No"));
      else if (!isNullOrEmpty(v))
        item->setText(c, v.toString());
    }
  }
}
