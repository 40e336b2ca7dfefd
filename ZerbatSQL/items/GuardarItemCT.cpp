// The save of one line of the counter-sales item dialog: the line checked
// against the rules of a counter sale in their order (quantity and stock,
// lowest price, selling below cost, the IVA rate, the customer's credit),
// refused at the first that fails with nothing written, otherwise its
// numbered fields and formulas filled and its one statement run on the
// document window's data environment, whose totals then follow.
#include <QLineEdit>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/items/ReglasLinea.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "libs/ZbtApp/cSeccion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::ui::Answer;
using zbt::vb::Currency;

namespace {

using zbt::ui::Buttons;
using zbt::ui::Icon;

enum class Aviso {
  CantidadCero,
  CotizarSinExistencia,
  SinExistenciaGlobal,
  ExistenciaLocal,
  MinimoRemate,
  Minimo,
  NoAutorizado,
  CambioIva,
  CambioIvaGuardado,
  ErrorGuardando,
};

struct TextoAviso {
  Aviso aviso;
  const char* texto;  // the detail of the case follows it
  Buttons botones;
  Icon icono;
  const char* titulo;
};

// The boxes of the save, each told with its buttons and title.
constexpr TextoAviso kAvisos[] = {
    {Aviso::CantidadCero, "La cantidad deberia ser mayor que <<  0  >>\r\n¿Desea continuar?", Buttons::YesNo, Icon::None, ""},
    {Aviso::CotizarSinExistencia, "No hay existencia suficiente de este articulo, ¿Desea cotizarlo de todas maneras?", Buttons::YesNo,
     Icon::None, "Advertencia..."},
    {Aviso::SinExistenciaGlobal, "No hay existencia suficiente para este articulo", Buttons::Ok, Icon::Information,
     "La existencia global no alcanza"},
    {Aviso::ExistenciaLocal, "La existencia Local es : ", Buttons::Ok, Icon::Information, "La existencia local no alcanza"},
    {Aviso::MinimoRemate, "Este producto está en << REMATE >> \r\nEl precio mínimo es: ", Buttons::Ok, Icon::None, ""},
    {Aviso::Minimo, "El precio mínimo es: ", Buttons::Ok, Icon::None, ""},
    {Aviso::NoAutorizado, "Usted no está autorizado para conceder este descuento", Buttons::Ok, Icon::None, ""},
    {Aviso::CambioIva, "Parece que la tarifa de IVA de este producto ha cambiado de ", Buttons::YesNoCancel, Icon::None,
     "Cambios en tarifa de IVA"},
    {Aviso::CambioIvaGuardado, "La tarifa de IVA de este producto ha cambiado ¿desea actualizarlo?", Buttons::YesNo, Icon::None, ""},
    {Aviso::ErrorGuardando, "Ocurrio un error. El registro no se guardó", Buttons::Ok, Icon::None, ""},
};

Answer Avisar(Aviso aviso, const QString& detalle = {}) {
  for (const TextoAviso& t : kAvisos)
    if (t.aviso == aviso)
      return zbt::ui::dialogs().message(
          {QString::fromUtf8(t.titulo), QString::fromUtf8(t.texto) + detalle, t.botones, t.icono, 0});
  return Answer::Cancel;
}

QString Moneda(Currency c) { return zbt::vb::Format(QVariant::fromValue(c), QStringLiteral("Currency")); }
QString Estandar(double v) { return zbt::vb::Format(v, QStringLiteral("Standard")); }

// A rate as the question writes it: per cent, without fixed decimals.
QString Porcentaje(Currency tasa) { return (tasa * Currency::fromRaw(100 * Currency::kScale)).toString(); }


}  // namespace

// An unexpected failure ends the save with nothing more written and no
// message; in debug mode it reaches the caller, to be seen.
bool FrmItemsCT::GuardarItem() {
  if (!ItemNuevo && !ItemEditado) return false;
  if (Programa().EnDepuracion) return GuardarLinea();
  try {
    return GuardarLinea();
  } catch (const std::exception&) {
    return false;
  }
}

// A company without the parameter is no self-service shop.
bool FrmItemsCT::AutoServicio() const {
  auto& parametros = contexto_.sesion->ParametrosApp;
  const QString nombre = QStringLiteral("AutoServicio");
  return parametros.Existe(nombre) && zbt::vb::CBool(parametros.Item(nombre).Valor());
}

Currency FrmItemsCT::ValorCampo(const QString& nombre) const {
  zbt::app::cCampoPtr cmp;
  if (!SecCfg->Campos().ExisteCmp(nombre, cmp)) return {};
  return MontoLeido(cmp->ValorActual());
}

void FrmItemsCT::FijarCampo(const QString& nombre, const QVariant& valor) {
  zbt::app::cCampoPtr cmp;
  if (SecCfg->Campos().ExisteCmp(nombre, cmp)) cmp->setValorActual(valor);
}

