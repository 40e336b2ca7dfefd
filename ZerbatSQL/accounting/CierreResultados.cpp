#include "ZerbatSQL/accounting/CierreResultados.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/CerrojoADO.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::Currency;

namespace {

const QString kTitulo = QStringLiteral("Cierre de Resultados");
// Seconds a workstation waits for another one closing the same month.
constexpr int kEsperaBloqueo = 30;

// The lock on the branch and month, named inside the company's database;
// released on every way out. The data environment knows it is held: a
// connection lost while the question is up is not opened again quietly,
// and the voucher is not written without the lock.
QString NombreBloqueoCierre(const Sesion& s) {
  return QStringLiteral("CONCAT('zbt.cr.', MD5(CONCAT(DATABASE(), '/', %1, '/', %2)))").arg(s.SucursalActiva).arg(ValorSQL(s.MesActivo));
}

// The rows of "06SaldosCuentas" after its parameters were asked; none when
// the view did not open (told) or its dialog was cancelled.
std::optional<std::vector<SaldoCuentaCierre>> LeerSaldos(zbt::ado::ZbtADO& ed, Sesion& s) {
  ZbtVistas& vistas = VistasApp(s);
  ZbtVistaPtr vista = vistas.IdSql(ed, QStringLiteral("06SaldosCuentas"), QStringLiteral("VISTA"));
  const bool generada = vista && vistas.GenerarSQL(ed, vista);
  if (vistas.Cancelado && vista) return std::nullopt;
  zbt::ado::FilasLeidas f;
  if (!generada || !vista || !ed.LeerFilas(vista->StrSQL, f)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error abriendo la vista [06SaldosCuentas]"));
    return std::nullopt;
  }
  std::vector<SaldoCuentaCierre> saldos;
  for (size_t i = 0; i < f.filas.size(); ++i)
    saldos.push_back({f.Valor(i, QStringLiteral("Codigo")).toString(), f.Valor(i, QStringLiteral("NaturalezaCta")).toString(),
                      zbt::vb::CCur(f.Valor(i, QStringLiteral("SaldoDeb"))), zbt::vb::CCur(f.Valor(i, QStringLiteral("SaldoCre")))});
  return saldos;
}

// The previous closings of the month and branch: -1 when they could not be read.
int CierresPrevios(zbt::ado::ZbtADO& ed, const Sesion& s) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT COUNT(*) AS n FROM transacciones WHERE TipoComprobante = 'CR' AND Mes = %1 AND "
                                   "Sucursal = %2")
                        .arg(ValorSQL(s.MesActivo))
                        .arg(s.SucursalActiva),
                    f) ||
      f.Vacia())
    return -1;
  return f.Valor(0, QStringLiteral("n")).toInt();
}

// The voucher's key, number and line numbers, drawn inside the closing's
// transaction: a closing not written gives its number back (the internal
// counters of keys and lines keep their own gaps, as they always did).
struct NumerosCierre {
  QString idTransaccion, numero;
  long orden = 0, primeraLinea = 0;
};

std::optional<NumerosCierre> Numerar(zbt::ado::ZbtADO& ed, const Sesion& s, size_t lineas) {
  NumerosCierre n;
  n.orden = ed.TablaConsec(QStringLiteral("transacciones"));
  if (n.orden <= 0) return std::nullopt;
  n.numero = NuevoIdTD(ed, s, QStringLiteral("CR")).trimmed();
  if (n.numero.isEmpty() || n.numero.compare(QLatin1String("ERROR"), Qt::CaseInsensitive) == 0) return std::nullopt;
  n.primeraLinea = ed.TablaConsec(QStringLiteral("diario"), long(lineas));
  if (n.primeraLinea <= 0) return std::nullopt;
  n.idTransaccion = s.PrefijoDocumentos.isEmpty() ? QString::number(n.orden)
                                                  : s.PrefijoDocumentos + QLatin1Char('-') + QString::number(n.orden);
  return n;
}

