/*
 * Recalculates one sale price list of the window's products from a base and a margin, and exports
 * a price list as a web page. Both recalculation buttons run the same routine; a constant table of
 * settings holds what differs, so a change to the shared steps reaches both. Control goes through
 * authorization, the check of the typed values and a confirmation before the price run starts. The
 * prices are then written product by product inside the shared all-or-nothing loop, which may
 * replay them from the first row, and the window is read again only after success.
 */
#include "ZerbatSQL/panels/ListasPrecios.h"

#include <QCoreApplication>
#include <optional>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/Redondeo.h"
#include "ZerbatSQL/panels/ComunPaneles.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/tools/mHTML.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cCampos.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/VbError.h"

using zbt::ado::Literal;
using zbt::ado::ZbtADO;
using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

// What sets the two "Nuevo PV" apart.
struct PanelPrecios {
  const char* permiso;
  const char* vistaBases;
  const char* basesExtra[2];  // base lists 6 and 7 beyond the five sale lists
  const char* baseFuera;
  bool scriptConfiguracion;  // the set-up script first, in configuration mode
  bool soloFiltrados;        // the window's filter limits the run
  bool revisarPorProducto;   // status line, products without base or price skipped
  bool margenNegativoEntero;  // -20 stays -20 (only a margin above 1 is a percentage)
  const char* falloConsulta;
  const char* insertar;  // %1 list, %2 code, %3 price
  // Same placeholders as insertar. The order in SET matters: MySQL assigns from left to right, so
  // the backup column takes the price being replaced; with the two swapped it would hold the new
  // one.
  const char* actualizar;
  // Null leaves the status line as the run left it.
  const char* alTerminar;
};

// The null second base makes 7 an invalid base here, while 6 is PrecioCosto.
const PanelPrecios kPanel13 = {
    "03_200", "v_listas_base_lp", {"PrecioCosto", nullptr},
    "Solo se pueden usar como Base las Listas de la 1 a la 6", true, true, true, false,
    "Ocurrio un error inesperado consultando Lista de Precios",
    "INSERT preciob (CodProducto, PrecioVenta0%1) VALUES( %2, %3);",
    "UPDATE preciob SET BackUP = PrecioVenta0%1, PrecioVenta0%1 = %3 WHERE CodProducto = %2;", nullptr};

const PanelPrecios kPanel2 = {
    "07_100", "v_listas_base", {"CostoProm", "CostoCompra"},
    "Solo se pueden usar como Base las Listas de la 1 a la 5", false, false, false, true,
    "Ocurrio un error consultando Precio Actual",
    "INSERT preciob (CodProducto, PrecioVenta0%1, BackUP) VALUES( %2, %3, 0);",
    "UPDATE preciob SET BackUp = PrecioVenta0%1, PrecioVenta0%1 = %3 WHERE CodProducto = %2;", "Proceso terminado"};

const QString kScriptVentas = QStringLiteral("03ActualizacionVentas");

// What the user asked for, checked.
struct Pedido {
  // Goes into a column name: 3 writes PrecioVenta03.
  int lista = 0;
  QString columnaBase;
  // A fraction, not a percentage: 20% is held as 0.2.
  Currency margen;
  bool sobreVenta = false;
  QString metodo;  // the session's basis as it stands
};

// A double is converted directly instead of passing through text, where the decimal separator
// could change its value.
std::optional<Decimal> NumeroDe(const QVariant& v) {
  if (v.typeId() == QMetaType::Double) return Decimal::fromDouble(v.toDouble());
  return NumeroExacto(v.toString());
}

// The number as a whole number from desde to hasta; none for anything else
// ("1.5", "x", empty): the number names a column.
std::optional<int> EnteroEntre(const QVariant& v, int desde, int hasta) {
  // Compared by value, so a double 3.0 gives 3 while 1.5 matches nothing. Callers build column
  // names from the result, so this range is what keeps typed text out of the SQL.
  const auto d = NumeroDe(v);
  if (!d) return std::nullopt;
  for (int n = desde; n <= hasta; ++n)
    if (*d == *Decimal::parse(QString::number(n))) return n;
  return std::nullopt;
}

// The cast is there to call the lookup on a const session; nothing is changed. A missing parameter
// gives an empty text.
QString ParametroApp(const Sesion& s, const QString& nombre) {
  auto& p = const_cast<zbt::basic::ZbtParametros&>(s.ParametrosApp);
  return p.Existe(nombre) ? p.Item(nombre).Valor().toString() : QString();
}

QString MetodoUtilidad(const Sesion& s) { return ParametroApp(s, QStringLiteral("CALCULAR_UTILIDAD_SOBRE")); }

