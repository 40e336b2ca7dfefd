// The users window's six commands and what follows a save: the user's
// personal server account.
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cmath>
#include <optional>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/login/frmUsuarios.h"
#include "ZerbatSQL/login/AyudasUsuarios.h"
#include "ZerbatSQL/login/CuentaUsuarioEliminado.h"
#include "ZerbatSQL/login/PerfilCorreo.h"
#include "ZerbatSQL/shell/SentenciasDepuracion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/DigestoClave.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

using zbt::vb::kCrLf;


bool EsRootOAdmin(const QString& usuario) {
  const QString u = usuario.toUpper();
  return u == QLatin1String("ROOT") || u == QLatin1String("ADMIN");
}

// The leading number of a box as a whole number 0 to 255 (halves to even);
// nothing, after the overflow box, when it does not fit.
std::optional<int> Byte(const QString& texto) {
  const double v = std::nearbyint(zbt::vb::Val(texto));
  if (v < 0 || v > 255) {
    AvisarUsuarios(QStringLiteral("Ocurrio el Error 6: Desbordamiento"), Icon::Critical, QStringLiteral("Error Inesperado"));
    return std::nullopt;
  }
  return static_cast<int>(v);
}

}  // namespace

void frmUsuarios::CmdUser_Click(int Index) {
  if (!conectado_) return;
  // With no user named only a new user and cancelling act.
  if (TxtUser_[0]->text().isEmpty() && Index != 1 && Index != 3) return;
  switch (Index) {
    case 0: Editar(); break;
    case 1: Nuevo(); break;
    case 2: Guardar(); break;
    case 3: Cancelar(); break;
    case 4: Eliminar(); break;
    case 5: CopiarPrivilegios(); break;
    default: break;
  }
}

void frmUsuarios::Editar() {
  if (!entorno_->BEGIN()) return;
  ModoBotones(QStringLiteral("EDICION"));
  editandoUsuario_ = true;
  cambioPassword_ = false;
  TxtUser_[1]->setFocus();
  hayCambios_ = false;
}

void frmUsuarios::Nuevo() {
  if (NivelSesion() < 2) {
    AvisarUsuarios(QStringLiteral("Usted no tiene privilegios Suficientes para Crear Usuarios"));
    return;
  }
  cargandoUsuario_ = true;
  for (QLineEdit* t : TxtUser_) {
    t->clear();
    t->setToolTip(QString());
  }
  for (int i : {1, 2}) TxtUser_[i]->setPlaceholderText(QString());
  cargandoUsuario_ = false;
  hayCambios_ = false;
  if (entorno_->BEGIN()) {
    ModoBotones(QStringLiteral("EDICION"));
    nuevoUsuario_ = true;
    cambioPassword_ = false;
    return;
  }
  if (zbt::ado::EsFallaPropia(entorno_->LastErrorNumber()))
    AvisarUsuarios(entorno_->LastErrorDesc());
  else
    AvisarUsuarios(QStringLiteral("Ocurrio el eror %1: %2").arg(entorno_->LastErrorNumber()).arg(entorno_->LastErrorDesc()));
}

