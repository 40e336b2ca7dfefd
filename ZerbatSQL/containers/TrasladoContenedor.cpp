// The transfer of a container's shipment documents (SB) into transfer
// entries (TR) at its destination workstation, and their repair on later
// runs. A named lock on the container keeps two workstations from running it
// at once; every question of a document is asked before its first write, and
// the document's writes (header, link, items) go in one transaction, so a
// failure leaves nothing half made and the next run starts from clean rows.
#include <QScopeGuard>
#include <QStringList>

#include "ZerbatSQL/containers/BloqueoContenedor.h"
#include "ZerbatSQL/containers/EncabezadoTraslado.h"
#include "ZerbatSQL/containers/ErroresContenedor.h"
#include "ZerbatSQL/containers/SentenciasTraslado.h"
#include "ZerbatSQL/containers/cContenedor.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/IdDocumento.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::NumeroSQL;
using zbt::ado::ValorSQL;
using zbt::recordset::Recordset;
using zbt::recordset::RecordsetPtr;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::kCrLf;

namespace {

// Upper bound on the draws of an entry id in PlanearDocumento; the loop there ends sooner, at the
// first id that is not empty or when the connection is lost.
constexpr int kIntentosId = 10;

QString Texto(const Recordset& rs, const char* campo) { return rs.value(QString::fromLatin1(campo)).toString(); }
// NULL, an empty text and a text of blanks all count as missing, but a stored 0 does not, so a
// workstation numbered 0 passes these checks. Amounts go through SinValor, which rejects 0 as
// well.
bool Vacio(const QVariant& v) { return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty(); }
// A stored amount that is missing or zero.
bool SinValor(const QVariant& v) { return Vacio(v) || v.toString().toDouble() == 0.0; }

}  // namespace

// What the run knows of the container, read from the table when it starts.
struct cContenedor::Traslado {
  QString tipo;  // "TR" or "CO"
  // Turns on the cost rules: the two confirmations in Trasladar, the exchange rate required of
  // each document and the cubic value required before existing items are updated. A "TR" run goes
  // through without them.
  bool co = false;
  QString conte;  // the code as an SQL literal
  int destino = 0;
  // Zero and missing are treated alike in a CO run. Without a rate each document is refused;
  // without a cubic value a new entry can still be made, but an existing one does not get its
  // items updated.
  QVariant tasa, vrCmCub;
  bool perdida = false;  // the connection was lost: the run stops
};

// What one document needs, decided before its first write.
struct cContenedor::PlanDocumento {
  QString idDocSal, numero;
  QString entrada;         // the entry document (new or linked)
  bool crear = false;      // a new header and link
  // By the time the plan is written this comes only together with crear: the useless link row is
  // deleted and a new header and link take its place in the same transaction.
  bool borrarEnlace = false;
  // Empty means the link is already right. puestoEnt and puestoSal are filled only together with
  // it and mean nothing otherwise.
  QString idTraslado;      // the link to repair, when it must be
  int puestoEnt = 0, puestoSal = 0;
  bool moverEntrada = false;
  bool vaciarEntrada = false;  // the SB document has no items left
  bool actualizar = false;     // paired items and the orphans
  // Also the size of the block of line numbers reserved before the transaction; at 0 neither the
  // counter nor the insert is touched.
  long nuevos = 0;             // items to add from the view
  QString vista;               // the view's statement
  QStringList log;             // written once the document is committed
};