bool Escribir(zbt::ado::ZbtADO& ed, const Sesion& s, const std::vector<LineaCierre>& lineas) {
  const QString fecha = zbt::ado::LiteralFecha(s.FechaPrograma, {u'/'});
  const QString concepto = ValorSQL(kTitulo);
  zbt::ado::TransaccionADO t(ed);
  // A number the type's numbering does not give is told as such; a
  // statement the server refused, below with the others.
  const std::optional<NumerosCierre> numeros = t.Iniciada() ? Numerar(ed, s, lineas.size()) : std::nullopt;
  if (t.Iniciada() && !numeros && ed.LastErrorNumber() == 0) {
    t.Deshacer();
    zbt::ui::message(QStringLiteral("No se pudo obtener el numero del comprobante < CR >; no se escribio el cierre."), Buttons::Ok,
                     Icon::Critical, kTitulo);
    return false;
  }
  const NumerosCierre n = numeros.value_or(NumerosCierre{});
  bool ok = numeros.has_value() &&
            ed.ExecuteSQL(QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Concepto, "
                                         "Documento, Modulo, Mes, Auto, Orden, Sucursal) VALUES (%1, 'CR', %2, %3, %4, '0', 4, "
                                         "%5, 0, %6, %7)")
                              .arg(ValorSQL(n.idTransaccion), ValorSQL(n.numero), fecha, concepto, ValorSQL(s.MesActivo))
                              .arg(n.orden)
                              .arg(s.SucursalActiva));
  long m = n.primeraLinea;
  for (const LineaCierre& l : lineas) {
    if (!ok) break;
    ok = ed.ExecuteSQL(QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Orden, Cuenta, Tercero, Debito, Credito, "
                                      "Concepto, Puesto, Fecha) VALUES (%1, %2, %3, %4, 'CV', %5, %6, %7, 0, %8)")
                           .arg(ValorSQL(n.idTransaccion), ValorSQL(n.idTransaccion + QLatin1Char('-') + QString::number(m)))
                           .arg(m)
                           .arg(ValorSQL(l.cuenta), l.debito.toString(), l.credito.toString(), concepto, fecha));
    ++m;
  }
  if (ok && t.Confirmar()) return true;
  const zbt::ui::StepError e = zbt::ado::ErrorDelEntorno(ed);
  t.Deshacer();
  zbt::ui::message(QStringLiteral("No se guardo el Cierre de Resultados; no quedo nada escrito.\n") + zbt::ui::errorPromptText(e),
                   Buttons::Ok, Icon::Critical, kTitulo);
  return false;
}

// The inventory of the statement's line marked with that Campo: the sum of
// its fourth to seventh columns (its four amounts), nulls left out.
Currency InventarioDeLinea(const zbt::recordset::RecordsetPtr& rs, const QString& campo) {
  const int col = rs->fieldIndex(u"Campo");
  for (qint64 i = 0; i < rs->recordCount(); ++i) {
    if (rs->valueAt(i, col).toString() != campo) continue;
    Currency suma;
    for (int c = 3; c <= 6 && c < rs->fieldCount(); ++c)
      if (const QVariant v = rs->valueAt(i, c); v.isValid() && !v.isNull()) suma = suma + zbt::vb::CCur(v);
    return suma;
  }
  return {};
}

}  // namespace