// The checks of "Guardar" and the statement that writes the user's row.
// Passwords enter only as quoted values; a password nobody typed is not
// written, so the stored digest stays as it is.
bool frmUsuarios::RevisarCaptura(QString& sql) {
  const QString codigo = usuarioSeleccionado_;
  if (nuevoUsuario_ && codigo.isEmpty()) {
    AvisarUsuarios(QStringLiteral("Debe digitar el nombre del Usuario"), Icon::Information);
    return false;
  }
  // The built-in accounts' names belong to the server's accounts of every
  // level: a user of that name would take over (or drop) one of them.
  if (nuevoUsuario_ && EsCuentaReservada(codigo)) {
    AvisarUsuarios(QStringLiteral("El nombre << %1 >> es de una cuenta del sistema y no se puede asignar a un Usuario").arg(codigo),
           Icon::Information);
    return false;
  }
  const QString clave = TxtUser_[1]->text();
  if (cambioPassword_ && clave != TxtUser_[2]->text()) {
    AvisarUsuarios(QStringLiteral("El PassWord y la Confirmación no concuerdan. Se distingue entre Mayusculas y Minusculas"),
           Icon::Information);
    return false;
  }
  if ((nuevoUsuario_ || cambioPassword_) && clave.isEmpty()) {
    AvisarUsuarios(QStringLiteral("Debe digitar un Password para el Usuario"), Icon::Information);
    return false;
  }
  // Setting another user's password takes the level that creating users takes.
  if (cambioPassword_ && !nuevoUsuario_ && codigo.compare(UsuarioSesion(), Qt::CaseInsensitive) != 0 && NivelSesion() < 2) {
    AvisarUsuarios(QStringLiteral("Usted no tiene privilegios Suficientes para cambiar el Password de otro Usuario"), Icon::Information);
    return false;
  }
  // The box takes one digit not above the session's level, and a digit above
  // it empties the box (so do a cut and the box's menu): an empty or
  // unreadable level is never saved as 0. A new user's 0 is typed.
  if (!zbt::vb::IsNumeric(TxtUser_[4]->text())) {
    AvisarUsuarios(QStringLiteral("No ha especificado un Nivel de Seguridad válido para este Usuario"), Icon::Information);
    return false;
  }
  if (zbt::vb::Val(TxtUser_[4]->text()) > NivelSesion()) {
    AvisarUsuarios(QStringLiteral("No puede crear una Cuenta con un nivel superior al Suyo"), Icon::Information);
    return false;
  }
  const auto nivel = Byte(TxtUser_[4]->text());
  if (!nivel) return false;
  QString grupo = TxtUser_[5]->text().trimmed();
  if (grupo.contains(QLatin1String("SOPORTE")) && UsuarioSesion().toUpper() != QLatin1String("ROOT")) {
    AvisarUsuarios(QStringLiteral("Usted no esta Autorizado a Crear usuarios en el Grupo Soporte"));
    grupo.remove(QStringLiteral("SOPORTE"));
    TxtUser_[5]->setText(grupo);
  }
  if (!zbt::vb::IsNumeric(TxtUser_[6]->text())) {
    AvisarUsuarios(QStringLiteral("Debe digitar un valor numerico para la variable Puesto o Bodega"));
    return false;
  }
  const auto puesto = Byte(TxtUser_[6]->text());
  if (!puesto) return false;
  std::optional<int> caja = 255;
  if (zbt::vb::IsNumeric(TxtUser_[7]->text()))
    caja = Byte(TxtUser_[7]->text());
  else if (!TxtUser_[7]->text().trimmed().isEmpty()) {
    AvisarUsuarios(QStringLiteral("Debe digitar un valor numerico para la variable Caja"));
    return false;
  }
  if (!caja) return false;
  const QString textoCaja = *caja == 255 ? QStringLiteral("NULL") : QString::number(*caja);
  const QString nombre = ValorSQL(TxtUser_[3]->text().trimmed());
  const QString email = ValorSQL(TxtUser_[8]->text().trimmed());
  // Only the digest of the typed password goes to the server.
  const QString digesto = ValorSQL(zbt::ado::DigestoClave(clave));
  if (nuevoUsuario_) {
    sql = QStringLiteral("INSERT INTO usuarios (IdUsuario, Password, Nombre, Nivel, GrupoUser, Puesto, Caja%1)")
              .arg(existeEmail_ ? QStringLiteral(", Email") : QString()) +
          kCrLf +
          QStringLiteral("VALUES (%1, %2, %3, %4, %5, %6, %7%8);")
              .arg(ValorSQL(codigo), digesto, nombre)
              .arg(*nivel)
              .arg(ValorSQL(grupo))
              .arg(*puesto)
              .arg(textoCaja, existeEmail_ ? QStringLiteral(", ") + email : QString());
  } else {
    sql = QStringLiteral("UPDATE usuarios SET %1Nombre = %2 , Nivel = %3, GrupoUser = %4, Puesto = %5, Caja = %6%7 ")
              .arg(cambioPassword_ ? QStringLiteral("Password = ") + digesto + QStringLiteral(", ") : QString(), nombre)
              .arg(*nivel)
              .arg(ValorSQL(grupo))
              .arg(*puesto)
              .arg(textoCaja, existeEmail_ ? QStringLiteral(", Email = ") + email : QString()) +
          kCrLf + QStringLiteral("WHERE IdUsuario = ") + ValorSQL(codigo) + QStringLiteral(";");
  }
  return true;
}

