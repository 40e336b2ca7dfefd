// Costing of a container: its expenses spread over the units of its goods
// entries, by volume (value per cubic centimetre) or by value (expense
// fraction of the unit cost in local currency). Every question is asked
// before the first write; the revert of an earlier costing, the items, the
// products' box measures and the container's mark go in one transaction, so
// a failure leaves all of them as they were.
#include "ZerbatSQL/containers/ErroresContenedor.h"
#include "ZerbatSQL/containers/SentenciasContenedor.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <charconv>

using zbt::ado::ValorSQL;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::Currency;
using zbt::vb::Format;

namespace {

using zbt::vb::kCrLf;

// Which write of the costing failed, for its code.
enum class PasoCosteo { Ninguno, Revertir, Items, Productos, Contenedor };

bool Aceptado(const QStringList& lineas, const QString& titulo) {
  return zbt::ui::message(lineas.join(kCrLf), Buttons::YesNo, Icon::None, titulo) == Answer::Yes;
}

// A rate of the original's single precision, written with the digits it has.
QString NumeroSQLSimple(float valor) {
  char texto[32];
  // to_chars writes the shortest digits that read back as the same float, so 0.1f gives "0.1" and
  // not the longer tail a widening to double would show. It adds no terminator, which is why the
  // length is taken from r.ptr.
  const auto r = std::to_chars(texto, texto + sizeof texto, valor);
  return zbt::ado::NumeroSQL(QString::fromLatin1(texto, r.ptr - texto));
}

}  // namespace

// Asked in place of the usual confirmation when the factor is not above zero. Yes goes on with a
// costing that spreads no expense; any other answer leaves with the error code that belongs to the
// method in use, by value or by volume.
bool cContenedor::ConfirmarFactorCero(QString& ErrorNumber, QString& ErrorDesc) const {
  const QString comun = QStringLiteral("Si continua el gasto para cada Articulo sera de 0 (Cero pesos)");
  const QString seguro = QStringLiteral("¿Esá seguro(a) que desea Continuar?");
  if (PorValor()) {
    if (Aceptado({QStringLiteral("El valor del [Porcentaje de Gastos] no debe ser 0 (0%) "), comun, seguro},
                 QStringLiteral("ADVERTENCIA...")))
      return true;
    return FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrPorcentajeCero);
  }
  if (Aceptado({QStringLiteral("El valor del CM3 no debe ser 0 (Cero pesos) "), comun, seguro},
               QStringLiteral("ADVERTENCIA...")))
    return true;
  return FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrCmCubicoCero);
}

// Shows the figures behind the factor and lets the user judge them before Costear writes anything.
// A factor of zero or less goes to ConfirmarFactorCero instead, so just one of the two questions
// is put.
bool cContenedor::ConfirmarCosteo(QString& ErrorNumber, QString& ErrorDesc) const {
  const QString gastos =
      QStringLiteral("Este contenedor tiene gastos causados por: ") + Format(gastoTotal_.toDouble(), QStringLiteral("Currency"));
  if (PorValor()) {
    if (porcentajeGastos_ <= 0) return ConfirmarFactorCero(ErrorNumber, ErrorDesc);
    const QString porcentaje = Format(porcentajeGastos_, QStringLiteral("Percent"));
    if (Aceptado({gastos,
                  QStringLiteral("Y el Costo total del contenedor es ") + Format(totalML_, QStringLiteral("Currency")),
                  QStringLiteral("Equivalentes a ") + Format(totalUS_, QStringLiteral("Standard")) + QStringLiteral("UM"),
                  QStringLiteral("El porcentaje de gastos es :  ") + porcentaje, QString(), QStringLiteral("¿Desea continuar?")},
                 QStringLiteral("Gastos...")))
      return true;
    return FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrPorcentajeDudoso,
                                QStringLiteral("La operacion ha sido Cancelada por que el porcentaje de gastos << ") +
                                    porcentaje + QStringLiteral(" >> parece no ser correcto"));
  }
  if (vrCmCub_ <= Currency()) return ConfirmarFactorCero(ErrorNumber, ErrorDesc);
  // Up to four decimals are shown because Standard rounds to two: 0.0375 would read as 0.04. The
  // rounding is for display only, as Costear sends the value's own text to the server.
  if (Aceptado({gastos, QStringLiteral("Y contiene ") + Format(totalCMs_, QStringLiteral("Standard")) + QStringLiteral(" Cms Cub."),
                QStringLiteral("Se liquidará  a:  ") + Format(vrCmCub_.toDouble(), QStringLiteral("##0.####")), QString(),
                QStringLiteral("¿Desea continuar?")},
               QStringLiteral("Cubicaje...")))
    return true;
  return FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrCmCubicoDudoso,
                              QStringLiteral("La operacion ha sido Cancelada por que el valor de CM Cubico << ") +
                                  Format(vrCmCub_.toDouble(), QStringLiteral("Standard")) +
                                  QStringLiteral(" >> parece no ser correcto"));
}

