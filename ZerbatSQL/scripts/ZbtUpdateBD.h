#pragma once
// The company database's version control, run at every login, and the
// upgrades that bring an older database to the program's version.
//
// The versions a database has reached live in the database: one row per
// component in `controlversion` and one row per one-time upgrade in
// `check_update`; the versions the program expects come from the program's
// version block. Versions compare part by part as numbers
// (VersionesPrograma.h).
//
// Two workstations logging in at once on an old database must not both
// upgrade it: VerificarAlIngresar holds a server-wide named lock (one per
// company database) from the comparison to the end of the one-time
// upgrades, so the second one waits and then finds the work done. Only the
// sessions that may apply the upgrades (root, Admin, level 5) take it: any
// account may hold a named lock, the guest's too, and a lock that everyone
// waits on would let it keep everyone out. The others read the versions
// without it (an upgrade under way reads as the older version, and they are
// told as for one not made yet). An administrator who meets the lock held
// waits quietly a while, then is asked every so often whether to go on
// waiting; when he stops, or the wait runs out, he is told and goes in
// without the version's check and upgrades.
//
// Table and view definitions commit on their own, so a long upgrade cannot
// be one transaction. Each step of the 3.5.4 run is its own all-or-nothing
// unit that commits when it finished; PasosConfirmados() says truthfully
// which steps are in the database, and a run stopped midway (a lost
// connection, a failed step) is completed by running it again: every step
// can run on a database that already has it, and the versions are stamped
// only after the last step. A one-time upgrade is recorded in
// `check_update` in the same unit as its script, after its last statement.
//
// Whatever ends the program (a refusal, Cancelar, a failed upgrade) is told
// to the user first; FinPrograma() then answers true and the caller ends.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "libs/ZbtAdoDB/GuionSQL.h"

namespace zbt::ado {
class ZbtADO;
}
class Tablas;
class Sesion;

// A database whose components are older than this needs the 3.5.4 run.
inline const QString kVersionFinal354 = QStringLiteral("3.5.4");

class ZbtUpdateBD {
 public:
  ZbtUpdateBD(zbt::ado::ZbtADO& ed, Sesion& sesion);
  ~ZbtUpdateBD();
  ZbtUpdateBD(const ZbtUpdateBD&) = delete;
  ZbtUpdateBD& operator=(const ZbtUpdateBD&) = delete;

  // The data environment every statement of the object runs on.
  zbt::ado::ZbtADO& ED;
  // The session the upgrades are made for: the user's level and name, the
  // company type, the working date and the script engine come from it.
  Sesion& SesionUpd;

  // The whole check of the login: CrearTablasVistas, RevisarVersion30,
  // RevisarVersion32, CompararVersiones and, unless the user chose "Solo
  // Probar", CheckUpdate; under the named lock for an administrador (root,
  // Admin, level 5), who goes in without it when another session keeps the
  // lock and he stops waiting. False: the program must end.
  bool VerificarAlIngresar(bool administrador);

  bool RevisarVersion30();
  bool RevisarVersion32();
  bool CompararVersiones();
  bool CheckUpdate(bool Mudo = false);
  bool Actualizar(int ID, const QString& Script, const QString& Descripcion, int NivelReq, bool Mudo);
  bool ExisteCheck() const { return existeCheck_; }
  // Writes the program's versions into every component row.
  void ActualizarControlVersion();
  // One "Tipo ¬ Version ¬ Forzar ¬ Comentario" record into `controlversion`,
  // by its Tipo: the row is updated, or added when missing. Failures pass.
  void StringToRs(const QString& StrRegistro);
  bool CrearTablasVistas(const QString& NombreObj = {}, const QString& TipoObj = {});
  QString StrObjDef(const QString& NombreObj, const QString& TipoObj = {}) const;
  // Variable comes back in upper case.
  bool CompararVersion(QString& Variable, QString& Advertencia);
  bool ActualizarForms();
  bool SoloProbar() const { return soloProbar_; }
  // The run that brings a database older than 3.5.4 to the program's
  // version; pVersion and pComentario are the version and comment of the
  // component compared (pTipo). True: every step is committed and the
  // components it upgraded are stamped.
  bool ActualizarVersion354(const QString& pTipo, const QString& pVersion, bool pForzarAct, const QString& pComentario);
  // Runs section Seccion of StrScript, or of the resource RECURSO of type
  // Tipo when StrScript is empty, all or nothing.
  bool ScriptACT(const QString& Seccion, const QString& Tipo, const QString& RECURSO, const QString& StrScript);

