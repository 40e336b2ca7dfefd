/*
 * Shows the users the session may see, loads one into the boxes and switches the window between
 * browsing and editing. The constructor builds and connects the controls without data;
 * RecibirContexto then runs Cargar, which opens the window's own connection, creates its temporary
 * tables, fills the lists and loads the session's user through EstablecerUsuario. nuevoUsuario_
 * and editandoUsuario_ tell whether an edit is open, and hayCambios_ whether a box was changed in
 * it. Buttons, boxes and tabs are reached by index, so their order matters throughout.
 */
#include "ZerbatSQL/login/frmUsuarios.h"
#include "ZerbatSQL/login/AyudasUsuarios.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/login/ListaArrastre.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

using zbt::ado::ValorSQL;

namespace {

// The position is the button's number, passed to CmdUser_Click and used in ModoBotones;
// LstUsuarios_ItemClick calls 2 to save and 3 to cancel. A caption inserted in the middle would
// shift those after it.
const char* const kCmdUser[] = {"Editar", "Nuevo Usuario", "Guardar", "Cancelar", "Eliminar Usuario", "Copiar privilegios..."};

// The boxes of "Informacion Basica": caption and the frame they stand in
// (0 "Inicio de Sesion: ", 1 "Informacion Adicional: ").
const struct {
  // The position is the index in TxtUser_: 1 and 2 are the password boxes, 4 the level, 6 and 7
  // the ones with a pick button, and 8 the email, which is filled only when the column exists.
  const char* etiqueta;
  int marco;
} kCajas[] = {{"Usuario:", 0},          {"Password", 0},         {"Confirme Password", 0},
              {"Nombre Completo:", 1},  {"Nivel de Seguridad:", 1}, {"Grupo de Usuario:", 1},
              {"Puesto o Bodega", 1},   {"No. de Caja", 1},      {"Email", 1}};

const char* const kCorreo[] = {"Servidor SMTP:", "Puerto:", "Cuenta:", "Clave:", "Confirme Clave:", "Enviado Por:"};

QTreeWidget* NuevaLista(QWidget* padre, const QStringList& columnas) {
  auto* lista = new QTreeWidget(padre);
  lista->setHeaderLabels(columnas);
  lista->setRootIsDecorated(false);
  lista->setAllColumnsShowFocus(true);
  return lista;
}


}  // namespace

frmUsuarios::frmUsuarios(QWidget* parent) : QWidget(parent), entorno_(std::make_unique<zbt::ado::ZbtADO>()) {
  setWindowTitle(QStringLiteral("Usuarios"));
  setObjectName(QStringLiteral("frmUsuarios"));
  Construir();
}

frmUsuarios::~frmUsuarios() {
  // Closing the connection drops privdisp and modudisp with it.
  entorno_->CerrarCN();
}

