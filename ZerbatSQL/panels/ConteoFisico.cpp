// The options of the count: erase, consolidate from the open count
// documents, or make the count equal to the stock.
#include "ZerbatSQL/panels/ConteoFisico.h"

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/panels/ComunPaneles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"

using zbt::ado::Literal;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

// The values follow the order of the captions given to MsgBoxPersonal and index kPasos, so a new
// option has to be added in the same position in all three; kCancelar stays last because it is the
// upper limit of the dispatch.
enum Opcion { kBorrar, kConsolidar, kIgualar, kCancelar };

// After the counts changed the window reads them again, so the differences
// shown follow.
void Terminar(BotonesStandard& b, long registros) {
  MensajeEstado(QStringLiteral("Se Actualizaron %1 Registros, Cargando datos...").arg(registros));
  b.Refrescar();
  MensajeEstado(QStringLiteral("Proceso Terminado"));
}

void Borrar(BotonesStandard& b, zbt::ado::ZbtADO& ed, const Sesion& s) {
  // With no row shown under the window's filter there is nothing to ask. The filter decides only
  // this check: the statement clears the whole workstation and month.
  if (ClonDelConjunto(b.ConjuntoDatos(), QString())->recordCount() == 0) return;
  if (!Confirmar(QStringLiteral("Está seguro que desa borrar el conteo Físico actual? "))) return;
  bool ok = false;
  {
    // The inner block ends the wait cursor before the error message or the reload below.
    zbt::ui::CursorEspera espera;
    MensajeEstado(QStringLiteral("Borrando Conteo Actual"));
    ok = ed.ExecuteSQL(SentenciaBorrarConteo(s));
  }
  if (!ok) {
    zbt::ui::message(QStringLiteral("Ocurrio un error. la tarea no se completo"));
    return;
  }
  MensajeEstado(QStringLiteral("Cargando..."));
  b.Refrescar();
  MensajeEstado(QStringLiteral("Proceso Terminado."));
}

// The erase comes first because the consolidation only updates products found in an open CF
// document; without it the others would keep their old count. A product counted as 5 in one
// document and 7 in another ends at 12.
void Consolidar(BotonesStandard& b, zbt::ado::ZbtADO& ed, const Sesion& s) {
  if (!Confirmar(QStringLiteral("Esta seguro que desea reemplazar el Conteo Fisico Actual"))) return;
  zbt::ui::CursorEspera espera;
  MensajeEstado(QStringLiteral("Borrando Conteo Actual"));
  if (!ed.ExecuteSQL(SentenciaBorrarConteo(s)))
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras se preapraba para consolidar conteo"), Buttons::Ok,
                     Icon::Information);
  const QString sql = SentenciaConsolidarConteo(s);
  if (Programa().EnDepuracion) MostrarTexto(sql);
  long registros = 0;
  if (!ed.ExecuteSQL(sql, registros)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error no se pudo consolidar"));
    return;
  }
  zbt::ui::message(QStringLiteral("Todos los documentos de Conteo Fisico han sido consolidados. ") + kSalto +
                   QStringLiteral("Ahora debera revisar las diferencias y cuando este seguro de que no se han cometido "
                                  "errores en el Conteo entonces podrá Ajustar Faltantes y Sobrantes"));
  Terminar(b, registros);
}

// Every loaded row, whatever the window's filter: a row whose statement
// fails keeps its count.
void Igualar(BotonesStandard& b, zbt::ado::ZbtADO& ed, const Sesion& s) {
  if (!Confirmar(QStringLiteral("Esta seguro que desea Hacer   el Conteo Fisico Igual a  la Existencia"))) return;
  zbt::ui::CursorEspera espera;
  long total = 0;
  // The walk uses a clone and not the window's own set. ClonDelConjunto is not used here because
  // it would bring the filter along and leave the hidden rows unchanged.
  const auto rs = b.ConjuntoDatos()->clone();
  if (rs->recordCount() > 0) rs->moveFirst();
  for (; rs->recordCount() > 0 && !rs->eof(); rs->moveNext()) {
    const QString id = rs->value(u"IdProd").toString();
    MensajeEstado(QStringLiteral("Actualizando ") + id + QStringLiteral(" << ") + rs->value(u"NombreProd").toString() +
                  QStringLiteral(" >>"));
    // Each row is its own statement and no transaction is opened here, so rows already updated
    // stay when a later one fails. The total adds up only the statements that succeeded.
    long n = 0;
    if (ed.ExecuteSQL(QStringLiteral("UPDATE baseconteo SET ConteoFisico = %1 WHERE CodProducto = %2 AND Puesto = %3 "
                                     "AND Mes = %4")
                          .arg(Literal(rs->value(u"Exis")), Literal(id))
                          .arg(s.PuestoActivo)
                          .arg(Literal(s.MesActivo)),
                      n))
      total += n;
  }
  Terminar(b, total);
}

}  // namespace

void cmdOpciones_Click(frmMaestro& v) {
  BotonesStandard& b = *v.Botones;
  // The three steps use the environment, the data set and the session without testing them again,
  // so this check must stay ahead of the dispatch.
  if (!b.EntornoDatos() || !b.ConjuntoDatos() || !v.Contexto().sesion) return;
  const int opcion = MsgBoxPersonal(QStringLiteral("Opciones de Conteo Fisico"),
                                    QStringLiteral("Puede hacer una de las siguientes tareas"),
                                    QStringLiteral("Borrar Conteo; Consolidar Conteo; Igual a Existencia;  Cancelar"), 0,
                                    kCancelar);
  using Paso = void (*)(BotonesStandard&, zbt::ado::ZbtADO&, const Sesion&);
  static constexpr Paso kPasos[] = {Borrar, Consolidar, Igualar};
  // The range test keeps Cancelar, and an answer outside the list, from indexing past the three
  // steps.
  if (opcion >= kBorrar && opcion < kCancelar) kPasos[opcion](b, *b.EntornoDatos(), *v.Contexto().sesion);
}
