// The master-detail window's answers to the record toolbar around a save:
// the document identifier of a new record, the batch run as one transaction
// on the window's connection with the voucher number drawn inside it, the
// edit guard of ledger transactions, and the balance check whose verdict is
// kept in the transaction's Ok column.
#include <QGroupBox>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Decimal.h"

using zbt::ado::ValorSQL;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

bool Verdadero(const QVariant& v) { return v.isValid() && !v.isNull() && v.toDouble() != 0; }

bool EsTransacciones(const QString& tabla) { return tabla.trimmed().toLower() == QLatin1String("transacciones"); }

}  // namespace

// The window's connection may have gone since the last statement (killed in
// the middle of a save, the server restarted): the server undid what it
// held, and nothing written on it would reach the database. It is opened
// again, with the session's settings, once the user agrees, so the record
// still in the window is saved on it; without a connection the save stops,
// says so, and the record stays in the window.
bool frmMaestroDetalles::ConexionLista() {
  if (ed_->ReAbrirCN()) return true;
  zbt::ui::message(QStringLiteral("No se ha podido establecer conexión con el Servidor"), Buttons::Ok, Icon::Information,
                   QStringLiteral("Error de Conección"));
  return false;
}

void frmMaestroDetalles::AntesDeGuardar(ArgsCancelar& a) {
  if (!ConexionLista()) a.Cancel = true;
}

// Every new record but a container gets its document identifier, shown in
// its "Documento" field when the definition has one.
void frmMaestroDetalles::AntesDeInsertar(ArgsOk& a) {
  const QString tabla = FrmCfg->SeccionM().TablaPri;
  a.Ok = true;
  if (tabla.toUpper() == QLatin1String("CONTENEDORES")) return;
  QString id;
  if (!ed_->NuevoDoc(QString(), id, tabla, contexto_.sesion->PrefijoDocumentos)) {
    a.Ok = false;
    return;
  }
  Botones->ID = id;
  zbt::app::cCampoPtr cmp;
  if (FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("Documento"), cmp) && cmp && cmp->Index < Campos().Count())
    campo(cmp->Index).setTexto(id);
}

// The batch as one transaction of the window's connection; a new voucher's
// number is drawn by the first statement that asks for it, inside that
// transaction, so a save that fails gives the number back.
void frmMaestroDetalles::GuardarScript(ArgsGuardarScript& a) {
  const Sesion& s = *contexto_.sesion;
  int caja = -1;
  if (a.EsNuevo && ManejaFuente) {
    a.FNTD = FUENTE.get();
    if (!FUENTE) {
      zbt::ui::message(QStringLiteral("No se ha definido un Comprobante Válido para este documento"));
      a.Cancel = true;
      return;
    }
    caja = FUENTE->ManejaResoluciones() ? s.CajaActiva : -1;
    QString texto;
    if (!FUENTE->ConfigConsec(s.CajaActiva, s.SucursalActiva, texto)) {
      zbt::ui::message(texto, Buttons::Ok, Icon::Information, QStringLiteral("Configuración de Comprobantes"));
      a.Cancel = true;
      return;
    }
  }
  zbt::ado::ZbtADO& ed = *ed_;
  zbt::ado::ZbtFuente* fuente = FUENTE.get();
  const int sucursal = s.SucursalActiva;
  const NumeroDocumento numero = fuente ? NumeroDocumento([&ed, fuente, sucursal, caja](QString& error) {
    const QString n = ed.NuevoComprobante(fuente, sucursal, caja, error);
    return n == QLatin1String("ERROR") ? QString() : n;
  })
                                        : NumeroComprobante(ed, tdForm_, sucursal, caja);
  a.Cancel = !EjecutarLoteGuardar(ed, *a.vSQL, a.EsNuevo, numero, true);
  if (!a.Cancel) return;
  zbt::ui::PersonalRequest r;
  r.title = QStringLiteral("Error Guardando Regsitro");
  r.message = QStringLiteral("Ocurrio el error No. %1: %2\r\n\r\nEl registro no se guardo. Para ver la Sentencia SQL haga Click en el Logo")
                  .arg(ed.LastErrorNumber())
                  .arg(ed.LastErrorDesc());
  r.buttons = QStringLiteral("Aceptar");
  r.buttonWidth = 6000;
  r.defaultIndex = 1;
  r.cancelIndex = 1;
  r.sql = ed.LastErrorSQL();
  zbt::ui::dialogs().personal(r);
}