std::vector<LineaCierre> LineasCierre(const std::vector<SaldoCuentaCierre>& saldos, const InventariosCierre& inv) {
  auto primera = std::find_if(saldos.begin(), saldos.end(), [](const SaldoCuentaCierre& c) { return c.codigo.startsWith(u'4'); });
  if (primera == saldos.end()) return {};
  std::vector<LineaCierre> lineas;
  Currency debitos, creditos;
  for (auto it = primera; it != saldos.end(); ++it) {
    // Each account goes to the side opposite to its nature, with its sign.
    if (it->naturaleza == QLatin1String("DEBITO")) {
      creditos = creditos + it->saldoDeb;
      if (it->saldoDeb != Currency()) lineas.push_back({it->codigo, {}, it->saldoDeb});
    } else {
      debitos = debitos + it->saldoCre;
      if (it->saldoCre != Currency()) lineas.push_back({it->codigo, it->saldoCre, {}});
    }
  }
  const Currency cambio = inv.final_ - inv.inicial;
  if (cambio > Currency()) {
    lineas.push_back({QStringLiteral("143505"), cambio, {}});
    debitos = debitos + cambio;
  } else if (cambio < Currency()) {
    lineas.push_back({QStringLiteral("143505"), {}, -cambio});
    creditos = creditos - cambio;
  }
  const Currency resultado = debitos - creditos;
  if (resultado > Currency())
    lineas.push_back({QStringLiteral("360505"), {}, resultado});
  else
    lineas.push_back({QStringLiteral("361005"), -resultado, {}});
  return lineas;
}

bool CerrarResultados(zbt::ado::ZbtADO& ed, Sesion& s, const std::optional<InventariosCierre>& inventarios) {
  const std::optional<std::vector<SaldoCuentaCierre>> saldos = LeerSaldos(ed, s);
  if (!saldos) return false;
  if (!inventarios) {
    zbt::ui::message(QStringLiteral("No existe el campo << Campo >>"));
    return false;
  }
  const std::vector<LineaCierre> lineas = LineasCierre(*saldos, *inventarios);
  if (lineas.empty()) {
    zbt::ui::message(QStringLiteral("No hay cuentas de resultados (clase 4 en adelante) para cerrar"), Buttons::Ok, Icon::None, kTitulo);
    return false;
  }
  MensajeEstado(QStringLiteral("Revisando cierres previos..."), 1);
  zbt::ado::CerrojoADO bloqueo(ed, NombreBloqueoCierre(s));
  bloqueo.Tomar(kEsperaBloqueo);
  MensajeEstado(QString(), 1);
  if (!bloqueo.Tomado()) {
    // Whoever may open the window closes, the levels' shared accounts too, so
    // any of them may hold the lock: the user is told who does.
    const QString dueno = bloqueo.Dueno();
    zbt::ui::message(QStringLiteral("Otra estacion esta haciendo el Cierre de Resultados de este Mes y Sucursal. Intente de nuevo.") +
                         (dueno.isEmpty() ? QString() : zbt::vb::kCrLf + dueno),
                     Buttons::Ok, Icon::Exclamation, kTitulo);
    return false;
  }
  const int previos = CierresPrevios(ed, s);
  if (previos < 0) {
    zbt::ui::message(QStringLiteral("Ocurrió un error consultando cierres previos"));
    return false;
  }
  if (previos > 0 &&
      zbt::ui::message(QStringLiteral("Ya hay un Cierre de Resultados en este Mes. ¿Desea continuar de todas maneras?"), Buttons::YesNo,
                       Icon::Question, kTitulo) != zbt::ui::Answer::Yes)
    return false;
  if (!Escribir(ed, s, lineas)) return false;
  // The voucher takes the session's working date and month, which a date
  // fixed on the server may have set: the user reads which they were.
  zbt::ui::message(QStringLiteral("Proceso terminado, Busque la transaccion < CR > en Transacciones\r\n") +
                       QString::fromUtf8("Quedó con la fecha %1, mes %2.")
                           .arg(s.FechaPrograma.toString(QStringLiteral("dd/MM/yyyy")), s.MesActivo),
                   Buttons::Ok, Icon::Information, QStringLiteral("Proceso terminado"));
  return true;
}

void CierreResultados(frmMaestroDetalles& v) {
  const zbt::recordset::RecordsetPtr detalle = v.Botones->cr2();
  std::optional<InventariosCierre> inventarios;
  if (detalle && detalle->fieldIndex(u"Campo") >= 0)
    inventarios = InventariosCierre{InventarioDeLinea(detalle, QStringLiteral("InvInicial")), InventarioDeLinea(detalle, QStringLiteral("InvFinal"))};
  CerrarResultados(v.EntornoDatos(), *v.Contexto().sesion, inventarios);
}