// Products keep their units per box since the volume costing writes them; a
// database that lacks the column gets it (a definition commits by itself, so
// this runs before the costing's transaction).
bool cContenedor::AsegurarUndEmpaque(QString& ErrorNumber, QString& ErrorDesc) {
  // When this query opens, the column is there and nothing else is needed. It can also fail for
  // another reason, so ExisteCampo is asked before the ALTER, which would fail on a column that
  // already exists.
  if (ED->OpenRS(QStringLiteral("SELECT IdProd, UndEmpaque FROM productos LIMIT 1"), 1, 3)) return true;
  if (ED->ExisteCampo(QStringLiteral("productos"), QStringLiteral("UndEmpaque"))) return true;
  if (ED->ExecuteSQL(
          QStringLiteral("ALTER TABLE productos ADD COLUMN `UndEmpaque` int(10) default '0' AFTER PaisOrigen;")))
    return true;
  return FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrSinUndEmpaque);
}

// The checks run from permission to confirmation to the table's column and the transaction state,
// and each refusal returns before the costing is written. Lacking "07_300" returns with both error
// texts empty, so a caller cannot take empty errors as proof that the container was costed.
void cContenedor::Costear(QString& ErrorNumber, QString& ErrorDesc) {
  ErrorNumber.clear();
  ErrorDesc.clear();
  // Kept from the start because it decides two things: whether the extra permission is needed, and
  // whether the earlier costing is reverted inside the transaction.
  const bool revertir = costeado_;
  if (revertir && !Autorizado(QStringLiteral("07_350"))) {
    FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrYaCosteado);
    return;
  }
  if (!Autorizado(QStringLiteral("07_300"))) return;
  if (!ConfirmarCosteo(ErrorNumber, ErrorDesc)) return;
  if (!PorValor() && !AsegurarUndEmpaque(ErrorNumber, ErrorDesc)) return;
  // The costing commits its own transaction: inside a caller's it would
  // decide for the caller's work too.
  if (ED->TransaccionIniciada()) {
    FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrCosteoSinTransaccion);
    return;
  }

  const QString conte = ValorSQL(codigo_);
  // By value the factor is the expense fraction, for example 0.25 for 25%; by volume it is the
  // price of one cubic centimetre. ItemsCosteo receives PorValor() along with it, so the two must
  // come from the same method.
  const QString factor = PorValor() ? zbt::ado::NumeroSQL(zbt::ado::LiteralNumero(porcentajeGastos_))
                                    : zbt::ado::NumeroSQL(vrCmCub_.toString());
  // A costing by value has no price per cubic centimetre, so the container is marked with 0 there.
  const QString vrCmCub = PorValor() ? QStringLiteral("0") : zbt::ado::NumeroSQL(vrCmCub_.toString());
  PasoCosteo fallo = PasoCosteo::Ninguno;
  // fallo is set before each write, so after a false it names the step that was under way; Ninguno
  // remains when the steps never began. The revert has to come first, since run after the items it
  // would act on the new costing. The products' step is skipped by value but still sets fallo,
  // which the next line moves on.
  const bool hecho = zbt::ado::GuardarTodoOnada(*ED, [&] {
    fallo = PasoCosteo::Revertir;
    if (revertir && !ED->ExecuteSQL(SentenciasContenedor::RevertirCosteo(conte))) return false;
    fallo = PasoCosteo::Items;
    if (!ED->ExecuteSQL(SentenciasContenedor::ItemsCosteo(PorValor(), factor, conte))) return false;
    fallo = PasoCosteo::Productos;
    if (!PorValor() && !ED->ExecuteSQL(SentenciasContenedor::ProductosCosteo(conte))) return false;
    fallo = PasoCosteo::Contenedor;
    return ED->ExecuteSQL(SentenciasContenedor::ContenedorCosteado(vrCmCub, conte));
  });
  if (hecho) {
    // The flag changes only once the guard has reported success, so a failed costing leaves the
    // object as it was, and a later call on a costed container takes the revert path.
    costeado_ = true;
    return;
  }
  switch (fallo) {
    case PasoCosteo::Ninguno:
      FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrCosteoSinTransaccion);
      break;
    case PasoCosteo::Revertir:
      FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrRevertir);
      break;
    case PasoCosteo::Items:
      FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrItemsCosteo);
      break;
    case PasoCosteo::Productos:
      // The extra message is held back when the connection was lost; the error code is set in both
      // cases.
      if (!zbt::ado::EsConexionPerdida(ED->LastErrorNumber()))
        zbt::ui::message(QStringLiteral("No fué posible Actualizar información de cubicaje"));
      FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrProductosCosteo);
      break;
    case PasoCosteo::Contenedor:
      FijarErrorContenedor(ErrorNumber, ErrorDesc, kErrContenedorCosteo);
      break;
  }
}