// TipoDoc is changed to upper case in the caller's own variable. Cancelar is read after each
// document, so a cancellation lets the current one finish and stops before the next. rstrh stays
// null unless orphan entries were found, and then it holds them.
void cContenedor::Trasladar(QString& TipoDoc, bool& Cancelar, RecordsetPtr& rstrh) {
  rstrh.reset();
  if (!Autorizado(QStringLiteral("07_040"))) return;
  if (!Ok || !ED || !sesion_) return;
  Traslado t;
  t.conte = ValorSQL(codigo_);
  TipoDoc = TipoDoc.toUpper();
  t.tipo = TipoDoc;
  t.co = t.tipo == QLatin1String("CO");

  // The lock comes before the first read of the container, so the destination, the rate and the
  // document list cannot be read while another holder of the lock is still working on them.
  BloqueoContenedor bloqueo(*ED, t.conte);
  if (!bloqueo.Tomado()) {
    zbt::ui::message(BloqueoContenedor::Aviso(codigo_));
    RegistrarLog(QStringLiteral("El contenedor está en uso por otro puesto; no se trasladó nada"));
    return;
  }
  // Runs on every return from here on, so a lock lost midway is logged and told even when the run
  // ends early. It is declared after bloqueo and therefore fires while that object still exists.
  const auto alTerminar = qScopeGuard([&] {
    if (bloqueo.Perdido()) RegistrarLog(BloqueoContenedor::AvisoPerdido(codigo_));
    bloqueo.AvisarSiPerdido(codigo_);
  });
  ED->ExecuteSQL(SentenciasTraslado::TercerosSalidas(t.conte));

  // The destination and the factors as they stand now: the container row
  // may have changed since the load.
  const auto conte = ED->OpenRS(SentenciasTraslado::Contenedor(t.conte), 1, 3);
  // A failed query, a container row that is gone and a blank destination all end here with the
  // same message, before any document is read.
  if (!conte || conte->recordCount() == 0 || Vacio(conte->value(QStringLiteral("PtoDestino")))) {
    zbt::ui::message(QStringLiteral("Debe Especificar el Puesto Destino"));
    return;
  }
  t.destino = conte->value(QStringLiteral("PtoDestino")).toInt();
  t.tasa = conte->value(QStringLiteral("TasaCambio"));
  t.vrCmCub = conte->value(QStringLiteral("VrCmCub"));
  // Only a CO run asks, and it takes two Yes answers to go on with a missing or zero cubic value.
  // Any other answer leaves before the documents are listed.
  if (t.co && SinValor(t.vrCmCub)) {
    if (zbt::ui::message(QStringLiteral("Parece que todavia NO ha Conteado este contenedor ") + kCrLf +
                             QStringLiteral("¿Dese continuar de todas maneras?"),
                         Buttons::YesNo, Icon::None, QStringLiteral("ADVERTENCIA...")) != Answer::Yes)
      return;
    if (zbt::ui::message(QStringLiteral("Ha decidido continuar a pesar de no haber Costeado") + kCrLf +
                             QStringLiteral("¿Esta seguro que desea continuar?"),
                         Buttons::YesNo, Icon::None, QStringLiteral("Confirmando respuesta...")) != Answer::Yes)
      return;
  }

  const auto docs = ED->OpenRS(SentenciasTraslado::DocumentosSB(t.conte, t.destino), 1, 3);
  if (!docs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras Buscaba Lista de Documentos SB"));
    return;
  }
  // A document that fails for a reason of its own does not stop the loop; only the caller's
  // cancellation or a lost connection makes the callback return false.
  RecorrerDocumentos(*docs, [&](Recordset& fila) {
    TrasladarSB(fila, t);
    return !Cancelar && !t.perdida;
  });
  if (t.perdida) return;  // the data environment has told the user
  ED->ExecuteSQL(SentenciasTraslado::TercerosEntradas(t.conte));

  // Looked up after the loop, so the links made or repaired in this run are already committed when
  // the orphans are searched. A failed search is only logged, because the transfers themselves are
  // done.
  const auto huerfanos = ED->OpenRS(SentenciasTraslado::Huerfanos(t.conte), 1, 3);
  if (!huerfanos) {
    RegistrarLog(QStringLiteral("No fue posible buscar Documentos de Entrada << ") + t.tipo +
                 QStringLiteral(" >> huerfanos, Consulte a Soporte"));
  } else if (huerfanos->recordCount() > 0) {
    RegistrarLog(QStringLiteral(" "));
    RegistrarLog(QString(100, QLatin1Char('*')));
    RegistrarLog(QStringLiteral("Los siguientes documentos << ") + t.tipo +
                 QStringLiteral(" >> Estan duplicados y deben Eliminarse:"));
    for (Recordset& h : zbt::recordset::eachRow(*huerfanos)) {
      const QVariant bultos = h.value(QStringLiteral("Bultos"));
      RegistrarLog(Texto(h, "TipoDocumento") + QStringLiteral(": ") + Texto(h, "NumeroDoc") + QStringLiteral("    ") +
                   Texto(h, "Marca") + QStringLiteral("  Blts: ") +
                   (Vacio(bultos) ? QStringLiteral("0") : bultos.toString()));
    }
    // The listing above has walked through the rows; the caller must receive the recordset
    // standing on its first one.
    huerfanos->moveFirst();
    rstrh = huerfanos;
  }
  // The orphans have already been handed over, but a run that lost its lock does not announce that
  // it finished; the scope guard tells the user instead.
  if (bloqueo.Perdido()) return;
  zbt::ui::message(QStringLiteral("Proceso terminado"));
}

