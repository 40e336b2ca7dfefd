#pragma once
// What the approval dialog does to the one record a window shows: approve it
// or revert its approval (the approval scripts, all or nothing on the
// window's data environment), annul it or revert the annulment (one statement
// that also grows the record's note history), and file or deactivate a
// request that the next synchronisation carries out at the other site (on
// the session's own connection, outside the window's transaction).
//
// The record is named by its table, key column and key value as the opening
// window hands them in. Only the ledger transactions and the entry and exit
// documents are read, and only through a key column that the table really
// has; every value reaches SQL through the literal module, so a key, a
// motive or an explanation holding quotes is stored as typed.
#include <QString>
#include <optional>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

struct RegistroAprobacion {
  Sesion* sesion = nullptr;
  zbt::ado::ZbtADO* ED = nullptr;  // where the record is read and approved
  QString Tabla;
  QString CampoLlave;
  QString Llave;

  // One of the three tables the approval knows (any letter case).
  bool TablaAceptada() const;
  bool EsTransaccion() const;
};

// The record's state as the dialog reads it (NULLs as 0 or empty). A
// document is never shown annulled here.
struct EstadoAprobacion {
  QString TipoDoc;
  bool PreAprobado = false;
  bool Aprobado = false;
  bool Anulado = false;
  QString AnuladoPor;
  QString Motivo;
};

// Nothing when the table is not accepted, the key column is not one of its
// columns, the read fails or finds no row.
std::optional<EstadoAprobacion> LeerEstadoAprobacion(const RegistroAprobacion& r);

// The actions, each telling its own outcome to the user.
void AprobarRegistro(const RegistroAprobacion& r, const QString& TipoDoc);
void RevertirAprobacion(const RegistroAprobacion& r);
// Index 0 annuls, 1 reverts the annulment.
void AnularRegistro(const RegistroAprobacion& r, int Index);
// Index 0 asks the deletion, 1 deactivates the request, 2 asks the reversal
// of the approval, 3 does nothing.
void SolicitudSincronizacion(const RegistroAprobacion& r, int Index);

// The note history after one more annulment or reversal: the previous note,
// a line break when it held something, the new line; at most 200 characters.
QString NuevaNotaAnulacion(const QString& Previa, bool Anular, const QString& Usuario, const QString& Motivo);