void frmUsuarios::Guardar() {
  QString perfilVaciado;  // the user whose mail profile this save emptied
  if (hayCambios_) {
    if (nuevoUsuario_) usuarioSeleccionado_ = TxtUser_[0]->text().trimmed();
    QString sql;
    if (!RevisarCaptura(sql) || !CuentaAlcanzable() || !AscensoConPasswordEscrito()) return;
    MostrarSentenciaDepuracion(sql);
    if (!entorno_->ExecuteSQL(sql)) {
      // The server's reason with it: the guard on levels 4 and 5 says in
      // Spanish who may write them.
      AvisarUsuarios(QStringLiteral("Ocurrio un error no se guardaron los Datos") + kCrLf + entorno_->LastErrorDesc());
      return;
    }
    // Raised to a manager's level (or made one under a name the shared
    // accounts could have written a profile for): his mail profile, in the
    // same transaction.
    const bool ascendido = zbt::vb::Val(TxtUser_[4]->text()) > 3 && (nuevoUsuario_ || nivelLeido_ <= 3);
    if (ascendido) {
      const std::optional<bool> vaciado = VaciarPerfilCorreoAscendido(*entorno_, TxtUser_[0]->text());
      if (!vaciado) {
        AvisarUsuarios(QStringLiteral("Ocurrio un error no se guardaron los Datos") + kCrLf + entorno_->LastErrorDesc());
        return;
      }
      if (*vaciado) perfilVaciado = TxtUser_[0]->text().trimmed();
    }
    // A new password of a held user lets him in with it, once it commits.
    if (cambioPassword_ && !nuevoUsuario_ && NivelSesion() >= 4 && !LiberarSiRetenido(usuarioSeleccionado_)) return;
  }
  if (!entorno_->COMMIT()) {
    AvisarUsuarios(QStringLiteral("La sentencia [COMMIT] no se pudo ejecutar"));
    return;
  }
  if (hayCambios_) {
    // His own password, in his row and his account: the login the session
    // runs again after a lost connection takes it.
    if (DespuesDeGuardar() && cambioPassword_ && usuarioSeleccionado_.compare(UsuarioSesion(), Qt::CaseInsensitive) == 0 &&
        contexto_.sesion && contexto_.sesion->ClaveDeIngresoCambiada)
      contexto_.sesion->ClaveDeIngresoCambiada(TxtUser_[1]->text());
    nivelLeido_ = static_cast<int>(zbt::vb::Val(TxtUser_[4]->text()));
    LeerRetenidos();
    MostrarRetenido();
  }
  ModoBotones(QStringLiteral("NAVEGACION"));
  if (nuevoUsuario_) {
    nuevoUsuario_ = false;
    CargarUsuarios();
    EstablecerUsuario(usuarioSeleccionado_);
  }
  nuevoUsuario_ = editandoUsuario_ = cambioPassword_ = hayCambios_ = false;
  cargandoUsuario_ = true;
  for (int i : {1, 2}) TxtUser_[i]->clear();
  cargandoUsuario_ = false;
  if (!perfilVaciado.isEmpty()) AvisarUsuarios(AvisoPerfilCorreoVaciado(perfilVaciado), Icon::Information);
}