// Conectar goes last because it connects to controls that the three page builders create. For the
// same reason the currentChanged emitted when the first tab is added does not reach
// SstUsuarios_Click.
void frmUsuarios::Construir() {
  PanelIzq_ = new QFrame(this);
  PanelIzq_->setFixedWidth(170);  // 2550 twips
  Image1_ = new QLabel(PanelIzq_);
  Image1_->setFixedHeight(60);
  Image1_->setStyleSheet(QStringLiteral("background-color: palette(highlight);"));
  ToolbarMenu_ = new QToolBar(PanelIzq_);
  ToolbarMenu_->setOrientation(Qt::Vertical);
  ToolbarMenu_->setToolButtonStyle(Qt::ToolButtonTextOnly);
  ToolbarMenu_->addAction(QStringLiteral("Usuarios     "))->setToolTip(QStringLiteral("Crear / Modificar Usuarios"));
  ToolbarMenu_->addAction(QStringLiteral("Configuracion"))->setToolTip(QStringLiteral("Establecer configuracion general del Sistema"));
  FraListaUsuarios_ = new QGroupBox(QStringLiteral("Lista  de Usuarios: "), PanelIzq_);
  LstUsuarios_ = NuevaLista(FraListaUsuarios_, {QStringLiteral("Usuario"), QStringLiteral("Nombre"), QStringLiteral("Estado")});
  LstUsuarios_->setColumnWidth(0, 80);
  (new QVBoxLayout(FraListaUsuarios_))->addWidget(LstUsuarios_);
  auto* izq = new QVBoxLayout(PanelIzq_);
  izq->setContentsMargins(2, 2, 2, 2);
  izq->addWidget(Image1_);
  izq->addWidget(ToolbarMenu_);
  izq->addWidget(FraListaUsuarios_, 1);

  SstUsuarios_ = new QTabWidget(this);
  // The order fixes the indexes used elsewhere: Cargar hides tab 1 for low levels, and
  // SstUsuarios_Click takes 0 as the page with the unsaved boxes.
  SstUsuarios_->addTab(ConstruirInformacion(), QStringLiteral("Informacion Basica"));
  SstUsuarios_->addTab(ConstruirPrivilegios(), QStringLiteral("Privilegios"));
  SstUsuarios_->addTab(ConstruirCorreo(), QStringLiteral("Perfil de Correo Electronico"));

  FraCmdUsuarios_ = new QFrame(this);
  auto* cmds = new QHBoxLayout(FraCmdUsuarios_);
  for (int i = 0; i < 6; ++i) {
    CmdUser_[i] = new QPushButton(QString::fromUtf8(kCmdUser[i]), FraCmdUsuarios_);
    CmdUser_[i]->setObjectName(QStringLiteral("CmdUser(%1)").arg(i));
    cmds->addWidget(CmdUser_[i]);
    connect(CmdUser_[i], &QPushButton::clicked, this, [this, i] { CmdUser_Click(i); });
  }
  for (int i : {2, 3, 5}) CmdUser_[i]->setEnabled(false);

  auto* der = new QVBoxLayout;
  der->addWidget(SstUsuarios_, 1);
  auto* pie = new QHBoxLayout;
  pie->addStretch();
  pie->addWidget(FraCmdUsuarios_);
  der->addLayout(pie);
  auto* todo = new QHBoxLayout(this);
  todo->setContentsMargins(2, 2, 2, 2);
  todo->addWidget(PanelIzq_);
  todo->addLayout(der, 1);
  Conectar();
}

QWidget* frmUsuarios::ConstruirInformacion() {
  auto* pagina = new QWidget;
  auto* frame1 = new QGroupBox(QStringLiteral("Inicio de Sesion: "), pagina);
  frame1->setToolTip(QStringLiteral("Esta informacion se utiliza para Logearse en el Servidor"));
  auto* frame2 = new QGroupBox(QStringLiteral("Informacion Adicional: "), pagina);
  QFormLayout* formas[] = {new QFormLayout(frame1), new QFormLayout(frame2)};
  BuscarPto_ = new QToolButton(frame2);
  BuscarCaja_ = new QToolButton(frame2);
  for (QToolButton* b : {BuscarPto_, BuscarCaja_}) b->setText(QStringLiteral("..."));
  for (int i = 0; i < 9; ++i) {
    TxtUser_[i] = new QLineEdit(pagina);
    TxtUser_[i]->setObjectName(QStringLiteral("TxtUser(%1)").arg(i));
    TxtUser_[i]->setReadOnly(true);
    TxtUser_[i]->installEventFilter(this);
    // textChanged also fires for setText, so loading a user passes through CambioEnCaja too;
    // cargandoUsuario_ is what tells it from typing.
    connect(TxtUser_[i], &QLineEdit::textChanged, this, [this, i] { CambioEnCaja(i); });
    QWidget* campo = TxtUser_[i];
    if (i == 6 || i == 7) {
      campo = new QWidget(frame2);
      auto* fila = new QHBoxLayout(campo);
      fila->setContentsMargins(0, 0, 0, 0);
      fila->addWidget(TxtUser_[i]);
      fila->addWidget(i == 6 ? BuscarPto_ : BuscarCaja_);
    }
    formas[kCajas[i].marco]->addRow(QString::fromUtf8(kCajas[i].etiqueta), campo);
  }
  for (int i : {1, 2}) TxtUser_[i]->setEchoMode(QLineEdit::Password);
  LblRetenido_ = new QLabel(frame1);
  LblRetenido_->setObjectName(QStringLiteral("LblRetenido"));
  LblRetenido_->setWordWrap(true);
  LblRetenido_->setStyleSheet(QStringLiteral("color: #b00000;"));
  CmdLiberar_ = new QPushButton(QStringLiteral("Liberar"), frame1);
  CmdLiberar_->setObjectName(QStringLiteral("CmdLiberar"));
  CmdLiberar_->setToolTip(QStringLiteral("Solo un usuario de nivel 4 o 5 libera a un usuario retenido"));
  connect(CmdLiberar_, &QPushButton::clicked, this, [this] { Liberar(); });
  auto* retenido = new QHBoxLayout;
  retenido->addWidget(LblRetenido_, 1);
  retenido->addWidget(CmdLiberar_);
  formas[0]->addRow(retenido);
  for (QWidget* w : {static_cast<QWidget*>(LblRetenido_), static_cast<QWidget*>(CmdLiberar_)}) w->setVisible(false);
  auto* l = new QVBoxLayout(pagina);
  l->addWidget(frame1);
  l->addWidget(frame2);
  l->addStretch();
  return pagina;
}

