#pragma once
// Creation of a company database from the texts the program carries, run
// through the data environment's ExecuteScript, and the server accounts that
// reach it.
#include <QString>
#include <QStringList>
#include <functional>

namespace zbt::ado {
class ZbtADO;
}

struct OpcionesEmpresa {
  int anio = 0;       // year of the company's months, period and opening month; 0: the current year
  bool demo = false;  // the demo company's data on top of a new company's rows
};

// Creates the database `nombre` on the server `ed` is connected to, leaves
// `ed` on it and runs the texts of a new company (and of the demo company):
// its views, routines and triggers are the owner's (PropietarioObjetos.h),
// or the account's of `ed` when it cannot name the owner. A server that
// keeps letter case in table names (MayusculasServidor.h) and a database that
// exists already are refused. On failure the half-made
// database is dropped and `error` tells what failed (the script's report).
bool CrearBaseDatosEmpresa(zbt::ado::ZbtADO& ed, const QString& nombre, const OpcionesEmpresa& opciones, QString& error);

// Brings in line, on the company database `nombre`, the built-in accounts
// (passwords from the settings; Admin only where the settings give it one or
// the server has it) and the personal accounts of the company's
// users of levels 4 and 5 (but root and Admin), each with the password that
// `clavePersonal` gives for the user. `ed` must be connected with the right
// to manage accounts. A personal account the server has already keeps its
// own password (someone chose it; a published one must not replace it)
// unless `claves` says Fijar; `conservadas`, when given, receives the names
// of the personal accounts that kept theirs.
enum class ClavesExistentes { Conservar, Fijar };
bool AsegurarCuentasEmpresa(zbt::ado::ZbtADO& ed, const QString& nombre,
                            const std::function<QString(const QString& usuario)>& clavePersonal, QString& error,
                            ClavesExistentes claves = ClavesExistentes::Conservar, QStringList* conservadas = nullptr);
