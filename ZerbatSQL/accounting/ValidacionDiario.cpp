/*
 * Checks one detail row of the master-detail window and fills in the cells that follow from the
 * others. ValidarFilaDetalle packs the window, grid, row and field list into a Validacion, which
 * the steps share: the account, amounts and side that RevisarCuentaYLado finds decide what
 * RevisarLista and RevisarPartida do later, so that step must run first. A refusal travels two
 * ways, as a.Ok = false for the caller and as a false return that ends the remaining steps. Cells
 * written before a refusal are not put back.
 */
#include "ZerbatSQL/accounting/ValidacionDiario.h"

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtApp/cFormulario.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::Currency;

namespace {

const QString kInicioCartera = QStringLiteral("Este Asiento esta iniciando un proceso de Cartera");

// One validation: the row, its grid and what the steps learn on the way.
struct Validacion {
  frmMaestroDetalles& v;
  RejillaEsp& r;
  int fila;
  zbt::app::cCampos& campos;
  // True only for the DIARIO table. For another table the account is not read, so cuenta, the
  // amounts and lado keep their defaults.
  bool diario = false;
  CuentaContable cuenta;
  Currency debito, credito;
  // DEBITO or CREDITO, spelled as in cuenta.Naturaleza because the two are compared directly;
  // empty while neither amount is above 0.
  QString lado;
  // Grid columns, each one more than the field's Index; -1 means the section has no such field.
  int colDebito = -1, colCredito = -1, colPrincipal = -1;
  QString cruzarCon;

