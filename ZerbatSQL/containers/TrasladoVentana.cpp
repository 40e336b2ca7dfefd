/*
 * Transfers a container's exit documents into entry documents from the master-detail window, under
 * the container's lock. Each document is first planned, with its reads and questions, and then
 * written in one transaction. An existing entry is compared with the lines the window shows, and
 * when they differ its lines are deleted and copied again as a whole. salida_ and destino_ must be
 * set before the documents are walked, since the later steps read them. perdida_ stops the walk,
 * and motivo_ carries the reason of a failed header out of the transaction to the message.
 */
#include "ZerbatSQL/containers/TrasladoVentana.h"

#include <QList>
#include <QScopeGuard>
#include <optional>

#include "ZerbatSQL/containers/BloqueoContenedor.h"
#include "ZerbatSQL/containers/EncabezadoTraslado.h"
#include "ZerbatSQL/containers/SentenciasTraslado.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Strings.h"

using zbt::ado::NumeroSQL;
using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;
using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

QString Texto(const Recordset& rs, const char* campo) { return rs.value(QString::fromLatin1(campo)).toString(); }
// Blank text counts as missing but 0 does not, so a destination of 0 is accepted.
bool Vacio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }

QString NombrePuesto(zbt::ado::ZbtADO& ed, int puesto) {
  // The text "ERROR" is how the look-up reports failure; an empty name is shown in its place.
  const QVariant v = ed.ObtenerDato(QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QString::number(puesto),
                                    QStringLiteral("Nombre"), QString(), QString());
  return v.toString() == QLatin1String("ERROR") ? QString() : v.toString();
}

// Two values differ only when both are there and they are not the same number.
bool Distintos(const QVariant& a, const QVariant& b) {
  // A value missing on one side is not taken as a change; otherwise entries lacking a cost or a
  // package count would be rewritten on every run.
  if (Vacio(a) || Vacio(b)) return false;
  // Compared as decimals, not as text, so 10 and 10.00 are equal. A value that cannot be read as a
  // number also counts as no difference.
  const auto x = zbt::vb::exactDecimal(a), y = zbt::vb::exactDecimal(b);
  return x && y && !(*x == *y);
}

// A line is the same while its product, its packages and its dollar cost
// are: the entry keeps the packages as the window shows them, whatever
// units it was written with (an entry made before lines carried their
// units holds none).
bool LineaDifiere(const Recordset& v, const Recordset& e) {
  // Codes are compared without surrounding blanks, and only when both are present; a blank code
  // leaves the decision to packages and cost.
  const QString prodV = Texto(v, "CodProducto").trimmed(), prodE = Texto(e, "CodProducto").trimmed();
  if (!prodV.isEmpty() && !prodE.isEmpty() && prodV != prodE) return true;
  if (Distintos(v.value(QStringLiteral("CantCajas")), e.value(QStringLiteral("CantCajas")))) return true;
  return Distintos(v.value(QStringLiteral("CostoUS")), e.value(QStringLiteral("CostoUS")));
}

}  // namespace

// What one exit document needs, decided before its first write.
struct TrasladoVentana::Plan {
  QString idDocSal, numero;
  // For a linked document it is known while planning; for a new one it stays empty until
  // fCrearEncTR fills it inside the transaction.
  QString entrada;  // the entry document (new or linked)
  bool borrarEnlace = false;  // a link naming no entry document
  bool crear = false;         // a new header and link
  // Empty means the link needs no repair; Escribir tests for that before running the statement.
  QString idTraslado;         // the link to repair, when it must be
  // The exit document's workstation, read only when the link already has an entry, because only
  // the link repair uses it.
  int origen = 0;
  bool mover = false;
  // Stays true only if the replacement may go ahead: PlanearLineas takes it back when the exit
  // lines cannot be read, are unexpectedly absent or the entry may not be reprocessed.
  bool borrarLineas = false;
  long lineas = 0;  // exit lines copied into the entry
};

// The connection is held by reference and the session as a plain pointer, neither of them owned,
// so the window must outlive this object. The session may be null, which cmdTrasladar checks
// first; the connection must exist already.
TrasladoVentana::TrasladoVentana(frmMaestroDetalles& ventana)
    : ventana_(ventana), ed_(*ventana.Botones->EntornoDatos()), sesion_(ventana.Contexto().sesion.get()) {}

