/*
 * Answers questions about products, third parties, inventory and accounts by running SQL on the
 * connection the caller passes. Catalogue views are turned into SQL by SqlDeVista, mostly through
 * abrirVista, and plain statements are opened directly. The deletion check treats a query that did
 * not run as a reason to refuse, while the value and customer-type lookups fall back to 0 or 1.
 * Giving a role goes in steps: look for an existing one, build the INSERT as a Vinculo, execute it
 * and report. MensajesEliminarReg is the state the deletion check shares with its callers.
 */
#include "ZerbatSQL/general/ChequeosProducto.h"

#include <cmath>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/shell/SentenciasDepuracion.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;
using zbt::recordset::RecordsetPtr;

// Only positions 1 to 5 receive text, and only once EliminarReg has been called. Before that every
// entry is empty.
std::array<QString, 51> MensajesEliminarReg;

namespace {

const QString kTituloPrograma = QStringLiteral("ZerbatSQL");

// The positions are the values of MotivoEliminar, so a new reason needs both an enum value and a
// text at the same index.
void llenarMensajes() {
  MensajesEliminarReg[1] = QStringLiteral("Ocurrio un Error inesperado en la Rutina EliminarReg ");
  MensajesEliminarReg[2] = QStringLiteral("Este Articulo no se puede Eliminar porque tiene Existencia");
  MensajesEliminarReg[3] = QStringLiteral("Este Articulo no se puede Eliminar porque tiene Movimiento en ENTRADAS");
  MensajesEliminarReg[4] = QStringLiteral("Este Articulo no se puede Eliminar porque tiene Movimiento en SALIDAS");
  MensajesEliminarReg[5] = QStringLiteral("Este Articulo no se puede Eliminar porque no se pudo Comprobar la Existencia ") +
                           QStringLiteral("0");
}

// The rows of a view on the data environment; nothing when the view is
// unknown, its generation failed or the statement did not open.
RecordsetPtr abrirVista(zbt::ado::ZbtADO& ed, const PeticionVista& peticion) {
  const auto sql = SqlDeVista(ed, peticion);
  if (!sql) return nullptr;
  return ed.OpenRS(*sql, 1, 3, false, true);
}

// Invalid and null database values count as 0, so a sum over rows is not upset by empty columns.
double numero(const QVariant& v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0; }

// Whether a statement finds rows: nothing when it did not run.
std::optional<bool> hayFilas(zbt::ado::ZbtADO& ed, const QString& sql) {
  // Three outcomes are kept apart: rows, no rows, and a statement that did not open. Folding the
  // last into "no rows" would let a failed query pass for a product without movement.
  const RecordsetPtr rs = ed.OpenRS(sql, 1, 3, false, true);
  if (!rs) return std::nullopt;
  return rs->recordCount() > 0;
}

// Checks stock, then entries, then exits, and returns the first reason found, so a product with
// both stock and movement reports only the stock. An empty optional means nothing stands in the
// way of the deletion.
std::optional<std::int16_t> motivoEliminar(zbt::ado::ZbtADO& ed, const QString& CodProducto, Sesion* sesion) {
  const RecordsetPtr existencias =
      abrirVista(ed, {QStringLiteral("03ExistenciasPtosVentas"), {QStringLiteral("CODIGO = ") + CodProducto}, {}, sesion});
  if (!existencias) return kMotivoSinComprobar;
  // Whole units were once summed and rounded, so 0.4 kg of a weighed product
  // counted as none and the product could be deleted with stock.
  double total = 0;
  // moveFirst runs only when there are rows, through the comma expression. Absolute values are
  // added so that opposite stocks do not cancel: 3 at one point and -3 at another give 6, not 0,
  // and the product is kept.
  for (bool hay = existencias->recordCount() > 0 && (existencias->moveFirst(), true); hay && !existencias->eof();
       existencias->moveNext())
    total += std::abs(numero(existencias->value(QStringLiteral("Existencia"))));
  if (total > 0) return kMotivoExistencia;

  const QString codigo = ValorSQL(CodProducto);
  // Lines in CF and SI documents are left out, so a product that appears only there can still be
  // deleted. The exit query does the same with CT and FI.
  const auto entradas = hayFilas(
      ed,       QStringLiteral("SELECT DISTINCTROW CodProducto FROM documentosentrada d JOIN itemsentradas i ON d.IdDocEnt = "
                     "i.DocRelacionado WHERE TipoDocumento NOT IN ('CF', 'SI') and CodProducto = ") + codigo);
  if (!entradas) return kMotivoSinComprobar;
  if (*entradas) return kMotivoEntradas;
  const auto salidas = hayFilas(
      ed,       QStringLiteral("SELECT DISTINCTROW CodProducto FROM documentossalida d JOIN itemssalidas i ON d.IdDocSal = "
                     "i.DocRelacionado WHERE TipoDocumento NOT IN ('CT', 'FI') and CodProducto = ") + codigo);
  if (!salidas) return kMotivoSinComprobar;
  if (*salidas) return kMotivoSalidas;
  return std::nullopt;
}

void avisar(const QString& texto) { zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, kTituloPrograma); }

