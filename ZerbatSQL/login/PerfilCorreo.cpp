/*
 * Reads a user's mail profile from perfiles_correo into memory, copies it into a mail sender, and
 * empties it when a user is raised. CargarPerfilCorreo works on the session's cached profile and
 * makes the table if needed, leaving the reading to LeerPerfilCorreo, which can fill any profile
 * object. How the password is selected depends on the form of the company's database function,
 * found by a query before each read.
 */
#include "ZerbatSQL/login/PerfilCorreo.h"

#include <QStringList>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/DescifrarClave.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/mail/clsCDOmail.h"
#include "platform/recordset/Recordset.h"
#include "platform/vb/Numbers.h"

namespace {

const QString kTabla = QStringLiteral("perfiles_correo");

// The foreign key lets a profile exist only for a row of usuarios, so that table must be there
// first. Renaming a user carries over to his profile, but deleting one who has a profile is
// refused, since no ON DELETE action is given. The two flags default to -1, which is why the
// reader tests them against 0 and not for 1.
QString SentenciaCrear() {
  return QStringList{
      QStringLiteral("CREATE TABLE `perfiles_correo` ("),
      QStringLiteral("  `IdPerfil` varchar(20) NOT NULL,"),
      QStringLiteral("  `Servidor` varchar(100) default 'smtp.gmail.com',"),
      QStringLiteral("  `Puerto` int unsigned default 465,"),
      QStringLiteral("  `Usuario` VarChar(60) default '',"),
      QStringLiteral("  `Clave` Varchar(40) default '',"),
      QStringLiteral("  `Nombre` Varchar(80) default '',"),
      QStringLiteral("  `RequiereAut` tinyint(1)  default -1,"),
      QStringLiteral("  `SSL` tinyint(1) default -1,"),
      QStringLiteral("  `UsoExclusivo` tinyint(1) default -1,  "),
      QStringLiteral("  PRIMARY KEY  (`IdPerfil`),"),
      QStringLiteral("  KEY `Usuario` (`Usuario`),"),
      QStringLiteral("  CONSTRAINT `Usuarios_PerfilesCorreo_fky` FOREIGN KEY (`IdPerfil`) REFERENCES `usuarios` "
                     "(`IdUsuario`) ON UPDATE CASCADE"),
      QStringLiteral(") ENGINE=InnoDB; ")}
      .join(QStringLiteral("\r\n"));
}

}  // namespace

// HayPerfil is cleared before anything can fail, so a failed read leaves the session without a
// profile and not with an earlier one marked as present. A table just created has no rows, hence
// the return without reading.
void CargarPerfilCorreo(zbt::ado::ZbtADO& fmED, Sesion& sesion, const QString& digesto) {
  auto& perfil = sesion.Cache<PerfilCorreoSesion>();
  perfil.HayPerfil = false;
  perfil.DigestoUsuario = digesto;
  if (!fmED.ExisteTabla(kTabla)) {
    if (fmED.ExecuteSQL(SentenciaCrear())) fmED.AddNombreTabla(kTabla);
    return;
  }
  LeerPerfilCorreo(fmED, sesion.UsuarioActivo, digesto, perfil);
}