void TrasladoVentana::cmdTrasladar() {
  // The null test comes first because the authorization dereferences the session; a result of 0
  // means the user is not allowed.
  if (!sesion_ ||
      AutorizarProcedimiento(*sesion_, QStringLiteral("07_040"), 5, {}, {}, ventana_.windowTitle(), QStringLiteral("BD")) == 0)
    return;
  const RecordsetPtr rs = ventana_.Botones->ConjuntoDatos();
  salida_ = ventana_.Botones->IdRS.toString();
  // Without a current row or an id there is no container to lock, so the command ends silently.
  if (!rs || rs->bof() || rs->eof() || salida_.isEmpty()) return;
  const QString conte = ValorSQL(salida_);
  BloqueoContenedor bloqueo(ed_, conte);
  if (!bloqueo.Tomado()) {
    zbt::ui::message(BloqueoContenedor::Aviso(salida_));
    return;
  }
  // Fires on every later return while bloqueo is still alive, so the user hears of a lost lock
  // however the run ends.
  const auto alTerminar = qScopeGuard([&] { bloqueo.AvisarSiPerdido(salida_); });
  ed_.ExecuteSQL(SentenciasTraslado::TercerosSalidas(conte));
  // The destination as the window shows it; a definition that does not
  // show it leaves it to the table.
  QVariant destino;
  // The presence of the column decides, not its content: a blank destination in the window is not
  // completed from the table and ends in the message below.
  if (rs->fieldIndex(QStringLiteral("PtoDestino")) >= 0)
    destino = rs->value(QStringLiteral("PtoDestino"));
  else if (const auto fila = ed_.OpenRS(SentenciasTraslado::Contenedor(conte), 1, 3); fila && fila->recordCount() > 0)
      destino = fila->value(QStringLiteral("PtoDestino"));
  if (Vacio(destino)) {
    zbt::ui::message(QStringLiteral("Debe Especificar el Puesto Destino"));
    return;
  }
  destino_ = destino.toInt();
  const RecordsetPtr docs = ed_.OpenRS(SentenciasTraslado::DocumentosContenedor(conte, destino_), 1, 3);
  if (!docs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [documentossalida]"));
    return;
  }
  // A document that could not be transferred has already told its reason and does not stop the
  // others; only a lost connection does.
  RecorrerDocumentos(*docs, [&](Recordset& fila) {
    GenerarEntradaTraslado(fila);
    return !perdida_;
  });
  if (perdida_) return;  // the data environment has told the user
  ed_.ExecuteSQL(SentenciasTraslado::TercerosEntradas(conte));
  // The guard reports the lost lock, so the message of a finished process is left out.
  if (bloqueo.Perdido()) return;
  zbt::ui::message(QStringLiteral("Proceso terminado"));
}

void TrasladoVentana::GenerarEntradaTraslado(const Recordset& RsDS) {
  Plan plan;
  plan.idDocSal = Texto(RsDS, "IdDocSal");
  plan.numero = Texto(RsDS, "TipoDocumento") + QStringLiteral(": ") + Texto(RsDS, "NumeroDoc");
  if (Planear(RsDS, plan)) Escribir(RsDS, plan);
}