  zbt::app::cCampoPtr Campo(const char* nombre) const {
    zbt::app::cCampoPtr c;
    return campos.ExisteCmp(QString::fromLatin1(nombre), c) ? c : nullptr;
  }
  QString Celda(int col) const { return r.Celdas().TextMatrix(fila, col); }
  // Ignores column 0 and the -1 of a missing field, so callers may pass a column that was not
  // found.
  void Poner(int col, const QString& texto) {
    if (col > 0) r.Celdas().setTextMatrix(fila, col, texto);
  }
  QString Leer(const char* nombre) const {
    bool ok = false;
    return r.Field(QString::fromLatin1(nombre), ok).toString();
  }
  void Escribir(const char* nombre, const QVariant& valor) {
    if (const zbt::app::cCampoPtr c = Campo(nombre)) Poner(c->Index + 1, valor.toString());
  }
  // An amount cell: empty is 0; a text that is no number stops the check.
  Currency Monto(int col) const {
    const QString texto = Celda(col).trimmed();
    return texto.isEmpty() ? Currency() : Currency::fromString(NormalizarNumero(texto));
  }
  bool ManejaCartera() const { return diario && cuenta.SaldosIniciales; }
  // The amount on the account's normal side: a DEBITO account with debit 0 and credit 50 gives 0.
  Currency LadoNaturaleza() const { return cuenta.Naturaleza == QLatin1String("DEBITO") ? debito : credito; }
};

// Returns false so that a step can refuse and leave in one statement. No step sets a.Ok back to
// true.
bool Rechazar(ArgsValidarReg& a) {
  a.Ok = false;
  return false;
}

// The account, its tax data for the grid, the amounts and the line's side.
bool RevisarCuentaYLado(Validacion& x, ArgsValidarReg& a) {
  // The account is the section's Cuenta column; a section without one keeps
  // it in the first column.
  const zbt::app::cCampoPtr columnaCuenta = x.Campo("Cuenta");
  const QString codigo = x.Celda(columnaCuenta ? columnaCuenta->Index + 1 : 1).trimmed();
  if (!LeerCuentaContable(x.v.EntornoDatos(), codigo, x.cuenta)) {
    zbt::ui::message(codigo + QStringLiteral(": No es una Cuenta Final"));
    return Rechazar(a);
  }
  // RevisarBase reads these back from the grid. ManejaBase is on only for a percentage above 0,
  // which keeps its division away from zero.
  x.r.ManejaBase = x.cuenta.Porcentaje > Currency();
  x.r.PorcentajeBase = x.cuenta.Porcentaje;
  x.r.BaseMin = x.cuenta.BaseMinima;
  // A missing field leaves the column at -1 and the amount at 0; a blank or zero cell is rewritten
  // as "0".
  const auto monto = [&](const char* nombre, int& col, Currency& valor) {
    const zbt::app::cCampoPtr c = x.Campo(nombre);
    if (!c) return;
    col = c->Index + 1;
    valor = x.Monto(col);
    if (valor == Currency()) x.Poner(col, QStringLiteral("0"));
  };
  monto("Debito", x.colDebito, x.debito);
  monto("CREDITO", x.colCredito, x.credito);
  if (const zbt::app::cCampoPtr c = x.Campo("ESPRINCIPAL")) x.colPrincipal = c->Index + 1;
  if (x.Campo("CRUZARCON")) {
    if (x.cuenta.SaldosIniciales) {
      x.cruzarCon = x.Leer("CruzarCon");
    } else {
      // An account without open items cannot cross an entry, so a reference already in the cell is
      // cleared.
      x.Escribir("CruzarCon", QString());
    }
  }
  const Currency cero;
  if (x.debito > cero && x.credito > cero) {
    zbt::ui::message(QStringLiteral("No debe Ingresar Valores en Debito y Credito al mismo tiempo"));
    return Rechazar(a);
  }
  if (x.debito > cero) {
    x.lado = QStringLiteral("DEBITO");
    if (x.colCredito > 0) x.Poner(x.colCredito, QStringLiteral("0"));
  } else if (x.credito > cero) {
    x.lado = QStringLiteral("CREDITO");
    if (x.colDebito > 0) x.Poner(x.colDebito, QStringLiteral("0"));
  } else {
    // This only warns. With lado empty, RevisarBase skips its difference check, and RevisarPartida
    // lets a line with two zero amounts pass.
    zbt::ui::message(QStringLiteral("Debito y Credito, No deben tener Valor 0"));
  }
  return true;
}

// The tax base: asked on every check of a row whose account carries one;
// a typed base that gives the amount only a unit or more apart is asked about.
bool RevisarBase(Validacion& x, ArgsValidarReg& a) {
  if (!x.r.ManejaBase) {
    x.Escribir("Base", QStringLiteral("0"));
    return true;
  }
  const Currency porcentaje = x.r.PorcentajeBase;
  // The percentage is a fraction, not a number out of 100: an amount of 190 at 0.19 gives a base
  // of 1000.
  const Currency calculada = x.LadoNaturaleza() / porcentaje;
  const QString base = x.Leer("Base").trimmed();
  const bool sinBase = base.isEmpty() || Currency::fromString(NormalizarNumero(base)) == Currency();
  const Currency sugerida = sinBase ? calculada : Currency();
  zbt::basic::ZbtParametros p;
  p.Add(QStringLiteral("BaseCalculada"), QStringLiteral("NUMERO"), QStringLiteral("Currency"), {}, {}, calculada.toString(), true);
  // The proposal is rounded to a whole unit: 10000 at 0.19 gives 52631.5789 and is offered as
  // 52632.
  p.Add(QStringLiteral("BaseDigitada"), QStringLiteral("NUMERO"), QStringLiteral("Currency"),
        QString::number(std::llround(sugerida.toDouble())));
  if (!MostrarDialogoParametros(p, QStringLiteral("Revisando Base"))) return Rechazar(a);
  const Currency digitada = zbt::vb::CCur(p.Item(QStringLiteral("BaseDigitada")).Valor());
  bool aceptada = true;
  if (!x.lado.isEmpty()) {
    const Currency monto = x.lado == QLatin1String("DEBITO") ? x.debito : x.credito;
    Currency diferencia = digitada * porcentaje - monto;
    if (diferencia < Currency()) diferencia = -diferencia;
    // kScale raw units make 1.00. A typed base of 1000 at 0.19 gives 190, so an amount of 190.99
    // passes and one of 191 brings up the question.
    if (diferencia >= Currency::fromRaw(Currency::kScale))
      aceptada = zbt::ui::message(QStringLiteral("La Base esta descuadrada. \nBaseCalculada: ") +
                                      zbt::vb::Format(calculada.toDouble(), QStringLiteral("Currency")) +
                                      QStringLiteral("\nBaseDigitada: ") +
                                      zbt::vb::Format(digitada.toDouble(), QStringLiteral("Currency")) +
                                      QStringLiteral("\n¿Desea Omitir esta diferencia?"),
                                  Buttons::YesNo, Icon::None, QStringLiteral("Revisando Base")) == Answer::Yes;
  }
  // Written before the answer is applied, so the typed base stays in the row even when the user
  // says No and the row is refused.
  x.Escribir("Base", digitada.toString());
  return aceptada || Rechazar(a);
}

// Reads a flag cell as text: blank, "0", "false" and "falso" in any case are off, and other text
// such as "-1" is on.
bool Marcado(const QString& texto) {
  const QString t = texto.trimmed();
  return !t.isEmpty() && t != QLatin1String("0") && t.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0 &&
         t.compare(QLatin1String("falso"), Qt::CaseInsensitive) != 0;
}

// A forced pick list of an empty cell; the crossing column opens its list
// only for a line that crosses an entry.
bool RevisarLista(Validacion& x, const zbt::app::cCampo& c, ArgsValidarReg& a) {
  const int col = c.Index + 1;
  if (c.FormaGenerar.toUpper() != QLatin1String("ESCOGER") || !x.Celda(col).isEmpty() || !c.Forzarlista) return true;
  if (c.Nombre.toUpper() == QLatin1String("CRUZARCON")) {
    if (!x.ManejaCartera()) return true;
    // A line on the account's normal side starts a new open item and has nothing to cross, so it
    // is marked principal and no list opens. On a DEBITO account a debit line ends here, while a
    // credit line goes on to the list.
    if (x.lado == x.cuenta.Naturaleza) {
      zbt::ui::message(kInicioCartera, Buttons::Ok, Icon::Information, QStringLiteral("Inicio de Cartere"));
      if (x.colPrincipal > 0) x.Poner(x.colPrincipal, QStringLiteral("-1"));
      return true;
    }
    if (Marcado(x.Leer("EsPrincipal"))) {
      zbt::ui::message(QStringLiteral("Este Asiento está marcado como Principal.\nPero esta cuenta es de Naturaleza << ") +
                       x.cuenta.Naturaleza + QStringLiteral(" Pero tiene una Partida << ") + x.lado + QStringLiteral(" >>"));
      x.r.Enfocar();
    }
  }
  OrigenLista origen;
  origen.SQLLista = x.r.ConvertirSQL(c.SqlEL, x.fila);
  origen.ModoOrigen = QStringLiteral("BOUND");
  EleccionLista eleccion;
  if (!ElegirDeLista(x.v.EntornoDatos(), c.AnchoCols, QString(), c.SqlColDep, origen, eleccion)) return Rechazar(a);
  // A list accepted without a value leaves the cell empty and still passes this step; only a false
  // from ElegirDeLista refuses the row.
  if (!eleccion.ValorDev.isEmpty()) x.Poner(col, eleccion.ValorDev);
  return true;
}

// The opening of an open item: its document date and term, the permission
// to open it (not on opening-balance vouchers) and the principal mark.
bool AbrirPartida(Validacion& x, ArgsValidarReg& a) {
  const zbt::app::cCampoPtr plazoCampo = x.Campo("Plazo");
  if (!plazoCampo) {
    zbt::ui::message(QStringLiteral("Falta el campo << Plazo >> en la Configuración del SubFormulario << ") +
                     x.v.FrmCfg->SeccionD().CodForm + QStringLiteral(" >>"));
    x.Poner(x.colPrincipal, QStringLiteral("-1"));
    return true;
  }
  const QString plazoTexto = NormalizarNumero(x.Leer("Plazo").trimmed());
  // An empty term counts as 0, and halves round to the even number: 30.5 becomes 30 and 31.5
  // becomes 32.
  long plazo = plazoTexto.isEmpty() ? 0 : std::lrint(Currency::fromString(plazoTexto).toDouble());
  BotonesStandard& b = *x.v.Botones;
  const bool inicial = b.Field(QStringLiteral("TipoComprobante"), QString()).toString().trimmed().toUpper() == QLatin1String("IN");
  const QVariant fechaEncabezado = b.Field(QStringLiteral("Fecha"), QVariant());
  QDate fecha;
  bool preguntarFecha = false;
  // An IN voucher takes the date from the row and falls back on the header's. Other vouchers use
  // the header's date, or the session's date as a proposal when the header has none.
  if (inicial) {
    const QString fechaFila = x.Leer("Fecha").trimmed();
    preguntarFecha = fechaFila.isEmpty();
    fecha = preguntarFecha ? zbt::vb::CDate(fechaEncabezado).date() : zbt::vb::CDate(fechaFila).date();
  } else if (fechaEncabezado.isNull() || !fechaEncabezado.isValid() || fechaEncabezado.toString().isEmpty()) {
    fecha = x.v.Contexto().sesion->FechaPrograma;
    preguntarFecha = true;
    zbt::ui::message(QStringLiteral("No ha especificado una fecha en el encabezado de este documento"));
  } else {
    fecha = zbt::vb::CDate(fechaEncabezado).date();
  }
  // A positive term already fixes the due date, so only a term of 0 or less needs one.
  const bool preguntarVence = plazo <= 0;
  zbt::basic::ZbtParametros p;
  if (preguntarFecha) p.Add(QStringLiteral("Fecha Docum"), QStringLiteral("FECHA"), QStringLiteral("Medium Date"), fecha);
  if (preguntarVence)
    p.Add(QStringLiteral("Fecha Venc"), QStringLiteral("FECHA"), QStringLiteral("Medium Date"), fecha.addDays(plazo));
  // The date questions travel in p with the authorization. On an IN voucher the call is skipped
  // and p keeps the dates proposed above.
  if (!inicial && !AutorizarProcedimiento(*x.v.Contexto().sesion, QStringLiteral("06_100"), 5, {}, {},
                                          kInicioCartera + QStringLiteral("\nIniciando Cartera..."), QStringLiteral("BD"), &p)) {
    x.Poner(x.colPrincipal, QStringLiteral("0"));
    return Rechazar(a);
  }
  if (preguntarFecha) {
    fecha = zbt::vb::CDate(p.Item(QStringLiteral("Fecha Docum")).Valor()).date();
    x.Escribir("Fecha", fecha.toString(QStringLiteral("yyyy-MM-dd")));
  }
  if (preguntarVence) {
    const QDate vence = zbt::vb::CDate(p.Item(QStringLiteral("Fecha Venc")).Valor()).date();
    // The term is recomputed from the two dates: 10 March to 9 April gives 30. The same day gives
    // 0 and is accepted; an earlier due date is negative and refuses the row.
    plazo = long(fecha.daysTo(vence));
    if (plazo < 0) {
      zbt::ui::message(QStringLiteral("La fecha de vencimiento Digitada << ") + zbt::vb::Format(vence, QStringLiteral("Medium Date")) +
                       QStringLiteral(" es Inferior a la fecha del Documento << ") +
                       zbt::vb::Format(fechaEncabezado, QStringLiteral("Medium Date")) + QStringLiteral(" >>"));
      x.Poner(x.colPrincipal, QStringLiteral("0"));
      return Rechazar(a);
    }
  }
  x.Escribir("Plazo", QString::number(plazo));
  x.Poner(x.colPrincipal, QStringLiteral("-1"));
  return true;
}

// The principal mark of a line: on for the line that opens an open item,
// off for one that crosses an entry; a line on the other side of an
// open-items account must name the entry it crosses.
bool RevisarPartida(Validacion& x, ArgsValidarReg& a) {
  // The order of the tests matters: accounts without open items first, then lines that cross an
  // entry, then the side. Only a line on the normal side with nothing to cross reaches
  // AbrirPartida.
  if (!x.ManejaCartera()) {
    if (x.colPrincipal > 0) x.Poner(x.colPrincipal, QStringLiteral("0"));
    return true;
  }
  if (!x.cruzarCon.trimmed().isEmpty()) {
    x.Poner(x.colPrincipal, QStringLiteral("0"));
    return true;
  }
  if (x.lado != x.cuenta.Naturaleza) {
    if (x.debito + x.credito == Currency()) return true;
    zbt::ui::message(QStringLiteral("Este cuenta Maneja Cartera y no se ha especificado un asiento valido para Cruzar"));
    x.Poner(x.colPrincipal, QStringLiteral("0"));
    return Rechazar(a);
  }
  return AbrirPartida(x, a);
}

// Fields are visited in the section's own order, so RevisarPartida runs when the loop reaches
// ESPRINCIPAL, after the lists of the fields before it. A section without that field never runs
// it.
bool Validar(Validacion& x, ArgsValidarReg& a) {
  if (x.diario && !RevisarCuentaYLado(x, a)) return false;
  if (!RevisarBase(x, a)) return false;
  for (const zbt::app::cCampoPtr& c : x.campos.Items()) {
    if (!c) continue;
    if (!RevisarLista(x, *c, a)) return false;
    if (c->Nombre.toUpper() == QLatin1String("ESPRINCIPAL") && !RevisarPartida(x, a)) return false;
  }
  return true;
}

}  // namespace

// Without a form definition or a grid it returns and leaves a.Ok as the caller set it.
void ValidarFilaDetalle(frmMaestroDetalles& v, ArgsValidarReg& a) {
  if (!v.FrmCfg || !a.Rej) return;
  Validacion x{v, *a.Rej, a.OldRow, v.FrmCfg->SeccionD().Campos()};
  x.diario = a.Tabla.trimmed().toUpper() == QLatin1String("DIARIO");
  try {
    // The result can be dropped because each refusal has already set a.Ok. A VbError thrown by a
    // step, such as for an amount that is no number, becomes a message and a refusal below.
    Validar(x, a);
  } catch (const zbt::vb::VbError& e) {
    zbt::ui::message(QStringLiteral("Ocurrió el error # :%1: ").arg(e.number()) + e.description() +
                         QStringLiteral("\nLa linea no se guardo."),
                     Buttons::Ok, Icon::Critical, QStringLiteral("Error inesperado"));
    a.Ok = false;
  }
}
