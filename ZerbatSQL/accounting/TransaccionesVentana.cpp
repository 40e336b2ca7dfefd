// The ledger transactions in the master-detail window: the edit guard of
// an approved or pre-approved transaction, the balance check whose verdict
// is kept in the transaction's Ok column and shown on the transactions
// panel, the opening balances imported from a workbook (panel 3) and the
// accounts of a payment type (a double click on its rows). Registered by
// RegistrarComportamientosContabilidad().
#include "ZerbatSQL/accounting/TransaccionesVentana.h"

#include <QDir>
#include <QLabel>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/data/Libros.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Dates.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Numbers.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::Literal;
using zbt::ado::ValorSQL;
using zbt::vb::isFlagSet;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

// One row of the opening-balances sheet: C date, E account, F concept,
// G signed amount, I third party (the grouping key).
struct FilaSaldo {
  int fila = 0;
  QDate fecha;
  QString cuenta, concepto, monto, tercero;
};

const QString kHojaSaldos = QStringLiteral("SaldosIN");

QDate FechaCelda(const zbt::workbook::Sheet& hoja, int fila) {
  const QVariant v = hoja.value(fila, 3);
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  const QString texto = hoja.text(fila, 3).trimmed();
  if (texto.isEmpty() || !zbt::vb::IsDate(texto)) return {};
  return zbt::vb::CDate(texto).date();
}

// The amount as a plain number with "." as decimal point; "" when the cell
// is empty or holds no number.
QString MontoCelda(const zbt::workbook::Sheet& hoja, int fila) {
  const QVariant v = hoja.value(fila, 7);
  if (v.typeId() == QMetaType::Double) return zbt::ado::Literal(v);
  const QString numero = NormalizarNumero(hoja.text(fila, 7).trimmed());
  return zbt::ado::NumeroSQL(numero) == QLatin1String("NULL") || numero.isEmpty() ? QString() : numero;
}

// The rows under the header row of the used range; rows without an amount
// are left out (they carry no balance).
std::vector<FilaSaldo> LeerSaldos(const zbt::workbook::Sheet& hoja, const RangoCeldas& rango) {
  std::vector<FilaSaldo> filas;
  for (int r = rango.FilaIni + 1; r <= rango.FilaFin; ++r) {
    FilaSaldo f{r, FechaCelda(hoja, r), hoja.text(r, 5).trimmed(), hoja.text(r, 6), MontoCelda(hoja, r), hoja.text(r, 9).trimmed()};
    if (!f.monto.isEmpty()) filas.push_back(f);
  }
  return filas;
}

// Opening balances from the sheet "SaldosIN": each run of consecutive rows
// of one third party becomes a transaction of type "IN" of the active month
// with one journal line per row. The whole sheet is one transaction: a row
// the server refuses leaves the ledger as it was, so the import can simply
// be run again once the sheet is mended.
bool ImportarSaldos(frmMaestroDetalles& v, const std::vector<FilaSaldo>& filas);

void ImportarSaldosIniciales(frmMaestroDetalles& v) {
  zbt::ui::FileRequest pedido;
  pedido.title = QStringLiteral("Importar Saldos Iniciales");
  pedido.filter = QStringLiteral("MS Excel (*.xls)|*.xls|MS Excel (*.xlsx)|*.xlsx");
  pedido.folder = QDir(RutaApp()).filePath(QStringLiteral("Excel"));
  const zbt::ui::FileResult elegido = zbt::ui::dialogs().openFile(pedido);
  if (elegido.cancelled() || elegido.path.isEmpty()) return;
  RangoCeldas rango;
  if (!LeerRangoLibro(elegido.path, rango, kHojaSaldos)) {
    zbt::ui::message(QStringLiteral("No existe una hoja llamada SaldosIN"));
    return;
  }
  const auto libro = zbt::workbook::Workbook::open(elegido.path);
  const zbt::workbook::Sheet* hoja = libro ? libro->findSheet(kHojaSaldos) : nullptr;
  if (!hoja) {
    zbt::ui::message(QStringLiteral("No existe una hoja llamada SaldosIN"));
    return;
  }
  if (ImportarSaldos(v, LeerSaldos(*hoja, rango))) zbt::ui::message(QStringLiteral("Proceso Terminado"));
}

