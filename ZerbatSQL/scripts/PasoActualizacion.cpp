/*
 * Runs the statements of one upgrade step and keeps the account that a failure report needs.
 * Ejecutar lists a statement that ran as confirmed, or as pending while Unidad has its transaction
 * open; Unidad moves the pending ones over once the commit succeeds. The error text waits in
 * falla_ until Fallar joins it with the confirmed list and leaves the report on the upgrade
 * object.
 */
#include "ZerbatSQL/scripts/PasoActualizacion.h"

#include "ZerbatSQL/scripts/Tabla.h"
#include "ZerbatSQL/scripts/Tablas.h"
#include "ZerbatSQL/scripts/ZbtUpdateBD.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

namespace {
using zbt::vb::kCrLf;
}

PasoActualizacion::PasoActualizacion(ZbtUpdateBD& u, int codigo, bool avisar)
    : ED(u.ED), u_(u), codigo_(codigo), avisar_(avisar) {
  // Cleared at the start, so a step that succeeds does not leave the report of an earlier one.
  u_.setInformeUltimo({});
}

bool PasoActualizacion::Ejecutar(const QString& sql) {
  if (ED.ExecuteSQL(sql)) {
    (enUnidad_ ? pendientes_ : confirmadas_) << sql;
    return true;
  }
  // The first error is kept: a later one is often just its consequence.
  if (falla_.isEmpty())
    falla_ = sql + kCrLf + QStringLiteral("Error %1: %2").arg(ED.LastErrorNumber()).arg(ED.LastErrorDesc());
  return false;
}

// A failure here leaves falla_ alone, so it never shows in the report as the cause.
void PasoActualizacion::Intentar(const QString& sql) {
  if (ED.ExecuteSQL(sql)) (enUnidad_ ? pendientes_ : confirmadas_) << sql;
}

bool PasoActualizacion::Unidad(const std::function<bool()>& cuerpo) {
  pendientes_.clear();
  zbt::ado::TransaccionADO t(ED);
  if (!t.Iniciada()) {
    falla_ = QStringLiteral("BEGIN") + kCrLf + ED.LastErrorDesc();
    return false;
  }
  enUnidad_ = true;
  // The commit is tried only when cuerpo answered true.
  const bool ok = cuerpo() && t.Confirmar();
  enUnidad_ = false;
  if (ok) confirmadas_ << pendientes_;
  else if (falla_.isEmpty()) falla_ = QStringLiteral("COMMIT") + kCrLf + ED.LastErrorDesc();
  pendientes_.clear();
  return ok;
}

// A result without a value and without an error gives 0, so callers can tell "none" from the -1 of
// a failure.
long long PasoActualizacion::Numero(const QString& sql) {
  const QVariant v = ED.Formula(sql);
  if (!v.isValid() && ED.LastErrorNumber() != 0) {
    if (falla_.isEmpty()) falla_ = sql + kCrLf + ED.LastErrorDesc();
    return -1;
  }
  return v.toLongLong();
}

TablaPtr PasoActualizacion::Leer(const QString& tabla) {
  Tablas& tablas = u_.TablasModelo();
  tablas.CnADO = &ED;
  // Removed first, so that Add does not meet the entry loaded before the step's changes.
  tablas.Remove(tabla);
  return tablas.Add(tabla);
}

bool PasoActualizacion::Fallar(const QString& aviso) {
  if (avisar_ && !aviso.isEmpty()) zbt::ui::message(aviso);
  if (avisar_) zbt::ui::message(QStringLiteral("Ocurrió un error mientras ejecutaba la rutina [%1]").arg(codigo_));
  QString informe = QStringLiteral("Rutina %1: ").arg(codigo_);
  informe += confirmadas_.isEmpty() ? QStringLiteral("ninguna sentencia quedó confirmada.")
                                    : QStringLiteral("quedaron confirmadas:") + kCrLf + confirmadas_.join(kCrLf);
  // A recorded error takes the place of the notice in the report.
  if (!falla_.isEmpty()) informe += kCrLf + QStringLiteral("Falló:") + kCrLf + falla_;
  else if (!aviso.isEmpty()) informe += kCrLf + aviso;
  u_.setInformeUltimo(informe);
  return false;
}

bool TieneColumna(const Tabla& t, const QString& columna) { return t.CamposBD()->Item(columna) != nullptr; }

bool TieneIndice(const Tabla& t, const QString& indice) { return t.Indices()->Item(indice) != nullptr; }

bool TieneLlaveForanea(const Tabla& t, const QString& nombre, const QString& referencia, const QString& onUpdate,
                       const QString& onDelete) {
  const ConstrainPtr c = t.Constrains()->Item(nombre);
  if (!c) return false;
  // Asking for "CASCADE" on update and nothing on delete matches a key with CASCADE and an empty
  // delete rule, but not one that also cascades deletes.
  const auto regla = [](const QString& r) { return r.isEmpty() ? QStringLiteral("RESTRICT") : r.toUpper(); };
  return (referencia.isEmpty() || c->ReferenceTable.compare(referencia, Qt::CaseInsensitive) == 0) &&
         regla(c->OnUPDATE) == regla(onUpdate) && regla(c->OnDELETE) == regla(onDelete);
}

QString ColumnasPrimaria(const Tabla& t) {
  const IndicePtr p = t.Indices()->Item(QStringLiteral("PrimaryKey"));
  return p ? p->Strcampos() : QString();
}

// The leading blank lets the result be appended straight to a column definition.
QString Despues(const Tabla& t, const QString& columna) {
  return TieneColumna(t, columna) ? QStringLiteral(" AFTER `") + columna + QLatin1Char('`') : QString();
}