QWidget* frmUsuarios::ConstruirPrivilegios() {
  auto* pagina = new QWidget;
  LstModulos_ = NuevaLista(pagina, {QStringLiteral("Modulo")});
  LstPrivAsig_ = new ListaArrastre(pagina);
  LstPrivAsig_->setHeaderLabels({QStringLiteral("Cod"), QStringLiteral("Titulo"), QStringLiteral("Ver"), QStringLiteral("Add"),
                                 QStringLiteral("Edit"), QStringLiteral("Del"), QStringLiteral("Filtro"), QStringLiteral("AddS"),
                                 QStringLiteral("EditS"), QStringLiteral("DeleteS")});
  for (int c : {2, 3, 4, 5, 7, 8, 9}) {
    LstPrivAsig_->headerItem()->setData(c, Qt::UserRole, QStringLiteral("LOGICO"));
    LstPrivAsig_->setColumnWidth(c, 44);
  }
  LstPrivAsig_->setColumnWidth(0, 70);
  LstPrivAsig_->setColumnWidth(1, 150);
  LstprivDisp_ = new ListaArrastre(pagina);
  LstprivDisp_->setHeaderLabels({QStringLiteral("Cod"), QStringLiteral("Titulo")});
  for (QTreeWidget* l : {static_cast<QTreeWidget*>(LstPrivAsig_), static_cast<QTreeWidget*>(LstprivDisp_)}) {
    l->setRootIsDecorated(false);
    l->setAllColumnsShowFocus(true);
  }
  const char* const flechas[] = {"<<", "<", ">", ">>"};
  auto* medio = new QVBoxLayout;
  medio->addStretch();
  for (int i = 0; i < 4; ++i) {
    cmdPasar_[i] = new QPushButton(QLatin1String(flechas[i]), pagina);
    cmdPasar_[i]->setObjectName(QStringLiteral("cmdPasar(%1)").arg(i));
    // 0 and 3 stay hidden and have no handler, but they keep their places so that 1 assigns and 2
    // removes. The arrows follow the layout, with the assigned list on the left.
    cmdPasar_[i]->setVisible(i == 1 || i == 2);
    medio->addWidget(cmdPasar_[i]);
  }
  medio->addStretch();
  auto* g = new QGridLayout(pagina);
  g->addWidget(new QLabel(QStringLiteral("Modulos"), pagina), 0, 0);
  g->addWidget(new QLabel(QStringLiteral("Privilegios Asignados"), pagina), 0, 1);
  g->addWidget(new QLabel(QStringLiteral("Privilegios Disponibles"), pagina), 0, 3);
  g->addWidget(LstModulos_, 1, 0);
  g->addWidget(LstPrivAsig_, 1, 1);
  g->addLayout(medio, 1, 2);
  g->addWidget(LstprivDisp_, 1, 3);
  g->setColumnStretch(0, 2);
  g->setColumnStretch(1, 5);
  g->setColumnStretch(3, 3);
  return pagina;
}