// The result goes only to the status line: ok stays false when the script is not found, not loaded
// or its SQL cannot be generated, and the price recalculation goes on in either case.
void CorrerScriptVentas(Sesion& s, ZbtADO& ed) {
  Scripts& motor = s.Cache<Scripts>();
  ScriptPtr script = motor.IdScr(kScriptVentas, QStringLiteral("RES"));
  bool ok = false;
  if (script && script->Ok && motor.GenerarSQL(*script)) script->Ejecutar(ed, ok);
  MensajeEstado(ok ? QStringLiteral("Se ejecutó Script: << ") + kScriptVentas + QStringLiteral(" >> de manera exitosa")
                   : QStringLiteral("No se pudo ejecutar el Script: << ") + kScriptVentas + QStringLiteral(" >>"));
}

void ArmarParametros(zbt::basic::ZbtParametros& p, const PanelPrecios& panel, const QString& metodo) {
  p.Add(QStringLiteral("ListaDePrecios"), QStringLiteral("NUMERO"), {}, 1, QStringLiteral("v_listas_manuales"));
  // The default 6 is the first extra base: PrecioCosto on panel 13, CostoProm on panel 2.
  p.Add(QStringLiteral("ListaBase"), QStringLiteral("NUMERO"), {}, 6, QString::fromLatin1(panel.vistaBases));
  // The default margin is two tenths: as a text "0,2" would read as 2 here.
  p.Add(QStringLiteral("Porcentaje"), QStringLiteral("NUMERO"), QStringLiteral("PERCENT"), 0.2);
  // Locked, so it is only shown; LeerPedido takes the method from the session and not from this
  // entry.
  p.Add(QStringLiteral("UtilidadSobre"), QStringLiteral("TEXTO"), QStringLiteral("UCASE"), metodo, {}, {}, true);
}

// An empty result means the panel has no such base, and LeerPedido turns it into the panel's own
// refusal.
QString ColumnaBase(const PanelPrecios& panel, int base) {
  if (base >= 1 && base <= 5) return QStringLiteral("PrecioVenta0%1").arg(base);
  if (base == 6 || base == 7) {
    const char* extra = panel.basesExtra[base - 6];
    if (extra) return QString::fromLatin1(extra);
  }
  return {};
}

// The margin as a fraction: a number above 1 (or, on panel 13, below -1) is a percentage.
std::optional<Currency> Margen(const PanelPrecios& panel, const QVariant& valor) {
  auto d = NumeroDe(valor);
  // A value that cannot be read as a number counts as a margin of 0, which makes the price equal
  // to the base before rounding.
  if (!d) d = Decimal::parse(QStringLiteral("0"));
  const Decimal uno = *Decimal::parse(QStringLiteral("1"));
  // 20 becomes 0.2, while 0.2 and exactly 1 stay as they are, so 1 means 100%. A value of -20
  // becomes -0.2 on panel 13 and stays -20 on panel 2.
  const bool porcentaje = *d > uno || (!panel.margenNegativoEntero && *d < -uno);
  // More than four decimals are rounded as any amount is.
  auto c = d->toCurrency();
  if (!c) try {
      c = Currency::fromDouble(d->toDouble());
    } catch (const zbt::vb::VbError&) {
      // An amount that does not fit in Currency ends as no value, so the caller can tell the user
      // instead of letting the exception out.
      return std::nullopt;
    }
  return porcentaje ? *c / Currency::fromRaw(100 * Currency::kScale) : *c;
}

// The way back from the fraction, for messages only: 0.125 becomes 12.5, shown with a decimal
// comma.
QString Porcentaje(Currency m) {
  return (m * Currency::fromRaw(100 * Currency::kScale)).toString().replace(u'.', u',');
}

