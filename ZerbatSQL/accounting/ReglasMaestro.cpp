/*
 * Checks and follow-up writes for three kinds of master record: accounts, municipalities and
 * voucher types. The two checks return false after telling the user why, and they write nothing to
 * the database. The other two functions return nothing and report trouble only through messages.
 * Account codes are hierarchical: a longer code belongs under the shorter codes it begins with,
 * and a family is the set sharing the first six characters.
 */
#include "ZerbatSQL/accounting/ReglasMaestro.h"

#include <algorithm>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

using zbt::ado::FilasLeidas;
using zbt::ado::ValorSQL;

namespace {

void Avisar(const QString& texto) { zbt::ui::message(texto, zbt::ui::Buttons::Ok); }

// The accounts of a code's family, longest codes first.
bool LeerFamilia(zbt::ado::ZbtADO& ed, const QString& codigo, FilasLeidas& filas) {
  // Only the first six characters are searched, so 11050501 brings in all codes beginning with
  // 110505, siblings included. MarcarCuentasResumen depends on the descending length order;
  // ChequeoCuenta does not.
  return ed.LeerFilas(QStringLiteral("SELECT Codigo, LENGTH(Codigo) Longitud FROM puc WHERE ") +
                          zbt::ado::CondicionLike(QStringLiteral("Codigo"), codigo.left(6), QString(), QStringLiteral("%")) +
                          QStringLiteral(" ORDER BY LENGTH(Codigo) DESC, Codigo DESC"),
                      filas);
}

bool Contiene(const FilasLeidas& filas, const QString& codigo) {
  for (size_t i = 0; i < filas.filas.size(); ++i)
    if (filas.Valor(i, QStringLiteral("Codigo")).toString() == codigo) return true;
  return false;
}

}  // namespace

// Reads the family once and then checks the code and its parents against those rows in memory,
// without a query per level.
bool ChequeoCuenta(zbt::ado::ZbtADO& ed, const QString& codigo, bool esNuevo, bool enNuevoRegistro) {
  if (codigo.size() < 6) {
    Avisar(QStringLiteral("La longitud Minima para una Cuenta es 6 Digitos"));
    return false;
  }
  FilasLeidas filas;
  if (!LeerFamilia(ed, codigo, filas)) {
    // The flag changes only the wording; a chart that cannot be read rejects the account in both
    // cases.
    MensajeEstado(enNuevoRegistro ? QString::fromUtf8("Ocurrió el error ") + QString::number(ed.LastErrorNumber()) +
                                        QStringLiteral(": ") + ed.LastErrorDesc()
                                  : QStringLiteral("Error ") + ed.LastErrorDesc() + QStringLiteral(" en el evento Antes de Guardar"));
    return false;
  }
  // A family with no account yet takes its first one as it comes.
  if (filas.Vacia()) return true;
  // Shortens the code two characters at a time, down to six. For 1105050101 it looks at
  // 1105050101, then 11050501 and 110505, and the last two must exist as summary accounts. The
  // nearest missing parent is the one reported.
  for (qsizetype largo = codigo.size(); largo >= 6; largo -= 2) {
    const QString parte = codigo.left(largo);
    const bool existe = Contiene(filas, parte);
    if (largo == codigo.size()) {
      // The full code is held against the chart only for a new account; when editing, finding it
      // there is expected.
      if (esNuevo && existe) {
        Avisar(QStringLiteral("Esta cuenta Ya existe"));
        return false;
      }
    } else if (!existe) {
      Avisar(QStringLiteral("No existe la Cuenta de Resumen <<") + parte + QStringLiteral(">>"));
      return false;
    }
  }
  return true;
}