// The role already held is said in the status bar when silent, else in a box.
void yaTieneRol(const QString& texto, bool Silencioso) {
  if (Silencioso) MensajeEstado(texto);
  else avisar(texto);
}

// The INSERT that gives the role, with its table name kept apart for the message that reports the
// result.
struct Vinculo {
  QString sql;
  QString tabla;
};

// Asks for the salesperson's data and builds the INSERT from it. Nothing is returned when the
// dialog is not accepted or when the code or short name is empty, and the caller then runs no
// statement.
std::optional<Vinculo> vinculoVendedor(const Sesion& sesion, const QString& IdTercero) {
  zbt::basic::ZbtParametros p;
  p.Add(QStringLiteral("CodigoVendedor"), QStringLiteral("TEXTO"));
  p.Add(QStringLiteral("NombreCorto"), QStringLiteral("TEXTO"));
  p.Add(QStringLiteral("Puesto"), QStringLiteral("NUMERO"), {}, sesion.PuestoActivo, QStringLiteral("puestos"));
  p.Add(QStringLiteral("Multipuesto"), QStringLiteral("LOGICO"), {}, 0);
  if (!MostrarDialogoParametros(p, QString())) return std::nullopt;
  const QString codigo = p.Item(QStringLiteral("CodigoVendedor")).Valor().toString();
  const QString nombre = p.Item(QStringLiteral("NombreCorto")).Valor().toString();
  if (codigo.isEmpty()) {
    avisar(QStringLiteral("Es necesario suministrar un código para el Vendedor"));
    return std::nullopt;
  }
  if (nombre.isEmpty()) {
    avisar(QStringLiteral("Es necesario suministrar un <Nombre Corto> para el Vendedor"));
    return std::nullopt;
  }
  // The workstation goes into the statement as a number through NumeroSQL, without the text
  // quoting that ValorSQL gives the identifier, code and name. The flag is written as -1 for yes
  // and 0 for no.
  const QString puesto = zbt::ado::NumeroSQL(p.Item(QStringLiteral("Puesto")).Valor().toString());
  const bool multi = p.Item(QStringLiteral("Multipuesto")).Valor().toBool();
  return Vinculo{QStringLiteral("INSERT INTO vendedores (IdVendedor, Codigo, Nombre, Puesto, MultiPuesto) VALUES (") +
                     ValorSQL(IdTercero) + QStringLiteral(", ") + ValorSQL(codigo) + QStringLiteral(", ") +
                     ValorSQL(nombre) + QStringLiteral(" , ") + puesto + QStringLiteral(" , ") +
                     (multi ? QStringLiteral("-1") : QStringLiteral("0")) + QStringLiteral(")"),
                 QStringLiteral("vendedores")};
}

struct RolSimple {
  std::int16_t rol;
  const char* tabla;
  const char* campo;
  const char* nombre;
};
// Roles whose table needs nothing but the third party's identifier. The salesperson is missing
// because that row takes more columns and a dialog.
constexpr RolSimple kRoles[] = {{kRolCliente, "clientes", "IdCliente", "Cliente"},
                                {kRolProveedor, "proveedores", "IdProveedor", "Proveedor"}};

}  // namespace

