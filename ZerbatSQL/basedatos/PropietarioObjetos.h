#pragma once
// The owner of a company's views, routines and triggers: the server role
// zerbat_propietario_objetos. Nobody logs in with a role and the program
// never drops or narrows it, so the objects keep working when the account of
// whoever made the company, restored it, closed its year or brought it up to
// date is dropped or lowered (an object whose definer is gone fails with
// error 1449, one whose definer lost its rights fails on them). The objects
// text names it as their definer.
//
// Only a session whose current role it is, or the server's administrator
// (SET USER), may name it as a definer. The administrators (the personal
// accounts of level 5 and the built-in Admin) are given it with its admin
// option; no level account ever holds it, so none can make an object that
// runs with its rights. Its rights are what the objects need: their company
// database's rows and routines, and the account list and process list the
// login's routines read; it has no grant option and manages no account.
#include <QString>
#include <QStringList>
#include <optional>

namespace zbt::ado {
class ZbtADO;
}

// Longer than a program user's name (usuarios.IdUsuario holds 20), so no
// user can ever take it.
inline const QString kPropietarioObjetos = QStringLiteral("zerbat_propietario_objetos");

// How many of the named server-wide rights (as information_schema writes
// them: "CREATE USER", "SET USER"...) the session's own account holds;
// concedibles: only those it holds with the grant option. Nothing when the
// server cannot be asked (the failure is kept in ed).
std::optional<int> DerechosGlobalesDeSesion(zbt::ado::ZbtADO& ed, const QStringList& derechos, bool concedibles);

// Statements about the owner whose refusal leaves things as they were: the
// session may lack the right (an administrator who does not administer the
// role yet) or find nothing to do (the role not given), and what follows
// does not depend on them.
QString SentenciaSinImportarRechazo(const QString& sentencias);

// The statement that makes a role of the program when the server lacks it:
// whoever makes it administers it, and gives that to the server's root
// accounts so that they can give it to the administrators too. Refusals are
// left alone.
QString SentenciaCrearRol(const QString& rol);
// That statement for the owner.
QString SentenciaCrearPropietario();

// The owner's rights on one company database.
QString SentenciaDerechosPropietario(const QString& baseDatos);

// Makes sure of the owner and its rights on baseDatos, and takes it as the
// session's role where the account holds it. True when the objects the
// session makes from now on may name it as their definer; false when they
// must be the session account's own (a privileged login makes them the
// owner's later). A lost connection ends it with false, its error left in ed.
bool PrepararPropietario(zbt::ado::ZbtADO& ed, const QString& baseDatos);

// The text with every definer clause that names the owner taken out.
QString SinPropietario(QString texto);

// Whether a definer, as the server's catalogue or SHOW statements write it
// ("name", "name@", "`name`"), is the owner.
bool EsPropietario(const QString& definidor);

// What a privileged login did to the company's objects.
struct ReparacionObjetos {
  QStringList rehechos;  // "KIND name" of every object made again
  QStringList fallas;    // the refusals, one line each
  // The routines left another's once it was done, as RutinasAjenas would
  // read them then (taken from the catalogue read for the repair, not read
  // again); leidas false when the repair could not read it.
  QStringList ajenas;
  bool leidas = false;
};

// Every view, routine and trigger of the objects text that the database
// baseDatos lacks, has with another definer than the owner (a restore or a
// year close of an earlier version left them to the account that ran it; a
// routine that runs with its caller's rights, SQL SECURITY INVOKER, counts
// as another's), or has as an earlier text wrote its body (a guard the
// program has since made stricter), made again from the program's own text
// with the owner as definer; the
// rights given on a routine made again (the guest's EXECUTE on the login's
// list) are given again. Objects the text does not hold are left alone: the
// program does not know what rights they may be trusted with. Nothing is
// done when the session cannot name the owner.
// `ed` is on baseDatos.
ReparacionObjetos RepararObjetosEmpresa(zbt::ado::ZbtADO& ed, const QString& baseDatos);
// Every table of the schema text that baseDatos lacks (an older company,
// a table a release added), made from the schema text in its order by a
// privileged login once the version check has run (its upgrades make the
// ones they know), before the guards are made: no level account makes a
// table, so no window of levels 0 to 3 finds one missing. The refusals, one
// line each; `hechas` gets the tables made (their grants are the next
// renewal's). `ed` is on baseDatos.
QStringList CrearTablasQueFaltan(zbt::ado::ZbtADO& ed, const QString& baseDatos, QStringList* hechas = nullptr);
// The routines of the objects text that baseDatos has and that are not the
// program's own: another definer than the owner, or SQL SECURITY INVOKER.
// A session with more rights than the shared accounts calls none of them
// until they are made again. leidas: false when the catalogue could not be
// read (the list is then empty and proves nothing).
QStringList RutinasAjenas(zbt::ado::ZbtADO& ed, const QString& baseDatos, bool& leidas);
