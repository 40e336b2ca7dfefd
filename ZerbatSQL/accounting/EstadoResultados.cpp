/*
 * Runs the results statement of one period from the window's command down to the stored rows. The
 * command settles the pending record and the permission, then hands over period and kind. The run
 * gathers the model, the stored rows, the balances and, where the model calls for it, the
 * inventory; the rows are then completed and computed in memory, and the database is written last.
 * A step that fails ends the run with false before that write, so the order of reading, asking,
 * computing and writing must be kept.
 */
#include "ZerbatSQL/accounting/EstadoResultados.h"

#include <QCoreApplication>

#include "ZerbatSQL/accounting/CalculoPyG.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/ChequeosProducto.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/VbError.h"

using zbt::ado::ValorSQL;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

// Pumping the events lets the status text appear during the run; user input is held back so that
// no click can start the command again halfway.
void Estado(const QString& texto) {
  MensajeEstado(texto, 1);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// An empty estres is no failure: it gives true with no lines, and the caller tells the user about
// it.
bool LeerModelo(zbt::ado::ZbtADO& ed, std::vector<LineaModeloPyG>& modelo) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT Item, Descripcion, Funcion, Codigo FROM estres ORDER BY Item"), f)) return false;
  for (size_t i = 0; i < f.filas.size(); ++i)
    modelo.push_back({f.Valor(i, QStringLiteral("Item")).toString(), f.Valor(i, QStringLiteral("Descripcion")).toString(),
                      f.Valor(i, QStringLiteral("Funcion")).toString(), f.Valor(i, QStringLiteral("Codigo")).toString()});
  return true;
}

bool LeerPeriodo(zbt::ado::ZbtADO& ed, const QString& periodo, std::vector<FilaPyG>& filas) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT Item, Valor1, Valor2, Valor3, Valor4 FROM estresper WHERE IdPer = ") +
                        ValorSQL(periodo) + QStringLiteral(" ORDER BY Item"),
                    f))
    return false;
  for (size_t i = 0; i < f.filas.size(); ++i) {
    FilaPyG fila{f.Valor(i, QStringLiteral("Item")).toString()};
    // The fields are numbered from 1 and the array from 0: n = 0 reads Valor1 into valores[0], n =
    // 3 reads Valor4 into valores[3].
    for (int n = 0; n < 4; ++n) fila.valores[size_t(n)] = zbt::vb::CCur(f.Valor(i, QStringLiteral("Valor%1").arg(n + 1)));
    filas.push_back(fila);
  }
  return true;
}

// The balances by account or group of the view the period's kind names;
// the view asks its own parameters. False when it does not open.
bool LeerSaldos(zbt::ado::ZbtADO& ed, Sesion& s, const QString& tipo, QHash<QString, Currency>& saldos) {
  // Case and outer blanks do not matter: " Mensual " still picks the month's view.
  const QString nombre = tipo.trimmed().toUpper() == QLatin1String("MENSUAL") ? QStringLiteral("06SaldosMes")
                                                                               : QStringLiteral("06SaldosGrupo");
  ZbtVistas& vistas = VistasApp(s);
  ZbtVistaPtr vista = vistas.IdSql(ed, nombre, QStringLiteral("VISTA"));
  if (!vista || !vistas.ABRIR(ed, vista) || !vista->DataSet1()) return false;
  const auto rs = vista->DataSet1();
  const int grupo = rs->fieldIndex(u"Grupo"), saldo = rs->fieldIndex(u"SALDO");
  // A view that lacks either field counts as not opened, since a negative index must not reach
  // valueAt below.
  if (grupo < 0 || saldo < 0) return false;
  for (qint64 i = 0; i < rs->recordCount(); ++i) {
    const QString codigo = rs->valueAt(i, grupo).toString();
    // The first row of a code wins: a code listed with 100 and later with 250 keeps 100.
    if (!saldos.contains(codigo)) saldos.insert(codigo, zbt::vb::CCur(rs->valueAt(i, saldo)));
  }
  return true;
}