// The list, the base and the margin as the user typed them, refused with the
// reason before anything is asked; a margin that would give no price or a
// negative one is refused too.
std::optional<Pedido> LeerPedido(const PanelPrecios& panel, zbt::basic::ZbtParametros& p, const Sesion& s) {
  Pedido r;
  const auto lista = EnteroEntre(p.Item(QStringLiteral("ListaDePrecios")).Valor(), 1, 5);
  if (!lista) {
    zbt::ui::message(QStringLiteral("Solo se puede establecer precio de venta a las Listas de 1 a 5"));
    return std::nullopt;
  }
  r.lista = *lista;
  // The widest range of the two panels; ColumnaBase decides whether 6 and 7 exist on this one.
  const auto base = EnteroEntre(p.Item(QStringLiteral("ListaBase")).Valor(), 1, 7);
  r.columnaBase = base ? ColumnaBase(panel, *base) : QString();
  if (r.columnaBase.isEmpty()) {
    zbt::ui::message(QString::fromLatin1(panel.baseFuera));
    return std::nullopt;
  }
  const auto m = Margen(panel, p.Item(QStringLiteral("Porcentaje")).Valor());
  if (!m) {
    zbt::ui::message(QStringLiteral("El porcentaje no es un número que se pueda usar"));
    return std::nullopt;
  }
  r.margen = *m;
  r.metodo = MetodoUtilidad(s);
  // Anything but VENTA, an empty or missing setting included, calculates the margin over the base.
  r.sobreVenta = r.metodo.compare(QLatin1String("VENTA"), Qt::CaseInsensitive) == 0;
  const Currency uno = Currency::fromRaw(Currency::kScale);
  // NuevoPrecio divides by 1 minus the margin: 1 would divide by zero and 1.2 would give a
  // negative price. A negative margin only enlarges the divisor, so this method needs no lower
  // limit.
  if (r.sobreVenta && r.margen >= uno) {
    zbt::ui::message(QStringLiteral("Una utilidad del 100% o más sobre la venta no da precio de venta: use un porcentaje menor"));
    return std::nullopt;
  }
  // Here the factor is 1 plus the margin: -1.5 would multiply the base by -0.5. Exactly -1 passes
  // and gives zero.
  if (!r.sobreVenta && r.margen < -uno) {
    zbt::ui::message(QStringLiteral("Un descuento de más del 100% daría precios negativos: use un porcentaje menor"));
    return std::nullopt;
  }
  return r;
}

QString TextoConfirmacion(const PanelPrecios& panel, const Pedido& r) {
  const QString inicio = QStringLiteral("¿Está seguro que desea Recalcular el Precio de Venta para la Lista << ") +
                         QString::number(r.lista) + QStringLiteral(" >> \r");
  const Currency cero;
  if (!panel.margenNegativoEntero)
    return inicio + QStringLiteral("con una utilidad del ") + Porcentaje(r.margen) + QStringLiteral("% Sobre el << ") +
           r.columnaBase + QStringLiteral(" >> Por el método de Utilidad sobre ") + r.metodo + u'?';
  // The sign chooses the wording, and a discount is shown without its minus: -0.2 reads as a
  // discount of 20%. A margin of zero falls on the discount side.
  const bool utilidad = r.margen > cero;
  return inicio + QStringLiteral("con ") + (utilidad ? QStringLiteral("una utilidad del ") : QStringLiteral("un descuento del ")) +
         Porcentaje(utilidad ? r.margen : -r.margen) + QStringLiteral("% Sobre el  << ") + r.columnaBase + QStringLiteral(" >> ") +
         (utilidad ? QStringLiteral("Por el método Utilidad sobre ") + r.metodo : QString()) + u'?';
}

// With a base of 1000 and a margin of 0.2, over the sale it gives 1000 / 0.8 = 1250, where the
// gain of 250 is 20% of the price; over the base it gives 1000 * 1.2 = 1200. LeerPedido has
// already excluded a zero divisor.
Currency NuevoPrecio(const Pedido& r, Currency base) {
  const Currency uno = Currency::fromRaw(Currency::kScale);
  return r.sobreVenta ? base / (uno - r.margen) : base * (uno + r.margen);
}

// The server has thrown the whole transaction away: going on makes no sense.
bool TransaccionPerdida(const ZbtADO& ed) {
  // Reads the environment's last error, so it has to be called right after the statement that
  // failed.
  const long n = ed.LastErrorNumber();
  return zbt::ado::EsBloqueoMutuo(n) || zbt::ado::EsConexionPerdida(n);
}

// Why a run stopped, so that NuevoPV does not report it twice: Detenido has already shown its
// message, Perdido has not. Hecho can still end in a failed run when the commit is what fails.
enum class Desenlace { Hecho, Detenido, Perdido };

