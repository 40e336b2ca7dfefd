#pragma once
// A statement batch: the ordered statements one operation builds step by step
// (a record's save, a delete and what it releases, a derived document's
// header) and that its holder then runs in that order, normally inside one
// transaction. The batch never touches the database.
#include <QHash>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zbt::ado {
struct FilasLeidas;
}

// One statement of a batch.
class cSentencia {
 public:
  QString Key;         // a name for the statement; nothing reads it
  QString Sentencia;   // the SQL, with "{NUMDOC}", "{NUMCOM}" or "{NUMERO}" for the runner
  QString Tabla;       // the table written, in lower case
  QString Comentario;  // a description of the step; never run
  // A statement that claims a row (a mark only one workstation may set):
  // when set, it must touch exactly that many rows (rows matched) or the
  // whole batch is undone, and FallaFilas is the reason told.
  std::optional<long> FilasExactas;
  QString FallaFilas;
  // A read that guards the batch: the statement is a query, run where it
  // stands inside the batch's transaction (a locking read, FOR UPDATE, keeps
  // what it read until the commit), and Revisar, given its rows, answers ""
  // to go on or the reason the whole batch is undone.
  std::function<QString(const zbt::ado::FilasLeidas&)> Revisar;

  // The numbering entries ("NUMDOC|1", "NUMCOM|3" ...) joined by ",", trimmed
  // and upper-cased.
  QString Parametros() const { return parametros_.trimmed().toUpper(); }
  // Appends an entry: the first stands alone, each later one after a ",".
  void setParametros(const QString& entrada);

 private:
  QString parametros_;
  QString separador_;
};

using cSentenciaPtr = std::shared_ptr<cSentencia>;

// The batch: statements in the order they were added, optionally under a key
// (unique, any letter case). It holds references, so a statement changed after
// it was added is changed in the batch too.
class cScriptSQL {
 public:
  // A new statement with that SQL, appended (under sKey when not empty).
  cSentenciaPtr Add(const QString& Sentencia, const QString& sKey = QString());
  void AddItem(const cSentenciaPtr& cs, const QString& sKey = QString());
  // By position from 1 or by key; a missing one raises error 9 (position) or 5 (key).
  cSentencia& Item(int posicion) const;
  cSentencia& Item(const QString& clave) const;
  cSentenciaPtr ItemPtr(int posicion) const;
  int Count() const { return int(items_.size()); }
  void Remove(int posicion);
  void Remove(const QString& clave);

  // Enumeration in order.
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  struct Entrada {
    cSentenciaPtr sentencia;
    QString clave;  // lower case, "" when none
  };
  int posicionDe(const QString& clave) const;

  std::vector<Entrada> items_;
};

// One numbering entry of cSentencia::Parametros, as a runner reads it.
struct EntradaNumeracion {
  QString nombre;
  QString valor;
};
// The entries of a Parametros text: split at ",", trimmed, split at "|";
// entries without "|" are left out.
std::vector<EntradaNumeracion> LeerEntradasNumeracion(const QString& parametros);