bool ImportarSaldos(frmMaestroDetalles& v, const std::vector<FilaSaldo>& filas) {
  zbt::ado::ZbtADO& ed = v.EntornoDatos();
  const Sesion& s = *v.Contexto().sesion;
  for (;;) {
    zbt::ado::TransaccionADO t(ed);
    if (!t.Iniciada()) {
      zbt::ui::message(zbt::ui::errorPromptText(zbt::ado::ErrorDelEntorno(ed)));
      return false;
    }
    zbt::ui::StepResult resultado = zbt::ui::StepResult::Done;
    // Runs one statement of row fila; Retry or Abort (the guard rolls back).
    auto paso = [&](int fila, const std::function<bool()>& accion) {
      zbt::ui::StepOptions opciones;
      opciones.inTransaction = true;
      opciones.rollback = [&t] { t.Deshacer(); };
      resultado = zbt::ui::runStep(
          [&]() -> std::optional<zbt::ui::StepError> {
            if (ed.TransaccionIniciada() && accion() && ed.TransaccionIniciada()) return std::nullopt;
            zbt::ui::StepError e = zbt::ado::ErrorDelEntorno(ed);
            e.transactionLost = e.transactionLost || !ed.TransaccionIniciada();
            e.description += QStringLiteral(" (fila %1 de la hoja)").arg(fila);
            return e;
          },
          opciones);
      return resultado == zbt::ui::StepResult::Done;
    };
    QString anterior, idTransaccion;
    bool primera = true;
    bool completo = true;
    for (const FilaSaldo& f : filas) {
      MensajeEstado(QStringLiteral("Procesando Linea %1").arg(f.fila), 1);
      if (primera || f.tercero != anterior) {
        primera = false;
        long n = 0;
        QString numero;
        completo = paso(f.fila, [&] {
          n = ed.TablaConsec(QStringLiteral("transacciones"));
          if (n <= 0) return false;
          numero = NuevoIdTD(ed, s, QStringLiteral("IN"));
          if (numero.isEmpty() || zbt::ado::NumeroSQL(numero) == QLatin1String("NULL")) return false;
          idTransaccion = s.PrefijoDocumentos.isEmpty() ? QString::number(n)
                                                        : s.PrefijoDocumentos + QLatin1Char('-') + QString::number(n);
          return ed.ExecuteSQL(QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, "
                                              "Concepto, Modulo, Mes, Conte, Documento, Auto, Orden) VALUES (%1, 'IN', %2, %3, "
                                              "%4, 4, %5, '', 0, -1, %6);")
                                   .arg(ValorSQL(idTransaccion), zbt::ado::NumeroSQL(numero),
                                        zbt::ado::LiteralFecha(f.fecha, {u'/'}), ValorSQL(f.concepto), ValorSQL(s.MesActivo))
                                   .arg(n));
        });
        if (!completo) break;
      }
      completo = paso(f.fila, [&] {
        const long m = ed.TablaConsec(QStringLiteral("diario"));
        if (m <= 0) return false;
        return ed.ExecuteSQL(QStringLiteral("INSERT INTO diario (CodTransaccion, Cuenta, Concepto, Debito, Credito, Cambio, "
                                            "Tercero, Puesto, Fecha, EsPrincipal, Orden, Asiento) VALUES (%1, %2, %3, %4, 0, 1, "
                                            "%5, 0, %6, -1, %7, %8);")
                                 .arg(ValorSQL(idTransaccion), ValorSQL(f.cuenta), ValorSQL(f.concepto), f.monto,
                                      ValorSQL(f.tercero), zbt::ado::LiteralFecha(f.fecha, {u'/'}))
                                 .arg(m)
                                 .arg(ValorSQL(idTransaccion + QLatin1Char('-') + QString::number(m))));
      });
      if (!completo) break;
      anterior = f.tercero;
    }
    MensajeEstado(QString(), 1);
    if (completo) {
      if (t.Confirmar()) return true;
      zbt::ui::message(zbt::ui::errorPromptText(zbt::ado::ErrorDelEntorno(ed)));
      return false;
    }
    t.Deshacer();
    if (resultado != zbt::ui::StepResult::RunAgain) return false;
  }
}


