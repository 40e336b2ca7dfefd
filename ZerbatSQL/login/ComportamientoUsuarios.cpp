// The users' definition in the master-detail window: once a user's record
// is saved, the cash box of a cashier or seller (asked under the
// supervisor's authorisation), the mail profile of a user just raised to a
// manager's level (PerfilCorreo.h) and the user's own server account through
// the one account routine; once one is deleted, the users window's step for
// his account (CuentaUsuarioEliminado.h). The users' form is known by its code or, when
// the launcher gives it a code of its module, by its data source.
#include "ZerbatSQL/login/ComportamientoUsuarios.h"

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/login/CuentaUsuarioEliminado.h"
#include "ZerbatSQL/login/PerfilCorreo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"

using zbt::ado::NumeroSQL;
using zbt::ado::ValorSQL;

namespace {

// The cash box of a cashier or seller, asked under the supervisor's
// authorisation, must be a box of the user's workstation.
void CajaUsuario(frmMaestroDetalles& v) {
  const QString grupo = v.campo(4).Texto().toString().toUpper();
  if (grupo != QLatin1String("CAJEROS") && grupo != QLatin1String("VENTAS")) return;
  zbt::basic::ZbtParametros parametros;
  zbt::basic::ZbtParametro& p = parametros.Add(QStringLiteral("Caja"), QStringLiteral("Numero"), QString(),
                                               v.Contexto().sesion->PuestoActivo, QStringLiteral("cajas"), QVariant(), false);
  if (AutorizarProcedimiento(*v.Contexto().sesion, QStringLiteral("01_100"), 5, {}, {}, v.windowTitle(),
                             QStringLiteral("BD"), &parametros) == 0)
    return;
  const QVariant caja = p.Valor();
  const auto rs = v.EntornoDatos().OpenRS(QStringLiteral("SELECT * FROM cajas WHERE Puesto = ") + NumeroSQL(v.campo(5).Texto().toString()) +
                              QStringLiteral(" AND IdCaja = ") + NumeroSQL(caja.toString()) + QLatin1Char(';'));
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo Cajas"));
  } else if (rs->recordCount() <= 0) {
    zbt::ui::message(QStringLiteral("La Caja Digitada no existe o no concuerda con el Puesto especificado para el usuario"));
  } else {
    v.EntornoDatos().ExecuteSQL(QStringLiteral("UPDATE usuarios SET Caja = ") + NumeroSQL(caja.toString()) +
                    QStringLiteral(" WHERE IdUsuario = ") + ValorSQL(v.campo(0).Texto().toString()));
  }
}

// The level the user's row had when its editing began; none while a new
// user is entered.
const char* const kNivelAlEditar = "zbtNivelAlEditar";

void RecordarNivel(frmMaestroDetalles& v, ArgsOk&) {
  if (!v.Botones) return;
  v.setProperty(kNivelAlEditar, v.EntornoDatos()
                                    .ObtenerDato(QStringLiteral("usuarios"), QStringLiteral("IdUsuario"),
                                                 v.Botones->IdRS.toString(), QStringLiteral("Nivel"), QStringLiteral("'"), 0)
                                    .toInt());
}

void OlvidarNivel(frmMaestroDetalles& v) { v.setProperty(kNivelAlEditar, QVariant()); }

// A user saved at a manager's level who was not one when his editing began
// (or is new) gets his mail profile emptied; the form's save is committed
// already, so this is a statement of its own.
void PerfilDelAscendido(frmMaestroDetalles& v, const QString& usuario, int nivel, const QVariant& nivelAntes) {
  if (nivel <= 3 || (nivelAntes.isValid() && nivelAntes.toInt() > 3)) return;
  const std::optional<bool> vaciado = VaciarPerfilCorreoAscendido(v.EntornoDatos(), usuario);
  if (!vaciado)
    zbt::ui::message(QStringLiteral("Ocurrió el error # : ") + v.EntornoDatos().LastErrorDesc(), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Critical, QStringLiteral("Error inesperado"));
  else if (*vaciado)
    zbt::ui::message(AvisoPerfilCorreoVaciado(usuario), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information);
}