// False means the document is left as it is. Three roads lead on: a usable link goes to
// PlanearEntradaExistente, a broken one is deleted and made again, and a missing one is simply
// created.
bool TrasladoVentana::Planear(const Recordset& RsDS, Plan& plan) {
  const QString sal = ValorSQL(plan.idDocSal);
  const RecordsetPtr enlace = ed_.OpenRS(SentenciasTraslado::Enlace(sal), 1, 3);
  if (!enlace) {
    zbt::ui::message(QStringLiteral("Ocurrio un error buscando informacion en la Tabal traslados"), Buttons::Ok, Icon::None,
                     QStringLiteral("Revisando Traslados"));
    return false;
  }
  // A link naming no entry document, or one that is gone, is made again.
  plan.borrarEnlace = enlace->recordCount() > 0 && (Vacio(enlace->value(QStringLiteral("IdDocEnt"))) ||
                                                    Vacio(enlace->value(QStringLiteral("EntradaExiste"))));
  if (enlace->recordCount() > 0 && !plan.borrarEnlace) {
    // Only a document that already has its entry needs its workstation at this point, to check it
    // against the one in the link.
    if (Vacio(RsDS.value(QStringLiteral("Puesto")))) {
      zbt::ui::message(QStringLiteral("El campo DESTINO esta en blanco.\r.\rEste campo es obligatorio, Corrija el problema y "
                                      "repita el proceso"),
                       Buttons::Ok, Icon::Critical, QStringLiteral("Advertencia"));
      return false;
    }
    plan.origen = RsDS.value(QStringLiteral("Puesto")).toInt();
    return PlanearEntradaExistente(*enlace, plan);
  }
  const RecordsetPtr lineas = ed_.OpenRS(SentenciasTraslado::LineasSalida(sal), 1, 3);
  if (!lineas) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [itemssalidas]"));
    return false;
  }
  // The query returns counts rather than lines, so its value is tested and not its number of rows.
  // An exit document without items gets no new entry.
  if (lineas->value(QStringLiteral("Lineas")).toLongLong() == 0) {
    zbt::ui::message(QStringLiteral("El Documento ") + plan.idDocSal + QStringLiteral(" No tiene Items"));
    return false;
  }
  plan.crear = true;
  return PlanearLineas(plan, false);
}

// Each path ends in true, because crear is false here and PlanearLineas then has no reason to
// refuse. Trouble with the lines only reduces the plan to the link and workstation repairs.
bool TrasladoVentana::PlanearEntradaExistente(const Recordset& enlace, Plan& plan) {
  plan.entrada = enlace.value(QStringLiteral("IdDocEnt")).toString();
  const int puestoTE = enlace.value(QStringLiteral("PuestoTE")).toInt();
  const QVariant idPuestoEnt = enlace.value(QStringLiteral("IdPuestoEnt"));
  const QVariant idPuestoSal = enlace.value(QStringLiteral("IdPuestoSal"));
  if (Vacio(idPuestoEnt) || idPuestoEnt.toInt() != destino_ || Vacio(idPuestoSal) || idPuestoSal.toInt() != plan.origen)
    plan.idTraslado = enlace.value(QStringLiteral("IdTraslado")).toString();
  // The question is asked only when the workstations differ; a No leaves the entry in place and
  // the lines are still checked.
  plan.mover = destino_ != puestoTE &&
               zbt::ui::message(QStringLiteral("EL traslado de Entrada esta en el Puesto: ") + NombrePuesto(ed_, puestoTE) +
                                    QStringLiteral("\r¿Desea moverlo para ") + QString::number(destino_) + QStringLiteral("?"),
                                Buttons::YesNo, Icon::None, QStringLiteral("Advertencia")) == Answer::Yes;
  const RecordsetPtr entrada = ed_.OpenRS(SentenciasTraslado::LineasEntrada(ValorSQL(plan.entrada)), 1, 3);
  if (!entrada) {
    zbt::ui::message(QStringLiteral("Ocurrio un error obteniendo Items de Entradas"), Buttons::Ok, Icon::Information,
                     QStringLiteral("Error Generando Entradas"));
    return true;  // the link and workstation repairs still go in
  }
  const RecordsetPtr ventana = ventana_.Botones->cr2();
  const bool hayVentana = ventana && ventana->recordCount() > 0;
  // An entry without lines has nothing to compare or delete; the exit lines are just copied,
  // quietly if the window shows none either.
  if (entrada->recordCount() == 0) return PlanearLineas(plan, !hayVentana);
  if (hayVentana) {
    // Equal lines end the planning here, so running the command again on a correct entry does not
    // rewrite it.
    if (!LineasDifieren(ventana, plan.idDocSal, *entrada)) return true;
  } else if (zbt::ui::message(QStringLiteral("El TS no tiene Items pero el TE Si. ¿Desea borrar eso Items?"), Buttons::YesNo,
                              Icon::None, QStringLiteral("Advertencia...")) != Answer::Yes) {
    return true;
  }
  // Set before the call because PlanearLineas may withdraw it; that way the old lines are not
  // deleted when their replacement has been ruled out.
  plan.borrarLineas = true;
  return PlanearLineas(plan, !hayVentana);
}