// The boxes show the user as stored again: a value left in them after the
// rollback would be written by the next save of anything else of his (his
// level, and with it his server account).
void frmUsuarios::Cancelar() {
  nuevoUsuario_ = editandoUsuario_ = cambioPassword_ = hayCambios_ = false;
  entorno_->ROLLBACK();
  const bool fallo = zbt::ado::EsFallaPropia(entorno_->LastErrorNumber());
  const QString aviso = entorno_->LastErrorDesc();
  ModoBotones(QStringLiteral("NAVEGACION"));
  const bool sinUsuario = usuarioSeleccionado_.isEmpty() || !EstablecerUsuario(usuarioSeleccionado_);
  cargandoUsuario_ = true;
  if (sinUsuario)
    for (QLineEdit* t : TxtUser_) t->clear();
  for (int i : {1, 2}) TxtUser_[i]->clear();
  cargandoUsuario_ = false;
  if (fallo) AvisarUsuarios(aviso);
}

// Whether the save about to be written needs the user's personal account
// brought in line afterwards: a user above level 3, or one leaving those
// levels; a user that stays within levels 0 to 3 has no account of his own
// (the shared level accounts serve him), and the built-in names are left alone.
bool frmUsuarios::NecesitaCuenta() const {
  const QString nombre = TxtUser_[0]->text().trimmed();
  const int nivel = static_cast<int>(zbt::vb::Val(TxtUser_[4]->text()));
  const int nivelAnterior = nuevoUsuario_ ? -1 : nivelLeido_;
  return !nombre.isEmpty() && !EsCuentaReservada(nombre) && (nivel > 3 || nivelAnterior > 3);
}

// The account is written after the row's commit, on the accounts'
// environment (the session user's own account from his login): when that
// account cannot manage accounts, a save that needs one is refused before
// anything is written, so the row and the account never disagree. The
// user's own row saved at its level with its password untouched changes
// nothing of his account, which his login already brought to his level:
// it is saved, and the account left as it is.
bool frmUsuarios::CuentaAlcanzable() {
  cuentaIntacta_ = false;
  if (!NecesitaCuenta()) return true;
  auto cuentas = Programa().ADOUsuarios;
  const std::optional<bool> administra = cuentas ? AdministraCuentas(*cuentas) : std::optional<bool>(false);
  if (administra.value_or(false)) return true;
  const QString nombre = TxtUser_[0]->text().trimmed();
  const int nivel = static_cast<int>(zbt::vb::Val(TxtUser_[4]->text()));
  if (administra && !nuevoUsuario_ && !cambioPassword_ && nivel == nivelLeido_ &&
      nombre.compare(UsuarioSesion(), Qt::CaseInsensitive) == 0) {
    cuentaIntacta_ = true;
    return true;
  }
  QString texto = QStringLiteral("No se guardaron los Datos: la cuenta del usuario << %1 >> en el Servidor debe cambiar con "
                                 "ellos, y su cuenta no puede crear ni cambiar cuentas del Servidor.")
                      .arg(nombre) +
                  kCrLf + QStringLiteral("Este cambio lo debe hacer un usuario de nivel 5 (su propio Password se cambia con "
                                         "\"Cambiar Password\").");
  if (!administra) texto += kCrLf + zbt::ado::OcultarClaves(cuentas->LastErrorDesc());
  AvisarUsuarios(texto, Icon::Information);
  return false;
}

// A user raised from levels 0 to 3 whose account the server does not have
// yet gets it made from the password stored in his row; while his level was
// 0 to 3 the shared accounts, whose passwords ship with the program, could
// write that password, and with it they would open a manager's account (at
// level 5 the server's). So such a raise takes a password typed in this
// save. An account the server already has keeps its own password.
bool frmUsuarios::AscensoConPasswordEscrito() {
  const int nivel = static_cast<int>(zbt::vb::Val(TxtUser_[4]->text()));
  if (nuevoUsuario_ || cambioPassword_ || nivelLeido_ > 3 || nivel <= 3 || !NecesitaCuenta()) return true;
  const QString nombre = TxtUser_[0]->text().trimmed();
  auto cuentas = Programa().ADOUsuarios;
  if (cuentas && ExisteCuentaServidor(*cuentas, nombre).value_or(false)) return true;
  AvisarUsuarios(QStringLiteral("No se guardaron los Datos: para subir al usuario << %1 >> al nivel %2 escriba un Password nuevo "
                                "para él.")
                         .arg(nombre)
                         .arg(nivel) +
                     kCrLf +
                     QStringLiteral("El Password que tiene guardado lo podían cambiar las cuentas compartidas mientras su nivel "
                                    "era de 0 a 3, y con él se crearía su cuenta en el Servidor."),
                 Icon::Information);
  return false;
}

