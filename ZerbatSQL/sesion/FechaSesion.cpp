/*
 * Moves the session to another working date and keeps everything computed from it in step.
 * FechaPrg makes its checks first, then Derivar fills the session fields, the parameters and the
 * report control, and last the server session gets the same values through one SET statement. That
 * order matters: the period query reads the date already stored in the session, and the SET
 * statement reads the fields Derivar has just filled. Other code can ask the year and open-window
 * questions without changing anything.
 */
#include "FechaSesion.h"

#include <QApplication>
#include <QWidget>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/CodigoMes.h"
#include "ZerbatSQL/sesion/ParametrosSesion.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

namespace {

const QString kMsgMesInicial = QStringLiteral(
    "Esta intentando establecer una Fecha Inferior al Mes Inicial, Consulte al Administrador de Sistema");
const QString kMsgFormsAbiertos =
    QStringLiteral("Tiene Formularios de datos Abiertos, debe cerrarlos primero para poder cambiar el Mes");
const QString kMsgOtroAnio = QStringLiteral("Esta tratando de Establecer una fecha de un Año diferente");

QString Comillas(const QDate& d) { return QLatin1Char('\'') + FechaSQL(d) + QLatin1Char('\''); }

// Matches the object name or the class name, ignoring case, so a window named frmMenu is skipped
// whatever its class.
bool EsVentanaExcluida(const QWidget* w) {
  static const QStringList excluidas{QStringLiteral("PRINCIPAL"), QStringLiteral("FRMMENU"),
                                     QStringLiteral("FRMPREVIEW")};
  return excluidas.contains(w->objectName().toUpper()) ||
         excluidas.contains(QString::fromLatin1(w->metaObject()->className()).toUpper());
}

// Assumes a date already accepted by FechaPrg and checks nothing itself. FechaPrograma is set
// first because BuscarPeriodoActivo reads it at the end.
void Derivar(const QDate& d, const QString& Bandera) {
  auto& g = SesionActual();
  g.FechaPrograma = d;
  // The working year only: the year of the session's database (AnioSesion)
  // is the login's, and with a database per year no other year gets here.
  Programa().AnioBD = QString::number(d.year());
  if (AnfitrionVentanas* anfitrion = Programa().Anfitrion)
    if (QObject* reportes = anfitrion->ZbtPrinterCOM1()) reportes->setProperty("FechaSesion", d);
  FijarParametroApp(SesionActual(), QStringLiteral("FechaProg"), d);
  SesionActual().ParametrosPrg.setParametroPrg(QStringLiteral("FechaProg"), d);

  // Bandera serves only as a flag: any text in it selects MesInicial, not the month it names.
  g.MesActivo = Bandera.isEmpty() ? CodigoMes(d) : g.MesInicial;
  g.MesAnterior = MesAnteriorDe(g.MesActivo);
  FijarParametroApp(SesionActual(), QStringLiteral("MesAbierto"), g.MesActivo);
  SesionActual().ParametrosPrg.setParametroPrg(QStringLiteral("MesAbierto"), g.MesActivo);

  g.PrimerDiaAnio = QDate(d.year(), 1, 1);
  g.UltimoDiaAnio = QDate(d.year(), 12, 31);
  g.PrimerDiaMes = QDate(d.year(), d.month(), 1);
  g.UltimoDiaMes = CalcularFinMes(d);
  g.PeriodoActivo = BuscarPeriodoActivo();
}

}  // namespace

QString SentenciaVariablesSesion() {
  const auto& g = SesionActual();
  return QStringLiteral("SET @FechaProg = ") + Comillas(g.FechaPrograma) + QStringLiteral(", @FechaPrg = ") +
         Comillas(g.FechaPrograma) + QStringLiteral(", @PERIODO = ") + zbt::ado::ValorSQL(g.PeriodoActivo) +
         QStringLiteral(", @MesACT = ") + zbt::ado::ValorSQL(g.MesActivo) + QStringLiteral(", @PDA = ") +
         Comillas(g.PrimerDiaAnio) + QStringLiteral(", @UDA = ") + Comillas(g.UltimoDiaAnio) +
         QStringLiteral(", @PDM = ") + Comillas(g.PrimerDiaMes) + QStringLiteral(", @UDM = ") +
         Comillas(g.UltimoDiaMes);
}