// Plans, writes, then logs. The plan's lines describe repairs as done, so they reach the log only
// after EscribirDocumento succeeds; it also succeeds when there was nothing to write, which is how
// a correct document gets its line.
void cContenedor::TrasladarSB(const Recordset& RsDS, Traslado& t) {
  RegistrarLog(QString(100, QLatin1Char('-')));
  RegistrarLog(QStringLiteral("Revisando ") + Texto(RsDS, "TipoDocumento") + QStringLiteral(": ") + Texto(RsDS, "NumeroDoc"));
  PlanDocumento plan;
  plan.idDocSal = Texto(RsDS, "IdDocSal");
  plan.numero = Texto(RsDS, "TipoDocumento") + QStringLiteral(": ") + Texto(RsDS, "NumeroDoc");
  if (!PlanearDocumento(RsDS, t, plan)) return;
  if (!EscribirDocumento(RsDS, t, plan)) return;
  for (const QString& linea : plan.log) RegistrarLog(linea);
}

namespace {

QString NombrePuesto(zbt::ado::ZbtADO& ed, int puesto) {
  // ObtenerDato reports a failed look-up with the text "ERROR"; it is turned into an empty name so
  // the question to the user does not show it as a workstation.
  const QVariant v = ed.ObtenerDato(QStringLiteral("puestos"), QStringLiteral("IdPuesto"), QString::number(puesto),
                                    QStringLiteral("Nombre"), QString(), QString());
  return v.toString() == QLatin1String("ERROR") ? QString() : v.toString();
}

// A missing workstation becomes -1 rather than the 0 that toInt would give, which keeps it apart
// from a workstation numbered 0.
int Puesto(const QVariant& v) { return Vacio(v) ? -1 : v.toInt(); }

}  // namespace