// Gives every "SB" document its value per cubic centimetre: one common rate when TarifaCm is above
// 0, otherwise the price list of each document's customer. The documents are read afresh into
// rsDocumentos_, replacing what it held. No guard is opened here, so stopping halfway does not
// undo the documents already updated.
void cContenedor::ActualizarCub(const QString& /*Conte*/, float TarifaCm) {
  rsDocumentos_ = DocumentosC(QStringLiteral("SB"));
  if (!rsDocumentos_ || rsDocumentos_->recordCount() == 0) return;
  for (auto& doc : zbt::recordset::eachRow(*rsDocumentos_)) {
    const QString idDocSal = ValorSQL(doc.value(QStringLiteral("IdDocSal")).toString());
    if (TarifaCm > 0) {
      ED->ExecuteSQL(SentenciasContenedor::VrCmTarifa(NumeroSQLSimple(TarifaCm), idDocSal));
      continue;
    }
    // The customer's price list names the category's price column.
    const QVariant lista = ED->ObtenerDato(QStringLiteral("clientes"), QStringLiteral("IdCliente"),
                                           doc.value(QStringLiteral("CodTercero")).toString(),
                                           QStringLiteral("TipoCliente"), QStringLiteral("'"), 1);
    bool esNumero = false;
    const int n = lista.toInt(&esNumero);
    // The list number must be a whole number from 0 to 255 before it is used to build the
    // statement; 300 or a text such as "A" goes straight to the question below, as does a failed
    // update.
    if (esNumero && n >= 0 && n <= 255 && ED->ExecuteSQL(SentenciasContenedor::VrCmLista(n, idDocSal))) continue;
    // An answer of 0 ends the loop and leaves the remaining documents as they are; any other
    // answer moves on to the next one.
    if (MsgBoxPersonal(QStringLiteral("Error inesperado"), QStringLiteral("Ocurrio un error mienstras Actualizaba gastos"),
                       QStringLiteral("Cancelar; Ignorar"), 0, 0, 2500) == 0)
      break;
  }
}