// The exit lines copied into the entry. silencioso: an exit document without
// lines leaves the entry without lines and says nothing (the window showed
// none either); otherwise it is told and the entry keeps its lines. An
// existing entry document is rewritten only when it may be reprocessed.
bool TrasladoVentana::PlanearLineas(Plan& plan, bool silencioso) {
  const RecordsetPtr lineas = ed_.OpenRS(SentenciasTraslado::LineasSalida(ValorSQL(plan.idDocSal)), 1, 3);
  if (!lineas) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [traslados]"));
    // The old lines are kept, since nothing is known of what would replace them. A new document
    // stops here, while an existing one goes on with its repairs.
    plan.borrarLineas = false;
    return !plan.crear;
  }
  const long n = long(lineas->value(QStringLiteral("Lineas")).toLongLong());
  if (n == 0 && !silencioso) {
    zbt::ui::message(QStringLiteral("El Documento Origen No tiene Items"));
    plan.borrarLineas = false;
    return true;
  }
  // With no exit lines and nothing to delete there is no work. With zero lines and borrarLineas
  // set the code goes on, and the result is an entry emptied on purpose.
  if (n == 0 && !plan.borrarLineas) return true;
  // A document still to be created can have no dependencies, so only an existing entry is checked,
  // with a temporary cContenedor that borrows this connection.
  if (!plan.crear) {
    cContenedor contenedor;
    contenedor.ED = &ed_;
    QString razones;
    if (!contenedor.RevisarDependencias(QStringLiteral("TR"), plan.entrada, razones)) {
      zbt::ui::message(razones, Buttons::Ok, Icon::Information, QStringLiteral("Revisando Traslados"));
      plan.borrarLineas = false;
      return true;
    }
  }
  // One message for each line without a package count: a SinCajas of 2 shows it twice.
  for (long i = lineas->value(QStringLiteral("SinCajas")).toLongLong(); i > 0; --i)
    zbt::ui::message(QStringLiteral("No se ha digitado un valor correcto para el campo CantCajs, se asumirá cero(0)"));
  // Assigned last, so each earlier return leaves it at 0 and Escribir copies nothing.
  plan.lineas = n;
  return true;
}

// Carries out the plan and reports its own failures. Only a lost connection affects the documents
// that follow, through perdida_.
void TrasladoVentana::Escribir(const Recordset& RsDS, Plan& plan) {
  if (!plan.borrarEnlace && !plan.crear && plan.idTraslado.isEmpty() && !plan.mover && !plan.borrarLineas && plan.lineas == 0)
    return;
  // Line numbers come from a counter that commits on its own connection: a
  // rolled-back document leaves a gap there, never a duplicate.
  const long primero = plan.lineas > 0 ? ed_.TablaConsec(QStringLiteral("itemsentradas"), plan.lineas) : 0;
  const QString sal = ValorSQL(plan.idDocSal);
  const auto ejecutar = [this](const QString& sql) { return ed_.ExecuteSQL(sql); };
  // Cleared for each document, so a header failure of the previous one cannot be shown as the
  // reason for this one.
  motivo_.clear();
  // If lines are to be copied but the counter gave 0, the transaction is not even opened and hecho
  // is false.
  const bool hecho = (plan.lineas == 0 || primero > 0) && zbt::ado::GuardarTodoOnada(ed_, [&] {
    if (plan.borrarEnlace && !ejecutar(SentenciasTraslado::BorrarEnlace(sal))) return false;
    if (plan.crear && !fCrearEncTR(RsDS, plan.entrada)) return false;
    // Must come after fCrearEncTR, which fills plan.entrada for a new document; built earlier, the
    // literal would hold an empty id and the copied lines would not belong to the new entry.
    const QString ent = ValorSQL(plan.entrada);
    if (!plan.idTraslado.isEmpty() &&
        !ejecutar(SentenciasTraslado::RepararEnlace(destino_, plan.origen, NumeroSQL(plan.idTraslado))))
      return false;
    if (plan.mover && !ejecutar(SentenciasTraslado::MoverEntrada(destino_, ent))) return false;
    // The copy brings the full set of exit lines, so the old ones must go first or the entry would
    // hold both.
    if (plan.borrarLineas && !ejecutar(SentenciasTraslado::BorrarItemsEntrada(ent))) return false;
    return plan.lineas == 0 || ejecutar(SentenciasTraslado::CopiarLineasSalida(sal, ent, primero));
  });
  if (hecho) return;
  if (zbt::ado::EsConexionPerdida(ed_.LastErrorNumber())) {
    perdida_ = true;
    return;
  }
  // The most specific reason wins: the one left by fCrearEncTR, then the failed line counter, and
  // last the connection's error text.
  const QString motivo = !motivo_.isEmpty() ? motivo_
                         : primero == 0 && plan.lineas > 0 ? QStringLiteral("No se pudo numerar los Items de Entradas")
                                                            : ed_.LastErrorDesc();
  zbt::ui::message(QStringLiteral("No se pudo trasladar el documento ") + plan.numero +
                       QStringLiteral("; no se modificó nada de él.") + zbt::vb::kCrLf + motivo,
                   Buttons::Ok, Icon::Information, QStringLiteral("Creando Documento TR..."));
}

