/*
 * Converts the current product to single units, or deletes it with its dependent rows, hiding it
 * instead when its movements prevent the deletion. Both commands check the authorization, ask the
 * user to confirm and refuse to start while a transaction is already open on the connection. The
 * conversion and the deletion each run as one transaction, so a failed step leaves no partial
 * change. The conversion hands the product code and the factor to its statements through server
 * variables, while the deletion writes the code into each statement.
 */
#include "ZerbatSQL/panels/Catalogo.h"

#include <optional>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/ChequeosProducto.h"
#include "ZerbatSQL/panels/ComunPaneles.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"

using zbt::ado::Literal;
using zbt::ado::ZbtADO;

namespace {

// One statement of the conversion and the message shown if it is the one that fails.
struct Paso {
  // Read as Latin-1, while the message is read as UTF-8, so accented letters belong only in the
  // message.
  const char* sql;
  const char* fallo;
};

// The product and its pieces travel as user variables of the one
// connection, set by the first statement.
constexpr Paso kConversion[] = {
    {"UPDATE itemsentradas SET Cant = Cant * @PIEZAS, UndEmp = UndEmp * @PIEZAS WHERE CodProducto = @CODIGO",
     "Ocurrió un error actualzando [itemsentradas]"},
    {"UPDATE itemssalidas SET Cant = Cant * @PIEZAS, UndEmp = UndEmp * @PIEZAS WHERE CodProducto = @CODIGO",
     "Ocurrió un error actualzando [itemssalidas]"},
    {"UPDATE preciob SET PrecioVenta01 = PrecioVenta01 / @PIEZAS, PrecioVenta02 = PrecioVenta02 / @PIEZAS "
     "WHERE CodProducto = @CODIGO",
     "Ocurrió un error actualzando [preciob]"},
    {"UPDATE costos SET CostoVAL = CostoVAL / @PIEZAS, CostoBase = CostoBase / @PIEZAS, Gasto = Gasto / @PIEZAS, "
     "Impuesto = Impuesto / @PIEZAS, CostoUC = CostoUC / @PIEZAS, DescFN = DescFN / @PIEZAS WHERE CodProducto = @CODIGO",
     "Ocurrió un error actualzando [costos]"},
    {"UPDATE productos SET CostoIMP = CostoIMP / @PIEZAS, Gasto = Gasto / @PIEZAS, UndComercial = 1, "
     "UndEmpaque = UndEmpaque * @PIEZAS WHERE IdProd = @CODIGO",
     "Ocurrió un error actualzando [productos]"},
    {"UPDATE existencias SET EntPAP = EntPAP * @PIEZAS, SalPAP = SalPAP * @PIEZAS, EntraPAP = EntraPAP * @PIEZAS, "
     "SalidPAP = SalidPAP * @PIEZAS WHERE CodProducto = @CODIGO",
     "Ocurrió un error actualzando [existencias]"},
};

// What goes with a deleted product, in this order: its count, surplus, CT
// and shortage lines, then its companion rows.
const char* const kBorrarDependientes[] = {
    "DELETE i FROM itemssalidas i JOIN documentossalida d ON i.DocRelacionado = d.IdDocSal "
    "WHERE i.CodProducto = %1 AND d.TipoDocumento IN ('CT', 'FI')",
    "DELETE i FROM itemsentradas i JOIN documentosentrada d ON i.DocRelacionado = d.IdDocEnt "
    "WHERE i.CodProducto = %1 AND d.TipoDocumento IN ('CF', 'SI')",
    "DELETE FROM costos WHERE CodProducto = %1",
    "DELETE FROM preciob WHERE CodProducto = %1",
    "DELETE FROM existencias WHERE CodProducto = %1",
    "DELETE FROM estadisticas_inv WHERE CodProducto = %1",
    "DELETE FROM basepedidos WHERE CodProducto = %1",
    "DELETE FROM baseconteo WHERE CodProducto = %1",
};

// Also the starting text of the conversion's failure message, shown when the transaction fails
// before its first step.
const QString kSinTransaccionConversion = QStringLiteral("No fué posible iniciar una TRANSACCION");
const QString kSinTransaccionBorrado = QStringLiteral("No se pudo iniciar una transacción");

// A window without a session is refused without asking; otherwise any answer but 0 lets the
// command go on.
bool Autorizado(frmMaestro& v, const QString& codigo, const QString& mensaje = {}) {
  const Sesion* s = v.Contexto().sesion.get();
  return s && AutorizarProcedimiento(*s, codigo, 5, {}, {}, mensaje, QStringLiteral("BD")) != 0;
}

// The pieces of a unit as the plain text of the number ("12", "2.5"); none
// when the unit is not in the table or its pieces do not read as a number.
std::optional<QString> PiezasDe(ZbtADO& ed, const QString& unidad, bool& hayUnidad) {
  const QVariant piezas =
      ed.ObtenerDato(QStringLiteral("unidadescom"), QStringLiteral("IdUnidad"), unidad, QStringLiteral("Piezas"),
                     QStringLiteral("'"), QVariant());
  // Set before the number is parsed, so the caller can tell a missing unit, which ends quietly,
  // from pieces that are not a number, which get a message.
  hayUnidad = piezas.isValid() && !piezas.isNull();
  if (!hayUnidad) return std::nullopt;
  const auto d = zbt::vb::Decimal::parse(piezas.toString().trimmed());
  if (!d) return std::nullopt;
  QString texto = d->toString();
  // Zeros are dropped only after a decimal point: "12.00" becomes "12" and "2.50" becomes "2.5",
  // but "120" keeps its zero.
  if (texto.contains(u'.')) {
    while (texto.endsWith(u'0')) texto.chop(1);
    if (texto.endsWith(u'.')) texto.chop(1);
  }
  return texto;
}

// Strictly greater, compared as decimals: "1" and text that does not parse both give false.
bool MayorQueUno(const QString& numero) {
  const auto d = zbt::vb::Decimal::parse(numero);
  return d && *d > *zbt::vb::Decimal::parse(QStringLiteral("1"));
}

}  // namespace

