// Receivables and payables carried forward ("CARTERA"): the open lines of the
// accounts kept item by item go, each under its own entry identifier, into one
// "IN" transaction "Saldos Iniciales de Cartera" per branch. Optionally the
// closing year's fully settled items are crossed first, so they stay behind.
//
// Nothing here is one transaction: every line stands as soon as it is
// written. A rerun reuses each branch's transaction, rewrites the lines still
// open (a line keeps its identifier, so it is replaced, never doubled) and
// removes the lines of an earlier run that are no longer open.
#include "ZerbatSQL/backup/ConsultasSaldos.h"
#include "ZerbatSQL/backup/SaldosComunes.h"
#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

using zbt::ado::Literal;
using zbt::ado::LiteralLogico;
using zbt::ado::ValorSQL;
using zbt::recordset::eachRow;
using zbt::recordset::Recordset;
using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;
using zbt::vb::isFlagSet;

namespace {

// This text is also the key by which a rerun finds its earlier transaction and by which the final
// DELETE picks the lines to clean. If it changed between two runs, the second would not recognise
// the first one's transaction and would create another.
const QString kConcepto = QStringLiteral("Saldos Iniciales de Cartera");

// True only for Yes. Mind the sense of each question: some ask whether to continue, where No ends
// the run, and others whether to cancel the closing, where Yes ends it.
bool Si(const QString& texto, const QString& titulo = {}) {
  return zbt::ui::message(texto, Buttons::YesNo, Icon::None, titulo) == Answer::Yes;
}

// Amounts and rates exactly as the closing year holds them (every decimal of
// the column), "." as decimal point.
QString Monto(const QVariant& v) { return v.isNull() ? QStringLiteral("0") : Literal(v); }

// A text column as the line holds it: Null stays SQL NULL.
QString TextoONulo(const QVariant& v) { return v.isNull() ? QStringLiteral("NULL") : ValorSQL(v.toString()); }

// Adds the consequence and the question to a first line naming the failure. Yes means going on
// with items left uncrossed, so CruzarCartera can return the answer as its own result.
QString SeguirDeTodasManeras(const QString& primera) {
  return saldos::Lineas({primera,
                         QStringLiteral("Si continua pasara todo el Historial de Cartera incluyendo documentos cancelados "
                                        "con sus respectivos abonos. "),
                         QStringLiteral("¿Desea continuar de todas maneras...?")});
}

}  // namespace

// Crossing in the closing year: every line of a settled item (remaining
// balance under one unit) is marked crossed. False: the user chose to end.
bool cCrearBD::CruzarCartera() {
  // Clears the marks of any earlier attempt first, so that an item no longer settled does not stay
  // crossed. A failure here is only noted and the crossing goes on.
  if (!ED_Origen->ExecuteSQL(QStringLiteral("UPDATE diario SET Cruzado = 0;")))
    AvisoSaldos(QStringLiteral("No se Marcaron todos los Asientos SinCruzar"));
  // The working table is a real table in the closing year and may remain from an earlier attempt,
  // which would make the creation below fail.
  ED_Origen->ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS asientoscruzados;"));
  if (!ED_Origen->ExecuteSQL(saldos::SqlAsientosCruzados()))
    return Si(SeguirDeTodasManeras(QStringLiteral("No se pudo Crear la Tabla Temporal Para Cruzar los Documentos Cancelados")));
  // The marking below looks items up by third party and identifier.
  ED_Origen->ExecuteSQL(QStringLiteral("ALTER TABLE asientoscruzados ADD INDEX TerceroCartera (Tercero, IdCartera)"));
  // One UPDATE per third party, instead of one for the whole table, gives progress to show and
  // lets the user decide after a failure whether to go on with the next.
  const auto terceros = ED_Origen->OpenRS(QStringLiteral("SELECT DISTINCTROW Tercero FROM asientoscruzados ORDER BY Tercero;"));
  if (!terceros)
    return Si(SeguirDeTodasManeras(QStringLiteral("No se pudo Acceder a la Tabla Temporal Para Cruzar los Documentos Cancelados")));
  const long total = terceros->recordCount();
  long n = 0;
  for (auto& fila : eachRow(*terceros)) {
    AvanceSaldos(QStringLiteral("UPDATE diario ... Reg: %1 de %2").arg(++n).arg(total));
    emit MsgStatus(QStringLiteral("Actualizando Cruce de Cartera Cancelada"));
    const QString tercero = Literal(fila.value(0));
    // An item's identifier is the Asiento of the line that opened it and the CruzarCon of the
    // lines applied to it. For an item A1, both the line with Asiento A1 and a payment with
    // CruzarCon A1 are marked. The <=> operator counts two NULLs as equal, so lines without a
    // third party can match an item without one, which a plain = would miss.
    if (!ED_Origen->ExecuteSQL(QStringLiteral("UPDATE diario d, asientoscruzados c   SET d.Cruzado = -1  WHERE c.IdCartera IN "
                                              "(d.Asiento, d.CruzarCon) AND c.Tercero <=> d.Tercero AND d.Tercero <=> ") +
                               tercero) &&
        !Si(SeguirDeTodasManeras(QStringLiteral("Ocurrió un error Cruzando los Documentos Cancelados"))))
      return false;
  }
  return true;
}

