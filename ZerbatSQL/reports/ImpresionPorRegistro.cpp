/*
 * Prints a report once per row of a view, giving each row a fresh generator. Imprimir reads the
 * definition, opens the view and walks its rows by position. Reading the definition and printing a
 * row run as steps under PasoImpresion, whose false result ends the work. Two flags link the loop
 * to its window: imprimiendo_ lets Cancelar() take effect, and cancelar_ holds the request until
 * the loop has processed events and asks the user.
 */
#include "ZerbatSQL/reports/ImpresionPorRegistro.h"

#include <QCoreApplication>
#include <functional>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/reports/DefinicionReporte.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/settings/IniFile.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/VbError.h"

namespace ui = zbt::ui;

namespace {

const QString kGeneral = QStringLiteral("General");

QString Leer(const QString& ruta, const QString& clave, const QVariant& defecto = QString()) {
  return zbt::settings::LeerINI(ruta, kGeneral, clave, defecto).trimmed();
}

}  // namespace

// The inner catch turns an ErrorReporte into a VbError before PasoConAviso sees it; other
// exceptions pass through unchanged.
bool PasoImpresion(const QString& Titulo, const std::function<void()>& Paso) {
  return PasoConAviso(Titulo, [&] {
    try {
      Paso();
    } catch (const zbt::report::ErrorReporte& e) {
      throw zbt::vb::VbError(e.Number(), e.Description());
    }
  });
}

ImpresionPorRegistro::ImpresionPorRegistro(Sesion& sesion, AnfitrionVentanas& anfitrion)
    : sesion_(sesion), anfitrion_(anfitrion) {}

void ImpresionPorRegistro::Cancelar() {
  // Outside the loop the request is dropped, so a late key leaves nothing pending.
  if (imprimiendo_) cancelar_ = true;
}

DefinicionPorRegistro ImpresionPorRegistro::LeerDefinicion(const OpcionesImpresion& opciones) {
  const QString rutaApp = zbt::basic::sistemaArchivos().RutaApp();
  const QString ruta = RutaDefinicion(rutaApp, opciones.FolderRpt, opciones.NombreRpt);
  DefinicionPorRegistro d;
  d.Reporte = Leer(ruta, QStringLiteral("Reporte"));
  d.OrigenSQL = Leer(ruta, QStringLiteral("OrigenSQL"));
  d.TipoOrigen = Leer(ruta, QStringLiteral("TipoOrigen"));
  // Without a report name there is no second definition to read, and TipoInforme stays 0.
  if (d.Reporte.isEmpty()) return d;
  QString rutaRegistro = RutaDefinicion(rutaApp, opciones.FolderRpt, d.Reporte);
  // A definition of the report table reaches the printer through "TMP": the
  // record's report goes there beside it, as the print options put the first.
  if (opciones.FolderRpt.compare(QLatin1String("TMP"), Qt::CaseInsensitive) == 0) {
    const QString copia = ExportarDefinicion(d.Reporte, QStringLiteral("RPT"), opciones.FolderRpt, QStringLiteral("ini"));
    // An empty result keeps the path already built from the folder and report name.
    if (!copia.isEmpty()) rutaRegistro = copia;
  }
  d.TipoInforme = Leer(rutaRegistro, QStringLiteral("TipoInforme"), 0).toInt();
  return d;
}

bool ImpresionPorRegistro::SeguirTrasEsc() {
  const ui::Answer r = ui::dialogs().message(
      {.title = {}, .text = QStringLiteral("¿Está seguro(a) que desea Cancelar la Impresion?"), .buttons = ui::Buttons::YesNo});
  // Cleared after the answer, so a second Cancelar() that arrives while the question is open does
  // not ask again.
  cancelar_ = false;
  return r != ui::Answer::Yes;
}

bool ImpresionPorRegistro::ImprimirRegistro(const OpcionesImpresion& opciones, const QString& reporte,
                                            const zbt::recordset::RecordsetPtr& datos, int posicion, int total) {
  return PasoImpresion(TituloError, [&] {
    // Positioning is part of the step, so a Retry returns to this row before printing with a new
    // generator.
    datos->setAbsolutePosition(posicion);
    ZbtImpresora generador(sesion_, anfitrion_);
    MensajeEstado(QStringLiteral("Impromiendo Reg. %1 de %2").arg(posicion).arg(total));
    generador.GenRpt(reporte, datos, false, 0, nullptr, nullptr, opciones.Destino, QStringLiteral("TODO"),
                     opciones.FolderRpt, opciones.ExportarXLS, false);
  });
}

int ImpresionPorRegistro::Imprimir(const OpcionesImpresion& opciones, const QString& IdVista) {
  cancelar_ = false;
  DefinicionPorRegistro def;
  if (!PasoImpresion(TituloError, [&] { def = LeerDefinicion(opciones); })) return 0;
  if (def.TipoOrigen.toUpper() != QLatin1String("VISTA")) {
    ui::message(QStringLiteral("Esta opcion esta en desarrollo"));
    return 0;
  }
  // The view opens on the session's environment, named in every call.
  zbt::ado::ZbtADO& ed = sesion_.ED();
  ZbtVistas& catalogo = sesion_.Cache<ZbtVistas>();
  ZbtVistaPtr vista = catalogo.IdSql(ed, IdVista, QStringLiteral("VISTA"));
  if (!vista || !catalogo.ABRIR(ed, vista) || !vista->DataSet1()) {
    ui::message(QStringLiteral("No se abrio el DataSet"));
    return 0;
  }
  const zbt::recordset::RecordsetPtr datos = vista->DataSet1();
  // Counted once, so the loop's limit and the "de %2" of the status text stay fixed during the
  // print.
  const int total = int(datos->recordCount());
  if (total <= 0) return 0;
  if (def.TipoInforme == 1) {
    ui::message(QStringLiteral("Esta Opcion esta en Desarrollo"));
    return 0;
  }
  if (def.TipoInforme != 0 && def.TipoInforme != 2) return 0;

  imprimiendo_ = true;
  int impresos = 0;
  // Positions start at 1. With 5 rows and a Yes before the third, the loop leaves at posicion 3
  // and returns 2.
  for (int posicion = 1; posicion <= total; ++posicion) {
    QCoreApplication::processEvents();
    if (cancelar_ && !SeguirTrasEsc()) break;
    if (!ImprimirRegistro(opciones, def.Reporte, datos, posicion, total)) break;
    ++impresos;
  }
  imprimiendo_ = false;
  cancelar_ = false;
  return impresos;
}