  // The numbered steps of the 3.5 upgrade (see RegistrarPasoNumerado).
  bool Actualizacion(int codigo);
  bool Actualizacion3501() { return Actualizacion(3501); }
  bool Actualizacion3502() { return Actualizacion(3502); }
  bool Actualizacion3503() { return Actualizacion(3503); }
  bool Actualizacion3504() { return Actualizacion(3504); }
  bool Actualizacion3505() { return Actualizacion(3505); }
  bool Actualizacion3506() { return Actualizacion(3506); }
  bool Actualizacion3507() { return Actualizacion(3507); }
  bool Actualizacion3508() { return Actualizacion(3508); }
  bool Actualizacion3509() { return Actualizacion(3509); }

  // The table model the numbered steps read definitions through.
  Tablas& TablasModelo();

  // The views, routines and triggers an upgrade makes, with the company's
  // owner as definer where the session can name it (PropietarioObjetos.h,
  // asked of the server once, when the first of them is made), else as the
  // session's own. False when the connection was lost meanwhile: the step
  // fails on it.
  bool ConPropietario(std::vector<zbt::ado::SentenciaGuion>& objetos);

  // True once something told the user the program ends.
  bool FinPrograma() const { return fin_; }
  // The steps of the last 3.5.4 run that are committed, in order, and the
  // report of the step that failed (empty when none did).
  const QStringList& PasosConfirmados() const { return confirmados_; }
  const QString& InformeFalla() const { return informeFalla_; }
  // What the last statements run left: the server's report of a statement
  // list, a numbered step's failure report, or the text that ended the run.
  const QString& InformeUltimo() const { return informeUltimo_; }
  void setInformeUltimo(const QString& texto) { informeUltimo_ = texto; }

 private:
  bool Terminar(const QString& texto, const QString& titulo = {});
  bool NivelSuficiente(int nivel);
  bool PasoConfirmado(const QString& paso, const std::function<bool()>& correr);
  bool SeccionesTablas(const QString& texto);
  bool EstamparVersiones();
  bool Actualizacion5();
  bool RevertirActualizacion();

  bool soloProbar_ = false;
  bool existeCheck_ = false;
  bool fin_ = false;
  std::optional<bool> propietario_;
  QStringList confirmados_;
  QString informeFalla_;
  QString informeUltimo_;
  std::unique_ptr<Tablas> tablas_;
};

// A numbered step of the 3.5 upgrade (3501 to 3509). The program's own steps
// (PasoActualizacion.h) run unless another one is registered in its place
// (tests put a step that fails there); registering an empty one puts the
// program's own back. A step runs on the object's ED, tells its own failures
// and answers whether its whole end state is in place; it can run on a
// database that already has it, and completes one it left halfway.
using PasoNumerado = std::function<bool(ZbtUpdateBD&)>;
void RegistrarPasoNumerado(int codigo, PasoNumerado paso);
PasoNumerado PasoNumeradoRegistrado(int codigo);

// The statements that make the views, routines and triggers named in
// section Seccion of an upgrade text (names separated by "," or lines), as
// the company database's objects text defines them: an upgrade makes them
// exactly as a new company gets them, with the company's owner as definer
// (ZbtUpdateBD::ConPropietario takes it out for a session that cannot name it).
std::vector<zbt::ado::SentenciaGuion> SentenciasObjetosDeSeccion(const QString& texto, const QString& Seccion);

// The program's line of the version block for a component of
// `controlversion` (EJECUTABLE, BASEDATOS, FORMULARIOS, REPORTES; any case),
// "" for any other.
QString TextoPrograma(const QString& tipo);

// The support address the upgrade messages name.
QString CorreoSoporte();

// How long an administrator's login waits for the version lock, quietly,
// before it asks whether to go on waiting, and again between questions (a
// minute; tests shorten it).
void FijarPausaEsperaVersion(int segundos);