// With 12 pieces, a quantity of 5 becomes 60 and a price of 2400 becomes 200, so quantity times
// price stays at 12000. The factor is the pieces of the unit shown in the window, and the product
// ends with UndComercial 1.
void cmdConvertirUnd_Click(frmMaestro& v) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  const auto rs = v.Botones->ConjuntoDatos();
  // A position below 1 means there is no current row to convert.
  if (!ed || !rs || rs->absolutePosition() < 1) return;
  if (!Autorizado(v, QStringLiteral("01_910"))) {
    zbt::ui::message(QStringLiteral("Usted no es un usuario autorizado"));
    return;
  }
  zbt::app::cCampoPtr def;
  auto& campos = v.Definicion()->SeccionM().Campos();
  // Only the presence of both fields in the window's definition matters here; their values are
  // read from the window just below.
  if (!campos.ExisteCmp(QStringLiteral("IdProd"), def) || !campos.ExisteCmp(QStringLiteral("UndComercial"), def)) return;
  const QString codigo = v.TextoCampo(QStringLiteral("IdProd"));
  const QString unidad = v.TextoCampo(QStringLiteral("UndComercial"));
  bool hayUnidad = false;
  const auto piezas = PiezasDe(*ed, unidad, hayUnidad);
  if (!hayUnidad) return;
  if (!piezas) {
    zbt::ui::message(QStringLiteral("Las piezas de la unidad << ") + unidad +
                     QStringLiteral(" >> no son un número: el producto no se convierte"));
    return;
  }
  // A factor of 1 would change no amount, and 0 would reach the statements that divide prices and
  // costs by it.
  if (!MayorQueUno(*piezas)) return;
  if (!Confirmar(QStringLiteral("Si continúa este producto será convertido a unidades. Las cantidades se multiplicarán por ") +
                     *piezas + QStringLiteral(" y los precios se dividirán entre ") + *piezas + kSalto +
                     QStringLiteral("¿Está seguro que desea convertir a unidades este producto?"),
                 QStringLiteral("ADVERTENCIA")))
    return;
  // A transaction someone else left open is not this conversion's to commit.
  if (ed->TransaccionIniciada()) {
    zbt::ui::message(kSinTransaccionConversion);
    return;
  }
  zbt::ui::CursorEspera espera;
  // Holds the message for the step under way, changed before each one, so whatever stops the work
  // leaves the right text for the end.
  QString fallo = kSinTransaccionConversion;
  const bool hecho = zbt::ado::GuardarTodoOnada(*ed, [&] {
    fallo = QStringLiteral("No fué posible cargar VARIABLES");
    // Must run first and on this same connection: a user variable that is not set is NULL, so the
    // updates would match no row and still report success.
    if (!ed->ExecuteSQL(QStringLiteral("SET @CODIGO = %1, @PIEZAS = %2").arg(Literal(codigo), zbt::ado::NumeroSQL(*piezas))))
      return false;
    for (const Paso& p : kConversion) {
      fallo = QString::fromUtf8(p.fallo);
      if (!ed->ExecuteSQL(QString::fromLatin1(p.sql))) return false;
    }
    // Every update has passed by now, so a failure after this point can only come from closing the
    // transaction.
    fallo = QStringLiteral("Ocurrió un error finalziando la TRANSACCION");
    return true;
  });
  zbt::ui::message(hecho ? QStringLiteral("Proceso terminado") : fallo);
}