// The saved user's personal account, on the accounts' environment, after the
// commit: the server keeps it apart from the company's transaction. A
// password typed in the save goes with it, so the program's connections of
// that account take it once the account has it. False when the account was
// left as it was.
bool frmUsuarios::DespuesDeGuardar() {
  usuarioSeleccionado_ = TxtUser_[0]->text().trimmed();
  const QString nombre = usuarioSeleccionado_;
  const int nivel = static_cast<int>(zbt::vb::Val(TxtUser_[4]->text()));
  if (!NecesitaCuenta() || cuentaIntacta_) return true;
  auto cuentas = Programa().ADOUsuarios;
  if (!cuentas) {
    AvisarUsuarios(QStringLiteral("No hay conexion con las cuentas del Servidor; la cuenta del usuario << %1 >> no se actualizo").arg(nombre));
    return false;
  }
  const std::optional<bool> consulta = ExisteCuentaServidor(*cuentas, nombre);
  if (!consulta) {
    AvisarUsuarios(QStringLiteral("No se pudo consultar la cuenta del usuario << %1 >> en el Servidor").arg(nombre) + kCrLf +
                       zbt::ado::OcultarClaves(cuentas->LastErrorDesc()),
                   Icon::Critical);
    return false;
  }
  const bool existe = *consulta;
  if (nivel > 3 && !existe) AvisarUsuarios(QStringLiteral("Este usuario no Existe en MySQL, Se Creara a Continuacion"));
  const QString base = BaseDatosSesion();
  const ResultadoCuenta r = CuentaDeUsuarioGuardado(*cuentas, nombre, nivel, cambioPassword_, base, nullptr,
                                                    cambioPassword_ ? TxtUser_[1]->text() : QString());
  if (!r.ok) {
    const QString motivo = nivel <= 3 ? QStringLiteral("No se pudieron retirar los privilegios del usuario << %1 >> en MySQL").arg(nombre)
                           : existe  ? QStringLiteral("El PassWord no se cambió en el Servidor")
                                     : QStringLiteral("No se pudo crear el Usuario << %1 >> en MySQL").arg(nombre);
    AvisarUsuarios(motivo + kCrLf + r.error, Icon::Critical);
    return false;
  }
  if (r.cambio == CambioCuenta::Creada)
    MensajeEstado(QStringLiteral("Se agrego el Usuario << ") + nombre + QStringLiteral(" >> en MySQL"));
  else if (r.cambio == CambioCuenta::Actualizada)
    MensajeEstado(QStringLiteral("Se actualizaron privilegios del usuario ") + nombre + QStringLiteral(" sobre la base de datos [") +
                  base + QStringLiteral("] "));
  return true;
}

bool frmUsuarios::EliminarUsuario(const QString& Codigo, zbt::ado::ZbtADO& ED) {
  zbt::ado::TransaccionADO t(ED);
  if (!t.Iniciada()) return false;
  const QString codigo = ValorSQL(Codigo);
  for (const QString& s : {QStringLiteral("DELETE FROM privilegios WHERE CodUser = ") + codigo,
                           QStringLiteral("DELETE FROM usuarios WHERE IdUsuario = ") + codigo,
                           QStringLiteral("UPDATE permisos_especiales SET UsuariosPermitidos = REPLACE(UsuariosPermitidos, %1, '')")
                               .arg(ValorSQL(QLatin1Char('{') + Codigo + QLatin1Char('}')))})
    if (!ED.ExecuteSQL(s)) return false;
  return t.Confirmar();
}