// Reads and asks, but writes none of the document's rows. False leaves the document untouched;
// true hands the plan on, even when the item comparison had to be given up, so that link and
// workstation repairs already planned are not lost.
bool cContenedor::PlanearDocumento(const Recordset& RsDS, Traslado& t, PlanDocumento& plan) {
  const QString sal = ValorSQL(plan.idDocSal);
  const auto itemsSal = ED->OpenRS(SentenciasTraslado::ItemsSalida(sal), 1, 3);
  if (!itemsSal) {
    RegistrarLog(QStringLiteral("No se pudieron leer los Items del documento ") + plan.numero);
    return false;
  }
  // The query returns a count in a column, so having a row does not mean having items; the value
  // itself must be above zero.
  const bool hayItemsSal = itemsSal->recordCount() > 0 && itemsSal->value(QStringLiteral("Items")).toLongLong() > 0;
  const auto enlace = ED->OpenRS(SentenciasTraslado::Enlace(sal), 1, 3);
  if (!enlace) {
    RegistrarLog(QStringLiteral("No se pudo abrir el DataSet de Traslados"));
    return false;
  }
  bool enlazado = enlace->recordCount() > 0;
  // A link without entry document, or naming one that is gone, is made again.
  if (enlazado && (Vacio(enlace->value(QStringLiteral("IdDocEnt"))) || Vacio(enlace->value(QStringLiteral("EntradaExiste"))))) {
    const auto delTipo = ED->OpenRS(SentenciasTraslado::EntradasDelTipo(ValorSQL(t.tipo), sal), 1, 3);
    if (!delTipo) {
      RegistrarLog(QStringLiteral("Ocurrio un Error bucando Documentos de Entrada"));
      return false;
    }
    // The two broken links differ here. One with a blank entry id is refused when entries of this
    // type are found for the exit document, since a second one might be created; one naming an
    // entry that is gone is made again regardless.
    if (Vacio(enlace->value(QStringLiteral("IdDocEnt"))) && delTipo->recordCount() > 0) {
      RegistrarLog(QStringLiteral("Este traslado tiene una configuracion errada."));
      return false;
    }
    plan.borrarEnlace = true;
    enlazado = false;
  }
  if (Vacio(RsDS.value(QStringLiteral("Puesto")))) {
    zbt::ui::message(QStringLiteral("El campo DESTINO esta en blanco.\r.\rEste campo es obligatorio, Corrija el problema y "
                                    "repita el proceso"),
                     Buttons::Ok, Icon::Critical, QStringLiteral("Advertencia"));
    return false;
  }
  // The comparison and the update of the items both take the rate, so a CO document is turned away
  // before an id is drawn for it.
  if (t.co && SinValor(t.tasa)) {
    RegistrarLog(QStringLiteral("El contenedor no tiene Tasa de Cambio: el documento ") + plan.numero +
                 QStringLiteral(" no se trasladó"));
    return false;
  }

  if (!enlazado) {
    if (!hayItemsSal) {
      zbt::ui::message(QStringLiteral("El Documento ") + plan.idDocSal + QStringLiteral(" No tiene Items"));
      return false;
    }
    RegistrarLog(QStringLiteral("Creando documento de Entrada..."));
    QString id;
    // A failed draw clears the id and tries again, up to ten times. A lost connection leaves at
    // once, as further attempts could not succeed, and marks the whole run as stopped.
    for (int i = 0; i < kIntentosId && id.isEmpty(); ++i) {
      if (!NuevoIdDocumento(*ED, *sesion_, Texto(RsDS, "Tercero"), id, QString())) id.clear();
      if (zbt::ado::EsConexionPerdida(ED->LastErrorNumber())) {
        t.perdida = true;  // the data environment has told the user
        return false;
      }
    }
    if (id.isEmpty()) {
      RegistrarLog(QStringLiteral("No se pudo Crear Encabezado del Documento"));
      zbt::ui::message(QStringLiteral("No se pudo crear el Encabezado del Documento, \rConsulte a Soporte Tecnico"));
      return false;
    }
    plan.crear = true;
    plan.entrada = id;
    // A new entry has no items to compare or update, so the comparison below is skipped and its
    // lines come from the view alone.
    return PlanearItems(t, plan);
  }

  plan.entrada = enlace->value(QStringLiteral("IdDocEnt")).toString();
  const QString ent = ValorSQL(plan.entrada);
  const int origen = RsDS.value(QStringLiteral("Puesto")).toInt();
  // PuestoTE is where the entry document stands, while IdPuestoEnt and IdPuestoSal are what the
  // link row says; they are checked separately because either can be wrong alone.
  const int puestoTE = Puesto(enlace->value(QStringLiteral("PuestoTE")));
  const QVariant idPuestoEnt = enlace->value(QStringLiteral("IdPuestoEnt"));
  const QVariant idPuestoSal = enlace->value(QStringLiteral("IdPuestoSal"));
  // Asked only when the entry stands elsewhere. A No keeps it where it is, and the rest of the
  // document is still checked.
  if (t.destino != puestoTE &&
      zbt::ui::message(QStringLiteral("EL traslado de Entrada esta en el Puesto: ") + NombrePuesto(*ED, puestoTE) +
                           QStringLiteral("\r¿Desea moverlo para ") + NombrePuesto(*ED, t.destino) + QStringLiteral("?"),
                       Buttons::YesNo, Icon::None, QStringLiteral("Advertencia")) == Answer::Yes) {
    plan.moverEntrada = true;
    plan.log << QStringLiteral("La Bodega Destino esta errada en Eocumentos de Entrada, Se aarglo este inconveniente");
  }
  // The link records where the entry stands once this run is done.
  const int puestoEnt = plan.moverEntrada || puestoTE < 0 ? t.destino : puestoTE;
  // With destination 5, an entry standing at 3 and a link that says 5, a No gives puestoEnt 3 and
  // the link is rewritten to 3; a Yes gives 5 and the link needs no repair on that side.
  if (Vacio(idPuestoEnt) || idPuestoEnt.toInt() != puestoEnt || Vacio(idPuestoSal) || idPuestoSal.toInt() != origen) {
    plan.idTraslado = enlace->value(QStringLiteral("IdTraslado")).toString();
    plan.puestoEnt = puestoEnt;
    plan.puestoSal = origen;
    plan.log << QStringLiteral("La BOdega Destino esta errada en el Interface de Traslados, Se aarglo este inconveniente");
  }

  const auto dif = ED->OpenRS(SentenciasTraslado::Comparacion(t.co, sal, ent, NumeroSQL(t.tasa.toString())), 1, 3);
  if (!dif) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet para Comparar Traslados"));
    return true;  // the link and workstation repairs still go in
  }
  // The comparison returns only what differs, so no rows means the items match. Repairs planned
  // above are still written.
  if (dif->recordCount() == 0) {
    plan.log << QStringLiteral("Este Documento esta correcto");
    return true;
  }
  const auto itemsEnt = ED->OpenRS(SentenciasTraslado::ItemsEntrada(ent), 1, 3);
  if (!itemsEnt) {
    RegistrarLog(QStringLiteral("No se puedo abrir el DataSet de Traslados de Entrada"));
    return true;
  }
  QString dependencias;
  // An entry that may not be reprocessed keeps its items; the reasons go to the plan's log and
  // only the link and workstation repairs are written.
  if (!RevisarDependencias(t.tipo, plan.entrada, dependencias)) {
    plan.log << dependencias;
    return true;
  }
  if (t.co && SinValor(t.vrCmCub)) {
    plan.log << QStringLiteral("El contenedor no tiene Valor por CM cubico: los items del documento ") + plan.numero +
                    QStringLiteral(" no se actualizaron");
    return true;
  }
  // With no items in the SB document and four in the entry, the four are deleted outright before
  // the update runs.
  plan.vaciarEntrada = !hayItemsSal && itemsEnt->recordCount() > 0;
  plan.actualizar = true;
  plan.log << QStringLiteral("Actualizando Items de Entradas");
  // Unlike the early returns above, a failure to read the view returns false here, and then the
  // document's planned repairs are not written either.
  return PlanearItems(t, plan);
}

