// The save of a container-goods sale line: the quantity cap, the line's own
// columns and its VAT rate, the statement of the items section written
// under a lock of the container line (what is left of it read again there,
// so two workstations cannot sell the same units), and the review of the
// product's sale prices after a save on a "CO" or "FC" document.
#include <QLineEdit>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/items/AreaCampos.h"
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/items/NumerosItems.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cCampo.h"
#include "libs/ZbtApp/cSeccion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

const QString kTope = QStringLiteral("Límite máximo excedido");

QString General(double n) { return zbt::vb::Format(n, QStringLiteral("General Number")); }
QString Porcentaje(Currency tasa) { return General((tasa * Currency::fromString(QStringLiteral("100"))).toDouble()); }

Decimal Exacto(const QVariant& v) { return v.isNull() ? Decimal() : zbt::vb::exactDecimal(v).value_or(Decimal()); }

// A number read exactly: typed text with either decimal mark, or a value.
std::optional<Currency> Monto(const QVariant& v) {
  if (v.typeId() == QMetaType::QString) return NumeroTecleado(v.toString());
  if (v.isNull() || !v.isValid()) return std::nullopt;
  return Currency::fromVariant(v);
}

// The quantity fits what is left, or the user already agreed to go past
// that much (or less).
bool Cabe(const Decimal& cant, const Decimal& saldo, const std::optional<Decimal>& aceptado) {
  return cant <= saldo || (aceptado && saldo >= *aceptado);
}

}  // namespace

QVariant FrmItemsFVC::ComoCantidad(const Decimal& d) {
  const auto c = d.toCurrency();
  return c ? QVariant::fromValue(*c) : QVariant::fromValue(d);
}

std::optional<Decimal> FrmItemsFVC::Cantidad() const {
  zbt::app::cCampoPtr cmp;
  if (!SecCfg->Campos().ExisteCmp(QStringLiteral("Cant"), cmp)) return std::nullopt;
  const QVariant v = Area->Valor(QStringLiteral("Cant"));
  if (v.typeId() == QMetaType::QString) {
    const auto n = NumeroTecleado(v.toString());
    return n ? Decimal::fromCurrency(*n) : Decimal();
  }
  return Exacto(v);
}

// Above what is left the user is asked: with negative stock allowed, No
// takes the quantity down to it and writes nothing; without, Yes takes it
// down and goes on.
bool FrmItemsFVC::RevisarTope(const Decimal& saldo, std::optional<Decimal>& aceptado) {
  const auto cant = Cantidad();
  if (!ConTope || !cant || Cabe(*cant, saldo, aceptado)) return true;
  const QString n = General(saldo.toDouble());
  if (variante_.entrada) {
    if (zbt::ui::message(QStringLiteral("No puede ingresar mas de << ") + n + QStringLiteral(" >> Unidades\r\n") +
                             QStringLiteral("Desea ingresar la cantidad máxima permitida"),
                         Buttons::YesNo, Icon::Question, kTope) != Answer::Yes)
      return false;
    Area->Fijar(QStringLiteral("Cant"), ComoCantidad(saldo));
    return true;
  }
  if (PermiteNegativos) {
    const Answer r = zbt::ui::message(QStringLiteral("La existencia de este producto es << ") + n + QStringLiteral(" >> Unidades\r\n") +
                                          QStringLiteral("Desea vender con existencia negativa"),
                                      Buttons::YesNo, Icon::Question, kTope);
    if (r == Answer::Yes) {
      aceptado = saldo;
      return true;
    }
    Area->Fijar(QStringLiteral("Cant"), ComoCantidad(saldo));
    return false;
  }
  const Answer r = zbt::ui::message(QStringLiteral("No puede vender mas de << ") + n + QStringLiteral(" >> Unidades\r\n") +
                                        QStringLiteral("Desea vender la cantidad máxima permitida"),
                                    Buttons::YesNo, Icon::Question, kTope);
  if (r != Answer::Yes) return false;
  Area->Fijar(QStringLiteral("Cant"), ComoCantidad(saldo));
  return true;
}