// Runs inside the transaction of Escribir, and IdDocEnt is an output that the steps after it
// depend on. Each failure of a number or an id leaves its reason in motivo_, and false undoes the
// document.
bool TrasladoVentana::fCrearEncTR(const Recordset& RsDS, QString& IdDocEnt, const QString& Origen) {
  (void)Origen;  // this road only ever transfers imports
  // The guard may run the transaction's body again after a deadlock, so a reason from the first
  // attempt must not survive into the second.
  motivo_.clear();
  zbt::ado::ZbtFuente fuente;
  fuente.setED(&ed_);
  fuente.setID(QStringLiteral("TR"));
  QString aviso;
  fuente.ConfigConsec(sesion_->CajaActiva, sesion_->SucursalActiva, aviso);
  // A number that could not be drawn stops the document: "" or "ERROR"
  // never becomes a document number.
  const QString numero = ed_.NuevoComprobante(&fuente, sesion_->SucursalActiva, sesion_->CajaActiva, aviso);
  // The counter's own warning is preferred as the reason, since it can say more than the general
  // text.
  if (numero.trimmed().isEmpty() || numero.toUpper() == QLatin1String("ERROR")) {
    motivo_ = aviso.isEmpty() ? QStringLiteral("No se pudo numerar el documento de traslado") : aviso;
    return false;
  }
  if (!ed_.NuevoDoc(Texto(RsDS, "Tercero"), IdDocEnt, QStringLiteral("documentosentrada"), sesion_->PrefijoDocumentos)) {
    motivo_ = QStringLiteral("No se pudo crear el Encabezado del Documento, \rConsulte a Soporte Tecnico");
    return false;
  }
  const long orden = ed_.TablaConsec(QStringLiteral("documentosentrada"));
  if (orden == 0) {
    motivo_ = QStringLiteral("No se pudo numerar el Encabezado del Documento");
    return false;
  }
  // A failed insert leaves motivo_ empty, so Escribir falls back on the connection's last error.
  return InsertarEncabezadoTR(ed_, *sesion_, RsDS, numero, IdDocEnt, salida_, orden);
}

// True when the entry must be rewritten. Lines are paired by order, not by a key, so the same
// lines in another order may count as different.
bool TrasladoVentana::LineasDifieren(const RecordsetPtr& ventana, const QString& idDocSal, Recordset& entrada) {
  // A copy of the window's rows: its own rows and position stay as they are.
  const RecordsetPtr copia = ventana->clone();
  QList<qint64> filas;
  for (Recordset& f : zbt::recordset::eachRow(*copia))
    if (Texto(f, "IdDocSal") == idDocSal) filas << f.absolutePosition();
  // A different number of lines settles it, and equality guarantees that the index below stays
  // inside filas.
  if (filas.size() != entrada.recordCount()) return true;
  qint64 i = 0;
  for (Recordset& e : zbt::recordset::eachRow(entrada)) {
    // If the document's rows stand at positions 2, 5 and 7 of the window, the first entry line is
    // compared with row 2, the second with row 5 and the third with row 7.
    copia->setAbsolutePosition(filas[i++]);
    if (LineaDifiere(*copia, e)) return true;
  }
  return false;
}