// EliminarReg decides the path. If it answers true, the dependent rows and then the product are
// deleted in one transaction; if false, motivo selects the message and whether hiding is offered.
void cmdEliminarArt_Click(frmMaestro& v) {
  BotonesStandard& b = *v.Botones;
  ZbtADO* ed = b.EntornoDatos();
  const auto rs = b.ConjuntoDatos();
  // A new or half-edited record is left alone; the command needs a current row with no edit
  // pending.
  if (!ed || b.EsNuevo() || b.EsEditado() || !rs || rs->recordCount() == 0 || rs->absolutePosition() < 1) return;
  if (!Autorizado(v, QStringLiteral("01_010"), v.windowTitle())) return;
  // Kept as a copy because the statements below need the code whatever happens to the current row.
  const QString codigo = rs->value(0).toString();
  std::int16_t motivo = 0;
  std::shared_ptr<zbt::ado::Conexion> conexion;
  if (EliminarReg(*ed, QStringLiteral("productos"), codigo, motivo, conexion, v.Contexto().sesion.get())) {
    if (!Confirmar(QStringLiteral("Esta seguro que desea Eliminar el Articulo seleccionado"))) return;
    if (ed->TransaccionIniciada()) {
      zbt::ui::message(kSinTransaccionBorrado);
      return;
    }
    zbt::ado::TransaccionADO t(*ed);
    if (!t.Iniciada()) {
      zbt::ui::message(kSinTransaccionBorrado);
      return;
    }
    // The first refused statement undoes those before it, so the product never loses only some of
    // its rows.
    for (const char* sql : kBorrarDependientes) {
      if (ed->ExecuteSQL(QString::fromLatin1(sql).arg(Literal(codigo)))) continue;
      t.Deshacer();
      zbt::ui::message(QStringLiteral("La operacion no se realizó"));
      return;
    }
    // The toolbar's own delete (its hooks, its dependency rows) runs as a
    // savepoint inside this transaction; its report decides the commit.
    bool eliminado = false;
    // The flag starts false, so a toolbar delete that does not report success counts as a failure
    // and the dependent rows come back.
    b.EliminarRegistro(true, eliminado, nullptr);
    if (!eliminado) {
      t.Deshacer();
      zbt::ui::message(QStringLiteral("Proceso cancelado por Roolback"));
      return;
    }
    // Success is announced only once the commit is accepted.
    if (t.Confirmar()) {
      zbt::ui::message(QStringLiteral("Proceso terminado"));
      return;
    }
    // The window already dropped the record it thought deleted.
    b.Refrescar();
    zbt::ui::message(QStringLiteral("La operacion no se realizó"));
    return;
  }
  // Only entries or exits as the reason lead to the offer to hide; for other reasons the message
  // is the end of it.
  if (motivo != kMotivoEntradas && motivo != kMotivoSalidas) {
    zbt::ui::message(MensajesEliminarReg[size_t(motivo)]);
    return;
  }
  if (!Confirmar(MensajesEliminarReg[size_t(motivo)] + kSalto + QStringLiteral("Puede Ocultarlo para que no se vea en ningun Listado") +
                 kSalto + QStringLiteral("¿Desea Ocultar el Artículo") + codigo + QStringLiteral("?")))
    return;
  // Hiding keeps the product row and its movements and only clears Activo. A single statement
  // needs no transaction of its own.
  if (!ed->ExecuteSQL(QStringLiteral("UPDATE productos SET Activo = 0 WHERE IdProd = ") + Literal(codigo))) {
    zbt::ui::message(QStringLiteral("No se pudo Ocultar el Articulo << ") + codigo + QStringLiteral(" >>"));
    return;
  }
  b.Refrescar();
}
