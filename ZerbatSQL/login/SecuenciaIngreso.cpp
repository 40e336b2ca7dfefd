#include "ZerbatSQL/login/SecuenciaIngreso.h"

#include <QAction>
#include <QSysInfo>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/basedatos/MayusculasServidor.h"
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/CuentasDelUsuario.h"
#include "ZerbatSQL/login/PasoIngreso.h"
#include "ZerbatSQL/login/PerfilCorreo.h"
#include "ZerbatSQL/login/RegistroSesiones.h"
#include "ZerbatSQL/login/RutinasConfiables.h"
#include "ZerbatSQL/login/VerificadorVersion.h"
#include "ZerbatSQL/sesion/ClaveUsuario.h"
#include "ZerbatSQL/sesion/CodigoMes.h"
#include "ZerbatSQL/sesion/ParametrosGenerales.h"
#include "ZerbatSQL/sesion/UsuariosRetenidos.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ConfigRegional.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtLog.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/recordset/Recordset.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Dates.h"

namespace {

using zbt::ado::ValorSQL;
using zbt::ui::Buttons;
using zbt::ui::Icon;

// The built-in accounts nobody logs in as: the guest and the shared accounts
// of levels 0 to 3 (their rows in the user list serve account management).
bool EsCuentaDeServicio(const QString& nombre) {
  for (const char* c : {"Invitado", "Nivel0", "Nivel1", "Nivel2", "Nivel3"})
    if (nombre.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
  return false;
}

void Avisar(const QString& texto, const QString& titulo = {}, Icon icono = Icon::None) {
  zbt::ui::message(texto, Buttons::Ok, icono, titulo);
}

// An administrator is told whom the count of wrong passwords keeps out
// right now: somebody may be running a user's count up to keep him out, and
// a manager lets him in from the users window.
void AvisarRetenidos(zbt::ado::ZbtADO& ed, const QString& baseDatos) {
  const auto retenidos = UsuariosRetenidos(ed, baseDatos);
  if (!retenidos || retenidos->isEmpty()) return;
  QString texto = QString::fromUtf8("Usuarios retenidos por claves erradas (no ingresan hasta que un usuario de nivel 4 o 5 "
                                    "los libere en la ventana Usuarios):");
  for (const UsuarioRetenido& r : *retenidos) texto += QStringLiteral("\r\n") + r.usuario + QStringLiteral(": ") + DescripcionRetenido(r);
  Avisar(texto, QStringLiteral("Usuarios retenidos"), Icon::Exclamation);
}

void NoExiste(const QString& nombre) {
  Avisar(QStringLiteral("El Usuario << ") + nombre + QStringLiteral(" >> no existe"), QStringLiteral("Error en Nombre de Usuario"),
         Icon::Information);
}

void MostrarMenu(AnfitrionVentanas* anfitrion, const char* nombre, bool visible) {
  if (!anfitrion) return;
  if (QAction* a = anfitrion->Menu(QLatin1String(nombre))) a->setVisible(visible);
}

// What the login learns before the session exists; copied into the new
// session once fmED is connected.
struct Estado {
  QString nombre;
  QString clave;         // trimmed: every check
  QString claveEscrita;  // as typed: the personal server account
  QDate fecha;
  QDate primerDia, ultimoDia;
  QString baseDatos;
  QString serie;
  bool privilegiado = false;
  bool encontrado = false;
  bool claveOk = false;
  bool bloqueado = false;  // too many wrong passwords of this user lately
  std::uint8_t nivel = 0;
  QString usuarioBD, claveBD;
  zbt::recordset::RecordsetPtr usuarios;
};

// The user's row in the list: a refusal is told and gives false.
bool BuscarUsuario(Estado& e) {
  auto& rs = *e.usuarios;
  if (rs.recordCount() == 0) return true;
  rs.moveFirst();
  while (!rs.eof() && rs.value(u"User").toString().compare(e.nombre, Qt::CaseInsensitive) != 0) rs.moveNext();
  if (rs.eof() || rs.value(u"Incorporada").toInt() != 0 || EsCuentaDeServicio(e.nombre)) {
    e.encontrado = false;
    NoExiste(e.nombre);
    return false;
  }
  const QString usuario = rs.value(u"User").toString();
  if (rs.value(u"TieneClave").toInt() == 0) {
    Avisar(QStringLiteral("El usuario [") + usuario + QStringLiteral("] No tiene un Password Asignado"));
    return false;
  }
  if (rs.value(u"Activo").toInt() == 0) {
    Avisar(QStringLiteral("El usuario [") + usuario + QStringLiteral("] esta inactivo. Consulte a su Administrador"),
           QStringLiteral("Error en Nombre de Usuario"), Icon::Information);
    return false;
  }
  e.nivel = static_cast<std::uint8_t>(rs.value(u"Nivel").toInt());
  e.nombre = usuario;
  e.encontrado = true;
  const int veredicto = rs.value(u"Clave").toInt();  // -1 matches, 1 too many wrong ones lately
  e.claveOk = veredicto == -1;
  e.bloqueado = veredicto == 1;
  return true;
}

void CuentaDeSesion(Estado& e) {
  if (e.usuarios->recordCount() == 0) return;
  if (e.privilegiado) {
    e.usuarioBD = e.nombre;
    e.claveBD = e.claveEscrita;
    return;
  }
  if (e.nivel <= 3) {
    e.usuarioBD = QStringLiteral("Nivel%1").arg(e.nivel);
    e.claveBD = claveIncorporada(e.usuarioBD);
  } else {
    e.usuarioBD = e.nombre;
    e.claveBD = e.claveEscrita;
  }
}

// The session context the login itself writes (the general parameters load
// the rest). Neither the typed password nor the session account's password
// is kept: the data environment holds what it needs to reconnect.
void LlenarSesion(Sesion& g, const Estado& e) {
  g.UsuarioActivo = e.nombre;
  g.NivelUsuario = e.nivel;
  g.UsuarioBD = e.usuarioBD;
  g.FechaPrograma = e.fecha;
  g.PrimerDiaAnio = e.primerDia;
  g.UltimoDiaAnio = e.ultimoDia;
  g.RsUsuarios = e.usuarios;
  const struct {
    const char* nombre;
    const char* tipo;
    QVariant valor;
  } parametros[] = {{"MesAbierto", "Texto", {}},          {"CentroCostos", "Numero", {}},
                    {"Puesto", "Numero", {}},             {"NombrePuesto", "Texto", {}},
                    {"IdUsuario", "Texto", e.nombre},     {"NombreUsuario", "Texto", {}},
                    {"ClaveUsuario", "Texto", QString()}, {"ServerIP", "Texto", Programa().ServidorBD},
                    {"Sucursal", "Numero", 1}};
  for (const auto& p : parametros)
    g.ParametrosApp.Add(QLatin1String(p.nombre), QLatin1String(p.tipo), {}, {}, {}, p.valor);
}

}  // namespace

bool EsUsuarioPrivilegiado(const QString& nombre) {
  return nombre == QLatin1String("root") || nombre == QLatin1String("Admin");
}

ResultadoIngreso EjecutarIngreso(const EntradaIngreso& entrada, DependenciasIngreso& dep) {
  auto& p = Programa();
  Estado e;
  e.nombre = entrada.Usuario.trimmed();
  e.claveEscrita = entrada.Clave;
  e.clave = entrada.Clave.trimmed();
  e.privilegiado = EsUsuarioPrivilegiado(e.nombre);

  // Workstation.
  e.serie = SerieDisco();
  p.NombrePC = qEnvironmentVariable("COMPUTERNAME");
  if (p.NombrePC.isEmpty()) p.NombrePC = QSysInfo::machineHostName();
  if (p.NombrePC.isEmpty()) p.NombrePC = e.serie;

  // Session date and the database of its year.
  if (!zbt::vb::IsDate(entrada.Fecha)) {
    ErrorIngreso(13, QStringLiteral("No coinciden los tipos"));
    return ResultadoIngreso::Detenido;
  }
  e.fecha = zbt::vb::CDate(entrada.Fecha).date();
  p.AnioBD = QString::number(e.fecha.year()).rightJustified(4, QLatin1Char('0'));
  if (p.BDPorAnio) p.AnioSesion = p.AnioBD;
  e.primerDia = QDate(e.fecha.year(), 1, 1);
  e.ultimoDia = QDate(e.fecha.year(), 12, 31);
  e.baseDatos = p.NombreBaseDatos + p.AnioSesion;
  MostrarMenu(dep.anfitrion, "mnuAct(0)", e.nombre == QLatin1String("root"));

  // The server's accounts: the guest for everybody but root and Admin, who
  // connect as themselves (and so have passed the password check).
  zbt::ado::ConexionPtr cnUsuarios;
  const bool conectado =
      e.privilegiado
          ? dep.ADOUsuarios.AbrirCN(cnUsuarios, zbt::ado::kMySQL50, p.ServidorBD, QStringLiteral("mysql"), e.nombre, e.clave,
                                    p.PuertoBD)
          : dep.ADOUsuarios.AbrirCN(cnUsuarios, zbt::ado::kMySQL50, p.ServidorBD, QString(), QStringLiteral("Invitado"),
                                    claveIncorporada(QStringLiteral("Invitado")), p.PuertoBD);
  if (!conectado) {
    Avisar(QStringLiteral("No se ha establecido conexión con el Servidor ") + p.ServidorBD);
    return ResultadoIngreso::Detenido;
  }
  if (const QString rechazo = RechazoMayusculasServidor(dep.ADOUsuarios); !rechazo.isEmpty()) {
    Avisar(rechazo, QStringLiteral("Servidor de Base de Datos"), Icon::Critical);
    return ResultadoIngreso::Detenido;
  }
  e.encontrado = e.claveOk = e.privilegiado;
  dep.ADOUsuarios.VariablesEntorno();

  // A workstation date other than the server's: the session takes the
  // server's date when the user agrees; the machine's clock is left alone.
  const QDate servidor = dep.ADOUsuarios.FechaServer();
  const QDate hoy = dep.hoy();
  if (servidor.isValid() && hoy != servidor) {
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    const QString pregunta = QStringLiteral("La fecha de su computador <<") + hoy.toString(fmt) +
                             QStringLiteral(">> no concuerda con la fecha del Servidor <<") + servidor.toString(fmt) +
                             QStringLiteral(">>\r\n¿Desea actualzarla ahora?");
    const auto r = zbt::ui::message(pregunta, Buttons::YesNo);
    if (r == zbt::ui::Answer::Yes)
      e.fecha = servidor;
    else if (!e.privilegiado)
      return ResultadoIngreso::FinPrograma;
  }

  if (!dep.ADOUsuarios.ExisteBD(e.baseDatos)) {
    Avisar(QStringLiteral("No existe una Base de Datos llamada [") + e.baseDatos + QStringLiteral("]"));
    return ResultadoIngreso::Detenido;
  }

  // A privileged session calls no company routine before the company's
  // objects are the program's own (a database made before the login used its
  // routines gets them here too, so its version control can bring the rest
  // forward; the guest is narrowed to them as usual).
  const DestinoIngreso destino{p.ServidorBD, p.PuertoBD, e.baseDatos};
  if (e.privilegiado && !ObjetosPropiosAntesDelIngreso(destino, e.nombre, e.clave)) return ResultadoIngreso::Detenido;

  // The user list, answered by the company's routine: whether each user has
  // a password and whether the typed one matches, never a digest. Only the
  // digest of the typed password goes to the server.
  long filas = 0;
  const QString lista = QStringLiteral("CALL %1.ingreso_usuarios(%2, %3)")
                            .arg(zbt::ado::IdentificadorSQL(e.baseDatos), ValorSQL(e.nombre),
                                 ValorSQL(zbt::ado::DigestoClave(e.clave)));
  e.usuarios = dep.ADOUsuarios.ExecuteRS(ConEsperaCorta(lista), filas);
  if (!e.usuarios) {
    // The guest is refused the user list only by a database no administrator
    // has brought up to date yet: that is what the user is told.
    const bool anterior = !e.privilegiado && zbt::ado::EsErrorServidor(dep.ADOUsuarios.LastErrorNumber());
    Avisar(anterior ? QString::fromUtf8("La Base de Datos [%1] es de una versión anterior del programa: un administrador "
                                        "(root o Admin) debe ingresar una vez para actualizarla antes de que ingresen "
                                        "los demás usuarios.")
                          .arg(e.baseDatos)
                    : QStringLiteral("Ocurrió un error consultando Usuarios"));
    return ResultadoIngreso::FinPrograma;
  }
  if (!BuscarUsuario(e)) return ResultadoIngreso::Detenido;
  // The count of wrong passwords bounds guessing through the company's
  // routines, which every shared account may call: it must not let whoever
  // has the program keep out those whose password is their own server
  // account's. root and Admin proved it with their own connection above. A
  // manager (levels 4 and 5) is never held by the routine, only slowed; it
  // confirms nothing for him only while another connection holds the
  // count's rows, and he then proves the password with his own account
  // (ClaveUsuario.h).
  if (e.bloqueado && (e.privilegiado || (e.nivel > 3 && ClaveProbadaPorSuCuenta(e.nombre, e.claveEscrita, e.baseDatos)))) {
    e.bloqueado = false;
    e.claveOk = true;
  }
  CuentaDeSesion(e);
  if (e.privilegiado && e.usuarios->recordCount() > 0) AsegurarCuentasIncorporadas(dep.ADOUsuarios, e.baseDatos);
  if (!e.encontrado) {
    NoExiste(e.nombre);
    return ResultadoIngreso::Detenido;
  }
  if (e.bloqueado) {
    Avisar(DemasiadosIntentos(e.nombre), QStringLiteral("Error en Password"), Icon::Information);
    return ResultadoIngreso::Detenido;
  }
  if (!e.claveOk) {
    Avisar(QStringLiteral("El Password esta errado"), QStringLiteral("Error en Password"), Icon::Information);
    return ResultadoIngreso::Detenido;
  }
  if (e.privilegiado) AvisarRetenidos(dep.ADOUsuarios, e.baseDatos);
  if (!e.privilegiado && e.nivel > 3) ConectarCuentasComoUsuario(dep.ADOUsuarios, e.nombre, e.claveEscrita);

  // The session connection, with the account of the user's level.
  dep.fmED.setZbtUsuario(e.nombre);
  zbt::ado::ConexionPtr cn;
  const int tipo = p.TipoConexionBD == zbt::ado::kMySQL35 ? zbt::ado::kMySQL35 : zbt::ado::kMySQL50;
  if (e.usuarioBD.isEmpty() ||
      !dep.fmED.AbrirCN(cn, tipo, p.ServidorBD, e.baseDatos, e.usuarioBD, e.claveBD, p.PuertoBD)) {
    dep.fmED.setZbtUsuario(QString());
    Avisar(QStringLiteral("No se pudo establecer conexion a << ") + p.ServidorBD + QStringLiteral(" >> La Base de Datos << ") +
           e.baseDatos + QStringLiteral(" >> No se Abrio"));
    return ResultadoIngreso::Detenido;
  }
  // A user of level 4 or 5 calls no company routine that is not the
  // program's own (the privileged login made them so above).
  if (!e.privilegiado && !RutinasPropiasParaElNivel(dep.fmED, destino, e.nivel, e.usuarioBD, e.claveBD))
    return ResultadoIngreso::Detenido;
  Sesion& g = IniciarSesion(&dep.fmED);
  LlenarSesion(g, e);
  // A shared level account reads its user's mail password only with the
  // digest of the password he typed.
  CargarPerfilCorreo(dep.fmED, g, e.privilegiado || e.nivel > 3 ? QString() : zbt::ado::DigestoClave(e.clave));
  // Rows another connection holds (any account that reads a table may hold
  // them) keep out no login of root, Admin or a manager, whose sessions
  // alone repair the registry's table.
  const bool cuentaPropia = e.privilegiado || e.nivel > 3;
  if (!RegistrarSesion(dep.fmED, e.usuarioBD, p.NombrePC, e.serie, cuentaPropia)) return ResultadoIngreso::Detenido;
  if (p.Aplicacion) p.Aplicacion->setEntornoDatos(&dep.fmED);
  if (e.nivel > 3 &&
      !PasoPropioIngreso(dep.fmED,
                         QStringLiteral("UPDATE usuarios SET Password = %1 WHERE IdUsuario = %2;")
                             .arg(ValorSQL(zbt::ado::DigestoClave(e.clave)), ValorSQL(e.nombre)),
                         QStringLiteral("Otra conexión tiene tomada su fila de la tabla [usuarios]: su clave no quedó "
                                        "copiada en ella. Usted ingresa de todos modos.")))
    return ResultadoIngreso::Detenido;
  // The name as typed: a user found as "root" in the users table under another
  // letter case is not the server's root.
  MostrarMenu(dep.anfitrion, "MnuSoporte", entrada.Usuario.trimmed() == QLatin1String("root"));
  zbt::settings::SaveSetting(kAplicacionAjustes, QStringLiteral("Opciones"), QStringLiteral("Ruta"), RutaApp());
  if (!dep.fmED.CN()) {
    Avisar(QStringLiteral("Ha ocurrido un error.\rLa Base de Datos del Programa no se abrió"));
    return ResultadoIngreso::Detenido;
  }

  dep.fmED.setZbtUsuario(g.UsuarioActivo);
  if (p.LogApp) {
    p.LogApp->IniciarLog(QString());
    std::weak_ptr<zbt::basic::ZbtLog> log = p.LogApp;
    dep.fmED.setLOGX([log](const QString& texto) {
      if (auto l = log.lock()) l->RegistrarLog(texto);
    });
  }
  const QString anio = p.AnioSesion.trimmed().isEmpty() ? QString::number(QDate::currentDate().year()) : p.AnioSesion;
  MensajeEstado(QStringLiteral("//Conexión establecida con: ") + p.ServidorBD + QStringLiteral("  //  Base de Datos: ") +
                p.NombreBaseDatos + anio);
  if (!p.RutaINI.isEmpty()) zbt::settings::EscribirINI(p.RutaINI, QStringLiteral("CONEXION"), QStringLiteral("Usuario"), g.UsuarioActivo);

  if (!CargarParametrosGenerales(g)) {
    Avisar(QStringLiteral("No se pudieron cargar parametros, Consulte a Soporte Tecnico"));
    return ResultadoIngreso::Detenido;
  }
  // The version rows end the login of the users who cannot mend them; the
  // administrators (root, Admin, level 5) have been told what was found and
  // go in to mend it: a row nobody else can write would otherwise lock out
  // the only ones who can.
  const bool administrador = e.privilegiado || e.nivel >= 5;
  if (!dep.version.Verificar(dep.fmED, administrador)) {
    if (!administrador) return ResultadoIngreso::FinPrograma;
    Avisar(QString::fromUtf8("La revisión de la versión de la Base de Datos [%1] no terminó (vea el mensaje anterior). Usted "
                             "ingresa como administrador para corregirla; los demás usuarios no ingresarán hasta entonces.")
               .arg(e.baseDatos),
           QStringLiteral("Control de Versión"), Icon::Exclamation);
  }
  if (e.privilegiado)
    RepararObjetosYAvisar(dep.fmED, e.baseDatos);
  else if (e.nivel >= 5)
    RevisarEmpresaNivel5(dep.fmED, destino, e.usuarioBD, e.claveBD);

  g.MesActivo = CodigoMes(g.FechaPrograma);
  if (g.MesActivo < g.MesInicial)
    Avisar(QStringLiteral("El Mes Actual es Menor que el Mes Inicial. No podra ingresar ningun documento con esta Fecha a menos "
                          "que cambie el Mes Inicial"));
  if (dep.crearMenu) dep.crearMenu();

  MensajeEstado(QString::number(g.PuestoActivo) + QStringLiteral(": ") + g.NombrePuestoActivo, 2);
  MensajeEstado(g.UsuarioActivo + QStringLiteral("@") + p.ServidorBD, 3);
  MensajeEstado(QStringLiteral("Fecha: ") + g.FechaPrograma.toString(QStringLiteral("dd/MM/yyyy")), 4);
  return ResultadoIngreso::Completo;
}