// The columns the save gives the line itself; false leaves it unsaved.
bool FrmItemsFVC::PrepararLinea() {
  const bool manejaIva = !FUENTE || FUENTE->ManejaIVA();
  if (EnNuevo) {
    const long n = EDSesion().TablaConsec(variante_.tabla);
    if (n <= 0) return false;
    llaveLinea_ = Llave.toString() + u'-' + QString::number(n);
    if (!variante_.entrada || ConTope) Area->Fijar(variante_.vinculo, txtCodigo->text());
    Area->Fijar(QStringLiteral("CodProducto"), CodigoArt);
    Area->Fijar(QStringLiteral("DocRelacionado"), Llave);
    Area->Fijar(QStringLiteral("Orden"), qlonglong(n));
    Area->Fijar(variante_.llave, llaveLinea_);
    Area->Fijar(QStringLiteral("IVA"), QVariant::fromValue(manejaIva ? IVA : Currency()));
    return true;
  }
  llaveLinea_ = EnFila() ? RsPrimary->value(variante_.llave).toString() : QString();
  zbt::app::cCampoPtr cmp;
  if (manejaIva && SecCfg->Campos().ExisteCmp(QStringLiteral("IVA"), cmp) && !IvaDeLineaEditada()) return false;
  if (!variante_.entrada || ConTope) Area->Fijar(variante_.vinculo, txtCodigo->text());
  Area->Fijar(QStringLiteral("CodProducto"), CodigoArt);
  return true;
}

// The stored rate of an edited line against the product's: Null takes the
// product's, a different one asks (Cancel leaves the line unsaved).
bool FrmItemsFVC::IvaDeLineaEditada() {
  const QVariant guardado = EnFila() && RsPrimary->fieldIndex(u"IVA") >= 0 ? RsPrimary->value(u"IVA") : QVariant();
  const Currency tasa = guardado.isNull() ? IVA : Currency::fromVariant(guardado);
  if (guardado.isNull() || tasa == IVA) {
    Area->Fijar(QStringLiteral("IVA"), QVariant::fromValue(tasa));
    return true;
  }
  MensajeEstado(QStringLiteral("EL IVA DE ESTE PRODUCTO HA CAMBIADO"));
  const Answer r = zbt::ui::message(QStringLiteral("Parece que la tarifa de IVA de este producto ha cambiado de ") + Porcentaje(tasa) +
                                        QStringLiteral("% a ") + Porcentaje(IVA) + QStringLiteral("%\r\n¿Desea actualizarla?"),
                                    Buttons::YesNoCancel, Icon::Question, QStringLiteral("Cambios en tarifa de IVA"));
  if (r == Answer::Cancel) return false;
  Area->Fijar(QStringLiteral("IVA"), QVariant::fromValue(r == Answer::Yes ? IVA : tasa));
  return true;
}

// Under one guard: the container line locked, what is left of it read
// again (other workstations' lines included), and the line written only
// when its quantity still fits; otherwise everything is undone, the lock
// released, and the caller asks with the fresh figure.
FrmItemsFVC::Escritura FrmItemsFVC::EscribirLinea(const QString& sentencia, const std::optional<Decimal>& aceptado, Decimal& saldo) {
  zbt::ado::ZbtADO& ed = ED();
  zbt::ado::TransaccionADO guarda(ed);
  if (!guarda.Iniciada()) return Escritura::Fallo;
  // The document first, as every line's write takes it (EscribirEnDocumento).
  const Vigencia documento = LeerDocumento(true);
  if (documento == Vigencia::SinLeer) return Escritura::Fallo;
  if (documento != Vigencia::Vigente) {
    guarda.Deshacer();
    AvisarDocumento(documento);
    return Escritura::Rechazada;
  }
  if (const auto cant = Cantidad(); cant && !variante_.entrada) {
    const QString linea = zbt::ado::ValorSQL(txtCodigo->text());
    const auto entrado = ed.OpenRS(QStringLiteral("SELECT SUM(Cant) FROM itemsentradas WHERE IdItem = ") + linea + QStringLiteral(" FOR UPDATE"));
    if (!entrado) return Escritura::Fallo;
    const auto vendido = ed.OpenRS(QStringLiteral("SELECT SUM(Cant) FROM itemssalidas WHERE IdEnt = ") + linea +
                                   QStringLiteral(" AND IdSalida <> ") + zbt::ado::ValorSQL(llaveLinea_) + QStringLiteral(" LOCK IN SHARE MODE"));
    if (!vendido) return Escritura::Fallo;
    saldo = Exacto(entrado->value(0)) - Exacto(vendido->value(0));
    if (!Cabe(*cant, saldo, aceptado)) {
      guarda.Deshacer();
      return Escritura::Excede;
    }
  }
  if (!ed.ExecuteSQL(sentencia)) return Escritura::Fallo;
  return guarda.Confirmar() ? Escritura::Escrita : Escritura::Fallo;
}