void frmUsuarios::Eliminar() {
  const QString codigo = usuarioSeleccionado_;
  if (EsRootOAdmin(codigo)) {
    AvisarUsuarios(QStringLiteral("Esta cuenta no se puede Eliminar"));
    return;
  }
  if (NivelSesion() < 4) {
    AvisarUsuarios(QStringLiteral("Usted no tiene privilegios Suficientes para Eliminar Usuarios"));
    return;
  }
  if (zbt::vb::Val(TxtUser_[4]->text()) >= NivelSesion() && !EsRootOAdmin(UsuarioSesion())) {
    AvisarUsuarios(QStringLiteral("No se le permite Eliminar una cuenta de un Nivel Superior o Igual al Suyo"));
    return;
  }
  const auto r = zbt::ui::message(QStringLiteral("Está seguro que desea Eliminar el Usuario << ") + codigo + QStringLiteral(" >>"),
                                  Buttons::YesNo);
  if (r != zbt::ui::Answer::Yes) return;
  // Refused (a row of another table that names him, which the shared
  // accounts can write too, holds him by its key): he keeps his level and
  // his account, and the one deleting him is told why.
  if (!EliminarUsuario(codigo, *entorno_)) {
    AvisarUsuarios(QStringLiteral("No se pudo eliminar el Usuario << %1 >>: conserva su nivel y su cuenta en el Servidor").arg(codigo) +
                       kCrLf + zbt::ado::OcultarClaves(entorno_->LastErrorDesc()),
                   Icon::Critical);
    return;
  }
  for (int i = 0; i < LstUsuarios_->topLevelItemCount(); ++i)
    if (LstUsuarios_->topLevelItem(i)->data(0, Qt::UserRole).toString() == QStringLiteral("U") + codigo)
      delete LstUsuarios_->takeTopLevelItem(i--);
  PreguntarCuentaServidor(codigo);
}

// A deleted user's personal account: the step every deletion of a user takes.
void frmUsuarios::PreguntarCuentaServidor(const QString& codigo) {
  CuentaDeUsuarioEliminado(codigo, nivelLeido_, BaseDatosSesion(), entorno_->DireccionIP());
  EstablecerUsuario(UsuarioSesion());
}