// An approved ledger transaction is not edited; a pre-approved one loses its
// pre-approval first (the month's pre-approved balances with it).
void frmMaestroDetalles::EditarRegistro(ArgsOk& a) {
  zbt::app::cCampoPtr cmp;
  if (!EsTransacciones(FrmCfg->SeccionM().TablaPri) ||
      !FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("TipoComprobante"), cmp))
    return;
  const QString id = Botones->IdRS.toString();
  const auto rs = ed_->OpenRS(QStringLiteral("SELECT IdTransaccion, IF(ISNULL(Aprobado),0,Aprobado)Aprobado, "
                                             "IF(ISNULL(PreAprobado),0,PreAprobado)PreAprobado, Sucursal, "
                                             "IF(ISNULL(Mes),'',Mes)Mes, Fecha FROM transacciones WHERE IdTransaccion = ") +
                              ValorSQL(id));
  if (!rs) {
    a.Ok = false;
    zbt::ui::message(QStringLiteral("Ocurrió un error Obteniendo inform|ación de Aprobación del Dcoumento. Consulte a Soporte Técnico"),
                     Buttons::Ok, Icon::Critical, QStringLiteral("Error inesperado"));
    return;
  }
  if (rs->recordCount() <= 0) return;
  const bool aprobado = Verdadero(rs->value(QStringLiteral("Aprobado")));
  const bool preAprobado = Verdadero(rs->value(QStringLiteral("PreAprobado")));
  QString mes = rs->value(QStringLiteral("Mes")).toString();
  if (mes.isEmpty()) {
    const QVariant fecha = rs->value(QStringLiteral("Fecha"));
    if (fecha.isNull() || !fecha.isValid()) {
      zbt::ui::message(QStringLiteral("Este Dcoumento no tiene Fecha ni Codigo de Mes"));
    } else if (QString::number(fecha.toDate().year()) != Programa().AnioBD) {
      zbt::ui::message(QStringLiteral("La fecha de este documento no pertenece a este Año"));
    } else {
      const QDate f = fecha.toDate();
      mes = QString::number(f.year() % 100).rightJustified(2, QLatin1Char('0')) +
            QString::number(f.month()).rightJustified(2, QLatin1Char('0'));
      ed_->ExecuteSQL(QStringLiteral("UPDATE transacciones SET Mes = ") + ValorSQL(mes) +
                      QStringLiteral(" WHERE IdTransaccion = ") + ValorSQL(id));
    }
  }
  // The approval is checked whatever the month: a transaction dated outside
  // the year is still refused once approved.
  if (aprobado) {
    zbt::ui::message(QStringLiteral("EsteDocumento ya fué Aprobado y no se puede Modificar"));
    a.Ok = false;
    return;
  }
  if (!preAprobado) return;
  MensajeEstado(QStringLiteral("Revirtiendo PreAprobacion"));
  Scripts& motor = contexto_.sesion->Cache<Scripts>();
  ScriptPtr guion = motor.IdScr(QStringLiteral("RevertirPreAprobacion"), QStringLiteral("RES"));
  bool ok = guion && guion->Ok;
  if (ok) {
    const auto dar = [&](const QString& nombre, const QVariant& valor) {
      if (auto* p = guion->ObtenerParametro(nombre)) p->setValor(valor);
    };
    dar(QStringLiteral("Sucursal"), contexto_.sesion->SucursalActiva);
    dar(QStringLiteral("Mes"), mes);
    dar(QStringLiteral("IDTRAN"), id);
    ok = motor.GenerarSQL(*guion);
  }
  if (ok) guion->Ejecutar(*ed_, ok);
  MensajeEstado(ok ? QStringLiteral("Se ha Revertido PreAprobacion de manera exitosa")
                   : QStringLiteral("No se pudo Revertr PreAprobacion. Consulte a Soporte Tecnico"));
  a.Ok = ok;
}

void frmMaestroDetalles::DespuesDeCancelar() { VerificarBalance(true); }

void frmMaestroDetalles::VerificarBalance(bool avisar) {
  TextoMensaje.clear();
  if (!EsTransacciones(Botones->TablaPri())) return;
  bool valida = false;
  if (!BalanceTransaccion(valida)) return;
  MostrarEstado(valida, avisar);
}

