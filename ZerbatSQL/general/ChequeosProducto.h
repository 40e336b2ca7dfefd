#pragma once
// Business questions the master windows, the documents window and the
// balance tools ask of the company database: may a product be deleted, give
// a third party a role, the customer type of a document's third party, and
// the inventory and account values of the balance tools. They run on the
// data environment the caller passes; the named query views come from the view
// catalogue (SqlDeVista).
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/recordset/Recordset.h"
#include "platform/vb/Currency.h"

namespace zbt::ado {
class ZbtADO;
class Conexion;
}  // namespace zbt::ado
class Sesion;

// The reasons EliminarReg gives, by position (0 stays empty).
extern std::array<QString, 51> MensajesEliminarReg;

enum MotivoEliminar : std::int16_t {
  kMotivoErrorInesperado = 1,
  kMotivoExistencia = 2,
  kMotivoEntradas = 3,
  kMotivoSalidas = 4,
  kMotivoSinComprobar = 5,
};

// True when the product has no stock at any point (any quantity other than
// zero counts, weighed fractions too) and no line in entry documents other
// than CF and SI nor in exit documents other than CT and FI. Otherwise
// Motivo tells why (the position of its text in MensajesEliminarReg).
// Tabla and Conexion are not read: the checks run on ED. The stock view is
// the caller's session's (its month and catalogue); without a session no view
// is known and the stock cannot be confirmed.
bool EliminarReg(zbt::ado::ZbtADO& ED, const QString& Tabla, const QString& CodProducto, std::int16_t& Motivo,
                 std::shared_ptr<zbt::ado::Conexion>& Conexion, Sesion* sesion = nullptr);

enum RolTercero : std::int16_t { kRolCliente = 1, kRolProveedor = 2, kRolVendedor = 5 };

// Gives the third party the role of customer, supplier or salesperson (the
// last after asking its code, short name, workstation and multi-workstation
// flag; the workstation offered is the session's). Silencioso: a role already held goes to the status bar and success
// or failure are not reported. Other roles do nothing.
// The statement that linked the third party, "" when none ran.
QString AsignarRolTercero(zbt::ado::ZbtADO& ED, const Sesion& sesion, std::int16_t Rol, const QString& IdTercero, bool Silencioso);

// The statements that take every role row of a third party away (customer,
// supplier, salesperson): the batch that deletes the third party runs them,
// so no role outlives its party; a role something else still refers to
// refuses the whole delete.
QStringList SentenciasQuitarRolesTercero(const QString& IdTercero);

// The customer type of the document's third party (its row's CodTercero); 1
// when there is none, it is no customer, or its type is empty or 0.
std::uint8_t TipoClienteTercero(zbt::ado::ZbtADO& ED, const zbt::recordset::RecordsetPtr& Rs);

// The inventory value of the branches (view "01InventarioValorizadoSuc");
// A_CE_SC receives its flag. 0 when the view gives nothing.
zbt::vb::Currency ValorInventarioSucursal(zbt::ado::ZbtADO& ED, const QString& NoUsado, std::int16_t& A_CE_SC,
                                          Sesion* sesion);
// The inventory cost (view "01InventarioVal"); 0 when it gives nothing. The
// view is that of the caller's session (none finds no view).
zbt::vb::Currency ValorInventario(zbt::ado::ZbtADO& ED, Sesion* sesion = nullptr);
// The balance of an account by its nature (view "06SaldoCTA"); Naturaleza
// receives the nature in upper case. 0 for a code of fewer than 2 characters.
zbt::vb::Currency SaldoCuenta(zbt::ado::ZbtADO& ED, const QString& Cuenta, QString& Naturaleza, Sesion* sesion = nullptr);