// On success Motivo is left as the caller passed it, so it means something only when the result is
// false. An exception in the checks becomes reason 1 and also refuses the deletion.
bool EliminarReg(zbt::ado::ZbtADO& ED, const QString&, const QString& CodProducto, std::int16_t& Motivo,
                 std::shared_ptr<zbt::ado::Conexion>& Conexion, Sesion* sesion) {
  llenarMensajes();
  try {
    const auto motivo = motivoEliminar(ED, CodProducto, sesion);
    if (!motivo) return true;
    Motivo = *motivo;
  } catch (const std::exception&) {
    Motivo = kMotivoErrorInesperado;
  }
  return false;
}

// The returned text does not by itself prove that the link was made: it comes back even when
// ExecuteSQL reports failure, and in silent mode nothing else tells the two apart. An empty text
// means that no INSERT was attempted.
QString AsignarRolTercero(zbt::ado::ZbtADO& ED, const Sesion& sesion, std::int16_t Rol, const QString& IdTercero, bool Silencioso) {
  if (IdTercero.isEmpty()) {
    avisar(QStringLiteral("El Campo IdTercero no debe estar en blanco"));
    return {};
  }
  std::optional<Vinculo> vinculo;
  if (Rol == kRolVendedor) {
    const QString codigo = ED.ObtenerDato(QStringLiteral("vendedores"), QStringLiteral("IdVendedor"), IdTercero,
                                           QStringLiteral("Codigo"), QStringLiteral("'"), {}).toString();
    if (!codigo.isEmpty()) {
      yaTieneRol(QStringLiteral("Este tercero ya tiene rol de Vendedor [") + codigo + QStringLiteral("]"), Silencioso);
      return {};
    }
    // Silencioso is not passed on, so the dialog and its warnings about empty values appear in
    // either mode.
    vinculo = vinculoVendedor(sesion, IdTercero);
  } else {
    const auto* r = std::find_if(std::begin(kRoles), std::end(kRoles), [&](const RolSimple& x) { return x.rol == Rol; });
    // A role outside kRoles ends here without any message.
    if (r == std::end(kRoles)) return {};
    const QString tabla = QString::fromLatin1(r->tabla), campo = QString::fromLatin1(r->campo);
    // Asks for the key column itself, so a non-empty answer means that the row already exists.
    if (!ED.ObtenerDato(tabla, campo, IdTercero, campo, QStringLiteral("'"), {}).toString().isEmpty()) {
      yaTieneRol(QStringLiteral("Este tercero ya tiene rol de ") + QString::fromLatin1(r->nombre), Silencioso);
      return {};
    }
    vinculo = Vinculo{QStringLiteral("INSERT INTO %1 (%2) VALUES (").arg(tabla, campo) + ValorSQL(IdTercero) +
                          QStringLiteral(")"),
                      tabla};
  }
  // Empty here only when the salesperson dialog gave no data, as the other branch has set a
  // statement or already returned.
  if (!vinculo) return {};
  long filas = 0;
  const bool hecho = ED.ExecuteSQL(vinculo->sql, filas, QString());
  if (Silencioso) return vinculo->sql;
  if (hecho)
    avisar(IdTercero + QStringLiteral(": Se ha vinculado correctamente a [") + vinculo->tabla + QStringLiteral("] "));
  else
    avisar(QStringLiteral("El Nit: ") + IdTercero + QStringLiteral(": No se pudo Vincular a ") + vinculo->tabla +
           QStringLiteral(" << es posible que Ya hubiera estado Vinculado >>"));
  return vinculo->sql;
}

// Only builds the texts, always three and in the order of the table below. Nothing is executed
// here, and a party without a given role simply yields a DELETE that matches no row.
QStringList SentenciasQuitarRolesTercero(const QString& IdTercero) {
  static const std::pair<const char*, const char*> roles[] = {
      {"clientes", "IdCliente"}, {"proveedores", "IdProveedor"}, {"vendedores", "IdVendedor"}};
  QStringList sentencias;
  for (const auto& [tabla, campo] : roles)
    sentencias << QStringLiteral("DELETE FROM %1 WHERE %2 = ").arg(QLatin1String(tabla), QLatin1String(campo)) +
                      ValorSQL(IdTercero);
  return sentencias;
}