// The verdict on the shown transaction (for opening balances, on all of the
// branch's together), stored in Ok as -1 or 0.
bool frmMaestroDetalles::BalanceTransaccion(bool& valida) {
  valida = false;
  const auto rs1 = Botones->ConjuntoDatos();
  if (!rs1 || !zbt::ado::zbtAdoBL().ExisteCampoRS(rs1, QStringLiteral("TipoComprobante"))) return false;
  tipoComprobanteForm_ = rs1->recordCount() > 0 ? rs1->value(QStringLiteral("TipoComprobante")).toString().toUpper() : QString();
  const bool inicial = tipoComprobanteForm_ == QLatin1String("IN");
  const QString sucursal = QString::number(contexto_.sesion->SucursalActiva);
  const QString id = Botones->IdRS.toString().trimmed();
  const QString sumas = QStringLiteral("SELECT CodTransaccion, SUM((Debito - Credito) * Cambio) Diferencia,  "
                                       "SUM((Debito + Credito) * Cambio) Total FROM ");
  const QString consulta =
      inicial ? sumas + QStringLiteral("transacciones t JOIN diario d ON IdTransaccion =  CodTransaccion \r\nWHERE NOT ANULADO AND "
                                       "TipoComprobante = 'IN' AND t.Sucursal = ") +
                    sucursal + QStringLiteral(" GROUP BY TipoComprobante")
              : sumas + QStringLiteral("diario WHERE CodTransaccion = ") + ValorSQL(id) + QStringLiteral(" GROUP BY CodTransaccion");
  if (Programa().EnDepuracion) MostrarTexto(consulta);
  const auto rs = ed_->OpenRS(consulta);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error verificando que la transaccion estuviera Balanceada"));
    return false;
  }
  if (rs->recordCount() > 0 && !Botones->ANULADO()) {
    const QVariant diferencia = rs->value(QStringLiteral("Diferencia"));
    const QVariant total = rs->value(QStringLiteral("Total"));
    // Exact sums: a difference just under the tolerance must not round up to it.
    const auto exacto = [](const QVariant& v) {
      return zbt::vb::Decimal::parse(v.toString()).value_or(zbt::vb::Decimal::fromDouble(v.toDouble()));
    };
    const auto absoluto = [](const zbt::vb::Decimal& d) { return d.negative() ? -d : d; };
    if (diferencia.isNull() || !diferencia.isValid()) {
      TextoMensaje = QStringLiteral("Esta transaccion tiene uno o mas Asientos con Valor NULO en Debito, Credito o Cambio.");
    } else if (total.isNull() || exacto(total).isZero()) {
      TextoMensaje = QStringLiteral("El total de Debitos y Creditos de esta transaccion es CERO.");
    } else if (!exacto(diferencia).isZero() &&
               absoluto(exacto(diferencia)) >= zbt::vb::Decimal::fromDouble(Programa().ToleranciaDescuadre)) {
      TextoMensaje = QStringLiteral("Esta transaccion esta descuadrada, en algunos casos es viable llevar las diferencias al "
                                    "Aprovechamiento.");
    } else {
      valida = true;
    }
  }
  const QString veredicto = valida ? QStringLiteral("-1") : QStringLiteral("0");
  const QString actualizar =
      inicial ? QStringLiteral("UPDATE transacciones SET Ok = ") + veredicto +
                    QStringLiteral(" WHERE TipoComprobante = 'IN' AND Sucursal = ") + sucursal + QLatin1Char(';')
              : QStringLiteral("UPDATE transacciones SET Ok = ") + veredicto + QStringLiteral(" WHERE IdTransaccion = ") +
                    ValorSQL(id) + QLatin1Char(';');
  if (Programa().EnDepuracion) MostrarTexto(actualizar);
  if (!ed_->ExecuteSQL(actualizar))
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras intentaba Actualizar el campo Ok en la tabla << transacciones >>"));
  return true;
}

void frmMaestroDetalles::MostrarEstado(bool valida, bool avisar) {
  if (Botones->ANULADO()) {
    lblBalanceo->hide();
    lblEstadoTrans->setText(QStringLiteral("TRANSACCION ANULADA"));
    lblEstadoTrans->show();
  } else if (valida) {
    lblEstadoTrans->hide();
    lblEstadoTrans->clear();
    lblBalanceo->hide();
  } else if (tipoComprobanteForm_ == QLatin1String("IN")) {
    lblBalanceo->resize(zbt::ui::twipsToPixels(7000), lblBalanceo->height());
    lblBalanceo->show();
  } else {
    if (avisar)
      zbt::ui::message(TextoMensaje + QStringLiteral("\r\n\r\nSe ha guardado como una TRANSACION TEMPORAL pero debe corregir esta "
                                                     "inconsistencias para que el sistema la Acepte como valida"),
                       Buttons::Ok, Icon::Information, QStringLiteral("Transaccion Temporal"));
    TextoMensaje.clear();
    lblEstadoTrans->setText(QStringLiteral("TRANSACCION TEMPORAL"));
    lblEstadoTrans->show();
  }
}

// The state of the shown record on the transactions panel; a window with a
// voucher type checks the balance of each transaction it shows.
void frmMaestroDetalles::SeMovio() {
  lblEstadoTrans->hide();
  const auto rs = Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() <= 0 || rs->bof() || rs->eof()) return;
  if ((Formulario == QLatin1String("04_03") || Formulario == QLatin1String("04_09")) &&
      zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("Ok")) && !Verdadero(rs->value(QStringLiteral("Ok")))) {
    lblEstadoTrans->setText(QStringLiteral("Transacción TEMPORAL"));
    lblEstadoTrans->show();
  }
  if (!ManejaFuente) return;
  if (zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("TipoComprobante")))
    tipoComprobanteForm_ = rs->value(QStringLiteral("TipoComprobante")).toString().toUpper();
  if (zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("ANULADO"))) {
    if (Botones->ANULADO()) {
      TextoMensaje.clear();
      lblEstadoTrans->setText(QStringLiteral("TRANSACCION ANULADA"));
      lblEstadoTrans->show();
    } else {
      lblEstadoTrans->hide();
      lblEstadoTrans->clear();
      lblBalanceo->hide();
    }
    return;
  }
  TextoMensaje.clear();
  bool valida = false;
  if (BalanceTransaccion(valida)) MostrarEstado(valida, false);
}