// The final inventory, valued (or typed when the inventory gives 0) before
// the pass; none when the user stopped the run.
std::optional<Currency> InventarioFinal(Sesion& s) {
  std::int16_t sinCosto = 0;
  Currency total = ValorInventarioSucursal(s.ED(), {}, sinCosto, &s);
  // Exactly zero is taken as no inventory kept, and the user is asked; any other total skips the
  // question.
  if (total == Currency()) {
    const QString respuesta = zbt::ui::dialogs().inputBox(
        QStringLiteral("Parece que no tiene implementado su módulo de Inventario \nSi desea puede digitar el Valor de su Inventario FINAL"),
        QStringLiteral("Inventario Final"), QStringLiteral("0"));
    const QString limpio = respuesta.trimmed();
    std::optional<Currency> tecleado;
    // A text that cannot be read as an amount leaves tecleado empty, which the test below turns
    // into a stop.
    try {
      if (!limpio.isEmpty()) tecleado = Currency::fromString(limpio);
    } catch (const zbt::vb::VbError&) {
    }
    // An empty answer, an unreadable one and -1 (minus one whole unit in raw form) all stop the
    // run. Accepting the offered "0" does not: it goes on with an inventory of zero.
    if (!tecleado || *tecleado == Currency::fromRaw(-Currency::kScale)) {
      // Empty or -1 is told as cancelled; other text that could not be read is quoted back.
      zbt::ui::message(tecleado || limpio.isEmpty() ? QStringLiteral("Procedimento cancelado")
                                                    : QStringLiteral("El valor digitado no es un valor valido: ") + respuesta);
      return std::nullopt;
    }
    total = *tecleado;
  }
  // This is a notice: products without cost do not stop the run.
  if (sinCosto != 0) zbt::ui::message(QStringLiteral("Hay %1 Productos con Existencia y sin Costo").arg(sinCosto));
  return total;
}

QString Monto(Currency c) { return c.toString(); }

// The completed and computed period, written in one transaction.
bool Escribir(zbt::ado::ZbtADO& ed, const QString& periodo, const std::vector<FilaPyG>& filas) {
  // A transaction that did not begin leaves ok false, so the loop writes nothing and the failure
  // is told below.
  zbt::ado::TransaccionADO t(ed);
  bool ok = t.Iniciada();
  for (const FilaPyG& f : filas) {
    if (!ok) break;
    // Rows the run neither added nor altered are skipped and keep their stored values.
    if (!f.nueva && !f.cambiada) continue;
    const QString valores = Monto(f.valores[0]) + u',' + Monto(f.valores[1]) + u',' + Monto(f.valores[2]) + u',' + Monto(f.valores[3]);
    // One statement serves new and changed rows alike, provided a unique key of the table
    // recognises the row already there. The three texts go in through a single arg call, so a "%2"
    // inside an item is not taken for a placeholder.
    ok = ed.ExecuteSQL(QStringLiteral("INSERT INTO estresper (Item, IdPer, Valor1, Valor2, Valor3, Valor4) VALUES (%1, %2, %3) "
                                      "ON DUPLICATE KEY UPDATE Valor1 = VALUES(Valor1), Valor2 = VALUES(Valor2), "
                                      "Valor3 = VALUES(Valor3), Valor4 = VALUES(Valor4)")
                           .arg(ValorSQL(f.item), ValorSQL(periodo), valores));
  }
  if (ok && t.Confirmar()) return true;
  // The error is read before the rollback, which works on the same environment and could replace
  // it.
  const zbt::ui::StepError e = zbt::ado::ErrorDelEntorno(ed);
  t.Deshacer();
  zbt::ui::message(QStringLiteral("No se guardo el P y G del periodo ") + periodo + QStringLiteral(":\n") + zbt::ui::errorPromptText(e),
                   Buttons::Ok, Icon::Critical, QStringLiteral("Calcular P y G"));
  return false;
}

}  // namespace