QWidget* frmUsuarios::ConstruirCorreo() {
  auto* pagina = new QWidget;
  auto* frame3 = new QGroupBox(QStringLiteral("Parametros Cta: "), pagina);
  auto* f = new QFormLayout(frame3);
  for (int i = 0; i < 6; ++i) {
    txtMail_[i] = new QLineEdit(frame3);
    if (i == 3 || i == 4) txtMail_[i]->setEchoMode(QLineEdit::Password);
    if (i == 5) {
      auto* linea = new QFrame(frame3);
      linea->setFrameShape(QFrame::HLine);
      f->addRow(linea);
    }
    f->addRow(QString::fromUtf8(kCorreo[i]), txtMail_[i]);
    if (i == 4) {
      ChkMail_[0] = new QCheckBox(QStringLiteral("Requiere Autenticacion"), frame3);
      ChkMail_[1] = new QCheckBox(QStringLiteral("Contraseña Segura"), frame3);
      f->addRow(ChkMail_[0]);
      f->addRow(ChkMail_[1]);
    }
  }
  txtMail_[0]->setText(QStringLiteral("smtp.gmail.com"));
  txtMail_[1]->setText(QStringLiteral("465"));
  auto* l = new QVBoxLayout(pagina);
  l->addWidget(frame3);
  l->addStretch();
  return pagina;
}

void frmUsuarios::Conectar() {
  connect(LstUsuarios_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { LstUsuarios_ItemClick(i); });
  connect(LstModulos_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { LstModulos_ItemClick(i); });
  connect(SstUsuarios_, &QTabWidget::currentChanged, this, [this](int i) { SstUsuarios_Click(i); });
  connect(BuscarPto_, &QToolButton::clicked, this, [this] { Buscar(QStringLiteral("SELECT * FROM puestos"), 6); });
  connect(BuscarCaja_, &QToolButton::clicked, this, [this] { Buscar(QStringLiteral("SELECT * FROM cajas"), 7); });
  connect(ToolbarMenu_, &QToolBar::actionTriggered, this, [this](QAction* a) {
    const bool usuarios = a->text().trimmed().toUpper() == QLatin1String("USUARIOS");
    for (QWidget* w : {static_cast<QWidget*>(FraListaUsuarios_), static_cast<QWidget*>(SstUsuarios_),
                       static_cast<QWidget*>(FraCmdUsuarios_)})
      w->setVisible(usuarios);
  });
  connect(cmdPasar_[1], &QPushButton::clicked, this, [this] {
    if (LstprivDisp_->topLevelItemCount() > 0 && LstprivDisp_->currentItem())
      AsignarPermiso(LstprivDisp_->currentItem()->text(0));
  });
  connect(cmdPasar_[2], &QPushButton::clicked, this, [this] {
    if (LstPrivAsig_->topLevelItemCount() > 0 && LstPrivAsig_->currentItem())
      QuitarPermiso(LstPrivAsig_->currentItem()->text(0));
  });
  connect(LstPrivAsig_, &QTreeWidget::itemDoubleClicked, this, [this] {
    if (QTreeWidgetItem* i = LstPrivAsig_->currentItem()) Interface(i);
  });
  // marcaArrastre_ remembers the list where the drag began, so a drop acts only when it comes from
  // the other list: available onto assigned grants, assigned onto available removes, and a drop on
  // its own list changes nothing.
  connect(LstPrivAsig_, &ListaArrastre::ArrastreIniciado, this, [this] { marcaArrastre_ = QStringLiteral("LSTPRIVASIG"); });
  connect(LstprivDisp_, &ListaArrastre::ArrastreIniciado, this, [this] { marcaArrastre_ = QStringLiteral("LSTPRIVDISP"); });
  connect(LstPrivAsig_, &ListaArrastre::Soltado, this, [this](const QString& texto) {
    if (!rsPriv_ || rsPriv_->recordCount() < 1) return;
    const bool desdeDisponibles = marcaArrastre_.toUpper() == QLatin1String("LSTPRIVDISP");
    marcaArrastre_.clear();
    if (desdeDisponibles) AsignarPermiso(texto.trimmed());
  });
  connect(LstprivDisp_, &ListaArrastre::Soltado, this, [this](const QString& texto) {
    const bool desdeAsignados = marcaArrastre_.toUpper() == QLatin1String("LSTPRIVASIG");
    marcaArrastre_.clear();
    if (desdeAsignados) QuitarPermiso(texto.trimmed().toUpper());
  });
}