bool ChequeoMunicipio(zbt::ado::ZbtADO& ed, const QString& municipio, const QString& barrio, const QString& comuna) {
  const QString invalido = QString::fromUtf8("No ha seleccionado un código de municipio válido");
  if (municipio.isEmpty()) {
    Avisar(invalido);
    return false;
  }
  // With both fields filled in, neither requirement below could fail, so the table is not read.
  if (!barrio.isEmpty() && !comuna.isEmpty()) return true;
  FilasLeidas filas;
  if (!ed.LeerFilas(QStringLiteral("SELECT Municipio, ExigirBarrio, ExigirComuna FROM municipios WHERE Codigo = ") +
                        ValorSQL(municipio),
                    filas)) {
    Avisar(QString::fromUtf8("Ocurrió un error mientras intentaba aceder a la tabla [municipios]"));
    return false;
  }
  if (filas.Vacia()) {
    Avisar(invalido);
    return false;
  }
  const QString nombre = filas.Valor(0, QStringLiteral("Municipio")).toString();
  // Each requirement counts only when the municipality's own flag is set. Barrio is tested first,
  // so when both are missing the user hears about that one alone.
  if (zbt::vb::isFlagSet(filas.Valor(0, QStringLiteral("ExigirBarrio"))) && barrio.isEmpty()) {
    Avisar(QStringLiteral("Es obligatorio digitar [Barrio] para la ciudad de [") + nombre + QLatin1Char(']'));
    return false;
  }
  if (zbt::vb::isFlagSet(filas.Valor(0, QStringLiteral("ExigirComuna"))) && comuna.isEmpty()) {
    Avisar(QStringLiteral("Es obligatorio digitar [Comuna] para esta la ciudad de [") + nombre + QLatin1Char(']'));
    return false;
  }
  return true;
}

// Longest codes first: an account is a summary account when a longer one
// already visited begins with its code (a code that only appears inside a
// longer one, past its start, is no part of it).
void MarcarCuentasResumen(zbt::ado::ZbtADO& ed, const QString& codigo) {
  FilasLeidas filas;
  if (!LeerFamilia(ed, codigo, filas)) {
    MensajeEstado(QString::fromUtf8("Ocurrió el error ") + QString::number(ed.LastErrorNumber()) + QStringLiteral(": ") +
                  ed.LastErrorDesc());
    return;
  }
  QStringList visitados;
  for (size_t i = 0; i < filas.filas.size(); ++i) {
    const QString cuenta = filas.Valor(i, QStringLiteral("Codigo")).toString();
    const bool resumen = std::any_of(visitados.cbegin(), visitados.cend(), [&](const QString& v) {
      // With 11050501 and 110505 in the family, the longer code comes first and gets 0; then
      // 110505 finds it among the visited and gets -1. The size test keeps an account from
      // counting as its own child.
      return v.size() > cuenta.size() && v.startsWith(cuenta);
    });
    ed.ExecuteSQL(QStringLiteral("UPDATE puc SET Resumen = ") + (resumen ? QStringLiteral("-1") : QStringLiteral("0")) +
                  QStringLiteral(" WHERE Codigo = ") + ValorSQL(cuenta));
    visitados << cuenta;
  }
}

// Gives a voucher type a counter in each branch that lacks one. A type that works with resolutions
// gets no counters here, only the reminder to define them.
void CrearConsecutivosSucursales(zbt::ado::ZbtADO& ed, const QString& tipo, bool manejaResoluciones) {
  if (manejaResoluciones) {
    Avisar(QStringLiteral("Debe definir resoluciones para este comprobante"));
    return;
  }
  FilasLeidas sucursales;
  if (!ed.LeerFilas(QStringLiteral("SELECT IdSucursal FROM sucursales"), sucursales)) {
    Avisar(QStringLiteral("Ocurrio un Error consultando Sucursales"));
    return;
  }
  if (sucursales.Vacia()) {
    Avisar(QStringLiteral("Debe existir por lo menos una Sucursal"));
    return;
  }
  for (size_t i = 0; i < sucursales.filas.size(); ++i) {
    // The branch id passes through a number, so it can stand in the SQL below without quotes.
    const QString sucursal = QString::number(sucursales.Valor(i, QStringLiteral("IdSucursal")).toLongLong());
    FilasLeidas hay;
    if (!ed.LeerFilas(QStringLiteral("SELECT 1 FROM comprobantes_consec WHERE Comprobante = ") + ValorSQL(tipo) +
                          QStringLiteral(" AND Sucursal = ") + sucursal,
                      hay)) {
      Avisar(QStringLiteral("Ocurrio un error consultando consecutivos"));
      return;
    }
    // An existing counter is left as it is, so running this again does not set a branch's
    // numbering back to 0.
    if (!hay.Vacia()) continue;
    // A failed insert is reported and the loop goes on to the next branch, while a failed lookup
    // above ends the run. Counters already created stay in either case, unless the caller holds a
    // transaction and undoes it.
    if (!ed.ExecuteSQL(QStringLiteral("INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) "
                                      "VALUES (") +
                       ValorSQL(tipo) + QStringLiteral(", ") + sucursal + QStringLiteral(", 0, 0)")))
      Avisar(QStringLiteral("No se pudo Actualizar el consecutivo para la Sucursal"));
  }
}