// One product: its lookup and its statement; a product left out is not
// touched, one the server refuses is noted in rechazados. False stops the
// run (the reason in desenlace).
bool RecalcularProducto(ZbtADO& ed, Sesion& s, const PanelPrecios& panel, const Pedido& r,
                        const zbt::recordset::RecordsetPtr& rs, const QSet<QString>& excluidos, QStringList& rechazados,
                        Desenlace& desenlace) {
  const QString codigo = rs->value(u"codproducto").toString();
  if (excluidos.contains(codigo)) return true;
  const QVariant valorBase = rs->value(r.columnaBase);
  // A null or blank base counts as zero and never reaches CCur.
  const Currency base = valorBase.isNull() || valorBase.toString().trimmed().isEmpty() ? Currency() : zbt::vb::CCur(valorBase);
  const QString lista = QString::number(r.lista);
  if (panel.revisarPorProducto) {
    // Lets the window repaint its status line during a long run. User input is held back, because
    // a click handled here could start another command while the transaction is open.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (base <= Currency()) {
      MensajeEstado(QStringLiteral("Ignorando cambios para el Codigo: ") + codigo +
                    QStringLiteral(" Porque las Lista Base tiene Precio Cero"));
      return true;
    }
  }
  // Rounding comes before the test for zero below, so a price that rounds down to nothing is also
  // skipped on panel 13.
  const Currency precio = CargarRedondeo(ed, s, NuevoPrecio(r, base));
  if (panel.revisarPorProducto)
    MensajeEstado(QStringLiteral("Actualizando Reg %1 de %2 - PrecioVenta0%3 Codigo producto: %4")
                      .arg(rs->absolutePosition())
                      .arg(rs->recordCount())
                      .arg(lista, codigo));
  // A product has one row for all its lists, so the row may exist although this list has no price
  // yet; its presence decides between insert and update.
  const auto existe = ed.OpenRS(QStringLiteral("SELECT CodProducto FROM preciob WHERE CodProducto = ") + Literal(codigo));
  if (!existe) {
    desenlace = TransaccionPerdida(ed) ? Desenlace::Perdido : Desenlace::Detenido;
    if (desenlace == Desenlace::Detenido) zbt::ui::message(QString::fromLatin1(panel.falloConsulta));
    return false;
  }
  if (panel.revisarPorProducto && precio <= Currency()) return true;
  const char* forma = existe->recordCount() == 0 ? panel.insertar : panel.actualizar;
  // The three values are replaced in a single call, so a product code that contains a percent sign
  // and a digit is not taken for a placeholder.
  const QString sql = QString::fromLatin1(forma).arg(lista, Literal(codigo), zbt::ado::NumeroSQL(precio.toString()));
  if (ed.ExecuteSQL(sql)) return true;
  // Must be tested before the product is noted as refused: with the transaction gone the earlier
  // rows are gone too, and leaving out one product would not bring them back.
  if (TransaccionPerdida(ed)) {
    desenlace = Desenlace::Perdido;
    return false;
  }
  // The server undid only this statement: the product keeps its price, and
  // the user is asked about it once the run is undone.
  rechazados << codigo;
  return true;
}

void NuevoPV(frmMaestro& v, const PanelPrecios& panel) {
  ZbtADO* ed = v.Botones->EntornoDatos();
  const auto sesion = v.Contexto().sesion;
  if (!ed || !sesion) return;
  // Runs ahead of the authorization and outside the transaction of the price run, so leaving later
  // does not undo it.
  if (panel.scriptConfiguracion && Programa().ModoConfiguracion) CorrerScriptVentas(*sesion, *ed);
  zbt::basic::ZbtParametros p;
  ArmarParametros(p, panel, MetodoUtilidad(*sesion));
  // The parameters travel with the authorization, so their values can be read only after it
  // returns; any answer but -1 ends the command.
  if (AutorizarProcedimiento(*sesion, QString::fromLatin1(panel.permiso), 5, {}, QStringLiteral("ForzarAut"),
                             QStringLiteral("Solicitando Autorizacion para liquidar Precio de Venta"), QStringLiteral("BD"),
                             &p) != -1)
    return;
  const auto pedido = LeerPedido(panel, p, *sesion);
  if (!pedido) return;
  if (!Confirmar(TextoConfirmacion(panel, *pedido), QStringLiteral("Recalcular Precios"))) return;
  const auto rs = v.Botones->ConjuntoDatos();
  if (!rs) return;
  const auto clon = panel.soloFiltrados ? ClonDelConjunto(rs, {}) : rs->clone();
  // The confirmation names the list and not the number of rows, so an empty set ends here without
  // a message.
  if (clon->recordCount() == 0) return;
  zbt::ui::CursorEspera espera;
  Desenlace desenlace = Desenlace::Hecho;
  const auto recalcular = [&](const QSet<QString>& excluidos, QStringList& rechazados) {
    // The loop may call this again after an undone run: the reason is reset and the walk starts at
    // the first row, or a reason from an earlier attempt could silence the message for a later
    // failure.
    desenlace = Desenlace::Hecho;
    for (clon->moveFirst(); !clon->eof(); clon->moveNext())
      if (!RecalcularProducto(*ed, *sesion, panel, *pedido, clon, excluidos, rechazados, desenlace)) return false;
    return true;
  };
  const auto seguir = [](const QString& codigo) {
    return Confirmar(QStringLiteral("Ocurrio un error Actualizando Precio de Venta para el Articulo <<") + codigo +
                         QStringLiteral(" >>") + kSalto + QStringLiteral("¿Desea continuar?"),
                     QString());
  };
  QSet<QString> excluidos;
  const Escritura hecho = EscribirSinRechazados(*ed, recalcular, seguir, excluidos);
  // The user chose to stop and the run is already undone, so there is nothing to tell or reload.
  if (hecho == Escritura::Abandonado) return;
  if (hecho == Escritura::Fallido) {
    // A deadlock was already offered again by the guard; a lost connection
    // or a failed commit is told here. Nothing of the run stayed.
    if (desenlace != Desenlace::Detenido && !zbt::ado::EsBloqueoMutuo(ed->LastErrorNumber()))
      zbt::ui::message(QStringLiteral("No fué posible recalcular los precios; ninguno cambió: ") + ed->LastErrorDesc());
    return;
  }
  v.Botones->Refrescar();
  if (panel.alTerminar) MensajeEstado(QString::fromLatin1(panel.alTerminar));
}

