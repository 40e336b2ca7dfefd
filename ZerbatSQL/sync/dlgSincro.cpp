/*
 * Lets the user choose a remote server and opens the two connections of an import to it.
 * RecibirContexto creates the engine ms_, and Cargar fills it from the company's stored options:
 * database name, accounts and the list of addresses. The combo box and Servidores share their
 * positions, which is how a selection becomes the engine's Host_R. Whatever transaction the engine
 * holds on the company is undone by Soltar when the context changes, the dialog ends or the object
 * is destroyed.
 */
#include "ZerbatSQL/sync/dlgSincro.h"

#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sync/ZbtSincro.h"
#include "ZerbatSQL/sync/dlgActualizar.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"
#include "ZerbatSQL/sync/PiezasVentanas.h"
#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;
using zbt::ui::twipsToPixels;
namespace ui = zbt::ui;

dlgSincro::dlgSincro(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("dlgSincro"));
  setWindowTitle(QStringLiteral("Actualizaciones..."));
  setFixedSize(twipsToPixels(8950), twipsToPixels(4200));
  Construir();
}

// Covers a window destroyed without passing through done; ms_ is still alive in the destructor's
// body.
dlgSincro::~dlgSincro() { Soltar(); }

void dlgSincro::Construir() {
  const PaginaDatos pagina = ArmarPaginaDatos(this);
  SSTab1 = pagina.pestanas;
  QWidget* datos = pagina.datos;
  QFrame* marco = pagina.marco;
  auto* etiqueta = new QLabel(QStringLiteral("Servidor:"), marco);
  etiqueta->setObjectName(QStringLiteral("Label1"));
  etiqueta->setGeometry(twipsRect(120, 240, 1575, 255));
  CmbIP = new QComboBox(marco);
  CmbIP->setObjectName(QStringLiteral("CmbIP"));
  CmbIP->setGeometry(twipsRect(1920, 240, 3735, 315));
  const PieConexion pie = ArmarPieConexion(datos);
  CmdConnect = pie.conectar;
  CmdAct = pie.actualizar;
  cmdCerrar = pie.cerrar;
  lblState = pie.estado;
  BarraProgreso = pie.barra;
  connect(CmbIP, &QComboBox::currentIndexChanged, this, [this] { CmbIP_Click(); });
  connect(CmdConnect, &QPushButton::clicked, this, [this] { CmdConnect_Click(); });
  connect(CmdAct, &QPushButton::clicked, this, [this] { CmdAct_Click(); });
  connect(cmdCerrar, &QPushButton::clicked, this, [this] { done(Accepted); });
}

void dlgSincro::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  // The old engine must give up its transaction before ms_ is replaced below.
  Soltar();
  ms_ = std::make_unique<ZbtSincro>();
  MostrarProgreso(*ms_, this, lblState, BarraProgreso, grupo_);
  Cargar();
}

void dlgSincro::Cargar() {
  Servidores.clear();
  // A context without a data environment takes the same path as a query that failed: a message,
  // and an empty server list.
  const auto rs = contexto_.ED ? contexto_.ED->OpenRS(QStringLiteral(
                                     "SELECT * FROM configuracion WHERE Opcion = 'OPCIONES_SINCRO'"))
                               : nullptr;
  if (!rs) {
    ui::message(QStringLiteral("NO HA PODIDO OBTENER LA CONFIGURACION PARA SINCRONIZAR"));
    return;
  }
  // Stays empty both when no row exists and when its datos is empty, so one test below covers the
  // two cases.
  QString texto;
  if (rs->recordCount() > 0) {
    rs->moveFirst();
    texto = rs->value(QStringLiteral("datos")).toString();
  }
  if (texto.isEmpty()) {
    ui::message(QStringLiteral("No se podido obtener Informacion para Sincronizar"));
    return;
  }
  zbt::basic::ZbtDividirSeccion claves;
  claves.ConfigSeccion(zbt::basic::ZbtCadenas::MidSeccion(texto, QStringLiteral("OPCIONES_SINCRO")));
  QString baseDatos = claves.ValorClave(QStringLiteral("BaseDatos"), QString());
  // The marker takes the year of the working database: with AnioBD 2024, "ventas{AAAA}" becomes
  // "ventas2024".
  baseDatos.replace(QStringLiteral("{AAAA}"), Programa().AnioBD);
  const struct {
    const char* clave;
    const char* etiqueta;
  } direcciones[] = {{"IP_LAN", "Conexion LAN"}, {"IP_WAN", "Conexion WAN"}, {"IP_VPN", "Conexion VPN"}};
  for (const auto& d : direcciones) {
    // A missing address gets no entry. With only IP_LAN and IP_VPN set, LAN is position 0 and VPN
    // position 1, in the list and in the combo box alike.
    const QString ip = claves.ValorClave(QLatin1String(d.clave), QString());
    if (!ip.isEmpty()) Servidores.append({ip, QLatin1String(d.etiqueta)});
  }
  Sucursal = claves.ValorClave(QStringLiteral("Sucursal"), QString());
  PUESTO = claves.ValorClave(QStringLiteral("PUESTO"), QString());

  // Fills both accounts, the databases and the port, but not Host_R, which comes from the
  // selection below.
  CuentasDeCopia(*ms_, *contexto_.sesion, baseDatos);

  // The engine holds the address of the entry shown selected.
  const QSignalBlocker quieto(CmbIP);
  CmbIP->clear();
  for (const auto& s : Servidores) CmbIP->addItem(s.second + QStringLiteral(" - ") + s.first);
  if (!Servidores.isEmpty()) {
    CmbIP->setCurrentIndex(0);
    CmbIP_Click();
  }
}

void dlgSincro::CmbIP_Click() {
  const int i = CmbIP->currentIndex();
  // The index is -1 while nothing is selected, and ms_ is null until a context arrives; in both
  // cases the host is left as it was.
  if (ms_ && i >= 0 && i < Servidores.size()) ms_->Host_R = Servidores.at(i).first;
}

void dlgSincro::CmdConnect_Click() { ConectarCopia(*ms_, CmdConnect, CmdAct); }

// No import is attached: the engine is put into its processing state and
// the window keeps its way out.
void dlgSincro::CmdAct_Click() {
  ms_->Cancelar = false;
  ms_->Procesando = true;
  CmdConnect->setEnabled(true);
  cmdCerrar->setEnabled(true);
}

void dlgSincro::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    QDialog::keyPressEvent(event);
    return;
  }
  // Esc goes no further than this handler and only asks the engine to stop, once DetenerConEsc
  // agrees.
  if (ms_ && DetenerConEsc(ms_->Procesando)) ms_->Cancelar = true;
}

// The connection's transaction on the company never outlives the window.
void dlgSincro::Soltar() {
  // Closing reaches this twice, from done and from the destructor; testing for an open transaction
  // keeps the second call from rolling back again.
  if (ms_ && ms_->EntornoDatosL().TransaccionIniciada()) ms_->ROLLBACK();
}

// The rollback comes before the base call, so the company's transaction is already closed when the
// dialog reports its result.
void dlgSincro::done(int r) {
  Soltar();
  QDialog::done(r);
}

// Esc never closes the window; "Cerrar" does.
void dlgSincro::reject() {}
