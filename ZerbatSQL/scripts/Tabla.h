#pragma once
// One table of the model: read from the definition text the server gives
// ("SHOW CREATE TABLE", or the same text kept in a backup), with its columns,
// indexes and foreign keys; it can also stand for one row of the table being
// inserted or updated, and write the statement that stores it.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "CamposBD.h"
#include "ColeccionesReservadas.h"
#include "Constrains.h"
#include "Indices.h"
#include "platform/recordset/Recordset.h"

namespace zbt::ado {
class ZbtADO;
}

class Tabla {
 public:
  // Row states.
  enum EstadoFila { kInsertar = 0, kActualizar = 1, kInactiva = 2 };

  // A dependency level the model's user assigns (the restore orders tables by it).
  uint8_t NIVEL = 0;
  zbt::ado::ZbtADO* CnADO = nullptr;

  // The name written in the definition's CREATE TABLE line; empty until read.
  const QString& Nombre() const { return nombre_; }
  // The definition exactly as given.
  const QString& TableDef() const { return tableDef_; }
  // Keeps the text and reads it again from scratch: columns, indexes and
  // foreign keys are replaced. A line the model cannot read raises VbError.
  void setTableDef(const QString& definicion);

  // Absent until a definition has been given.
  CamposBDPtr CamposBD() const { return campos_; }
  void setCamposBD(CamposBDPtr c) { campos_ = std::move(c); }
  // Each created empty when read while there is none.
  IndicesPtr Indices() const;
  void setIndices(IndicesPtr i) { indices_ = std::move(i); }
  ConstrainsPtr Constrains() const;
  void setConstrains(ConstrainsPtr c) { constrains_ = std::move(c); }
  std::shared_ptr<::CamposDef> CamposDef() const;
  void setCamposDef(std::shared_ptr<::CamposDef> c) { camposDef_ = std::move(c); }
  std::shared_ptr<::SubTablas> SubTablas() const;
  void setSubTablas(std::shared_ptr<::SubTablas> s) { subTablas_ = std::move(s); }
  std::shared_ptr<::Dependencias> Dependencias() const;
  void setDependencias(std::shared_ptr<::Dependencias> d) { dependencias_ = std::move(d); }

  // The first foreign key that points to that table (any case), or false.
  bool ExisteRelacionCon(const QString& tabla, ConstrainPtr& constrain) const;

  // The CREATE TABLE text written from the model's own members (columns,
  // keys, foreign keys and table options), as the server prints it.
  QString DefinicionModelo() const;

  // --- one row -------------------------------------------------------------
  // Starts an INSERT: every column takes its default as old value.
  bool Nuevo();
  // Starts an UPDATE of the recordset's current row, which must hold every
  // column of the primary key.
  bool Editar(const zbt::recordset::RecordsetPtr& rs);
  // Starts an INSERT that copies the recordset's current row as it is
  // stored: every column the recordset holds is written with its stored
  // value (see CampoBD::setValorGuardado), so the copy reads back equal.
  bool CopiarFila(const zbt::recordset::RecordsetPtr& rs);
  // Ends the row (reloading old values from the recordset when one is given).
  bool Cancelar(const zbt::recordset::RecordsetPtr& rs = nullptr);
  int Estado() const { return estado_; }
  // The INSERT or UPDATE of the pending row; empty when there is nothing to
  // write or the statement cannot be built. The state does not change.
  QString Generar() const;
  // The pending INSERT's values by field, in the model's order, as Generar
  // writes them; nothing for a field left to its column's default. Empty
  // when the pending row is no INSERT. Lets a caller send many rows in one
  // statement.
  std::vector<std::optional<QString>> ValoresInsert() const;

 private:
  bool puedeEmpezar() const;
  bool cargarFila(const zbt::recordset::RecordsetPtr& rs);
  QString generarInsert() const;
  QString generarUpdate() const;
  void leerLinea(const QString& linea);

  QString nombre_;
  QString tableDef_;
  QString opcionesTabla_;
  CamposBDPtr campos_;
  mutable IndicesPtr indices_;
  mutable ConstrainsPtr constrains_;
  mutable std::shared_ptr<::CamposDef> camposDef_;
  mutable std::shared_ptr<::SubTablas> subTablas_;
  mutable std::shared_ptr<::Dependencias> dependencias_;
  int estado_ = kInactiva;
};

using TablaPtr = std::shared_ptr<Tabla>;