// The profile's password reaches the session through the company's
// function: the level accounts read no password of the profiles (everybody's
// would be theirs), and a shared account gets one only with the digest of
// its user's own password. A company whose function takes no digest yet, or
// made before the function, is read as it was, until a privileged login
// makes it again.
bool LeerPerfilCorreo(zbt::ado::ZbtADO& ed, const QString& usuario, const QString& digesto, PerfilCorreoSesion& perfil) {
  // Counts the function's parameters. Position 0 is its return value and is left out, so one
  // parameter counts as 1 and not 2; a company without the function gives 0 and the column itself
  // is read.
  const QVariant argumentos = ed.Formula(QStringLiteral("SELECT COUNT(*) FROM information_schema.PARAMETERS WHERE SPECIFIC_SCHEMA = "
                                                        "DATABASE() AND SPECIFIC_NAME = 'correo_clave_propia' AND ORDINAL_POSITION > 0"));
  if (!argumentos.isValid()) return false;
  const int n = argumentos.toInt();
  const QString clave = n >= 2   ? QStringLiteral("correo_clave_propia(IdPerfil, %1)")
                                     .arg(digesto.isEmpty() ? QStringLiteral("NULL") : zbt::ado::ValorSQL(digesto))
                        : n == 1 ? QStringLiteral("correo_clave_propia(IdPerfil)")
                                 : QStringLiteral("Clave");
  // Both places are filled in one arg call, so a "%2" within the digest's literal is not taken for
  // the user's place.
  const auto rs = ed.OpenRS(QStringLiteral("SELECT IdPerfil, Servidor, Puerto, Usuario, %1 AS Clave, Nombre, RequiereAut, `SSL`, "
                                           "UsoExclusivo FROM perfiles_correo WHERE IdPerfil = %2;")
                                .arg(clave, zbt::ado::ValorSQL(usuario)),
                            1, 3, false, true);
  if (!rs) return false;
  // Reset only now that the query has succeeded, which is what leaves perfil untouched on failure
  // and keeps no field of a user read before.
  perfil = PerfilCorreoSesion{};
  perfil.DigestoUsuario = digesto;
  if (rs->recordCount() == 0) return true;
  rs->moveFirst();
  perfil.Servidor = rs->value(u"Servidor").toString();
  perfil.Puerto = rs->value(u"Puerto").toString();
  perfil.UsarAutenticacion = zbt::vb::CDbl(rs->value(u"RequiereAut")) != 0;
  perfil.SSL = zbt::vb::CDbl(rs->value(u"SSL")) != 0;
  perfil.Usuario = rs->value(u"Usuario").toString();
  perfil.Clave = DescifrarClave(rs->value(u"Clave").toString());
  perfil.HayPerfil = true;
  return true;
}

// HayPerfil is not looked at here: a profile without a row fills the sender with empty texts and
// false flags, so the caller has to check it first.
void PrepararRemitente(const PerfilCorreoSesion& perfil, zbt::mail::clsCDOmail& mail) {
  mail.Servidor = perfil.Servidor;
  mail.Puerto = perfil.Puerto;
  mail.UseAuntentificacion = perfil.UsarAutenticacion;
  mail.SSL = perfil.SSL;
  mail.Usuario = perfil.Usuario;
  mail.PassWord = perfil.Clave;
  mail.de = perfil.Usuario;
}

std::optional<bool> VaciarPerfilCorreoAscendido(zbt::ado::ZbtADO& ed, const QString& usuario) {
  if (!ed.ExisteTabla(kTabla)) return false;
  long cambiadas = 0;
  // The WHERE matches only a row that still holds something, so cambiadas tells whether there was
  // anything to empty: a row with just a server gives 1 and true, and a second call gives 0 and
  // false. NULL and '' both count as empty.
  if (!ed.ExecuteSQL(QStringLiteral("UPDATE perfiles_correo SET Servidor = '', Puerto = NULL, Usuario = '', Clave = '', "
                                    "RequiereAut = DEFAULT, `SSL` = DEFAULT WHERE IdPerfil = %1 AND (IFNULL(Servidor, '') <> '' "
                                    "OR Puerto IS NOT NULL OR IFNULL(Usuario, '') <> '' OR IFNULL(Clave, '') <> '')")
                         .arg(zbt::ado::ValorSQL(usuario.trimmed())),
                     cambiadas))
    return std::nullopt;
  return cambiadas > 0;
}

QString AvisoPerfilCorreoVaciado(const QString& usuario) {
  return QStringLiteral("El perfil de correo del usuario << %1 >> lo podían escribir las cuentas compartidas mientras su "
                        "nivel era de 0 a 3: se borraron su servidor, puerto, cuenta y clave. Establézcalos de nuevo antes de "
                        "que envíe correo.")
      .arg(usuario.trimmed());
}
