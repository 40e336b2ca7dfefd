// The commands the master-detail window offers beside its record: opening
// balances from a workbook (panel 3), the commercial containers' commands
// (panel 6), the approval of the shown record (Ctrl+F5) and the accounts of
// a payment type (double click on its rows).
#include <QDialog>
#include <QDir>

#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/data/Libros.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/VentanaProvisional.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Dates.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::Literal;
using zbt::ado::ValorSQL;

// One row of the opening-balances sheet: C date, E account, F concept,
// G signed amount, I third party (the grouping key).
struct FilaSaldo {
  int fila = 0;
  QDate fecha;
  QString cuenta, concepto, monto, tercero;
};

namespace {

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

}  // namespace

// Opening balances from the sheet "SaldosIN": each run of consecutive rows
// of one third party becomes a transaction of type "IN" of the active month
// with one journal line per row. The whole sheet is one transaction: a row
// the server refuses leaves the ledger as it was, so the import can simply
// be run again once the sheet is mended.
void frmMaestroDetalles::cmdImportar_Click() {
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
  if (ImportarSaldos(LeerSaldos(*hoja, rango))) zbt::ui::message(QStringLiteral("Proceso Terminado"));
}

bool frmMaestroDetalles::ImportarSaldos(const std::vector<FilaSaldo>& filas) {
  zbt::ado::ZbtADO& ed = *ed_;
  const Sesion& s = *contexto_.sesion;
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
          numero = NuevoIdTD(ed, QStringLiteral("IN"));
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

// "Generar..." and "Costear...": the container of the shown record, in a
// model of its own for this command only. Regenerating the entries needs
// the record saved; costing runs whatever the record's state.
void frmMaestroDetalles::ComandoContenedor(bool generar) {
  if (generar && (Botones->EsNuevo() || Botones->EsEditado())) {
    zbt::ui::message(QStringLiteral("Debe guardar primero"));
    return;
  }
  zbt::ado::ZbtADO& ed = *Botones->EntornoDatos();
  cContenedor contenedor;
  contenedor.setTipoEmpresa(contexto_.sesion->CodTipoEmpresa);
  contenedor.ED = &ed;
  contenedor.setIdConte(Botones->IdRS.toString());
  QString numero, descripcion;
  if (generar)
    contenedor.GenerarEntrada(numero, descripcion, false);
  else
    contenedor.Costear(numero, descripcion);
  AvisarResultadoContenedor(ed, numero, descripcion);
}

// "PrecioVenta...": the sale-price settlement of the shown container, the
// definition "C0725" told which container through its parameter CONTENEDOR.
void frmMaestroDetalles::PrecioVentaContenedor() {
  const auto app = Programa().Aplicacion;
  const auto rs = Botones->ConjuntoDatos();
  if (!app || !rs || rs->bof() || rs->eof()) return;
  const QVariant salida = rs->fieldIndex(QStringLiteral("Salida")) >= 0 ? rs->value(QStringLiteral("Salida")) : QVariant();
  QString idItem = QStringLiteral("-1"), formPrg, codigo = QStringLiteral("C0725");
  app->AddForm(idItem, formPrg, codigo);
  const zbt::app::cFormularioPtr f = app->FormLoad();
  if (!f) {
    zbt::ui::message(QStringLiteral("No se cargo el Formulario"));
    return;
  }
  const QString titulo = QStringLiteral("Liquidar Precio de Venta - Salida: ") + salida.toString();
  f->Titulo = titulo;
  f->SeccionM().Titulo = titulo;
  if (!f->prmts) f->prmts = std::make_shared<zbt::basic::ZbtParametros>();
  if (!f->prmts->Existe(QStringLiteral("CONTENEDOR"))) {
    zbt::ui::message(QStringLiteral("Hay un error en la Llamada a este Formulario << C0725 >> "));
    return;
  }
  f->prmts->Item(QStringLiteral("CONTENEDOR")).setValor(salida);
  if (formPrg.isEmpty()) formPrg = f->FormPrg;
  if (formPrg.isEmpty()) formPrg = f->SeccionM().TieneSub ? QStringLiteral("frmMaestroDetalles") : QStringLiteral("frmMaestro");
  AbrirVentana(formPrg);
}

// Another window of the session beside this one, on the session's own data
// environment.
void frmMaestroDetalles::AbrirVentana(const QString& clase) {
  AnfitrionVentanas* anfitrion = contexto_.anfitrion;
  QWidget* w = CrearVentana(clase, {contexto_.sesion, edSesion_, anfitrion}, anfitrion ? anfitrion->VentanaPrincipal() : nullptr);
  if (!w) return;
  if (w->property("Cancelado").toBool()) {
    delete w;
    return;
  }
  if (anfitrion)
    anfitrion->MostrarHija(w);
  else
    w->show();
}

// Ctrl+F5: the approval dialog of the shown record, on this window's own
// data environment; nothing without a current record.
void frmMaestroDetalles::AbrirAprobacion() {
  const auto rs = Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() <= 0 || rs->eof() || rs->bof()) return;
  const auto& m = FrmCfg->SeccionM();
  QWidget* w = CrearVentana(QStringLiteral("dlgAP"), {contexto_.sesion, ed_.get(), contexto_.anfitrion}, this);
  auto* dialogo = qobject_cast<QDialog*>(w);
  if (!dialogo) {
    delete w;
    VentanaProvisional(QStringLiteral("dlgAP"), this).exec();
    return;
  }
  dialogo->setProperty("TablaPrincipal", m.TablaPri);
  dialogo->setProperty("CampoLlave", m.LlaveUnica);
  dialogo->setProperty("VrCampoLlave", Botones->IdRS);
  dialogo->exec();
  delete dialogo;
}

// The payment types' definition: a double click on a row opens the accounts
// of that payment type in a master window of their own.
void frmMaestroDetalles::RejillaEsp2_DobleClick(ArgsDobleClick& a) {
  if (Formulario != QLatin1String("04_04")) return;
  const auto app = Programa().Aplicacion;
  if (!app) return;
  // The definition is read anew and dropped again once the window holds it:
  // its statement carries this key and must not reach the next opening.
  QString idItem = QStringLiteral("-1"), formPrg, codigo = QStringLiteral("04_97");
  app->RemoveForm(codigo);
  app->AddForm(idItem, formPrg, codigo);
  const zbt::app::cFormularioPtr f = app->FormLoad();
  if (!f) return;
  auto& m = f->SeccionM();
  m.TipoSQL = QStringLiteral("SQL");
  m.SQL = QStringLiteral("SELECT * FROM 04_TD_FP_Cuentas WHERE IdTDFP = ") + Literal(a.VrLlave.toString()) + QLatin1Char(';');
  m.SqlForm.clear();
  m.ObjetoSQL = QStringLiteral("04_TD_FP_Cuentas");
  m.PermitirADD = m.PermitirEDIT = m.PermitirDELETE = true;
  f->FiltroWhere.clear();
  AbrirVentana(QStringLiteral("frmMaestro"));
  app->RemoveForm(codigo);
}