void frmUsuarios::CopiarPrivilegios() {
  if (!nuevoUsuario_ && !editandoUsuario_) return;
  const QString destino = usuarioSeleccionado_;
  if (EsRootOAdmin(destino)) {
    AvisarUsuarios(QStringLiteral("Esta opción NO está permitida para el usuario [") + destino + QStringLiteral("]"));
    return;
  }
  if (!zbt::vb::IsNumeric(TxtUser_[4]->text())) {
    AvisarUsuarios(QStringLiteral("No ha especificado un Nivel de Seguridad válido para este Usuario"));
    return;
  }
  const double nivel = std::nearbyint(zbt::vb::Val(TxtUser_[4]->text()));
  if (nivel < 0 || nivel > 5) {
    AvisarUsuarios(QStringLiteral("El Nivel de Seguridad debe ser un valor entre 0 y 5"));
    return;
  }
  OrigenLista origen;
  origen.SQLLista = QStringLiteral("SELECT IdUsuario Codigo, Nombre, Nivel, GrupoUser FROM usuarios WHERE IdUsuario NOT IN('root', %1) "
                                   "AND Nivel <= %2 ORDER BY IdUsuario;")
                        .arg(ValorSQL(destino))
                        .arg(static_cast<int>(nivel));
  EleccionLista eleccion;
  if (!contexto_.ED || !ElegirDeLista(*contexto_.ED, QStringLiteral("1200; 6000; 600; 3000"), QString(), 0, origen, eleccion)) {
    AvisarUsuarios(QStringLiteral("Proceso terminado"));
    return;
  }
  const QString fuente = eleccion.ValorDev;
  const QString pregunta =
      QStringList{QStringLiteral("Esta opción le permite copiar todos los privilegios del Usuario [") + fuente +
                      QStringLiteral("] al Usuario [") + destino + QStringLiteral("]") + kCrLf,
                  QStringLiteral("ADICIONAR: Adiciona a [") + destino + QStringLiteral("] los permisos de [") + fuente +
                      QStringLiteral("] que no tenga "),
                  QStringLiteral("REEMPLAZAR: Quita los privilegios actuales de [") + destino +
                      QStringLiteral("] y le establece los de [") + fuente + QStringLiteral("]") + kCrLf,
                  QStringLiteral("¿Que desea hacer?")}
          .join(kCrLf);
  const int r = MsgBoxPersonal(QStringLiteral("Copiar privilegios desde ..."), pregunta,
                               QStringLiteral("Adicionar; Reemplazar; Solo Permisos Esp.; Cancelar"), 0, 3, 2500);
  const QString tokenFuente = QLatin1Char('{') + fuente + QLatin1Char('}');
  const QString tokenDestino = QLatin1Char('{') + destino + QLatin1Char('}');
  switch (r) {
    case 2: {
      const QString sql =
          QStringList{QStringLiteral("UPDATE permisos_especiales "),
                      QStringLiteral("SET UsuariosPermitidos = REPLACE(UsuariosPermitidos, %1, %2)")
                          .arg(ValorSQL(tokenFuente), ValorSQL(tokenFuente + QLatin1Char(' ') + tokenDestino)),
                      QStringLiteral("WHERE %1 AND NOT (%2);")
                          .arg(zbt::ado::CondicionLike(QStringLiteral("UsuariosPermitidos"), tokenFuente, QStringLiteral("%"), QStringLiteral("%")),
                               zbt::ado::CondicionLike(QStringLiteral("UsuariosPermitidos"), tokenDestino, QStringLiteral("%"), QStringLiteral("%")))}
              .join(kCrLf);
      if (entorno_->ExecuteSQL(sql))
        AvisarUsuarios(QStringLiteral("Proceso terminado"));
      else
        AvisarUsuarios(QStringLiteral("No fué posible copiar permisos especiales desde [") + fuente + QStringLiteral("]"));
      return;
    }
    case 1:
      if (!entorno_->ExecuteSQL(QStringLiteral("DELETE FROM privilegios WHERE CodUser = %1;").arg(ValorSQL(destino)))) {
        AvisarUsuarios(QStringLiteral("No fué posible quitar los privilegios actuales del usuario [") + destino + QStringLiteral("]"));
        return;
      }
      [[fallthrough]];
    case 0: {
      const QString sql =
          QStringList{QStringLiteral("REPLACE INTO privilegios (CodUser, CodForm, Ver, Buscar, PriInsertar, PriEditar, PriEliminar, "
                                     "SecInsertar, SecEditar, SecEliminar, Filtro)"),
                      QStringLiteral("SELECT %1 CodUser, CodForm, Ver, Buscar, PriInsertar, PriEditar, PriEliminar, SecInsertar, ")
                          .arg(ValorSQL(destino)),
                      QStringLiteral("       SecEditar, SecEliminar, Filtro"),
                      QStringLiteral("FROM privilegios WHERE CodUser = %1 GROUP BY CodForm;").arg(ValorSQL(fuente))}
              .join(kCrLf);
      if (entorno_->ExecuteSQL(sql))
        AvisarUsuarios(QStringLiteral("Proceso terminado"));
      else
        AvisarUsuarios(QStringLiteral("No fué posible reemplazar los privilegios del usuario [") + destino +
                   QStringLiteral("] a partir del usuario [") + fuente + QStringLiteral("]") + kCrLf +
                   QStringLiteral("Se recomienda << Cancelar >> antes de hacer mas cambios"),
               Icon::Critical, QStringLiteral("ADVERTENCIA..."));
      return;
    }
    default: return;
  }
}