// Runs the optional crossing, then for each branch finds or creates its transaction, marks that
// transaction's lines as unreviewed, writes the open lines as reviewed and deletes those still
// unreviewed. ED_Origen is the closing year and ED_Destino the new one. A return in the middle
// leaves the lines already written in place, and a rerun picks up from there.
void cCrearBD::SaldosCartera() {
  const Sesion& sesion = *SesionCierre;
  zbt::ado::ZbtADO& destino = *ED_Destino;
  // Each exit goes through here, so the user hears of gathered warnings even when the run ends
  // early.
  const auto terminar = [this] {
    if (!Warnings.isEmpty()) zbt::ui::message(QStringLiteral("Errores ocurridos durante el proceso de Arrastrar Saldos"));
  };
  // Answering No skips the crossing and goes on; the run ends here only when the user chose to
  // stop after a failure inside CruzarCartera.
  if (Si(saldos::Lineas({QStringLiteral("Se recomienda marcar como Cruzados todos los documentos totalmente cancelados, "),
                         QStringLiteral("Este proceso puede tomar bastante tiempo, pero es necesario hacerlo antes del cierre."),
                         QStringLiteral("Si ya lo hizo en un intento de cierre anterior puede omitirlo ahora. "), QString(),
                         QStringLiteral("¿Desea Cruzar los documentos completamente cancelados?")}),
         QStringLiteral("ADVERTENCIA...")) &&
      !CruzarCartera())
    return terminar();

  const auto sucursales = ED_Origen->OpenRS(QStringLiteral("SELECT * FROM sucursales ORDER BY IdSucursal"));
  if (!sucursales) {
    zbt::ui::message(QStringLiteral("Ocurrio un error accediendo a la Tabla << sucursales >>"));
    return terminar();
  }
  zbt::ado::ZbtFuente fuente;
  saldos::PrepararFuente(fuente, ED_Origen, QStringLiteral("IN"), sesion);
  const QString enAnio = QStringLiteral(" ya existe en la Base de Datos de ") + anioNuevo_;
  // Stands in for a missing Fecha: 1 January of the year before the new one, so 2024-01-01 when
  // anioNuevo_ is 2025.
  const QString fechaNula = zbt::ado::LiteralFecha(QDate(anioNuevo_.toInt() - 1, 1, 1), {u'/'});

  for (auto& sucursal : eachRow(*sucursales)) {
    const int idSucursal = sucursal.value(u"IdSucursal").toInt();
    // Looks for the transaction an earlier run made for this branch. Should there be several, the
    // lowest Orden comes first and is the one reused.
    const auto previa = destino.OpenRS(saldos::Lineas(
        {QStringLiteral("SELECT IdTransaccion, TipoComprobante, NumeroComp"),
         QStringLiteral("FROM transacciones WHERE Sucursal = %1 AND TipoComprobante = 'IN' AND Concepto = %2 ORDER BY Orden, "
                        "IdTransaccion")
             .arg(idSucursal)
             .arg(ValorSQL(kConcepto))}));
    // Without this answer a second opening transaction could be created for the branch, so the run
    // ends.
    if (!previa) {
      zbt::ui::message(QStringLiteral("No se pudo comprobar si ya existen Saldos Iniciales de Cartera en la Base de Datos de ") +
                       anioNuevo_ + saldos::kCrLf + QStringLiteral("¿Desea Cancelar el proceso de cierre?"));
      return terminar();
    }
    QString idTransaccion;
    if (previa->recordCount() == 0) {
      // The header and its legal number stand together or not at all.
      zbt::ado::TransaccionADO cabecera(destino);
      QString documento;
      if (!cabecera.Iniciada() ||
          !destino.NuevoDoc(QStringLiteral("CV"), documento, QStringLiteral("transacciones"), sesion.PrefijoDocumentos)) {
        zbt::ui::message(QStringLiteral("Ocurrio un error creardo Documento Mastro"));
        return terminar();
      }
      // Zero or less means no number was obtained. In that case numero stays empty and the check
      // below takes the failure path without trying the INSERT.
      const long orden = destino.TablaConsec(QStringLiteral("transacciones"));
      QString error;
      const QString numero = orden > 0 ? destino.NuevoComprobante(&fuente, sesion.SucursalActiva, sesion.CajaActiva, error)
                                       : QString();
      // The prefix in capitals and the order number: prefix "ab" with order 152 gives "AB-152".
      idTransaccion = sesion.PrefijoDocumentos.toUpper() + QStringLiteral("-") + QString::number(orden);
      // The order of the conditions matters: the INSERT runs only with a voucher number, and the
      // commit only after the INSERT went through.
      if (numero.isEmpty() ||
          !destino.ExecuteSQL(
              QStringLiteral("INSERT INTO transacciones(IdTransaccion, TipoComprobante, NumeroComp, Fecha, Concepto, Modulo, Mes, "
                             "Sucursal, Auto, Documento, Ok, Orden ) ") +
              saldos::kCrLf +
              QStringLiteral("VALUES (%1, 'IN', %2, %3, %4, 4, %5, %6, -1, %7, -1, %8);")
                  .arg(ValorSQL(idTransaccion), ValorSQL(numero), ValorSQL(anioNuevo_ + QStringLiteral("-01-01")),
                       ValorSQL(kConcepto), ValorSQL(saldos::MesApertura(anioNuevo_)), QString::number(idSucursal),
                       ValorSQL(documento), QString::number(orden))) ||
          !cabecera.Confirmar()) {
        AvisoSaldos(QStringLiteral("No se arrastraron Saldos Iniciales de Contabilidad, No se pudo insertar la Transaccion"));
        return terminar();
      }
    } else {
      idTransaccion = previa->value(u"IdTransaccion").toString();
    }

    const auto abiertos = ED_Origen->OpenRS(saldos::SqlCarteraViva(idSucursal));
    const QString sinRevisar = QStringLiteral("No se pudieron marcar los Registros de la Transaccion de Saldos Iniciales como << "
                                              "NO REVISADOS >>");
    // First half of the cleaning: every line already in the transaction drops to Revisado 0, and
    // each line rewritten below returns to -1. What is still 0 at the end was not open this time.
    // If this fails and the user goes on, the old lines keep their value, and the DELETE does not
    // find those that were at -1.
    if (!destino.ExecuteSQL(QStringLiteral("UPDATE diario d SET Revisado = 0 WHERE CodTransaccion = ") + ValorSQL(idTransaccion)) &&
        !Si(sinRevisar + saldos::kCrLf + QStringLiteral("¿Desea continuar de todas maneras?"), QStringLiteral("Error leve..."))) {
      AvisoSaldos(sinRevisar);
      return terminar();
    }
    // Moves on to the next branch without reaching the DELETE, because a failed read says nothing
    // about which lines are still open and would otherwise cost the branch its earlier ones.
    if (!abiertos) {
      zbt::ui::message(QStringLiteral("Ocurrio un error abriendo el DataSet para Ontener los Documentos de Cartera Viva"));
      continue;
    }
    const long total = abiertos->recordCount();
    if (total == 0) continue;
    // Takes the order numbers for the whole branch in one call instead of one per line. With
    // primero 501 and total 3 the lines get 501, 502 and 503.
    const long primero = destino.TablaConsec(QStringLiteral("diario"), total);
    long n = 0;
    for (Recordset& linea : eachRow(*abiertos)) {
      // n also advances for lines skipped further down, so their numbers stay unused and no two
      // lines share one. When no block was obtained, every line gets 0, which the check before the
      // REPLACE refuses.
      const long orden = primero > 0 ? primero + n : 0;
      ++n;
      const QString asiento = linea.value(u"Asiento").toString();
      // Where the line goes: the branch's transaction, or the "IN" transaction
      // of the new year that already holds this entry.
      QString destinoLinea = idTransaccion;
      // Searches all transactions of the new year, not just this branch's, since the entry
      // identifier may already be in use elsewhere.
      const auto existente = destino.OpenRS(
          saldos::Lineas({QStringLiteral("SELECT IdTransaccion, TipoComprobante, NumeroComp, Asiento, d.Orden "),
                          QStringLiteral("FROM transacciones t JOIN diario d ON IdTransaccion = CodTransaccion WHERE Asiento = ") +
                              ValorSQL(asiento)}));
      if (!existente) {
        if (Si(QStringLiteral("No se pudo comprobar si el Asiento ") + asiento + enAnio + saldos::kCrLf +
                   QStringLiteral("¿Desea cancelar el proceso de cierre?"),
               QStringLiteral("Advertencia ...")))
          return terminar();
      } else if (existente->recordCount() > 0) {
        // The entry already sits in an opening transaction, so it is rewritten there instead of
        // being moved to this branch's.
        if (existente->value(u"TipoComprobante").toString().toUpper() == u"IN") {
          destinoLinea = existente->value(u"IdTransaccion").toString();
        } else {
          // The identifier belongs to a transaction of another type. Writing the line would
          // replace that transaction's entry, so it is skipped with a warning unless the user ends
          // the run.
          if (Si(QStringLiteral("El ID del Asiento ") + asiento +
                     QStringLiteral(" ya esta en uso por otra transaccion en la Base de Datos de ") + anioNuevo_ +
                     saldos::kCrLf + QStringLiteral("¿Desea cancelar el proceso de cierre?"),
                 QStringLiteral("Advertencia ...")))
            return terminar();
          AvisoSaldos(QStringLiteral("No se arrastro el Asiento ") + asiento +
                      QStringLiteral(": ya esta en uso por la transaccion ") + existente->value(u"IdTransaccion").toString());
          continue;
        }
      }
      AvanceSaldos(QStringLiteral("Insertando ... Registro %1 de %2").arg(n).arg(total));
      const QVariant fecha = linea.value(u"Fecha");
      const QVariant plazo = linea.value(u"Plazo");
      // Each VALUES piece is filled by a single arg call, which replaces its markers in one pass,
      // so a "%1" typed in a concept is not taken for a marker. The fixed values at the end are
      // Puesto 0 and Revisado -1, the latter being what saves the line from the DELETE. On a rerun
      // the line also gets a new Orden.
      const QString sentencia =
          QStringLiteral("REPLACE INTO diario (CodTransaccion, Asiento, Cuenta, Concepto, Debito, Credito, Cambio, CruzarCon, "
                         "Tercero, Fecha, Plazo, Orden, Cruzado, Esprincipal, Puesto, Revisado) ") +
          QStringLiteral("VALUES( %1, %2, %3, %4, %5, %6, %7, %8, %9, ")
              .arg(ValorSQL(destinoLinea), ValorSQL(asiento), ValorSQL(linea.value(u"Cuenta").toString()),
                   TextoONulo(linea.value(u"Detalle")), Monto(linea.value(u"Debito")), Monto(linea.value(u"Credito")),
                   Monto(linea.value(u"Cambio")),
                   TextoONulo(linea.value(u"CruzarCon")), TextoONulo(linea.value(u"Tercero"))) +
          QStringLiteral("%1, %2, %3, %4, %5, 0, -1)")
              .arg(fecha.isNull() ? fechaNula : zbt::ado::LiteralFecha(fecha.toDate(), {u'/'}),
                   plazo.isNull() ? QStringLiteral("0") : Literal(plazo), QString::number(orden),
                   LiteralLogico(isFlagSet(linea.value(u"Cruzado"))),
                   LiteralLogico(isFlagSet(linea.value(u"EsPrincipal"))));
      // With no order number the statement is not sent at all.
      if (orden > 0 && destino.ExecuteSQL(sentencia)) continue;
      const long numero = destino.LastErrorNumber();
      AvisoSaldos(QStringLiteral("No se ejecuto la sentencia ") + sentencia);
      // A missing order number ends the run just as a lost connection does, because the remaining
      // lines of the block would have none either. Leaving here also skips the DELETE, so earlier
      // lines not yet rewritten survive until the rerun.
      if (zbt::ado::EsConexionPerdida(numero) || orden <= 0) {
        AvisoSaldos(QStringLiteral("Se perdio la conexion con el Servidor: los Saldos de Cartera quedaron incompletos, repita "
                                   "el proceso para completarlos"));
        return terminar();
      }
      // Only a missing third party gets a question of its own; after other errors the warning is
      // enough and the next line is tried.
      if (zbt::ado::EsFaltaRegistroRelacionado(numero) && destino.LastErrorDesc().contains(QLatin1String("terceros"))) {
        const QString tercero = linea.value(u"Tercero").toString();
        // The name is looked up in the closing year, because the new year's terceros is where the
        // record is missing.
        const QString nombre =
            ED_Origen
                ->ObtenerDato(QStringLiteral("SELECT IdTercero, CONCAT(Nombre, ' ', Apellido)Nombre FROM terceros"),
                              QStringLiteral("IdTercero"), tercero, QStringLiteral("Nombre"), QStringLiteral("'"), QString())
                .toString();
        if (!Si(QStringLiteral("No ha podido insertar este Registro porque el Tercero [ ") + tercero + QStringLiteral(" - ") +
                    nombre + QStringLiteral(" ] No existe en la tabla terceros") + saldos::kCrLf +
                    QStringLiteral("¿Desea continuar?"),
                QStringLiteral("Tercero no existe")))
          return terminar();
      }
    }
    // Second half of the cleaning. If an earlier run carried A1 and A2 and A2 has since been
    // settled, A1 is back at -1 and stays, while A2 is still 0 and goes. The subquery covers all
    // of the branch's transactions with this concept, not just the one reused.
    destino.ExecuteSQL(saldos::Lineas(
        {QStringLiteral("DELETE FROM diario WHERE Revisado = 0 AND CodTransaccion IN "),
         QStringLiteral("(SELECT IdTransaccion FROM transacciones WHERE Sucursal = %1 AND TipoComprobante = 'IN'  AND Concepto = %2 )")
             .arg(idSucursal)
             .arg(ValorSQL(kConcepto))}));
  }
  terminar();
}