bool EsTransacciones(const QString& tabla) { return tabla.trimmed().toLower() == QLatin1String("transacciones"); }

// An approved ledger transaction is not edited; a pre-approved one loses its
// pre-approval first (the month's pre-approved balances with it).
void EditarTransaccion(frmMaestroDetalles& v, ArgsOk& a) {
  zbt::app::cCampoPtr cmp;
  if (!EsTransacciones(v.FrmCfg->SeccionM().TablaPri) ||
      !v.FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("TipoComprobante"), cmp))
    return;
  const QString id = v.Botones->IdRS.toString();
  const auto rs = v.EntornoDatos().OpenRS(QStringLiteral("SELECT IdTransaccion, IF(ISNULL(Aprobado),0,Aprobado)Aprobado, "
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
  const bool aprobado = isFlagSet(rs->value(QStringLiteral("Aprobado")));
  const bool preAprobado = isFlagSet(rs->value(QStringLiteral("PreAprobado")));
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
      v.EntornoDatos().ExecuteSQL(QStringLiteral("UPDATE transacciones SET Mes = ") + ValorSQL(mes) +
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
  Scripts& motor = v.Contexto().sesion->Cache<Scripts>();
  ScriptPtr guion = motor.IdScr(QStringLiteral("RevertirPreAprobacion"), QStringLiteral("RES"));
  bool ok = guion && guion->Ok;
  if (ok) {
    const auto dar = [&](const QString& nombre, const QVariant& valor) {
      if (auto* p = guion->ObtenerParametro(nombre)) p->setValor(valor);
    };
    dar(QStringLiteral("Sucursal"), v.Contexto().sesion->SucursalActiva);
    dar(QStringLiteral("Mes"), mes);
    dar(QStringLiteral("IDTRAN"), id);
    ok = motor.GenerarSQL(*guion);
  }
  if (ok) guion->Ejecutar(v.EntornoDatos(), ok);
  MensajeEstado(ok ? QStringLiteral("Se ha Revertido PreAprobacion de manera exitosa")
                   : QStringLiteral("No se pudo Revertr PreAprobacion. Consulte a Soporte Tecnico"));
  a.Ok = ok;
}

// The verdict on the shown transaction (for opening balances, on all of the
// branch's together), stored in Ok as -1 or 0.
bool BalanceTransaccion(frmMaestroDetalles& v, bool& valida);
void MostrarEstado(frmMaestroDetalles& v, bool valida, bool avisar);

// After a save or a cancel: the balance of the shown transaction, the user
// told of an unbalanced one.
void VerificarBalance(frmMaestroDetalles& v) {
  v.TextoBalance.clear();
  if (!EsTransacciones(v.Botones->TablaPri())) return;
  bool valida = false;
  if (!BalanceTransaccion(v, valida)) return;
  MostrarEstado(v, valida, true);
}

// The verdict on the shown transaction (for opening balances, on all of the
// branch's together), stored in Ok as -1 or 0.
bool BalanceTransaccion(frmMaestroDetalles& v, bool& valida) {
  valida = false;
  const auto rs1 = v.Botones->ConjuntoDatos();
  if (!rs1 || !zbt::ado::zbtAdoBL().ExisteCampoRS(rs1, QStringLiteral("TipoComprobante"))) return false;
  v.TipoComprobanteForm = rs1->recordCount() > 0 ? rs1->value(QStringLiteral("TipoComprobante")).toString().toUpper() : QString();
  const bool inicial = v.TipoComprobanteForm == QLatin1String("IN");
  const QString sucursal = QString::number(v.Contexto().sesion->SucursalActiva);
  const QString id = v.Botones->IdRS.toString().trimmed();
  const QString sumas = QStringLiteral("SELECT CodTransaccion, SUM((Debito - Credito) * Cambio) Diferencia,  "
                                       "SUM((Debito + Credito) * Cambio) Total FROM ");
  const QString consulta =
      inicial ? sumas + QStringLiteral("transacciones t JOIN diario d ON IdTransaccion =  CodTransaccion \r\nWHERE NOT ANULADO AND "
                                       "TipoComprobante = 'IN' AND t.Sucursal = ") +
                    sucursal + QStringLiteral(" GROUP BY TipoComprobante")
              : sumas + QStringLiteral("diario WHERE CodTransaccion = ") + ValorSQL(id) + QStringLiteral(" GROUP BY CodTransaccion");
  if (Programa().EnDepuracion) MostrarTexto(consulta);
  const auto rs = v.EntornoDatos().OpenRS(consulta);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error verificando que la transaccion estuviera Balanceada"));
    return false;
  }
  if (rs->recordCount() > 0 && !v.Botones->ANULADO()) {
    const QVariant diferencia = rs->value(QStringLiteral("Diferencia"));
    const QVariant total = rs->value(QStringLiteral("Total"));
    // Exact sums: a difference just under the tolerance must not round up to it.
    const auto exacto = [](const QVariant& v) {
      return zbt::vb::Decimal::parse(v.toString()).value_or(zbt::vb::Decimal::fromDouble(v.toDouble()));
    };
    const auto absoluto = [](const zbt::vb::Decimal& d) { return d.negative() ? -d : d; };
    if (diferencia.isNull() || !diferencia.isValid()) {
      v.TextoBalance = QStringLiteral("Esta transaccion tiene uno o mas Asientos con Valor NULO en Debito, Credito o Cambio.");
    } else if (total.isNull() || exacto(total).isZero()) {
      v.TextoBalance = QStringLiteral("El total de Debitos y Creditos de esta transaccion es CERO.");
    } else if (!exacto(diferencia).isZero() &&
               absoluto(exacto(diferencia)) >= zbt::vb::Decimal::fromDouble(Programa().ToleranciaDescuadre)) {
      v.TextoBalance = QStringLiteral("Esta transaccion esta descuadrada, en algunos casos es viable llevar las diferencias al "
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
  if (!v.EntornoDatos().ExecuteSQL(actualizar))
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras intentaba Actualizar el campo Ok en la tabla << transacciones >>"));
  return true;
}

void MostrarEstado(frmMaestroDetalles& v, bool valida, bool avisar) {
  if (v.Botones->ANULADO()) {
    v.lblBalanceo->hide();
    v.lblEstadoTrans->setText(QStringLiteral("TRANSACCION ANULADA"));
    v.lblEstadoTrans->show();
  } else if (valida) {
    v.lblEstadoTrans->hide();
    v.lblEstadoTrans->clear();
    v.lblBalanceo->hide();
  } else if (v.TipoComprobanteForm == QLatin1String("IN")) {
    v.lblBalanceo->resize(zbt::ui::twipsToPixels(7000), v.lblBalanceo->height());
    v.lblBalanceo->show();
  } else {
    if (avisar)
      zbt::ui::message(v.TextoBalance + QStringLiteral("\r\n\r\nSe ha guardado como una TRANSACION TEMPORAL pero debe corregir esta "
                                                     "inconsistencias para que el sistema la Acepte como valida"),
                       Buttons::Ok, Icon::Information, QStringLiteral("Transaccion Temporal"));
    v.TextoBalance.clear();
    v.lblEstadoTrans->setText(QStringLiteral("TRANSACCION TEMPORAL"));
    v.lblEstadoTrans->show();
  }
}

// The state of the shown record on the transactions panel; a window with a
// voucher type checks the balance of each transaction it shows.
void SeMovioTransaccion(frmMaestroDetalles& v) {
  v.lblEstadoTrans->hide();
  const auto rs = v.Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() <= 0 || rs->bof() || rs->eof()) return;
  if ((v.Formulario == QLatin1String("04_03") || v.Formulario == QLatin1String("04_09")) &&
      zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("Ok")) && !isFlagSet(rs->value(QStringLiteral("Ok")))) {
    v.lblEstadoTrans->setText(QStringLiteral("Transacción TEMPORAL"));
    v.lblEstadoTrans->show();
  }
  if (!v.ManejaFuente) return;
  if (zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("TipoComprobante")))
    v.TipoComprobanteForm = rs->value(QStringLiteral("TipoComprobante")).toString().toUpper();
  if (zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("ANULADO"))) {
    if (v.Botones->ANULADO()) {
      v.TextoBalance.clear();
      v.lblEstadoTrans->setText(QStringLiteral("TRANSACCION ANULADA"));
      v.lblEstadoTrans->show();
    } else {
      v.lblEstadoTrans->hide();
      v.lblEstadoTrans->clear();
      v.lblBalanceo->hide();
    }
    return;
  }
  v.TextoBalance.clear();
  bool valida = false;
  if (BalanceTransaccion(v, valida)) MostrarEstado(v, valida, false);
}

