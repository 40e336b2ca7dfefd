/*
 * Runs a download from the configuration server into the company database and shows its progress
 * in a dialog. RecibirContexto builds the engine sm_ with both accounts and hosts, so it has to
 * come before connecting or updating. CmdAct_Click then prepares the table structures, copies
 * menus and definitions in one transaction and the scripts table in a second, and runs the scripts
 * last. Cancelar on the engine carries the Esc request into the copy, while corriendo_ blocks a
 * second run and closing. The two account functions at the top also serve dlgSincro.
 */
#include "ZerbatSQL/sync/dlgActualizar.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "ZerbatSQL/basedatos/CuentasServidor.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/EscrituraDefiniciones.h"
#include "ZerbatSQL/sync/SincMenu.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "ZerbatSQL/sync/PiezasVentanas.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;
namespace ui = zbt::ui;

namespace {

// One table of the download: its check box (-1: always), the local table,
// its key, and whether it takes the special copy.
struct PasoDescarga {
  int casilla;
  QString tabla;
  QString llave;
  bool especial;
};

}  // namespace

// The built-in password comes first; the stored key named after the account is read only when
// claveIncorporada returns nothing.
CuentaRemota CuentaServidorRemoto() {
  const QString app = kAplicacionAjustes;
  const QString seccion = QStringLiteral("CuentasServidor");
  CuentaRemota c;
  c.usuario = zbt::settings::GetSetting(app, seccion, QStringLiteral("CuentaConfiguracion"), QStringLiteral("Invitado"));
  c.clave = claveIncorporada(c.usuario, app);
  if (c.clave.isEmpty()) c.clave = zbt::settings::GetSetting(app, seccion, c.usuario, QString());
  return c;
}

void CuentasDeCopia(CopiaTablas& copia, const Sesion& sesion, const QString& baseRemota) {
  const auto& prg = Programa();
  copia.Host_L = prg.ServidorBD;
  copia.NombreBD_L = prg.NombreBaseDatos + prg.AnioSesion;
  // The company side connects as the session does: the login leaves the
  // account's password only in the session's connection.
  copia.Usuario_L = sesion.UsuarioBD;
  // Without an open session connection only the user name is filled in, and the engine's
  // PassWord_L and Puerto keep what they held.
  if (sesion.fmED && sesion.fmED->CN()) {
    const auto& p = sesion.fmED->CN()->Parametros();
    copia.Usuario_L = p.usuario;
    copia.PassWord_L = p.clave;
    copia.Puerto = QString::number(p.puerto);
  }
  const CuentaRemota r = CuentaServidorRemoto();
  copia.NombreBD_R = baseRemota;
  copia.Usuario_R = r.usuario;
  copia.PassWord_R = r.clave;
  // Puerto is a single field for both sides. This assignment has to follow the session's port
  // above, so that a port named in the profile wins over it.
  if (!prg.PuertoBD.isEmpty()) copia.Puerto = prg.PuertoBD;
}

// The customized hints leave a title bar without a close button, so leaving goes through
// cmdCerrar.
dlgActualizar::dlgActualizar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("dlgActualizar"));
  setWindowTitle(QStringLiteral("Actualizaciones..."));
  setFixedSize(twipsToPixels(8950), twipsToPixels(4200));
  Construir();
}

dlgActualizar::~dlgActualizar() = default;