// Without a session the level is 0, below the limits tested in this window, so the privileges tab
// is hidden and the release button stays disabled.
int frmUsuarios::NivelSesion() const { return contexto_.sesion ? contexto_.sesion->NivelUsuario : 0; }
QString frmUsuarios::UsuarioSesion() const { return contexto_.sesion ? contexto_.sesion->UsuarioActivo : QString(); }
QString frmUsuarios::BaseDatosSesion() const { return Programa().NombreBaseDatos.toLower() + Programa().AnioSesion; }

void frmUsuarios::RecibirContexto(const ContextoVentana& contexto) {
  contexto_ = contexto;
  Cargar();
}

// The steps depend on each other: the connection comes first, existeEmail_ must be known before
// CargarUsuarios builds its SELECT, and the temporary tables must exist before the modules are
// read from modudisp. A failed connection is told and stops here, with the lists unfilled.
void frmUsuarios::Cargar() {
  const auto& p = Programa();
  const QString base = p.NombreBaseDatos + p.AnioSesion;
  // The session's account, on a connection of the window's own.
  zbt::ado::ConexionPtr cn;
  // Server, account and port are taken from the context's connection; the base comes from
  // Programa. With no ED there is no origin, so nothing is opened and conectado_ is false. A type
  // other than kMySQL35 is opened as kMySQL50.
  const auto origen = contexto_.ED ? contexto_.ED->CN() : nullptr;
  conectado_ = origen && entorno_->AbrirCN(cn, p.TipoConexionBD == zbt::ado::kMySQL35 ? zbt::ado::kMySQL35 : zbt::ado::kMySQL50,
                                           origen->Parametros().servidor, base, origen->Parametros().usuario,
                                           origen->Parametros().clave, QString::number(origen->Parametros().puerto));
  if (!conectado_) {
    AvisarUsuarios(QStringLiteral("No se pudo establecer conexion a << ") + p.ServidorBD + QStringLiteral(" >> La Base de Datos << ") +
           base + QStringLiteral(" >> No se Abrio"));
    return;
  }
  entorno_->setZbtUsuario(UsuarioSesion());
  // Hiding a tab keeps the indexes, so the mail page is still tab 2.
  if (NivelSesion() < 4) SstUsuarios_->setTabVisible(1, false);
  // Turns null filters into empty text for all users, not just the loaded one; it runs at each
  // load by a level 5 session.
  if (NivelSesion() == 5) entorno_->ExecuteSQL(QStringLiteral("UPDATE privilegios SET Filtro = '' WHERE ISNULL(Filtro); "));
  // The ALTER runs only when the column is not found. If it fails too, existeEmail_ is false and
  // the email is neither selected nor shown.
  existeEmail_ = entorno_->ExisteCampo(QStringLiteral("usuarios"), QStringLiteral("Email")) ||
                 entorno_->ExecuteSQL(QStringLiteral("ALTER TABLE usuarios ADD COLUMN Email VarChar(60) DEFAULT '';"));
  CrearTemporales();
  CargarUsuarios();
  rsModulos_ = entorno_->OpenRS(QStringLiteral("SELECT Titulo, IdMod FROM modudisp"));
  LlenarListView(*LstModulos_, rsModulos_, QStringLiteral("Titulo"), {}, QStringLiteral("Modulo"), QStringLiteral("Modulo"), {});
  ModoBotones(QStringLiteral("NAVEGACION"));
  // ModoBotones has just enabled Editar. It goes off again until EstablecerUsuario finds the user
  // and turns it on, so it stays off when the session's user is not in the list.
  CmdUser_[0]->setEnabled(false);
  EstablecerUsuario(UsuarioSesion());
}