std::uint8_t TipoClienteTercero(zbt::ado::ZbtADO& ED, const RecordsetPtr& Rs) {
  try {
    // A recordset without the CodTercero column is answered before the column is read, so
    // documents with no third party can be passed as they are.
    if (!Rs || !zbt::ado::zbtAdoBL().ExisteCampoRS(Rs, QStringLiteral("CodTercero"))) return 1;
    const QString sql =
        QStringLiteral("SELECT IF(TipoCliente IS NULL, 1, TipoCliente) TipoCliente FROM clientes WHERE IdCliente = ") +
        ValorSQL(Rs->value(QStringLiteral("CodTercero")).toString());
    const RecordsetPtr rs = ED.OpenRS(sql, 1, 3, false, true);
    if (!rs || rs->recordCount() == 0) return 1;
    const int tipo = static_cast<int>(numero(rs->value(QStringLiteral("TipoCliente"))));
    // A stored 0 is read as type 1, the same answer as for a null type, which the SQL has already
    // turned into 1.
    return tipo == 0 ? 1 : static_cast<std::uint8_t>(tipo);
  } catch (const std::exception&) {
    // While debugging the error goes on to the caller. Otherwise it is absorbed and the document
    // continues with type 1.
    if (Programa().EnDepuracion) throw;
    return 1;
  }
}

// A_CE_SC is written only when the view gives a row, so the caller should set it beforehand. Only
// the first row is read, and the unnamed text parameter has no effect.
zbt::vb::Currency ValorInventarioSucursal(zbt::ado::ZbtADO& ED, const QString&, std::int16_t& A_CE_SC, Sesion* sesion) {
  const RecordsetPtr rs = abrirVista(ED, {QStringLiteral("01InventarioValorizadoSuc"), {}, {}, sesion});
  if (!rs || rs->recordCount() == 0) return {};
  rs->moveFirst();
  A_CE_SC = static_cast<std::int16_t>(numero(rs->value(QStringLiteral("A_CE_SC"))));
  return zbt::vb::Currency::fromDouble(numero(rs->value(QStringLiteral("Total"))));
}

zbt::vb::Currency ValorInventario(zbt::ado::ZbtADO& ED, Sesion* sesion) {
  const RecordsetPtr rs = abrirVista(ED, {QStringLiteral("01InventarioVal"), {}, {}, sesion});
  if (!rs || rs->recordCount() == 0) return {};
  rs->moveFirst();
  return zbt::vb::Currency::fromDouble(numero(rs->value(QStringLiteral("StCostoNeto"))));
}

// Naturaleza keeps the caller's value when the code is too short, the view is unknown or no row
// comes back. Once a row is read it is replaced, even if the nature is neither DEBITO nor CREDITO
// and the balance returned is 0.
zbt::vb::Currency SaldoCuenta(zbt::ado::ZbtADO& ED, const QString& Cuenta, QString& Naturaleza, Sesion* sesion) {
  if (Cuenta.size() < 2) return {};
  // The SQL is built here rather than through abrirVista because the text is also needed for the
  // debugging display before it is opened.
  const auto sql = SqlDeVista(
      ED, {QStringLiteral("06SaldoCTA"), {QStringLiteral("Cuenta = ") + Cuenta, QStringLiteral("MonedaLocal = 0")}, {}, sesion});
  if (!sql) return {};
  MostrarSentenciaDepuracion(*sql);
  const RecordsetPtr rs = ED.OpenRS(*sql, 1, 3, false, true);
  if (!rs || rs->recordCount() == 0) return {};
  rs->moveFirst();
  Naturaleza = rs->value(QStringLiteral("NaturalezaCta")).toString().toUpper();
  if (Naturaleza == QLatin1String("DEBITO")) return zbt::vb::Currency::fromDouble(numero(rs->value(QStringLiteral("SaldoDeb"))));
  if (Naturaleza == QLatin1String("CREDITO")) return zbt::vb::Currency::fromDouble(numero(rs->value(QStringLiteral("SaldoCre"))));
  return {};
}