void dlgActualizar::Construir() {
  const PaginaDatos pagina = ArmarPaginaDatos(this);
  SSTab1 = pagina.pestanas;
  QWidget* datos = pagina.datos;
  QFrame* marco = pagina.marco;
  // The position in this array is the index in Chk that Descargar tests: 0 for the menus, 1 to 3
  // for forms, reports and views. Reordering the boxes means changing the casilla numbers there
  // too.
  const struct {
    const char* texto;
    int izquierda, arriba;
  } casillas[] = {{"Menu", 360, 360}, {"Formularios", 360, 840}, {"Reportes", 360, 1320}, {"Vistas", 360, 1800},
                  {"Forzar", 4320, 1800}};
  for (int i = 0; i < 5; ++i) {
    Chk[i] = new QCheckBox(QLatin1String(casillas[i].texto), marco);
    Chk[i]->setObjectName(QStringLiteral("Chk(%1)").arg(i));
    Chk[i]->setChecked(true);
    Chk[i]->setGeometry(twipsRect(casillas[i].izquierda, casillas[i].arriba, 1455, 285));
  }
  const PieConexion pie = ArmarPieConexion(datos);
  CmdConnect = pie.conectar;
  CmdAct = pie.actualizar;
  cmdCerrar = pie.cerrar;
  lblState = pie.estado;
  BarraProgreso = pie.barra;
  connect(CmdConnect, &QPushButton::clicked, this, [this] { CmdConnect_Click(); });
  connect(CmdAct, &QPushButton::clicked, this, [this] { CmdAct_Click(); });
  // This calls done directly and so bypasses the guard in reject; what protects a running download
  // here is that the button is disabled.
  connect(cmdCerrar, &QPushButton::clicked, this, [this] { done(Accepted); });
}

void dlgActualizar::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  sm_ = std::make_unique<SincMenu>();
  // The company is written with the session's account; the configuration
  // server only read, with the settings' one.
  CuentasDeCopia(*sm_, *contexto.sesion, QStringLiteral("cfgrefzbt35"));
  // CuentasDeCopia leaves the remote host to its caller, so it is set here before any connection
  // is tried.
  sm_->Host_R = Programa().DireccionSoporte;
  MostrarProgreso(*sm_, this, lblState, BarraProgreso, grupo_);
}

void dlgActualizar::CmdConnect_Click() { ConectarCopia(*sm_, CmdConnect, CmdAct); }

// Gives back Connect and Cerrar after the rollback. CmdAct is not touched, because the fin lambda
// of CmdAct_Click restores it.
void dlgActualizar::Deshacer() {
  sm_->ROLLBACK();
  CmdConnect->setEnabled(true);
  cmdCerrar->setEnabled(true);
}

// Steps 1 to 3: the company type's forms, its menu rows, the permissions.
bool dlgActualizar::Menus() {
  const QString tipo = QString::number(contexto_.sesion->CodTipoEmpresa);
  // The type is matched as a substring of Usos: type 3 gives LIKE '%3%'.
  QString fuente = QStringLiteral("SELECT * FROM menup WHERE Usos LIKE '%") + tipo + QStringLiteral("%'");
  QString resumen;
  // Cancelar is tested even after a successful copy, so an Esc pressed meanwhile stops the run
  // before the local menu is emptied.
  if (!sm_->Sincronizar(QStringLiteral("menup"), QStringLiteral("CodForm"), fuente, resumen) || sm_->Cancelar)
    return false;
  ZbtVistas& vistas = contexto_.sesion->Cache<ZbtVistas>();
  // The view is looked up and generated in the remote environment, and its parameter restricts it
  // to the company's type. Its BeforeOpen text, not its name, becomes the source of the menu copy.
  ZbtVistaPtr vista = vistas.IdSql(sm_->EntornoDatosR(), QStringLiteral("12MenuSinc"), QStringLiteral("VISTA"));
  if (!vista) return false;
  vista->setParametro(QStringLiteral("TipoEmpresa = ") + tipo);
  if (!vistas.GenerarSQL(sm_->EntornoDatosR(), vista)) return false;
  fuente = vista->BeforeOpen;
  // Emptying the table first keeps old items that the source no longer gives from staying behind.
  // It relies on the transaction opened in Descargar: if the copy below fails, the rollback brings
  // the old menu back.
  sm_->EntornoDatosL().ExecuteSQL(QStringLiteral("DELETE FROM menu;"));
  if (!sm_->Sincronizar(QStringLiteral("menu"), QStringLiteral("IdItem"), fuente, resumen)) return false;
  // Cleared so that the menu's source statement is not passed on to the permissions table.
  fuente.clear();
  sm_->Sincro_PE(QStringLiteral("permisos_especiales"), QStringLiteral("Codigo"), fuente, resumen);
  return true;
}

