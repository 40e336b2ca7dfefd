// Balances carried into the new year: the steps every module shares, and the
// opening stock ("INVENTARIO"): one "II" entry document per workstation with
// stock, one item per product whose stock is not zero.
#include <QCoreApplication>

#include "ZerbatSQL/backup/ConsultasSaldos.h"
#include "ZerbatSQL/backup/SaldosComunes.h"
#include "ZerbatSQL/backup/cCrearBD.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Currency.h"

using zbt::ado::Literal;
using zbt::ado::ValorSQL;
using zbt::recordset::eachRow;
using zbt::vb::Currency;

namespace {
// Items written by one statement: long enough to spare round trips, short
// enough for the window to repaint between them.
constexpr int kItemsPorSentencia = 500;
}  // namespace

// Adds a line to Warnings. The separator goes in only when there is text already, so the result
// never starts with a blank line.
void cCrearBD::AvisoSaldos(const QString& linea) {
  if (!Warnings.isEmpty()) Warnings += saldos::kCrLf;
  Warnings += linea;
}

// A module that could not go on: the user is told, and the same text (with
// the server's reason) stays in Warnings, so the command asks whether to go on.
void cCrearBD::FinSaldos(const QString& mensaje) {
  // Both reasons are read before the message is shown. The new database's error takes precedence
  // and the source's is used only when that one is empty; either connection may be null.
  const QString causa = ED_Destino ? ED_Destino->LastErrorDesc() : QString();
  const QString causaOrigen = ED_Origen ? ED_Origen->LastErrorDesc() : QString();
  const QString detalle = !causa.isEmpty() ? causa : causaOrigen;
  zbt::ui::message(mensaje);
  AvisoSaldos(detalle.isEmpty() ? mensaje : mensaje + QStringLiteral(": ") + detalle);
}