// The field table of the page: code, brand, reference, name and the price.
std::shared_ptr<zbt::app::cCampos> CamposListaHTML(const QString& codigo) {
  // Names the columns, in order, by which AddCampoRes receives each row below; the separator has
  // to be the same in both.
  static const QString kEncabezado = QStringLiteral(
      "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoTit ¬ AnchoCmp ¬ Alto ¬ Alin ¬ Estilo ¬ Formato ¬ Campo ¬ Tipo ¬ Origen");
  const QString filas[] = {
      QStringLiteral("Cmp0 = 0 ¬ CodProducto ¬ Codigo ¬ 2000 ¬ 1300 ¬ 0 ¬ 0 ¬ NORMAL ¬ UCASE ¬ Texto ¬ Index"),
      QStringLiteral("Cmp1 = 1 ¬ Marca ¬ Marca ¬ 2000 ¬ 1300 ¬ 0 ¬ 0 ¬ NORMAL ¬ UCASE ¬ Texto ¬ Index"),
      QStringLiteral("Cmp2 = 2 ¬ Referencia ¬ Referencia ¬ 2000 ¬ 1300 ¬ 0 ¬ 0 ¬ NORMAL ¬ UCASE ¬ Texto ¬ Index"),
      QStringLiteral("Cmp3 = 3 ¬ NomProd ¬ Nombre ¬ 2000 ¬ 4000 ¬ 0 ¬ 0 ¬ NORMAL ¬ UCASE ¬ Texto ¬ Index"),
      QStringLiteral("Cmp4 = 8 ¬ PrecioVenta%1 ¬ PrecioVenta ¬ 2000 ¬ 1300 ¬ 0 ¬ 1 ¬ NORMAL ¬ Currency ¬ Numero ¬ Index").arg(codigo),
  };
  // The list code completes the last row: "01" reads and shows the column PrecioVenta01.
  auto campos = std::make_shared<zbt::app::cCampos>();
  for (const QString& f : filas) campos->AddCampoRes(f, kEncabezado);
  return campos;
}

}  // namespace

void CmdCalcPV_Click(frmMaestro& v) { NuevoPV(v, kPanel13); }

void cmdRPV_Click(frmMaestro& v) { NuevoPV(v, kPanel2); }

void ChameleonBtn5_Click(frmMaestro& v) {
  const QString codigo =
      zbt::ui::dialogs().inputBox(QStringLiteral("Digite Codigo de Lista"), QStringLiteral("Lista de Precios"), QStringLiteral("01"));
  // An empty answer is the user leaving the box.
  if (codigo.trimmed().isEmpty()) return;
  const auto rs = v.Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() == 0 || !v.Contexto().sesion) return;
  // The code is joined as typed, leading zero included: "1" looks for PrecioVenta1, not
  // PrecioVenta01. The check that follows requires the column in the window's data before the
  // export uses it.
  const QString columna = QStringLiteral("PrecioVenta") + codigo.trimmed();
  if (rs->fieldIndex(columna) < 0) {
    zbt::ui::message(QStringLiteral("La lista << ") + codigo.trimmed() + QStringLiteral(" >> no está en esta ventana: no hay columna ") +
                     columna);
    return;
  }
  const auto campos = CamposListaHTML(codigo.trimmed());
  // The field table belongs to this function and is passed as a plain pointer, so it lives only
  // until the command returns.
  ExportarRsHTML(*v.Contexto().sesion, rs, QStringLiteral("CodProducto"), &v, QStringLiteral("-1"), campos.get());
}