// The price box given back with its whole text selected, for the user to
// type the price again.
void FrmItemsCT::DevolverPrecio(Currency precio) {
  if (Campos.size() < 4) return;
  Campos[3]->setTexto(precio.toDouble());
  Campos[3]->setFocus();
  if (auto* caja = Campos[3]->findChild<QLineEdit*>()) caja->selectAll();
}

void FrmItemsCT::LeerLinea(LineaItem& linea) {
  linea.cant = ValorCampo(QStringLiteral("Cant"));
  linea.valorUnit = ValorCampo(QStringLiteral("ValorUnit"));
  linea.dto = ValorCampo(QStringLiteral("DtoDir"));
  if (!ItemEditado || !RsPrimary || RsPrimary->bof() || RsPrimary->eof()) return;
  zbt::app::cCampoPtr cmp;
  const auto previo = [&](const char* nombre) {
    const QString n = QString::fromLatin1(nombre);
    return SecCfg->Campos().ExisteCmp(n, cmp) ? MontoLeido(RsPrimary->value(n)) : Currency();
  };
  linea.cantAnt = previo("Cant");
  linea.valorUnitAnt = previo("ValorUnit");
  linea.dtoAnt = previo("DtoDir");
}

bool FrmItemsCT::RevisarExistencia(const LineaItem& linea, Currency& faltante) {
  if (linea.cant <= Currency()) return Avisar(Aviso::CantidadCero) == Answer::Yes;
  return ExistenciaComoMostrador(linea, faltante);
}

// A quantity above 0 against the point's and the total stock.
bool FrmItemsCT::ExistenciaComoMostrador(const LineaItem& linea, Currency& faltante) {
  const ExistenciaLinea e{Currency::fromDouble(ExisLoc), Currency::fromDouble(ExisGlo), ManejaExistencia, AutoServicio()};
  switch (JuzgarExistencia(linea, e, faltante)) {
    case Existencia::Alcanza:
    case Existencia::SinAviso:
      return true;
    case Existencia::SoloGlobal:
      Avisar(Aviso::ExistenciaLocal, Estandar(ExisLoc) + QStringLiteral("  pero la Existencia Global es :") + Estandar(ExisGlo));
      return true;
    case Existencia::Preguntar:
      if (!PermitirExisNeg) {
        Avisar(Aviso::SinExistenciaGlobal);
        return false;
      }
      return Avisar(Aviso::CotizarSinExistencia) == Answer::Yes;
  }
  return false;
}

Currency FrmItemsCT::NetoDeLinea(Currency valorUnit, Currency dto) const { return PrecioNeto(valorUnit, dto); }

// Whole amounts compared: the net price's and the lowest price's.
bool FrmItemsCT::RevisarPrecios(Currency neto) {
  if (ParteEntera(neto) < ParteEntera(PrecioMinDto)) {
    if (REMATE)
      Avisar(Aviso::MinimoRemate, Moneda(PrecioMinDto));
    else
      Avisar(Aviso::Minimo, Moneda(PrecioMinDto) + QStringLiteral(" Se está intentando vender en: ") + Moneda(neto));
    DevolverPrecio(LanzarPrecioMinimo ? PrecioMinDto : PrecioLis);
    return false;
  }
  if (ParteEntera(neto) < ParteEntera(PrecioCos) && !REMATE && !AutorizarBajoCosto()) return false;
  return true;
}

// Selling below cost needs "03_005"; refused, the cost becomes the lowest
// price and the price box is given back.
bool FrmItemsCT::AutorizarBajoCosto() {
  if (AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("03_005"), 5, {}, {}, QStringLiteral("Items Salidas"),
                             QStringLiteral("BD")) != 0)
    return true;
  PrecioMinDto = PrecioCos;
  Avisar(Aviso::NoAutorizado);
  DevolverPrecio(LanzarPrecioMinimo ? PrecioCos : PrecioLis);
  return false;
}