// Returns true also when there was nothing to compute; each false has been preceded by a message
// or by the stopped inventory question, so the caller adds none.
bool CalcularPeriodoPyG(zbt::ado::ZbtADO& ed, Sesion& s, const QString& periodo, const QString& tipo) {
  std::vector<LineaModeloPyG> modelo;
  if (!LeerModelo(ed, modelo)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error abriendo [Parametros de P y G]"));
    return false;
  }
  std::vector<FilaPyG> filas;
  if (!LeerPeriodo(ed, periodo, filas)) {
    zbt::ui::message(QStringLiteral("Ocurrio un error abriendo [P y G BASE]"));
    return false;
  }
  // An empty model is told but does not end the run: rows the period already has can still go
  // through the computation.
  if (modelo.empty()) zbt::ui::message(QStringLiteral("No se ha definido el PyG Modelo"));
  for (const LineaModeloPyG& l : modelo) Estado(QStringLiteral("Buscando Variable ") + l.descripcion);
  // Must come before the test for empty rows and the computation, because a period with no stored
  // rows gets its lines from the model here.
  CompletarPeriodo(filas, modelo);
  Estado(QStringLiteral("Preparando DATOS por favor espere..."));
  EntornoPyG entorno;
  if (!LeerSaldos(ed, s, tipo, entorno.saldos)) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo el DataSet"));
    return false;
  }
  // Nothing to compute counts as done. The balances have been read by then, so the view may
  // already have asked its parameters.
  if (filas.empty()) return true;
  if (ValorizaInventario(modelo)) {
    entorno.inventarioFinal = InventarioFinal(s);
    // No value means the user stopped; nothing has been written yet.
    if (!entorno.inventarioFinal) return false;
  }
  // The computation speaks to the user through these two callbacks, so they must be set before it
  // is called.
  entorno.aviso = [](const QString& texto) { zbt::ui::message(texto); };
  entorno.estado = Estado;
  // An error in the computation leaves before Escribir, so half-computed rows never reach the
  // table.
  try {
    CalcularFilasPyG(filas, modelo, entorno);
  } catch (const zbt::vb::VbError& e) {
    zbt::ui::message(QStringLiteral("Ocurrió el error # :%1: ").arg(e.number()) + e.description(), Buttons::Ok, Icon::Critical,
                     QStringLiteral("Error inesperado"));
    return false;
  }
  return Escribir(ed, periodo, filas);
}

void CalcularPyG(frmMaestroDetalles& v) {
  BotonesStandard& b = *v.Botones;
  // The run reads and writes the database, not the form, so a pending record is saved first. If it
  // is still new or edited afterwards, the save did not go through and the command ends.
  if (b.EsNuevo() || b.EsEditado()) {
    zbt::ui::message(QStringLiteral("Debe Guardar primero"));
    b.cmdBD_Click(ComandoBarra::Guardar);
    if (b.EsNuevo() || b.EsEditado()) return;
  }
  Sesion& s = *v.Contexto().sesion;
  if (!AutorizarProcedimiento(s, QStringLiteral("06_001"), 5, {}, {}, QStringLiteral("Estado de Resultados"))) return;
  // Read after the save, so that the run gets the period and kind as saved.
  const QString periodo = b.Field(QStringLiteral("IdPeriodo"), QString()).toString();
  const QString tipo = b.Field(QStringLiteral("Tipo"), QString()).toString();
  const bool hecho = CalcularPeriodoPyG(v.EntornoDatos(), s, periodo, tipo);
  Estado(QStringLiteral("Refrescando datos"));
  // The record is bound again whether the run succeeded or not, and then the status text is
  // cleared; the closing message appears on success alone.
  b.Enlazar();
  MensajeEstado(QString(), 1);
  if (hecho) zbt::ui::message(QStringLiteral("Proceso Terminado"), Buttons::Ok, Icon::Information, QStringLiteral("Calcular P y G"));
}