// modudisp is made from privdisp, so the order matters. Each is dropped before it is created,
// since CREATE would fail on a temporary table left by an earlier run on the same connection.
void frmUsuarios::CrearTemporales() {
  const int tipo = contexto_.sesion ? contexto_.sesion->CodTipoEmpresa : 0;
  const QString crlf = QStringLiteral("\r\n");
  // With tipo 3 the condition becomes USOS LIKE '%3%': the outer percent signs are SQL wildcards
  // and the %1 between them is replaced. An IdItem such as 03.2 gives Modulo 3 from its first two
  // characters and SubModulo 2 from the fourth.
  const QString privdisp =
      QStringLiteral("CREATE TEMPORARY TABLE privdisp AS SELECT mp.CodForm, mp.Titulo, mp.VerEnMenu, mp.PriAdd, mp.PriEdit, "
                     "mp.PriDelete, mp.SecAdd, mp.SecEdit, mp.SecDelete, ") + crlf +
      QStringLiteral("       m.Tipo, DistinguirTE, ROUND(LEFT(IdItem, 2)) Modulo, ROUND(MID(IdItem, 4, 1)) SubModulo, mp.Filtro, "
                     "mp.informacion ") + crlf +
      QStringLiteral("FROM menup mp JOIN menu m ON mp.CodForm = m.CodForm WHERE NOT Replica AND USOS LIKE '%%1%'").arg(tipo);
  // Keeps just the modules that have at least one form in privdisp; DISTINCTROW drops the repeats
  // the join makes, one for each form.
  const QString modudisp = QStringLiteral("CREATE TEMPORARY TABLE modudisp AS ") + crlf +
                           QStringLiteral("SELECT DISTINCTROW ROUND(m.IdItem) IdMod, m.Titulo FROM menu m JOIN privdisp p ON "
                                          "p.Modulo = ROUND(m.idItem)  WHERE m.Tipo = 'MOD';");
  // Only this connection's own tables: a real table of the name (an older
  // company's, or one somebody made) is somebody else's.
  for (const QString& s : {QStringLiteral("DROP TEMPORARY TABLE IF EXISTS privdisp;"), privdisp,
                           QStringLiteral("DROP TEMPORARY TABLE IF EXISTS modudisp;"), modudisp})
    entorno_->ExecuteSQL(s);
}

// Nulls come back as 0 or empty text, so the code that fills the boxes needs no null case for
// these columns. Email is asked for only when the column exists, or the whole query would fail.
void frmUsuarios::CargarUsuarios() {
  const QString crlf = QStringLiteral("\r\n");
  QString sql = QStringLiteral("SELECT IdUsuario, IF(ISNULL(Nombre), '', Nombre) Nombre, IF(ISNULL(Puesto), 0, Puesto)Puesto, ") +
                crlf +
                QStringLiteral("       IF(ISNULL(Nivel), 0, Nivel)Nivel, IF(ISNULL(GrupoUser), '', GrupoUser)GrupoUser, ") + crlf +
                QStringLiteral("       IF(ISNULL(Caja), 0, Caja)Caja, IF(ISNULL(Activo), 0, Activo) Activo ") +
                (existeEmail_ ? QStringLiteral(", Email ") : QString()) + crlf + QStringLiteral("FROM usuarios ") + crlf;
  // root sees everyone. Others see the users below their own level, without root, and themselves:
  // AND binds before OR, so their own row comes in whatever its level. A level 4 session lists
  // levels 0 to 3 and itself; a null Nivel fails the comparison and is left out.
  if (UsuarioSesion() != QLatin1String("root"))
    sql += QStringLiteral("WHERE IdUsuario != 'root' AND Nivel < %1 or IdUsuario = %2").arg(NivelSesion()).arg(ValorSQL(UsuarioSesion()));
  // rs is checked before it replaces rsListaUsuarios_, so a failed query keeps the former list and
  // its current row.
  const auto rs = entorno_->OpenRS(sql);
  if (!rs) return;
  rsListaUsuarios_ = rs;
  LlenarListView(*LstUsuarios_, rs, QStringLiteral("IdUsuario"), {}, QStringLiteral("UserList"), QStringLiteral("User1"),
                 QStringLiteral("U"));
  LeerRetenidos();
}

QString frmUsuarios::UsuarioDeLista() const {
  if (!rsListaUsuarios_ || rsListaUsuarios_->bof() || rsListaUsuarios_->eof()) return {};
  return rsListaUsuarios_->value(u"IdUsuario").toString();
}