// The SB items the entry still lacks, through the view the installation may
// redefine; only their count and the statement are kept: the rows are
// written by the server from the same statement inside the transaction.
bool cContenedor::PlanearItems(Traslado& t, PlanDocumento& plan) {
  plan.log << QStringLiteral("Creando Items de Entradas");
  ZbtVistas& catalogo = VistasApp(*sesion_);
  ZbtVistaPtr vista = catalogo.IdSql(*ED, QStringLiteral("07ItemsSalSB_TR"), QStringLiteral("VISTA"));
  RecordsetPtr filas;
  if (vista) {
    const std::pair<const char*, QString> valores[] = {
        {"Conte", codigo_}, {"IdDocSal", plan.idDocSal}, {"IdDocEnt", plan.entrada}};
    // A redefined view may lack one of these parameters; the missing one is passed over and the
    // others are still set.
    for (const auto& [nombre, valor] : valores)
      if (auto* p = vista->ObtenerParametro(QString::fromLatin1(nombre))) p->setValor(valor);
    if (catalogo.GenerarSQL(*ED, vista)) filas = ED->OpenRS(vista->StrSQL, 1, 3);
  }
  // A view that is not found, a statement that cannot be generated and a query that fails all
  // leave filas null and share this message.
  if (!filas) {
    const QString texto = QStringLiteral("Ocurrio un error Obteniendo Items de Saliadas << 07ItemsSalSB_TR >>");
    RegistrarLog(texto);
    zbt::ui::message(texto, Buttons::Ok, Icon::Information);
    return false;
  }
  plan.nuevos = filas->recordCount();
  if (t.co)
    for (Recordset& f : zbt::recordset::eachRow(*filas))
      if (Vacio(f.value(QStringLiteral("Gasto"))))
        zbt::ui::message(QStringLiteral("EL Articulo ") + f.value(QStringLiteral("codproducto")).toString() +
                         QStringLiteral(" No tiene Gasto"));
  // The trailing semicolons are removed because InsertarItems builds its own statement around this
  // text, where one in the middle would end it too early.
  plan.vista = vista->StrSQL.trimmed();
  while (plan.vista.endsWith(QLatin1Char(';'))) plan.vista.chop(1);
  plan.log << QStringLiteral("Este documento se reproceso satisfactoriamente");
  return true;
}

