#include "ZerbatSQL/login/RutinasConfiables.h"

#include <QStringList>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/PropietarioObjetos.h"
#include "ZerbatSQL/basedatos/RevisionEmpresa.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

namespace {

const QString kSalto = QStringLiteral("\r\n");

void Avisar(const QString& texto) {
  zbt::ui::message(texto, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation, QStringLiteral("Objetos de la Base de Datos"));
}

QString NoReparados(const QString& base, const QStringList& fallas) {
  return QStringLiteral("No se pudieron reparar algunos objetos de la Base de Datos [%1]:").arg(base) + kSalto +
         fallas.join(kSalto);
}

// The routines that are still another's after a repair (or that could not
// be read), told with the repair's refusals; true when none. avisarFallas:
// the refusals are told also when no routine is left another's (no later
// repair of the same login tries them again).
bool SinRutinasAjenas(zbt::ado::ZbtADO& ed, const QString& base, const ReparacionObjetos& r, bool avisarFallas) {
  const QStringList& fallas = r.fallas;
  // The repair's own reading of the catalogue answers, when it had one.
  bool leidas = r.leidas;
  const QStringList ajenas = leidas ? r.ajenas : RutinasAjenas(ed, base, leidas);
  if (leidas && ajenas.isEmpty()) {
    if (avisarFallas && !fallas.isEmpty()) Avisar(NoReparados(base, fallas));
    return true;
  }
  QStringList texto{leidas ? QStringLiteral("Estas rutinas de la Base de Datos [%1] no son las del programa y no se pudieron "
                                            "reparar: %2.")
                                 .arg(base, ajenas.join(QStringLiteral(", ")))
                           : QStringLiteral("No se pudieron leer las rutinas de la Base de Datos [%1]: %2")
                                 .arg(base, zbt::ado::OcultarClaves(ed.LastErrorDesc()))};
  if (!fallas.isEmpty()) texto << NoReparados(base, fallas);
  texto << QStringLiteral("El ingreso se detiene sin ejecutar ninguna rutina de la empresa.");
  Avisar(texto.join(kSalto));
  return false;
}

// The repair on a connection of its own to the company (the session's is
// not open yet, or must not take the owner's role), then the check.
bool RepararEnConexionPropia(const DestinoIngreso& d, const QString& usuario, const QString& clave, bool avisarFallas) {
  zbt::ado::ZbtADO empresa;
  zbt::ado::ConexionPtr cn;
  if (!empresa.AbrirCN(cn, zbt::ado::kMySQL50, d.servidor, d.baseDatos, usuario, clave, d.puerto)) {
    Avisar(QStringLiteral("No se pudo abrir la Base de Datos [%1] para revisar sus rutinas: %2")
               .arg(d.baseDatos, zbt::ado::OcultarClaves(empresa.LastErrorDesc())) +
           kSalto + QStringLiteral("El ingreso se detiene sin ejecutar ninguna rutina de la empresa."));
    return false;
  }
  const ReparacionObjetos r = RepararObjetosEmpresa(empresa, d.baseDatos);
  return SinRutinasAjenas(empresa, d.baseDatos, r, avisarFallas);
}

}  // namespace

bool ObjetosPropiosAntesDelIngreso(const DestinoIngreso& destino, const QString& usuario, const QString& clave) {
  // What the server refuses here for want of columns is tried again, and
  // told, once the version check has brought the tables forward.
  return RepararEnConexionPropia(destino, usuario, clave, false);
}

bool RutinasPropiasParaElNivel(zbt::ado::ZbtADO& ed, const DestinoIngreso& destino, int nivel, const QString& usuario,
                               const QString& clave) {
  if (nivel < 4) return true;
  bool leidas = false;
  const QStringList ajenas = RutinasAjenas(ed, destino.baseDatos, leidas);
  if (leidas && ajenas.isEmpty()) return true;
  if (nivel >= 5) return RepararEnConexionPropia(destino, usuario, clave, true);
  Avisar(QStringLiteral("Estas rutinas de la Base de Datos [%1] no son las del programa: %2.")
             .arg(destino.baseDatos, leidas ? ajenas.join(QStringLiteral(", ")) : zbt::ado::OcultarClaves(ed.LastErrorDesc())) +
         kSalto +
         QStringLiteral("Un administrador (root, Admin o un usuario de nivel 5) debe ingresar para repararlas antes de que "
                        "usted ingrese."));
  return false;
}

namespace {

// The schema's tables the company lacks, made; the level accounts hold
// nothing on a table made after their grants, so the accounts are renewed
// when one was made. The refusals.
QStringList CrearTablasQueFaltanConDerechos(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  QStringList hechas;
  const QStringList fallas = CrearTablasQueFaltan(ed, baseDatos, &hechas);
  if (!hechas.isEmpty()) AsegurarCuentasIncorporadas(ed, baseDatos);
  return fallas;
}

// What an administrator is told of the company and the server besides its
// objects (RevisionEmpresa.h).
void AvisarRevision(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  const QStringList avisos =
      QuitarClavesAjenasDeTablasDeGobierno(ed, baseDatos) + AvisoClaveUsuarios(ed, baseDatos) + AvisoCuentasAnonimas(ed);
  if (!avisos.isEmpty()) Avisar(avisos.join(kSalto + kSalto));
}

}  // namespace

void RepararObjetosYAvisar(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  const QStringList tablas = CrearTablasQueFaltanConDerechos(ed, baseDatos);
  const ReparacionObjetos r = RepararObjetosEmpresa(ed, baseDatos);
  if (!tablas.isEmpty() || !r.fallas.isEmpty()) Avisar(NoReparados(baseDatos, tablas + r.fallas));
  AvisarRevision(ed, baseDatos);
}

void RevisarEmpresaNivel5(zbt::ado::ZbtADO& ed, const DestinoIngreso& destino, const QString& usuario, const QString& clave) {
  const QStringList tablas = CrearTablasQueFaltanConDerechos(ed, destino.baseDatos);
  if (!tablas.isEmpty()) Avisar(NoReparados(destino.baseDatos, tablas));
  // The guards of the tables just made, and anything else of the objects,
  // on a connection of the user's that takes the owner's role.
  RepararEnConexionPropia(destino, usuario, clave, true);
  AvisarRevision(ed, destino.baseDatos);
}

void AsegurarCuentasIncorporadas(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  const auto ejecutar = [&ed](const QString& s) { return ed.ExecuteSQL(s); };
  EsperaCuentas espera;
  for (CuentaServidor cuenta : CuentasIncorporadasDelServidor(ed)) {
    cuenta.fijarClave = cuenta.usuario != QLatin1String("Admin") && cuenta.usuario != QLatin1String("Nivel0");
    asegurarCuenta(ejecutar, cuenta, baseDatos, &espera);
  }
  AlinearCuentasPersonales(ed, baseDatos, &espera);
}