// Reloads the list from the database, finds Codigo without regard to case and fills the boxes from
// its row, where the recordset is left for UsuarioDeLista. False means there were no rows or the
// user is not among those listed for the session; the boxes are then left as they were.
bool frmUsuarios::EstablecerUsuario(const QString& Codigo) {
  usuarioSeleccionado_ = Codigo;
  CargarUsuarios();
  auto& rs = rsListaUsuarios_;
  if (!rs || rs->recordCount() == 0) return false;
  rs->moveFirst();
  while (!rs->eof() && rs->value(u"IdUsuario").toString().compare(Codigo, Qt::CaseInsensitive) != 0) rs->moveNext();
  if (rs->eof()) return false;
  // While it is set, CambioEnCaja ignores the setText calls, which could otherwise count as edits.
  cargandoUsuario_ = true;
  // The two null entries blank the password boxes: the stored password is not read here, and a
  // placeholder stands in its place.
  const char* const columnas[] = {"IdUsuario", nullptr, nullptr, "Nombre", "Nivel", "GrupoUser", "Puesto", "Caja"};
  for (int i = 0; i < 8; ++i) TxtUser_[i]->setText(columnas[i] ? rs->value(QString::fromLatin1(columnas[i])).toString() : QString());
  if (existeEmail_) TxtUser_[8]->setText(rs->value(u"Email").toString());
  nivelLeido_ = rs->value(u"Nivel").toInt();
  for (int i : {1, 2}) TxtUser_[i]->setPlaceholderText(QStringLiteral("(sin cambios)"));
  cargandoUsuario_ = false;
  MostrarRetenido();
  LstprivDisp_->clear();
  LstPrivAsig_->clear();
  if (!nuevoUsuario_ && !editandoUsuario_) CmdUser_[0]->setEnabled(true);
  // CargarUsuarios has refilled the list, so the selection is found again by its key, a U before
  // the code: for ana it is Uana, and UANA matches too.
  for (int i = 0; i < LstUsuarios_->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = LstUsuarios_->topLevelItem(i);
    if (item->data(0, Qt::UserRole).toString().compare(QStringLiteral("U") + Codigo, Qt::CaseInsensitive) != 0) continue;
    LstUsuarios_->setCurrentItem(item);
    LstUsuarios_->scrollToItem(item);
  }
  LstUsuarios_->setFocus();
  return true;
}

// Takes EDICION or NAVEGACION in upper or lower case and ignores other words. It sets only the
// controls; the flags of the edit and the transaction are not touched here.
void frmUsuarios::ModoBotones(const QString& Modo) {
  const QString modo = Modo.toUpper();
  if (modo != QLatin1String("EDICION") && modo != QLatin1String("NAVEGACION")) return;
  const bool edicion = modo == QLatin1String("EDICION");
  LstprivDisp_->setEnabled(edicion);
  LstPrivAsig_->setEnabled(edicion);
  for (int i = 1; i < 4; ++i) cmdPasar_[i]->setEnabled(edicion);
  for (int i : {0, 1, 4}) CmdUser_[i]->setEnabled(!edicion);
  for (int i : {2, 3, 5}) CmdUser_[i]->setEnabled(edicion);
  CmdLiberar_->setEnabled(!edicion && NivelSesion() >= 4);
  for (int i = 0; i < 3; ++i) TxtUser_[i]->setReadOnly(!edicion);
  // An edit opens these boxes only from level 3 up, so ModoBotones unlocks no more than the first
  // three for a lower level. Leaving an edit locks them for every level.
  for (int i = 3; i < 9; ++i)
    if (!edicion || NivelSesion() >= 3) TxtUser_[i]->setReadOnly(!edicion);
}

// Clicking the user already loaded does nothing. With unsaved changes the answer decides: Yes runs
// Guardar and No runs Cancelar before going on to the clicked user, and Cancel stays on the
// present one.
void frmUsuarios::LstUsuarios_ItemClick(QTreeWidgetItem* item) {
  if (!item) return;
  if (item->data(0, Qt::UserRole).toString().toUpper() == (QStringLiteral("U") + usuarioSeleccionado_).toUpper()) return;
  if (hayCambios_) {
    const auto r = zbt::ui::message(QStringLiteral("Desea guardar los cambios efectuado al Usuario: ") + usuarioSeleccionado_,
                                    zbt::ui::Buttons::YesNoCancel, zbt::ui::Icon::None,
                                    QStringLiteral("Cambios en iformacion Basica"));
    // The click has already moved the highlight, so it is put back on the user still loaded.
    // setCurrentItem does not emit itemClicked, so this handler does not run again.
    if (r == zbt::ui::Answer::Cancel) {
      for (int i = 0; i < LstUsuarios_->topLevelItemCount(); ++i)
        if (LstUsuarios_->topLevelItem(i)->data(0, Qt::UserRole).toString().toUpper() ==
            (QStringLiteral("U") + usuarioSeleccionado_).toUpper())
          LstUsuarios_->setCurrentItem(LstUsuarios_->topLevelItem(i));
      return;
    }
    CmdUser_Click(r == zbt::ui::Answer::Yes ? 2 : 3);
  }
  EstablecerUsuario(item->text(0));
}