// The user's own server account through the one account routine: rights
// on the company database only, by the level saved in his row. False when
// the handler stops here (root).
bool CuentaUsuario(frmMaestroDetalles& v) {
  const QVariant nivelAntes = v.property(kNivelAlEditar);
  OlvidarNivel(v);
  CajaUsuario(v);
  const QString usuario = v.campo(0).Texto().toString().trimmed();
  if (usuario.toUpper() == QLatin1String("ROOT")) {
    zbt::ui::message(QStringLiteral("La contraseña de root se debe Cambiar desde MySQL Administrator"));
    return false;
  }
  if (usuario.isEmpty() || EsCuentaReservada(usuario)) return true;
  const QVariant nivel = v.EntornoDatos().ObtenerDato(QStringLiteral("usuarios"), QStringLiteral("IdUsuario"), usuario,
                                          QStringLiteral("Nivel"), QStringLiteral("'"), 0);
  PerfilDelAscendido(v, usuario, nivel.toInt(), nivelAntes);
  auto cuentas = Programa().ADOUsuarios;
  if (!cuentas) return true;
  const std::optional<bool> existe = ExisteCuentaServidor(*cuentas, usuario);
  // Raised from levels 0 to 3: the password stored in his row the shared
  // accounts could write (their passwords ship with the program), and this
  // form cannot tell a password typed in the save from the stored one. An
  // account the server has keeps its own password; none is made from the
  // stored one: the users window makes it with a password typed there.
  const bool ascendido = nivel.toInt() > 3 && nivelAntes.isValid() && nivelAntes.toInt() <= 3;
  if (ascendido && !existe.value_or(false)) {
    zbt::ui::message(QStringLiteral("No se creó la cuenta del usuario << %1 >> en el Servidor: el Password que tiene guardado lo "
                                    "podían cambiar las cuentas compartidas mientras su nivel era de 0 a 3. Escríbale un "
                                    "Password nuevo en la ventana de Usuarios.")
                         .arg(usuario),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
    return true;
  }
  if (existe && !*existe && nivel.toInt() > 3)
    zbt::ui::message(QStringLiteral("Este usuario no Existe en MySQL, Se Creara a Continuacion"));
  const QString base = v.EntornoDatos().BaseDatosActiva();
  const ResultadoCuenta r = CuentaDeUsuarioGuardado(*cuentas, usuario, nivel.toInt(), !ascendido, base);
  if (!r.ok) {
    zbt::ui::message(QStringLiteral("Ocurrió el error # : ") + zbt::ado::OcultarClaves(r.error), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Critical, QStringLiteral("Error inesperado"));
    return true;
  }
  if (r.cambio == CambioCuenta::Creada)
    zbt::ui::message(QStringLiteral("Se agrego el Usuario << ") + usuario + QStringLiteral(" >> en MySQL"));
  return true;
}

// A user deleted here takes the same account step as in the users window.
void CuentaDelEliminado(BotonesStandard& b, const QVariantMap& registro) {
  zbt::ado::ZbtADO* ed = b.EntornoDatos();
  if (!ed) return;
  CuentaDeUsuarioEliminado(registro.value(QStringLiteral("IdUsuario")).toString().trimmed(),
                           registro.value(QStringLiteral("Nivel")).toInt(), ed->BaseDatosActiva(), ed->DireccionIP());
}

// The codes the users' form is known by; a form of such a code gets the
// steps through its code, so the registration by its source skips it.
constexpr const char* kCodigosUsuarios[] = {"12_USUARIOS", "12_USUARIO"};

bool EsCodigoUsuarios(const QString& codForm) {
  const QString codigo = codForm.trimmed().toUpper();
  for (const char* c : kCodigosUsuarios)
    if (codigo == QLatin1String(c)) return true;
  return false;
}

}  // namespace

void RegistrarComportamientoUsuarios() {
  static bool registrado = false;
  if (registrado) return;
  registrado = true;
  Comportamiento usuarios;
  usuarios.maestroDetalles.EditarRegistro = RecordarNivel;
  usuarios.maestroDetalles.DespuesDeCancelar = OlvidarNivel;
  usuarios.maestroDetalles.DespuesDeGuardar = CuentaUsuario;
  usuarios.barra.TrasEliminar = CuentaDelEliminado;
  // Known by its code, or by its source when the launcher gives another code:
  // a definition known both ways is handled once.
  for (const char* nombre : kCodigosUsuarios) {
    RegistrarComportamiento(Por::Codigo, QString::fromLatin1(nombre), usuarios);
    Comportamiento porObjeto;
    porObjeto.maestroDetalles.EditarRegistro = [](frmMaestroDetalles& v, ArgsOk& a) {
      if (!EsCodigoUsuarios(v.FrmCfg->CodForm)) RecordarNivel(v, a);
    };
    porObjeto.maestroDetalles.DespuesDeCancelar = [](frmMaestroDetalles& v) {
      if (!EsCodigoUsuarios(v.FrmCfg->CodForm)) OlvidarNivel(v);
    };
    porObjeto.maestroDetalles.DespuesDeGuardar = [](frmMaestroDetalles& v) {
      return EsCodigoUsuarios(v.FrmCfg->CodForm) || CuentaUsuario(v);
    };
    porObjeto.barra.TrasEliminar = [](BotonesStandard& b, const QVariantMap& registro) {
      if (!b.FrmCfg || !EsCodigoUsuarios(b.FrmCfg->CodForm)) CuentaDelEliminado(b, registro);
    };
    RegistrarComportamiento(Por::Objeto, QString::fromLatin1(nombre), porObjeto);
  }
}