// The first transaction: menus and definitions. False when it was rolled back.
bool dlgActualizar::Descargar() {
  const auto& prg = Programa();
  // The first number is the index in Chk; the same list drives both the structure pass and the
  // copy, so the two choose the same tables.
  const PasoDescarga definiciones[] = {{1, prg.NombreTablaForms, QStringLiteral("CodForm"), false},
                                       {2, prg.NombreTablaReportes, QStringLiteral("ID"), false},
                                       {3, prg.NombreTablaVistas, QStringLiteral("ID"), false}};
  // The structure first: the server would commit the transaction on DDL.
  std::vector<PasoDescarga> pasos;
  if (Chk[0]->isChecked())
    pasos.insert(pasos.end(), {{0, QStringLiteral("menup"), QStringLiteral("CodForm"), false},
                               {0, QStringLiteral("menu"), QStringLiteral("IdItem"), false},
                               {0, QStringLiteral("permisos_especiales"), QStringLiteral("Codigo"), true}});
  for (const auto& p : definiciones)
    if (Chk[p.casilla]->isChecked()) pasos.push_back(p);
  // The scripts table depends on no check box. Its structure is made here although its rows are
  // copied only in the second transaction, since changing it later would commit that one.
  pasos.push_back({-1, prg.NombreTablaScript, QStringLiteral("ID"), true});
  for (const auto& p : pasos)
    if (!sm_->PrepararEstructura(p.tabla, p.especial)) return false;

  // From here a false return leaves the transaction open; the caller closes it through Deshacer.
  sm_->BEGIN();
  if (Chk[0]->isChecked() && !Menus()) return false;
  for (const auto& p : definiciones) {
    if (sm_->Cancelar) return false;
    if (!Chk[p.casilla]->isChecked()) continue;
    // Declared inside the loop so that neither text carries over from one table to the next.
    QString fuente, resumen;
    if (!sm_->Sincronizar(p.tabla, p.llave, fuente, resumen)) return false;
  }
  return true;
}

void dlgActualizar::CmdAct_Click() {
  if (corriendo_ || !EscribeDefiniciones(*contexto_.sesion)) return;
  corriendo_ = true;
  // A stop left from an earlier run would otherwise end this one before its first definition.
  sm_->Cancelar = false;
  sm_->Procesando = true;
  for (QPushButton* b : {CmdConnect, CmdAct, cmdCerrar}) b->setEnabled(false);
  // Every way out of the run must call this, or corriendo_ would stay set and block both a new
  // update and reject. It leaves cmdCerrar alone, which each path enables itself.
  const auto fin = [this] {
    corriendo_ = false;
    CmdAct->setEnabled(true);
  };
  if (!Descargar()) {
    Deshacer();
    fin();
    return;
  }
  if (!sm_->COMMIT()) {
    ui::message(QStringLiteral("Intente mas tarde o consulte a Soporte Tecnico"));
  } else if (!sm_->BEGIN()) {
    ui::message(QStringLiteral("No fué posible sincronizar los Scripts, intente mas tarde"));
  } else {
    QString fuente, resumen;
    // Menus and definitions are already committed here, so a failure rolls back the scripts table
    // only, and the message says the update itself was completed.
    if (!sm_->Sincro_PE(Programa().NombreTablaScript, QStringLiteral("ID"), fuente, resumen)) {
      Deshacer();
      fin();
      ui::message(QStringLiteral("Se ha completado la Actualizacion, pero no fué posible ejecutar los Scripts.\r\n"
                                 "Consulte a Soporte Técnico"));
      return;
    }
    sm_->COMMIT();
    // Runs after the commit, so the scripts' own statements are not part of the copy's
    // transaction.
    sm_->EjecutarScripts(contexto_.sesion->NivelUsuario);
    ui::message(QStringLiteral("Se ha completado la Actualizacion"));
  }
  cmdCerrar->setEnabled(true);
  fin();
}

void dlgActualizar::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Esc is kept from QDialog, which would turn it into reject. It only raises a flag, so the copy
  // ends where the flag is next tested, not at once.
  if (sm_ && DetenerConEsc(sm_->Procesando)) sm_->Cancelar = true;
}

// Only "Cerrar" closes the window, never during a download.
void dlgActualizar::reject() {
  if (corriendo_ || !cmdCerrar->isEnabled()) return;
  QDialog::reject();
}