// Only warns: currentChanged comes after the page has changed, so the move is not stopped.
void frmUsuarios::SstUsuarios_Click(int indice) {
  if (indice != 0 && hayCambios_)
    AvisarUsuarios(QStringLiteral("Hay Cambios sin Guardar en Información Básica. Se recomienda Guardar antes de Continuar"));
  tabActual_ = indice;
}

void frmUsuarios::Buscar(const QString& sql, int caja) {
  if (!contexto_.ED) return;
  OrigenLista origen;
  origen.SQLLista = sql;
  EleccionLista eleccion;
  if (!ElegirDeLista(*contexto_.ED, QStringLiteral("800; 4000"), QString(), 0, origen, eleccion)) return;
  // Outside an edit the list can be looked at, but the choice is dropped.
  if (!nuevoUsuario_ && !editandoUsuario_) return;
  TxtUser_[caja]->setText(eleccion.ValorDev);
  TxtUser_[caja]->setToolTip(eleccion.ValorDes);
}

void frmUsuarios::CambioEnCaja(int caja) {
  if (cargandoUsuario_ || (!nuevoUsuario_ && !editandoUsuario_)) return;
  hayCambios_ = true;
  if (caja == 1 || caja == 2) cambioPassword_ = true;
}

// The name of an existing user cannot change; the level is one digit, never
// above the session user's.
bool frmUsuarios::TeclaEnCaja(int caja, QKeyEvent* tecla) {
  // Returning true swallows the key before the box sees it. escribe is true for printable
  // characters and Backspace, so arrows, Tab and Enter pass.
  const QString texto = tecla->text();
  const bool escribe = !texto.isEmpty() && (texto.at(0).isPrint() || tecla->key() == Qt::Key_Backspace);
  if (caja == 0) return escribe && !nuevoUsuario_;
  if (caja != 4) return false;
  // The level is replaced, not erased: Delete is swallowed here and Backspace by the last return.
  if (tecla->key() == Qt::Key_Delete) return true;
  if (!escribe) return false;
  if (TxtUser_[4]->isReadOnly()) return true;
  const QChar c = texto.at(0);
  // isDigit also accepts digits of other scripts, hence the limit of 128. The old digit is cleared
  // first, so one too high leaves the box empty: with a level 3 session, 2 gives 2 and 5 gives
  // nothing.
  if (c.isDigit() && c.unicode() < 128) {
    TxtUser_[4]->clear();
    if (c.digitValue() <= NivelSesion()) TxtUser_[4]->setText(QString(c));
  }
  return true;
}

// Installed on the nine boxes in ConstruirInformacion. A key press ends here with the answer of
// TeclaEnCaja; focus events only change the colour and selection and go on to the base class, so
// the box still handles them.
bool frmUsuarios::eventFilter(QObject* objeto, QEvent* evento) {
  for (int i = 0; i < 9; ++i) {
    if (objeto != TxtUser_[i]) continue;
    if (evento->type() == QEvent::KeyPress) return TeclaEnCaja(i, static_cast<QKeyEvent*>(evento));
    if (evento->type() == QEvent::FocusIn) {
      TxtUser_[i]->setStyleSheet(QStringLiteral("QLineEdit { background-color: #ffffe1; }"));
      TxtUser_[i]->selectAll();
    } else if (evento->type() == QEvent::FocusOut) {
      TxtUser_[i]->setStyleSheet(QStringLiteral("QLineEdit { background-color: white; }"));
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

// An open transaction on the window's own connection refuses the close until the user saves or
// cancels; otherwise the destructor could close the connection with the work still pending.
void frmUsuarios::closeEvent(QCloseEvent* evento) {
  if (entorno_->TransaccionIniciada()) {
    AvisarUsuarios(QStringLiteral("Primero debe Cancelar o Guardar"));
    evento->ignore();
    return;
  }
  QWidget::closeEvent(evento);
}
