// What the master-detail window does once a record is saved: the states of
// a container's documents, a user's cash box and server account, the exit
// choices of a window opened for one record, and the balance check of a
// ledger transaction. The save is committed already; nothing here undoes it.
#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/sesion/Autorizacion.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/OcultarClaves.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/RowRange.h"
#include "platform/ui/DialogService.h"

using zbt::ado::NumeroSQL;
using zbt::ado::ValorSQL;

namespace {


}  // namespace

void frmMaestroDetalles::DespuesDeGuardar() {
  TextoMensaje.clear();
  const QString codigo = FrmCfg->CodForm.toUpper();
  // The users form is known by its code or, when the launcher gives it a
  // code of its module (as the resource rule needs), by its data source.
  const QString objeto = FrmCfg->SeccionM().ObjetoSQL.trimmed().toUpper();
  auto usuarios = [](const QString& n) { return n == QLatin1String("12_USUARIOS") || n == QLatin1String("12_USUARIO"); };
  if (codigo == QLatin1String("05_CONTENEDORES")) {
    EstadosContenedor();
  } else if (usuarios(codigo) || usuarios(objeto)) {
    if (!CuentaUsuario()) return;
  }
  if (ModoApertura == 1 || ModoApertura == 2) Botones->cmdBD_Click(ComandoBarra::Salir);
  VerificarBalance(true);
}

// A closed or travelling container sends its emptied receipts and its exit
// documents; any other state puts them back in process.
void frmMaestroDetalles::EstadosContenedor() {
  const auto rs = Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() <= 0) return;
  const QString estado = rs->value(QStringLiteral("Estado")).toString().toUpper();
  const QString salida = ValorSQL(rs->value(QStringLiteral("Salida")).toString());
  const auto recibos = ed_->OpenRS(QStringLiteral("SELECT * FROM (SELECT Contenedor, IdEB, SUM(Disp) AS Disp FROM 05_eb_sb_det "
                                                  "WHERE Contenedor = ") +
                                   salida + QStringLiteral("  GROUP BY IdEB)z WHERE Disp = 0;"));
  const bool enviado = estado == QLatin1String("CERRADO") || estado == QLatin1String("TRANSITO");
  if (!recibos) {
    zbt::ui::message(enviado ? QStringLiteral("Ocurrio un error mientras consultaba la tabla la view [05_eb_sb_det]")
                             : QStringLiteral("Ocurrio un error mientras consultaba la view [05_eb_sb_det]"));
    return;
  }
  const QString nuevo = ValorSQL(enviado ? QStringLiteral("ENVIADO") : QStringLiteral("PROCESO"));
  for (zbt::recordset::Recordset& fila : zbt::recordset::eachRow(*recibos))
    ed_->ExecuteSQL(QStringLiteral("UPDATE documentosentrada SET Estado = ") + nuevo + QStringLiteral(" WHERE IdDocEnt = ") +
                    ValorSQL(fila.value(QStringLiteral("IdEB")).toString()) + QLatin1Char(';'));
  const QString salidas =
      QStringLiteral("UPDATE documentossalida SET Estado = ") + nuevo + QStringLiteral(" WHERE Contenedor = ") + salida + QLatin1Char(';');
  if (enviado && Programa().EnDepuracion) MostrarTexto(salidas);
  ed_->ExecuteSQL(salidas);
}

// The cash box of a cashier or seller, asked under the supervisor's
// authorisation, must be a box of the user's workstation.
void frmMaestroDetalles::CajaUsuario() {
  const QString grupo = campo(4).Texto().toString().toUpper();
  if (grupo != QLatin1String("CAJEROS") && grupo != QLatin1String("VENTAS")) return;
  zbt::basic::ZbtParametros parametros;
  zbt::basic::ZbtParametro& p = parametros.Add(QStringLiteral("Caja"), QStringLiteral("Numero"), QString(),
                                               contexto_.sesion->PuestoActivo, QStringLiteral("cajas"), QVariant(), false);
  if (AutorizarProcedimiento(QStringLiteral("01_100"), 5, {}, {}, windowTitle(), QStringLiteral("BD"), &parametros) == 0)
    return;
  const QVariant caja = p.Valor();
  const auto rs = ed_->OpenRS(QStringLiteral("SELECT * FROM cajas WHERE Puesto = ") + NumeroSQL(campo(5).Texto().toString()) +
                              QStringLiteral(" AND IdCaja = ") + NumeroSQL(caja.toString()) + QLatin1Char(';'));
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Abriendo Cajas"));
  } else if (rs->recordCount() <= 0) {
    zbt::ui::message(QStringLiteral("La Caja Digitada no existe o no concuerda con el Puesto especificado para el usuario"));
  } else {
    ed_->ExecuteSQL(QStringLiteral("UPDATE usuarios SET Caja = ") + NumeroSQL(caja.toString()) +
                    QStringLiteral(" WHERE IdUsuario = ") + ValorSQL(campo(0).Texto().toString()));
  }
}

// The user's own server account through the one account routine: rights
// on the company database only, by the level saved in his row. False when
// the handler stops here (root).
bool frmMaestroDetalles::CuentaUsuario() {
  CajaUsuario();
  const QString usuario = campo(0).Texto().toString().trimmed();
  if (usuario.toUpper() == QLatin1String("ROOT")) {
    zbt::ui::message(QStringLiteral("La contraseña de root se debe Cambiar desde MySQL Administrator"));
    return false;
  }
  if (usuario.isEmpty() || EsCuentaReservada(usuario)) return true;
  const QVariant nivel = ed_->ObtenerDato(QStringLiteral("usuarios"), QStringLiteral("IdUsuario"), usuario,
                                          QStringLiteral("Nivel"), QStringLiteral("'"), 0);
  auto cuentas = Programa().ADOUsuarios;
  if (!cuentas) return true;
  const std::optional<bool> existe = ExisteCuentaServidor(*cuentas, usuario);
  if (existe && !*existe && nivel.toInt() > 3)
    zbt::ui::message(QStringLiteral("Este usuario no Existe en MySQL, Se Creara a Continuacion"));
  const QString base = ed_->BaseDatosActiva();
  const ResultadoCuenta r = CuentaDeUsuarioGuardado(*cuentas, usuario, nivel.toInt(), true, base);
  if (!r.ok) {
    zbt::ui::message(QStringLiteral("Ocurrió el error # : ") + zbt::ado::OcultarClaves(r.error), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Critical, QStringLiteral("Error inesperado"));
    return true;
  }
  if (r.cambio == CambioCuenta::Creada)
    zbt::ui::message(QStringLiteral("Se agrego el Usuario << ") + usuario + QStringLiteral(" >> en MySQL"));
  return true;
}
