/*
 * Opens the day's entry or exit documents through a catalogue view and posts them to the accounts
 * one by one. DocumentosDelDia sets the view's parameters from the session and hands back its
 * record set, or null on failure. ContabilizarDocumentosDelDia takes such a set, asks the user,
 * prepares one cContabilidad for the whole run and moves the set's position before each posting.
 * That object holds both the log and the state that can stop the run.
 */
#include "ZerbatSQL/accounting/ContabilizacionDia.h"

#include "ZerbatSQL/accounting/cContabilidad.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

namespace ui = zbt::ui;
using zbt::recordset::RecordsetPtr;

namespace {

struct Grupo {
  const char* vista;
  const char* grupo;
};
// By GrupoDocumentos.
const Grupo kGrupos[] = {{"06ContabDE", "ENTRADAS"}, {"06ContabDS", "SALIDAS"}};

// The enum's value is the index, so the rows of kGrupos must follow the enum's order.
const Grupo& DeGrupo(GrupoDocumentos g) { return kGrupos[static_cast<int>(g)]; }

bool Preguntar(const QString& titulo, const QString& texto) {
  return ui::message(texto, ui::Buttons::YesNo, ui::Icon::None, titulo) == ui::Answer::Yes;
}

}  // namespace

RecordsetPtr DocumentosDelDia(Sesion& sesion, GrupoDocumentos grupo) {
  const QString id = QString::fromLatin1(DeGrupo(grupo).vista);
  zbt::ado::ZbtADO& ed = sesion.ED();
  ZbtVistas& catalogo = sesion.Cache<ZbtVistas>();
  ZbtVistaPtr vista;
  bool abierta = false;
  if (!PasoConAviso(kTituloErrorContab, [&] {
        vista = catalogo.IdSql(ed, id, QStringLiteral("VISTA"));
        // This return leaves only the step; the null view is reported by the check after it.
        if (!vista) return;
        vista->setParametro(QStringLiteral("FechaProg = ") + FechaSQL(sesion.FechaPrograma));
        if (vista->ObtenerParametro(QStringLiteral("INCLUIR"))) vista->setParametro(QStringLiteral("INCLUIR = NORMAL"));
        abierta = catalogo.ABRIR(ed, vista);
      }))
    return nullptr;
  if (!abierta || !vista || !vista->DataSet1()) {
    QString texto = QStringLiteral("Ocurrio un Error con la Vista [") + id + QStringLiteral("] No se pudo crear el DataSet");
    if (grupo == GrupoDocumentos::Salidas) texto += zbt::vb::kCrLf + ed.LastErrorDesc();
    ui::message(texto);
    return nullptr;
  }
  return vista->DataSet1();
}

void ContabilizarDocumentosDelDia(const std::shared_ptr<Sesion>& sesion, GrupoDocumentos grupo,
                                  const RecordsetPtr& Documentos) {
  if (!Documentos || Documentos->recordCount() == 0) {
    ui::message(QStringLiteral("No hay documentos para Contabilizar el dia ") +
          zbt::vb::Format(sesion->FechaPrograma, QStringLiteral("dd/mmm/yyyy")));
    return;
  }
  if (!Preguntar(QStringLiteral("Interface Contable"), QStringLiteral("Desea Contabilizar Estos Documentos"))) return;

  cContabilidad posteo(sesion->ED(), sesion);
  // A failure here ends the run before any document is posted and without reaching FinalizarLog.
  if (!PasoConAviso(kTituloErrorContab, [&] {
        posteo.PREPARAR();
        posteo.IniciarLog();
      }))
    return;
  const QString nombreGrupo = QString::fromLatin1(DeGrupo(grupo).grupo);
  // Positions count from 1, so the last one equals recordCount.
  for (int posicion = 1; posicion <= Documentos->recordCount(); ++posicion) {
    // The lambda cannot break the loop itself, so it leaves its verdict in seguir.
    bool seguir = true;
    if (!PasoConAviso(kTituloErrorContab, [&] {
          Documentos->setAbsolutePosition(posicion);
          bool ok = true;
          posteo.ContabDoc(Documentos, nombreGrupo, ok, false);
          seguir = posteo.EstadoCls != QLatin1String("DETENIDA");
        }))
      break;
    // Either break leaves only the loop, so a stopped run still reaches the closing of the log
    // below.
    if (!seguir) break;
  }
  if (posteo.LogOk()) {
    posteo.FinalizarLog(Preguntar(QStringLiteral("Registro de eventos"),
                                  QStringLiteral("Proceso Terminado. ¿Desea ver un resumen del procedimiento?")));
    return;
  }
  ui::message(QStringLiteral("Proceso terminado"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("Facturacion..."));
}