bool FechaPrg(const QString& Bandera, const QDate& Fecha) {
  auto& g = SesionActual();
  const QString mes = CodigoMes(Fecha);
  bool refusada = false;
  // Month codes are compared as text, so they must sort in calendar order. An empty MesInicial
  // sets no lower limit. A refusal here does not return yet, so the user also hears about open
  // windows in the same attempt.
  if (!g.MesInicial.isEmpty() && g.MesInicial > mes) {
    zbt::ui::message(kMsgMesInicial);
    refusada = true;
  }
  // Moving within the active month leaves data windows open; a changed month or a non-empty
  // Bandera requires them closed.
  if ((mes != g.MesActivo || !Bandera.isEmpty()) && !ValidarFD()) {
    zbt::ui::message(kMsgFormsAbiertos);
    refusada = true;
  }
  if (refusada) return false;
  if (AnioDeOtraBase(Fecha)) {
    zbt::ui::message(kMsgOtroAnio);
    return false;
  }

  // Nothing has changed up to here, so a refusal leaves the session intact. A date in the initial
  // month is replaced by the CalcularFinMes date, the one also stored as UltimoDiaMes.
  Derivar(mes == g.MesInicial ? CalcularFinMes(Fecha) : Fecha, Bandera);

  zbt::ado::ZbtADO* ed = SesionActual().fmED;
  if (ed && ed->CN()) ed->ExecuteSQL(SentenciaVariablesSesion());

  MensajeEstado(QStringLiteral("Se cambio la fecha solo para esta Sesion"), 1);
  MensajeEstado(QStringLiteral("Fecha: ") + g.FechaPrograma.toString(QStringLiteral("dd/MM/yyyy")), 4);
  return true;
}

QString MensajeOtroAnio() { return kMsgOtroAnio; }

bool AnioDeOtraBase(const QDate& Fecha) {
  const auto& p = Programa();
  // With AnioSesion "2024", 03/01/2025 belongs to another database. An invalid date has year 0 and
  // is refused too. Without a database per year the answer is false for any date.
  return p.BDPorAnio && QString::number(Fecha.year()) != p.AnioSesion.trimmed();
}

bool ValidarFD() {
  // Looks at every widget that exists, hidden ones included, so a data window that is closed but
  // not destroyed still blocks the change.
  for (QWidget* w : QApplication::allWidgets()) {
    const QVariant marca = w->property("EsFormDatos");
    if (!marca.isValid() || EsVentanaExcluida(w)) continue;
    if (marca.toBool()) return false;
  }
  return true;
}

QString BuscarPeriodoActivo() {
  zbt::ado::ZbtADO* ed = SesionActual().fmED;
  if (!ed) return QStringLiteral("0000");
  const QString f = Comillas(SesionActual().FechaPrograma);
  // Both ends of a period are inclusive. If several periods cover the date, the first row returned
  // is used.
  auto rs = ed->OpenRS(QStringLiteral("SELECT * FROM periodos where fechaInicial <= date(") + f +
                       QStringLiteral(") and FechaFinal >= date(") + f + QStringLiteral(")"));
  if (!rs || rs->recordCount() == 0) {
    if (!rs && Programa().EnDepuracion)
      zbt::ui::message(QStringLiteral("No hay un Periodo Activo para esta Fecha ") +
                       SesionActual().FechaPrograma.toString(QStringLiteral("dd/MM/yyyy")));
    return QStringLiteral("0000");
  }
  return rs->value(QStringLiteral("IdPeriodo")).toString();
}
