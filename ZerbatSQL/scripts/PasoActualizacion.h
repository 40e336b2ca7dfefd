#pragma once
// What every numbered step of the 3.5 upgrade shares: its statements run one
// at a time on the upgrade object's ED, the table model read afresh, and the
// one way a step fails.
//
// A step checks the whole end state it must reach, not one object of it, and
// does only what is still missing; so a step stopped midway (a failed
// statement, a lost connection) is completed by running it again, and a
// step run on a database that has it changes nothing.
//
// Table definitions commit on their own. A step's data changes that belong
// together run under the transaction guard (Unidad); the definitions between
// them stand alone. When a step fails, the upgrade object's InformeUltimo()
// holds its report: the statements that committed, in order, and the one that failed
// with the server's words. The user sees only "Ocurrió un error mientras
// ejecutaba la rutina [N]".
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Tabla;
class Indice;
class ZbtUpdateBD;
namespace zbt::ado {
class ZbtADO;
}

class PasoActualizacion {
 public:
  // avisar: the step's failure is told to the user (every step but 3501).
  PasoActualizacion(ZbtUpdateBD& u, int codigo, bool avisar = true);

  zbt::ado::ZbtADO& ED;

  // One statement; True when it ran. Its outcome is recorded for the report.
  bool Ejecutar(const QString& sql);
  // A statement whose failure is expected (a drop of what may be gone).
  void Intentar(const QString& sql);
  // Statements that stand or fall together, under the transaction guard:
  // cuerpo runs them with Ejecutar and answers False at the first failure.
  bool Unidad(const std::function<bool()>& cuerpo);
  // One number read through the session; -1 when the statement failed.
  long long Numero(const QString& sql);

  // The table as the server has it now; nothing when it does not exist.
  std::shared_ptr<Tabla> Leer(const QString& tabla);

  // Ends the step: the notice (when given) and the step's own message, each
  // with an OK button; the report is left for the caller. Answers False.
  bool Fallar(const QString& aviso = {});

 private:
  ZbtUpdateBD& u_;
  int codigo_;
  bool avisar_;
  bool enUnidad_ = false;
  QStringList confirmadas_;
  QStringList pendientes_;
  QString falla_;
};

// Checks on a table model that the steps share.
bool TieneColumna(const Tabla& t, const QString& columna);
bool TieneIndice(const Tabla& t, const QString& indice);
// The foreign key of that name (any case), with exactly these rules; an
// empty rule is RESTRICT, as the server prints none.
bool TieneLlaveForanea(const Tabla& t, const QString& nombre, const QString& referencia = {},
                       const QString& onUpdate = {}, const QString& onDelete = {});
// The columns of the primary key joined by "," ("" when none).
QString ColumnasPrimaria(const Tabla& t);
// "AFTER `columna`" when the table has that column, else "" (the new
// column goes last): a new column takes the place a new company gives it.
QString Despues(const Tabla& t, const QString& columna);

// The built-in steps, by code.
bool Actualizacion3501Programa(ZbtUpdateBD& u);
bool Actualizacion3502Programa(ZbtUpdateBD& u);
bool Actualizacion3503Programa(ZbtUpdateBD& u);
bool Actualizacion3504Programa(ZbtUpdateBD& u);
bool Actualizacion3505Programa(ZbtUpdateBD& u);
bool Actualizacion3506Programa(ZbtUpdateBD& u);
bool Actualizacion3507Programa(ZbtUpdateBD& u);
bool Actualizacion3508Programa(ZbtUpdateBD& u);
bool Actualizacion3509Programa(ZbtUpdateBD& u);