bool FrmItemsFVC::GuardarItem() {
  if (!Edicion()) return false;
  try {
    if (!ValoresEnRegla(*SecCfg)) return false;
    SecCfg->setValorLlaveUnica(EnFila() ? RsPrimary->value(SecCfg->LlaveUnica).toString() : QString());
    std::optional<Decimal> aceptado;
    if (!RevisarTope(ExisGlo, aceptado)) return false;
    if (!PrepararLinea()) return false;
    QString sentencia = SecCfg->GenerarSQL();
    if (sentencia.isEmpty() && !ValoresLegibles(*SecCfg)) return false;
    if (Programa().EnDepuracion) MostrarTexto(sentencia);
    while (!sentencia.trimmed().isEmpty()) {
      Decimal saldo;
      const Escritura e = EscribirLinea(sentencia, aceptado, saldo);
      if (e == Escritura::Escrita) break;
      if (e == Escritura::Rechazada) return false;
      if (e == Escritura::Fallo) {
        zbt::ui::message(QStringLiteral("Ocurrio un error Guardando el Registro actual"));
        return false;
      }
      ExisGlo = saldo;
      if (!RevisarTope(saldo, aceptado)) return false;
      sentencia = SecCfg->GenerarSQL();
    }
  } catch (const std::exception&) {
    return false;
  }
  EnNuevo = EnEdicion = false;
  if (TipDoc == QLatin1String("CO") || TipDoc == QLatin1String("FC")) RevisarPrecios();
  return true;
}

// The product's five sale prices offered for a change; the first three
// accepted are written, the last two only shown.
void FrmItemsFVC::RevisarPrecios() {
  const QString codigo = CodigoArt.trimmed();
  const auto rs = EDSesion().OpenRS(QStringLiteral("SELECT CodProducto, PrecioVenta01, PrecioVenta02, PrecioVenta03, PrecioVenta04, PrecioVenta05 "
                                                   "FROM preciob WHERE CodProducto = ") +
                                        zbt::ado::ValorSQL(codigo),
                                    2, 2, false, true);
  if (!rs) return;
  const bool existe = rs->recordCount() > 0;
  zbt::basic::ZbtParametros precios;
  for (int i = 1; i <= 5; ++i) {
    const QString nombre = QStringLiteral("PrecioVenta0%1").arg(i);
    precios.Add(nombre, QStringLiteral("Numero"), QStringLiteral("Currency"), existe ? rs->value(nombre) : QVariant(0));
  }
  if (AutorizarProcedimiento(*contexto_.sesion, QStringLiteral("02_020"), 5, {}, {}, QStringLiteral("Items Entradas"), QStringLiteral("BD"),
                             &precios) == 0)
    return;
  if (!existe) {
    rs->addNew();
    rs->setValue(u"CodProducto", codigo);
  }
  for (int i = 1; i <= 3; ++i) {
    const QString nombre = QStringLiteral("PrecioVenta0%1").arg(i);
    const auto& p = precios.Item(nombre);
    if (!p.Ok) continue;
    if (const auto monto = Monto(p.Valor())) rs->setValue(nombre, QVariant::fromValue(*monto));
  }
  rs->update();
}
