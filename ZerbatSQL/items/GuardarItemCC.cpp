// The save of a container-services line: the quantity and the stock of the
// service's category, the lowest price with exact amounts, the VAT rate of
// an edited line, then the items section's one statement on the documents
// window's data environment.
#include <QLineEdit>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/FrmItemsCC.h"
#include "ZerbatSQL/items/ReglasLinea.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::Currency;

// True lets the save go on. q is the quantity being saved and q0 the one the edited row already
// holds, zero for a new line. A quantity of zero or less is settled by the user's answer alone and
// never reaches the stock comparison.
bool FrmItemsCC::RevisarCantidadCC(Currency q, Currency q0) {
  if (q <= Currency())
    return zbt::ui::message(QStringLiteral("La cantidad deberia ser mayor que <<  0  >>\r\n¿Desea continuar?"), Buttons::YesNo) ==
           Answer::Yes;
  // The stored quantity is added back because the line being edited already holds it. With 2 in
  // local stock, 10 in global stock and a line going from 5 to 8, the limits are 7 and 15, so 8
  // passes with the local notice only.
  const Currency local = Currency::fromDouble(ExisLoc) + q0, global = Currency::fromDouble(ExisGlo) + q0;
  if (q > local && q > global) {
    auto& parametros = contexto_.sesion->ParametrosApp;
    const bool autoServicio =
        parametros.Existe(QStringLiteral("AutoServicio")) && zbt::vb::CBool(parametros.Item(QStringLiteral("AutoServicio")).Valor());
    // Either condition accepts the quantity silently, before the negative stock question can be
    // asked.
    if (autoServicio || !ManejaExistencia) return true;
    if (PermitirExisNeg)
      return zbt::ui::message(QStringLiteral("No hay existencia suficiente de este articulo, ¿Desea cotizarlo de todas maneras?"),
                              Buttons::YesNo, Icon::None, QStringLiteral("Advertencia...")) == Answer::Yes;
    zbt::ui::message(QStringLiteral("No hay existencia suficiente para este articulo"), Buttons::Ok, Icon::Information,
                     QStringLiteral("La existencia global no alcanza"));
    return false;
  }
  // Only a notice: the line is still accepted. The figures shown are the plain stocks, without the
  // stored quantity added above.
  if (q > local)
    zbt::ui::message(QStringLiteral("La existencia Local es : ") + zbt::vb::Format(ExisLoc, QStringLiteral("Standard")) +
                         QStringLiteral("  pero la Existencia Global es :") + zbt::vb::Format(ExisGlo, QStringLiteral("Standard")),
                     Buttons::Ok, Icon::Information, QStringLiteral("La existencia local no alcanza"));
  return true;
}

// The stored rate of an edited line against the service's: asked only when
// the rows do not carry it. False never: No keeps the stored rate.
bool FrmItemsCC::IvaEditado() {
  // A null FUENTE counts as one that handles IVA, so the stored rate is still compared.
  if ((FUENTE && !FUENTE->ManejaIVA()) || RsPrimary->fieldIndex(u"Iva") >= 0) return true;
  const QVariant guardado = ED().ObtenerDato(QStringLiteral("itemssalidas"), QStringLiteral("IdSalida"),
                                             RsPrimary->value(u"IdSalida").toString(), QStringLiteral("Iva"), QStringLiteral("'"), QString());
  const Currency iva = Currency::fromDouble(IVA);
  if (MontoLeido(guardado) == iva) return true;
  if (zbt::ui::message(QStringLiteral("La tarifa de IVA de este producto ha cambiado ¿desea actualizarlo?"), Buttons::YesNo) == Answer::Yes)
    FijarCampo(QStringLiteral("Iva"), QVariant::fromValue(iva));
  return true;
}