bool FrmItemsCT::GuardarLinea() {
  const bool nuevo = ItemNuevo;
  if (variante_.llavePorFila)
    SecCfg->setValorLlaveUnica(RsPrimary && RsPrimary->recordCount() > 0 && !RsPrimary->bof() && !RsPrimary->eof()
                                   ? RsPrimary->value(SecCfg->LlaveUnica).toString()
                                   : QString());
  else if (ItemEditado && RsPrimary && RsPrimary->recordCount() > 0)
    SecCfg->setValorLlaveUnica(RsPrimary->value(SecCfg->LlaveUnica).toString());
  else if (nuevo)
    SecCfg->setValorLlaveUnica(QString());

  if (!ValoresEnRegla(*SecCfg)) return false;
  LineaItem linea;
  LeerLinea(linea);
  Currency faltante;
  if (!RevisarExistencia(linea, faltante)) return false;

  // Lowest price, and the net price that must reach it.
  const zbt::vb::Decimal maximo = FactorDescuento(AplicaDtoTipoCliente, DtoTipoCliente, Origen, MaxDN, MaxDI);
  if (PrecioLis > Currency()) {
    PrecioMinDto = REMATE ? PrecioLis : PrecioMinimo(PrecioLis, maximo);
  } else {
    PrecioLis = Currency();
    MensajeEstado(REMATE ? QStringLiteral("ADVERTENCIA!!!. Producto en [REMATE] sin Precio de Venta")
                         : QStringLiteral("ADVERTENCIA!!!. Este producto no tiene Precio de Venta"));
    PrecioMinDto = REMATE ? Currency() : PrecioCos;
  }
  const Currency neto = NetoDeLinea(linea.valorUnit, linea.dto);
  if (!RevisarPrecios(neto)) return false;

  // The line's own fields and its IVA rate.
  const Currency ivaProducto = Currency::fromDouble(IVA);
  Currency iva;
  const bool manejaIva = !FUENTE || FUENTE->ManejaIVA();
  if (nuevo) {
    const long orden = contexto_.sesion->ED().TablaConsec(QStringLiteral("itemssalidas"));
    IdSalidaActual = Llave.toString() + u'-' + QString::number(orden);
    FijarCampo(QStringLiteral("CodProducto"), txtCodigo->text());
    FijarCampo(QStringLiteral("DocRelacionado"), Llave);
    FijarCampo(QStringLiteral("Orden"), qlonglong(orden));
    FijarCampo(QStringLiteral("IDSALIDA"), IdSalidaActual);
    if (variante_.faltante) FijarCampo(QStringLiteral("Faltante"), QVariant::fromValue(faltante));
    if (manejaIva) iva = ivaProducto;
  } else {
    if (manejaIva && !IvaDeLineaEditada(ivaProducto, iva)) return false;
    CompletarEdicion();
  }
  zbt::app::cCampoPtr cmpIva;
  if (SecCfg->Campos().ExisteCmp(QStringLiteral("Iva"), cmpIva))
    cmpIva->setValorActual(QVariant::fromValue(iva));
  else if (AvisaSinIva())
    MensajeEstado(QStringLiteral("Este formulario parece estar desactualizado, deberia tener un campo para [IVA]"));

  // The customer's credit, for what the line adds to the document.
  const Currency valor = linea.cant * neto;
  const Currency anterior = linea.ValorAnterior();
  if (ControlaCredito() && (nuevo || valor > anterior) && !FrmPadre->PuedeAdicionar(valor - anterior)) return false;

  if (!CalcularFormulas()) return false;

  const QString sentencia = SecCfg->GenerarSQL();
  // A value the line's own steps put in that does not read stops it too.
  if (sentencia.isEmpty() && !ValoresLegibles(*SecCfg)) return false;
  if (Programa().EnDepuracion) MostrarTexto(sentencia, QString());
  const EnDocumento escrito = EscribirEnDocumento([&] { return ED().ExecuteSQL(sentencia); });
  if (escrito != EnDocumento::Escrito) {
    if (escrito == EnDocumento::Fallido) Avisar(Aviso::ErrorGuardando);
    return false;
  }
  if (variante_.limpiaSeccion) SecCfg->CancelarTodo();
  FrmPadre->Botones().SubTotBD();
  ItemNuevo = ItemEditado = false;
  return true;
}

// The rate of an edited line: the row's, or the product's when it changed
// and the user takes it. False when the user cancels the save.
bool FrmItemsCT::IvaDeLineaEditada(Currency ivaProducto, Currency& iva) {
  if (RsPrimary->fieldIndex(u"Iva") >= 0) {
    iva = MontoLeido(RsPrimary->value(u"Iva"));
    if (iva == ivaProducto) return true;
    MensajeEstado(QStringLiteral("EL IVA DE ESTE PRODUCTO HA CAMBIADO"));
    const Answer r = Avisar(Aviso::CambioIva, Porcentaje(iva) + QStringLiteral("% a ") + Porcentaje(ivaProducto) +
                                                  QStringLiteral("%\r\n¿Desea actualizarla?"));
    if (r == Answer::Cancel) return false;
    if (r == Answer::Yes) iva = ivaProducto;
    return true;
  }
  const QVariant guardado = ED().ObtenerDato(QStringLiteral("itemssalidas"), QStringLiteral("IdSalida"),
                                             RsPrimary->value(u"IdSalida").toString(), QStringLiteral("Iva"), QStringLiteral("'"), QString());
  iva = MontoLeido(guardado);
  if (iva != ivaProducto && Avisar(Aviso::CambioIvaGuardado) == Answer::Yes) iva = ivaProducto;
  return true;
}

// The section's FORMULA fields evaluated by the server with the line's
// values (and the document's exchange rate) put in. A formula the server
// cannot evaluate stops the save on its field.
bool FrmItemsCT::CalcularFormulas() {
  const auto& defs = SecCfg->Campos();
  for (int i = 1; i <= defs.Count(); ++i) {
    const auto cmp = defs.Item(i);
    if (!cmp || cmp->TablaAct.trimmed().isEmpty() || cmp->FormaGenerar.toUpper() != QLatin1String("FORMULA")) continue;
    if (!EvaluarFormula(i - 1, true)) return false;
  }
  return true;
}
