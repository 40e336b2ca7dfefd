/*
 * Writes the changed rows of a recordset back to its base table, one statement a row, inside a
 * transaction. A batch runs in order: beginBatch opens the guard, write builds the statement with
 * Sentencia and runs it through ed_, and endBatch confirms or lets the guard undo the work. The
 * guard lives in guarda_ between those calls. Failures come back as a WriteError, with either a
 * text made here or the last one of ed_.
 */
#include "libs/ZbtAdoDB/EscritorADO.h"

#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/recordset/RecordsetError.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace zbt::ado {

using recordset::FieldInfo;
using recordset::FieldList;
using recordset::RowWrite;
using recordset::WriteError;

namespace {

QString TablaBase(const FieldList& campos) {
  // The first field with a base table decides for the whole row: in a join of two tables, the
  // other table's columns are neither written nor compared.
  for (const FieldInfo& f : campos)
    if (!f.baseTable.isEmpty()) return f.baseTable;
  return {};
}

bool EsDeLaTabla(const FieldInfo& f, const QString& tabla) {
  return !f.baseColumn.isEmpty() && f.baseTable.compare(tabla, Qt::CaseInsensitive) == 0;
}

bool EsLargo(const FieldInfo& f) {
  return f.type == recordset::adLongVarBinary || f.type == recordset::adLongVarChar;
}

// key = original value, NULL compared with <=>. The value is compared as the
// server stored it: a zero date, which reads as Null, is found by its text.
QString Condicion(const RowWrite& row, const QString& tabla) {
  const FieldList& campos = *row.fields;
  bool hayLlave = false;
  for (const FieldInfo& f : campos) hayLlave = hayLlave || (f.isKey() && EsDeLaTabla(f, tabla));
  QStringList partes;
  for (int i = 0; i < campos.size(); ++i) {
    const FieldInfo& f = campos[i];
    // With a key, its columns alone find the row. Without one, every column of the table is
    // compared except the long ones, and LIMIT 1 in the statement keeps identical rows from
    // changing together.
    if (!EsDeLaTabla(f, tabla) || (hayLlave ? !f.isKey() : EsLargo(f))) continue;
    const QVariant original = i < row.originalStored.size() ? row.originalStored.at(i) : row.original.value(i);
    partes << IdentificadorSQL(f.baseColumn) + QStringLiteral(" <=> ") + Literal(original);
  }
  return partes.join(QStringLiteral(" AND "));
}

}  // namespace

QString EscritorADO::Sentencia(const RowWrite& row, QString& error) {
  const FieldList& campos = *row.fields;
  const QString tabla = TablaBase(campos);
  if (tabla.isEmpty()) {
    error = QStringLiteral("El conjunto de registros no tiene una tabla base que se pueda actualizar");
    return {};
  }
  const QString destino = IdentificadorSQL(tabla);
  QStringList columnas, valores, asignaciones;
  for (int i = 0; i < campos.size(); ++i) {
    const FieldInfo& f = campos[i];
    if (!EsDeLaTabla(f, tabla)) continue;
    const QString columna = IdentificadorSQL(f.baseColumn), valor = Literal(row.values.value(i));
    // A column with no value is left out, so the server fills in its default or auto-increment
    // number. If none has a value, the lists stay empty: INSERT INTO t () VALUES ().
    if (row.kind == RowWrite::Kind::Insert && row.values.value(i).isValid()) {
      columnas << columna;
      valores << valor;
    }
    if (row.kind == RowWrite::Kind::Update && row.changed.value(i)) asignaciones << columna + QStringLiteral(" = ") + valor;
  }
  switch (row.kind) {
    case RowWrite::Kind::Insert:
      return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(destino, columnas.join(QStringLiteral(", ")),
                                                                  valores.join(QStringLiteral(", ")));
    case RowWrite::Kind::Update:
      if (asignaciones.isEmpty()) return {};
      // One arg call puts in all the parts in a single pass, so a value holding the text %3 stays
      // as typed; chained calls would replace it.
      return QStringLiteral("UPDATE %1 SET %2 WHERE %3 LIMIT 1")
          .arg(destino, asignaciones.join(QStringLiteral(", ")), Condicion(row, tabla));
    case RowWrite::Kind::Delete:
      return QStringLiteral("DELETE FROM %1 WHERE %2 LIMIT 1").arg(destino, Condicion(row, tabla));
  }
  return {};
}

EscritorADO::EscritorADO(ZbtADO* ed) : ed_(ed) {}

// Defined here, where TransaccionADO is a complete type, as unique_ptr needs to delete guarda_.
EscritorADO::~EscritorADO() = default;

bool EscritorADO::beginBatch(const FieldList&, WriteError& error) {
  guarda_.reset();
  if (!ed_ || !ed_->ExigirConexion({})) {
    error = {recordset::errWriteRefused, QStringLiteral("No hay una conexion abierta con el servidor")};
    return false;
  }
  guarda_ = std::make_unique<TransaccionADO>(*ed_);
  if (guarda_->Iniciada()) return true;
  error = {recordset::errWriteRefused, ed_->LastErrorDesc()};
  guarda_.reset();
  return false;
}

bool EscritorADO::write(RowWrite& row, WriteError& error) {
  QString motivo;
  const QString sql = Sentencia(row, motivo);
  // Failure is told by motivo, not by an empty statement: an update with no changed column also
  // gives empty text, and counts as written.
  if (!motivo.isEmpty()) {
    error = {recordset::errWriteRefused, motivo};
    return false;
  }
  if (sql.isEmpty()) return true;
  ResultadoSQL r;
  if (!ed_ || !ed_->Correr(*ed_->cn_, sql, {}, {}, &r, false)) {
    error = {recordset::errWriteRefused, ed_ ? ed_->LastErrorDesc() : QString()};
    return false;
  }
  if (row.kind != RowWrite::Kind::Insert && r.filasAfectadas == 0) {
    error = {recordset::errWriteRefused,
             QStringLiteral("No se encontro el registro para actualizarlo: otro usuario lo cambio o lo elimino")};
    return false;
  }
  if (row.kind == RowWrite::Kind::Insert && r.idInsertado) {
    // Auto-increment keys come back into the row.
    const FieldList& campos = *row.fields;
    // Fills only a row-id field that went out without a value; a number the caller chose is kept.
    for (int i = 0; i < campos.size(); ++i)
      if ((campos[i].attributes & recordset::adFldRowID) && !row.values.value(i).isValid())
        row.values[i] = QVariant(static_cast<qlonglong>(r.idInsertado));
  }
  return true;
}

bool EscritorADO::endBatch(bool allWritten, WriteError& error) {
  if (!guarda_ || !ed_) return true;
  // Taken into a local, so guarda_ is empty after every return below and the transaction ends with
  // this call.
  const std::unique_ptr<TransaccionADO> guarda = std::move(guarda_);
  if (!allWritten) return false;  // the guard rolls back
  if (guarda->Confirmar()) return true;
  error = {recordset::errWriteRefused, ed_->LastErrorDesc()};
  return false;
}

}  // namespace zbt::ado