// Returns true only once the statement is written. On every false the new or edited state stays
// set, so the line remains in hand for another attempt.
bool FrmItemsCC::GuardarItem() {
  if (!ItemNuevo && !ItemEditado) return false;
  try {
    if (!ValoresEnRegla(*SecCfg)) return false;
    // Guards every read of the current row below, since the recordset may be null, empty or off
    // its ends.
    const bool hayFilas = RsPrimary && RsPrimary->recordCount() > 0 && !RsPrimary->bof() && !RsPrimary->eof();
    SecCfg->setValorLlaveUnica(hayFilas ? RsPrimary->value(SecCfg->LlaveUnica).toString() : QString());
    const Currency q = ValorCampo(QStringLiteral("Cant")), v = ValorCampo(QStringLiteral("ValorUnit")),
                   d = ValorCampo(QStringLiteral("DtoDir"));
    zbt::app::cCampoPtr cmp;
    const Currency q0 = ItemEditado && hayFilas && SecCfg->Campos().ExisteCmp(QStringLiteral("Cant"), cmp)
                            ? MontoLeido(RsPrimary->value(u"Cant"))
                            : Currency();
    if (!RevisarCantidadCC(q, q0)) return false;
    const Currency minimo = Minimo(PrecioLis, Limite(), PrecioCos);
    // The discount is a fraction of one: a price of 1000 with 0.1 gives 900. Decimals count in the
    // comparison, so a lowest price of 900.01 refuses it.
    const Currency neto = v * (Currency::fromRaw(Currency::kScale) - d);
    if (neto < minimo) {
      PrecioMinDto = minimo;
      zbt::ui::message(QStringLiteral("El precio mínimo es: ") + zbt::vb::Format(minimo.toDouble(), QStringLiteral("Currency")));
      DevolverPrecio(LanzarPrecioMinimo ? minimo : PrecioLis);
      return false;
    }
    PrecioMinDto = minimo;
    if (ItemNuevo) {
      // The number is requested only after quantity and price have passed. It also forms the
      // line's identifier: key A12 with number 7 gives A12-7.
      const long n = ED().TablaConsec(QStringLiteral("itemssalidas"));
      IdSalidaActual = Llave.toString() + u'-' + QString::number(n);
      FijarCampo(QStringLiteral("CodProducto"), txtCodigo->text());
      FijarCampo(QStringLiteral("DocRelacionado"), Llave);
      FijarCampo(QStringLiteral("Orden"), qlonglong(n));
      FijarCampo(QStringLiteral("IDSALIDA"), IdSalidaActual);
      if (FUENTE && !FUENTE->ManejaIVA()) FijarCampo(QStringLiteral("IVA"), 0);
    } else {
      // The row test must come first, because IvaEditado reads RsPrimary without checking it.
      if (!hayFilas || !IvaEditado()) return false;
      FijarCampo(QStringLiteral("CodProducto"), txtCodigo->text());
      FijarCampo(QStringLiteral("NombreProd"), Campos.size() > 1 ? Campos[1]->Texto() : QVariant());
    }
    UltimoSQL = SecCfg->GenerarSQL();
    // An empty statement ends the save here only when the section's values also fail to read.
    if (UltimoSQL.isEmpty() && !ValoresLegibles(*SecCfg)) return false;
    if (Programa().EnDepuracion) MostrarTexto(UltimoSQL, QString());
    const EnDocumento escrito = EscribirEnDocumento([&] { return ED().ExecuteSQL(UltimoSQL); });
    // Only a failed write is told here; any other unwritten outcome ends the save without a
    // message from this method.
    if (escrito != EnDocumento::Escrito) {
      if (escrito == EnDocumento::Fallido)
        zbt::ui::message(QStringLiteral("Ocurrio un error. El registro no se guardó\r\n") + ED().LastErrorDesc());
      return false;
    }
  } catch (const std::exception&) {
    return false;
  }
  // Reached only after a successful write and outside the try, so an exception from the totals
  // goes to the caller with the line still marked as in hand.
  FrmPadre->Botones().SubTotBD();
  ItemNuevo = ItemEditado = false;
  return true;
}
