#pragma once
// "Soporte Tecnico": the support side of the definitions. The command under
// "Internet" > "Actualizaciones" opens the support window on the
// configuration database (element 0, user root only) or refreshes one
// definitions table of the company from it (elements 1 forms, 2 views,
// 3 reports); the four editors of the menu "Soporte Tecnico" open the
// definition text editor on the stored views, the active window's form
// definition or the report definitions.
//
// The configuration database "cfgrefzbt35" is reached at the version block's
// support address on the session's port, with the account of the per-user
// settings (section CuentasServidor: the guest by default, which only reads;
// a support workstation names an account that may write). The refresh writes
// the company through the session's own environment: the guest may not
// create tables there.
//
// A refresh never loses rows that exist only in the company: before a table
// whose columns no longer match is dropped (to be made again from the
// configuration's structure at the next run), it is copied into the
// company's backup database, and it is dropped only when that copy was made.
#include <QString>

class AnfitrionVentanas;
struct ContextoVentana;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}
namespace zbt::recordset {
class Recordset;
}

inline const QString kBaseConfiguracion = QStringLiteral("cfgrefzbt35");
// The support site the connection messages name.
inline const QString kSitioSoporte = QStringLiteral("www.zerbatsql.com");
inline const QString kDominioSoporte = QStringLiteral("zerbatsql.com");

// Opens the configuration database on the support address and the session's
// port with the settings' account.
bool AbrirConfiguracion(zbt::ado::ZbtADO& ed, const QString& base = kBaseConfiguracion);

// The menu command on the context the menu hands it (the session, its data
// environment fmED, the host); the configuration database by name for the
// tests' scratch copies.
void mnuAct_Click(const ContextoVentana& contexto, int Index, const QString& baseConfiguracion = kBaseConfiguracion);

// Refreshes Tabla of the company (fmED) from the configuration database (ED):
// rows missing in the company are added, rows of both are updated, rows only
// the company has are kept. Ends with a message.
void ActualizarObj(zbt::ado::ZbtADO& fmED, const QString& Tabla, zbt::ado::ZbtADO& ED, const QString& CmpLlave);

// Copies every source row into the destination (open for update), column by
// column by position, after checking that the columns match; Cancel when they
// do not (the company's table then copied to the backup database and dropped
// when the user says so). Rows the destination refuses are skipped and
// counted in Fallidos.
void Sincronizar(zbt::ado::ZbtADO& fmED, const QString& NombreTabla, zbt::recordset::Recordset& RsOri,
                 zbt::recordset::Recordset& RsDes, int idLlave, QString& Resumen, bool& Cancel, int& Fallidos);

// The four editors: views (vistas32), the active window's form definition,
// the report definitions (the same from "Soporte Tecnico" and from "Test").
void MnuVistas_Click(const ContextoVentana& contexto);
void MnuForms_Click(const ContextoVentana& contexto);
void MnuRpts_Click(const ContextoVentana& contexto);

// Joins the commands to their menu entries.
void RegistrarComandosSoporte();
