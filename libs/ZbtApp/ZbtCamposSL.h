#pragma once
// A keyed collection of the field definitions of one form, in the order they
// were read. Definitions come from rows of the table "campos" (AddCampo) or
// from the field lines of a definition text (AddCampoRes); their key is the
// form code, "-" and the field name, in any letter case.
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <vector>

#include "libs/ZbtApp/FilaDatos.h"
#include "libs/ZbtApp/cCampo.h"
#include "platform/recordset/Recordset.h"

namespace zbt::app {

// A definition bound to a table column, as the collection notes it.
struct CampoEnlazado {
  int IndexC = 0;
  QString Tabla, NomCampo, Campo, Tipo, Origen, Separador;
};

class ZbtCamposSL {
 public:
  virtual ~ZbtCamposSL() = default;

  int Count() const { return int(items_.size()); }
  // By position from 1 or by key; nothing when there is none.
  cCampoPtr Item(int posicion) const;
  cCampoPtr Item(const QString& clave) const;
  const std::vector<cCampoPtr>& Items() const { return items_; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Missing keys and positions are ignored.
  void Renove(const QString& clave);
  void Renove(int posicion);
  // Empties the definitions; the form code, the counters and the bound columns stay.
  void RenoveAll();
  // Adds under Key; a key already held raises error 457.
  void Add(const cCampoPtr& campo, const QString& Key);

  cCampoPtr AddCampo(const FilaDatos& RsCmp);
  // The current row of the recordset; the recordset does not move.
  cCampoPtr AddCampo(const recordset::RecordsetPtr& RsCmp);
  // One field line (the value of a "CmpN" key) under its header (the value of "DefCmp").
  cCampoPtr AddCampoRes(const QString& StrCmp, const QString& StrCfg);
  // A value of the line being read; ValorDef when empty, unknown or between lines.
  QString ValorItem(const QString& Key, const QString& ValorDef = QString()) const;

  bool ExisteCmp(const QString& Nombre, cCampoPtr& Cmp) const;
  const QString& IdForm() const { return idForm_; }
  void setIdForm(const QString& NuevoValor) { idForm_ = NuevoValor; }

  const QVector<CampoEnlazado>& CamposEnlazados() const { return enlazados_; }

 protected:
  // Reads one line's values (already paired with their column names) into a
  // new definition, as the text loader does.
  cCampoPtr cargarValores(QHash<QString, QString> valores);
  // Called for every registered definition (also one whose key was repeated).
  virtual void alRegistrar(const cCampo&) {}

 private:
  struct Lectura;
  using Paso = void (*)(Lectura&);
  // Runs the steps; a failing one goes to the error prompt (Abort, Retry,
  // Ignore). False when the user aborted.
  static bool correrPasos(Lectura& l, const Paso* pasos, size_t cuantos);
  void registrar(const cCampoPtr& campo);
  QString valor(const QString& claveMinuscula, const QString& ValorDef) const;
  void reindexar();

  std::vector<cCampoPtr> items_;
  QHash<QString, int> indice_;  // key in lower case -> position
  QString idForm_;
  const QHash<QString, QString>* valoresFila_ = nullptr;
  QVector<CampoEnlazado> enlazados_;
  QString encabezado_;     // the last header read, and its names in lower case
  QStringList nombres_;
  uint8_t contadorFilas_ = 0;
  uint8_t contadorLineas_ = 0;
};

}  // namespace zbt::app