void cCrearBD::AvanceSaldos(const QString& texto) {
  Estado(texto);
  // Repaint only: no other command may start while a module runs.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The new database through ED_Destino: the connection an earlier phase left
// is kept while it answers, else opened anew.
bool cCrearBD::DestinoSaldos() {
  // The name is compared as well, so a connection left on another database is not reused. The null
  // test must come first because the later terms use the pointer.
  if (ED_Destino && bdNueva_ && ED_Destino->BaseDatosActiva() == nombreNuevaBD_ && ED_Destino->VariablesEntorno())
    return true;
  // A false result has already been shown to the user and written to Warnings, so the caller only
  // has to return.
  if (AbrirDestino(nombreNuevaBD_)) return true;
  const QString mensaje = QStringLiteral("No se pudo Abrir la Base de Datos << ") + nombreNuevaBD_ + QStringLiteral(" >>");
  zbt::ui::message(mensaje);
  AvisoSaldos(mensaje);
  return false;
}

// Runs one module. The name is accepted in any case and with blanks around it: " inventario "
// becomes "INVENTARIO". Warnings is cleared first, so what it holds afterwards belongs to this
// call alone.
void cCrearBD::ArrastrarSaldos(const QString& Modulo) {
  Warnings.clear();
  if (!DestinoSaldos()) return;
  const QString modulo = Modulo.trimmed().toUpper();
  if (modulo != u"INVENTARIO" && modulo != u"CONTABILIDAD" && modulo != u"CARTERA") {
    zbt::ui::message(QStringLiteral("No se han definido parametros para el modulo << ") + modulo + QStringLiteral(" >>"));
    return;
  }
  // The modules below rely on this test: SaldosInventario dereferences SesionCierre and builds its
  // dates from anioNuevo_ without checking them again.
  if (!SesionCierre || anioNuevo_.isEmpty()) {
    const QString mensaje = QStringLiteral("No se conoce el Año Nuevo de la Base de Datos << ") + nombreNuevaBD_ +
                            QStringLiteral(" >>: sus ultimos 4 caracteres deben ser el año");
    zbt::ui::message(mensaje);
    AvisoSaldos(mensaje);
    return;
  }
  if (modulo == u"CARTERA") return SaldosCartera();
  // Told once the module's transaction is rolled back, so the user reads it
  // with nothing of the new database held.
  const QString falla = modulo == u"INVENTARIO" ? SaldosInventario() : SaldosContabilidad();
  if (!falla.isEmpty()) FinSaldos(falla);
}

// Returns an empty text on success, and also when the user declines to reprocess; otherwise the
// text of the failure. All workstations share one transaction, so any return before Confirmar
// undoes the documents of those already done as well.
QString cCrearBD::SaldosInventario() {
  const Sesion& sesion = *SesionCierre;
  zbt::ado::ZbtADO& destino = *ED_Destino;
  zbt::ado::TransaccionADO transaccion(destino);
  if (!transaccion.Iniciada()) return saldos::SinTransaccion(nombreNuevaBD_);
  zbt::ado::ZbtFuente fuente;
  saldos::PrepararFuente(fuente, ED_Origen, QStringLiteral("II"), sesion);

  const auto puestos = ED_Origen->OpenRS(QStringLiteral("SELECT * FROM puestos ORDER BY IdPuesto"));
  if (!puestos) return (QStringLiteral("Ocurrio un error accediendo a la Tabla << puestos >>"));
  // Year 2025 gives 2025-01-01. Both this and mes are already SQL literals, so they go into the
  // INSERT without further quoting.
  const QString fecha = ValorSQL(anioNuevo_ + QStringLiteral("-01-01"));
  const QString mes = ValorSQL(saldos::MesApertura(anioNuevo_));
  for (auto& puesto : eachRow(*puestos)) {
    const int idPuesto = puesto.value(u"IdPuesto").toInt();
    const QString nombre = puesto.value(u"Nombre").toString();
    // The workstation and month travel as user variables, since SqlExistencias takes no arguments.
    // Such variables belong to the connection, so the SET and the query must both go through
    // ED_Origen, and the SET is repeated for each workstation.
    if (!ED_Origen->ExecuteSQL(QStringLiteral("SET @PtoACT = %1, @MesACT = %2").arg(idPuesto).arg(ValorSQL(sesion.MesActivo))))
      return (QStringLiteral("Ocurrio un error consultado ...Existencias en el Puesto << ") + nombre + QStringLiteral(" >>"));
    const auto existencias = ED_Origen->OpenRS(saldos::SqlExistencias());
    if (!existencias)
      return (QStringLiteral("Ocurrio un error consultado Existencias en el Puesto << ") + nombre + QStringLiteral(" >>"));
    // A workstation without stock is skipped before the new database is consulted about it.
    if (existencias->recordCount() == 0) continue;

    // An earlier run may have left a document for this workstation. If there are several, the
    // first in this order is the one reused.
    const auto previos = destino.OpenRS(
        QStringLiteral("SELECT IdDocEnt FROM documentosentrada WHERE TipoDocumento = 'II' AND Puesto = %1 ORDER BY Orden, IdDocEnt")
            .arg(idPuesto));
    if (!previos) return (QStringLiteral("Ocurrio un error consultando Documento de Inventario Inicial en el Nuevo Año"));
    QString idDoc;
    if (previos->recordCount() == 0) {
      if (!destino.NuevoDoc(QStringLiteral("PV"), idDoc, QStringLiteral("documentosentrada"), sesion.PrefijoDocumentos))
        return (QStringLiteral("Ocurrio un error creardo Documento Mastro"));
      QString error;
      const QString numero = destino.NuevoComprobante(&fuente, sesion.SucursalActiva, sesion.CajaActiva, error);
      // Without a document number no order number is requested; the 0 makes the test below fail
      // before the INSERT is tried.
      const long orden = numero.isEmpty() ? 0 : destino.TablaConsec(QStringLiteral("documentosentrada"));
      if (orden <= 0 ||
          !destino.ExecuteSQL(saldos::Lineas({QStringLiteral("INSERT INTO documentosentrada "),
                                              QStringLiteral("(IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, FormaPago, "
                                                             "Puesto, Mes, Orden) "),
                                              QStringLiteral("VALUES(%1, 'II', %2, %3, 'PV', 1, %4, %5, %6)")
                                                  .arg(ValorSQL(idDoc), ValorSQL(numero), fecha, QString::number(idPuesto),
                                                       mes, QString::number(orden))})))
        return (QStringLiteral("Ocurrio un error creando el Documento de Iniventario Inicial"));
    } else {
      idDoc = previos->value(u"IdDocEnt").toString();
      // Asked for each workstation that already has its document. On yes the header is kept, with
      // its id and number, and only its items are deleted and written again.
      if (zbt::ui::message(QStringLiteral("Parece que ya hay un Cierre Previo ¿desea reprocesarlo?"), zbt::ui::Buttons::YesNo,
                           zbt::ui::Icon::None, QStringLiteral("ADVERTENCIA...")) != zbt::ui::Answer::Yes)
        return {};  // the user's choice: everything of this call is rolled back
      if (!destino.ExecuteSQL(QStringLiteral("DELETE FROM itemsentradas WHERE DocRelacionado = ") + ValorSQL(idDoc)))
        return (QStringLiteral("Ocurrio un error Eliminando Items del Documento de Inventario Inicial"));
    }

    const long total = existencias->recordCount();
    // One request serves the whole document: the items take the numbers from primero to primero +
    // total - 1. With 1200 products and a first number of 5001 they run from 5001 to 6200.
    const long primero = destino.TablaConsec(QStringLiteral("itemsentradas"), total);
    if (primero <= 0) return (QStringLiteral("Ocurrió un error insertando un Item en el Inventario Inicial"));
    QStringList filas;
    long n = 0;
    for (auto& fila : eachRow(*existencias)) {
      // After this line n counts the current row too, which the batch test and the progress text
      // rely on. The order number also ends the item's IdEntrada, after the document id and a
      // hyphen, so it differs for each item of the document.
      const long orden = primero + n++;
      // A product without a cost row carries cost 0.
      filas << QStringLiteral("(%1, %2, %3, %4, %5, %6)")
                   .arg(ValorSQL(fila.value(u"IdProd").toString()),
                        Literal(QVariant::fromValue(Currency::fromVariant(fila.value(u"Existencia")))),
                        Literal(QVariant::fromValue(Currency::fromVariant(fila.value(u"Costo")))), ValorSQL(idDoc),
                        ValorSQL(idDoc + QStringLiteral("-") + QString::number(orden)), QString::number(orden));
      // Rows gather until there are 500 or the last one is reached. With 1200 products statements
      // go out at n = 500, 1000 and 1200, the last with 200 rows; without the n < total part those
      // 200 would never be written.
      if (filas.size() < kItemsPorSentencia && n < total) continue;
      AvanceSaldos(QStringLiteral("Inventario Inicial << %1 >> Item %2 de %3").arg(nombre).arg(n).arg(total));
      if (!destino.ExecuteSQL(saldos::Lineas({QStringLiteral("INSERT INTO itemsentradas "),
                                              QStringLiteral("(CodProducto, Cant, ValorUnit, DocRelacionado, IdEntrada, Orden)"),
                                              QStringLiteral("VALUES ") + filas.join(QStringLiteral(",\r\n"))})))
        return (QStringLiteral("Ocurrió un error insertando un Item en el Inventario Inicial"));
      // Starts the next batch empty; otherwise the rows just written would be inserted again.
      filas.clear();
    }
  }
  // Reached only after every workstation has been handled, so the new database receives the whole
  // opening stock or none of it.
  if (!transaccion.Confirmar())
    return (QStringLiteral("No se pudo confirmar el Inventario Inicial en la Base de Datos << ") + nombreNuevaBD_ +
                     QStringLiteral(" >>"));
  return {};
}