// Returns true when the document was committed or needed nothing. On false none of its planned
// changes remain, and t.perdida tells whether the run may go on to the next document.
bool cContenedor::EscribirDocumento(const Recordset& RsDS, Traslado& t, PlanDocumento& plan) {
  const bool escribe = plan.crear || plan.borrarEnlace || !plan.idTraslado.isEmpty() || plan.moverEntrada ||
                       plan.vaciarEntrada || plan.actualizar || plan.nuevos > 0;
  if (!escribe) return true;
  // Line numbers come from a counter that commits on its own connection: a
  // rolled-back document leaves a gap there, never a duplicate.
  const long primero = plan.nuevos > 0 ? ED->TablaConsec(QStringLiteral("itemsentradas"), plan.nuevos) : 0;
  // Zero is the counter's sign of failure. It is checked before the transaction opens, so items
  // are not inserted without valid numbers.
  if (plan.nuevos > 0 && primero == 0) {
    RegistrarLog(QStringLiteral("No se pudo numerar los Items de Entradas del documento ") + plan.numero);
    return false;
  }
  const QString sal = ValorSQL(plan.idDocSal), ent = ValorSQL(plan.entrada);
  const QString tasa = NumeroSQL(t.tasa.toString()), vrCmCub = NumeroSQL(t.vrCmCub.toString());
  const auto ejecutar = [this](const QString& sql) { return ED->ExecuteSQL(sql); };
  // The first false rolls back everything. The old link goes before the new header and link are
  // made, emptying goes before the update of what is left, and the insert comes last so the update
  // and the orphan deletion do not touch the new lines.
  const bool hecho = zbt::ado::GuardarTodoOnada(*ED, [&] {
    if (plan.borrarEnlace && !ejecutar(SentenciasTraslado::BorrarEnlace(sal))) return false;
    if (plan.crear && !fCrearEncTR(RsDS, plan.entrada)) return false;
    if (!plan.idTraslado.isEmpty() &&
        !ejecutar(SentenciasTraslado::RepararEnlace(plan.puestoEnt, plan.puestoSal, NumeroSQL(plan.idTraslado))))
      return false;
    if (plan.moverEntrada && !ejecutar(SentenciasTraslado::MoverEntrada(t.destino, ent))) return false;
    if (plan.vaciarEntrada && !ejecutar(SentenciasTraslado::BorrarItemsEntrada(ent))) return false;
    if (plan.actualizar && !(ejecutar(SentenciasTraslado::ActualizarItems(t.co, sal, ent, tasa, vrCmCub)) &&
                             ejecutar(SentenciasTraslado::BorrarItemsHuerfanos(sal, ent))))
      return false;
    return plan.nuevos == 0 || ejecutar(SentenciasTraslado::InsertarItems(t.co, plan.vista, ent, primero));
  });
  if (hecho) return true;
  // A lost connection stops the run through t.perdida and is only logged here; any other failure
  // is shown with the server's text and the loop continues with the next document.
  if (zbt::ado::EsConexionPerdida(ED->LastErrorNumber())) {
    t.perdida = true;
    RegistrarLog(QStringLiteral("Se perdió la conexión trasladando ") + plan.numero + QStringLiteral("; no quedó nada de este documento"));
    return false;
  }
  const QString texto = QStringLiteral("No se pudo trasladar el documento ") + plan.numero +
                        QStringLiteral("; no se modificó nada de él.") + kCrLf + ED->LastErrorDesc();
  RegistrarLog(texto);
  zbt::ui::message(texto, Buttons::Ok, Icon::Information, QStringLiteral("Creando Documento TR..."));
  return false;
}

bool cContenedor::fCrearEncTR(const Recordset& RsDS, const QString& IdDocEnt) {
  // A number that could not be drawn stops the document: "" or "ERROR"
  // never becomes a document number.
  const QString numero = NuevoIdTD(*ED, *sesion_, QStringLiteral("TR"));
  // Only a text that reads entirely as a whole number passes. Returning false makes the
  // surrounding transaction undo the link deletion that may precede this call.
  bool esNumero = false;
  numero.toLongLong(&esNumero);
  if (!esNumero) return false;
  const long orden = ED->TablaConsec(QStringLiteral("documentosentrada"));
  // The header is inserted only with a valid order number; a zero from the counter fails the
  // document just as a failed insert does.
  return orden > 0 && InsertarEncabezadoTR(*ED, *sesion_, RsDS, numero, IdDocEnt, codigo_, orden);
}