// The payment types' definition: a double click on a row opens the accounts
// of that payment type in a master window of their own.
void CuentasFormaPago(frmMaestroDetalles& v, ArgsDobleClick& a) {
  const auto app = v.Contexto().aplicacion;
  if (!app) return;
  // The definition is read anew and dropped again once the window holds it:
  // its statement carries this key and must not reach the next opening.
  const zbt::app::cFormularioPtr f = app->DefinicionNueva(QStringLiteral("04_97"));
  if (!f) return;
  auto& m = f->SeccionM();
  m.TipoSQL = QStringLiteral("SQL");
  m.SQL = QStringLiteral("SELECT * FROM 04_TD_FP_Cuentas WHERE IdTDFP = ") + Literal(a.VrLlave.toString()) + QLatin1Char(';');
  m.SqlForm.clear();
  m.ObjetoSQL = QStringLiteral("04_TD_FP_Cuentas");
  m.PermitirADD = m.PermitirEDIT = m.PermitirDELETE = true;
  f->FiltroWhere.clear();
  v.AbrirVentana(QStringLiteral("frmMaestro"), f);
}

}  // namespace

void RegistrarTransaccionesVentana() {
  Comportamiento transacciones;
  transacciones.maestroDetalles.EditarRegistro = EditarTransaccion;
  transacciones.maestroDetalles.TrasGuardar = VerificarBalance;
  transacciones.maestroDetalles.DespuesDeCancelar = VerificarBalance;
  RegistrarComportamiento(Por::Tabla, QStringLiteral("transacciones"), transacciones);
  // The state of every record shown, for any window with a voucher type.
  Comportamiento estado;
  estado.maestroDetalles.SeMovio = SeMovioTransaccion;
  RegistrarComportamientoGeneral(estado);
  // The opening-balances voucher type of its definition.
  Comportamiento inicial;
  inicial.maestroDetalles.AlCargar = [](frmMaestroDetalles& v) {
    zbt::app::cCampoPtr cmp;
    if (v.CampoWhere.toUpper() != QLatin1String("TIPOCOMPROBANTE") &&
        v.FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("TipoComprobante"), cmp) && cmp && cmp->ValorPred.isEmpty())
      cmp->ValorPred = QStringLiteral("IN");
  };
  RegistrarComportamiento(Por::Codigo, QStringLiteral("C0631"), inicial);
  // The payment types' definition, by the code the window shows at the click.
  Comportamiento formasPago;
  formasPago.maestroDetalles.DobleClicDetalle = [](frmMaestroDetalles& v, ArgsDobleClick& a) {
    if (v.Formulario == QLatin1String("04_04")) CuentasFormaPago(v, a);
  };
  RegistrarComportamientoGeneral(formasPago);
  RegistrarComandoPanel(3, QStringLiteral("Importar..."), ImportarSaldosIniciales);
}
