/*
 * Runs a backup or a restore from one dialog and turns the text messages of the running object
 * into label and bar updates. The constructor builds both pages first, because setAccion and
 * Ocupado use the widgets created there; setAccion then leaves one page visible. RecibirContexto
 * has to come before a click, since the handlers take the session and the connection from
 * contexto_. A backup goes from CmdGenerar_Click through Generar to ElegirArchivoZip, which also
 * creates the oBK object that Generar configures and runs. A restore is handled whole in
 * ChameleonBtn2_Click with rst.
 */
#include "ZerbatSQL/backup/FrmBackUP.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTime>
#include <QVBoxLayout>

#include "ZerbatSQL/backup/ProtocoloProgreso.h"
#include "ZerbatSQL/backup/ZbtBackUP.h"
#include "ZerbatSQL/backup/ZbtRestore.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtZip.h"
#include "platform/ui/DialogService.h"

namespace {

// The order matters: the pages copy these boxes by position into five-element arrays, and Generar
// passes elements 0 to 4 on as positional arguments.
const QStringList kEstructura = {QStringLiteral("Tablas"), QStringLiteral("Vistas"), QStringLiteral("Procedimientos"),
                                 QStringLiteral("Funciones"), QStringLiteral("Triggers")};

// QTime holds less than one day, so whole days are dropped first, which also keeps the value
// within int. 3,725,000 ms gives 01:02:05, and 25 hours give 01:00:00.
QString Duracion(qint64 ms) { return QTime(0, 0).addMSecs(int(ms % (24LL * 3600 * 1000))).toString(QStringLiteral("HH:mm:ss")); }

// Starts ticked; a page that wants a box off clears it afterwards. The widget that owns the layout
// becomes the parent and deletes the box.
QCheckBox* Casilla(const QString& texto, QLayout* destino) {
  auto* c = new QCheckBox(texto);
  c->setChecked(true);
  destino->addWidget(c);
  return c;
}

// The progress frame of a page: stage, object, bar and status.
QGroupBox* MarcoProgreso(ProgresoPagina& p, const QString& etapa) {
  auto* marco = new QGroupBox;
  auto* l = new QVBoxLayout(marco);
  p.Etapa = new QLabel(etapa);
  p.Objeto = new QLabel(QStringLiteral(".."));
  p.Barra = new QProgressBar;
  // The Status label carries the figures, so the bar shows no percentage.
  p.Barra->setTextVisible(false);
  p.Status = new QLabel;
  p.Status->setAlignment(Qt::AlignCenter);
  for (QWidget* w : {static_cast<QWidget*>(p.Etapa), static_cast<QWidget*>(p.Objeto), static_cast<QWidget*>(p.Barra),
                     static_cast<QWidget*>(p.Status)})
    l->addWidget(w);
  return marco;
}

// "Estructura  " and "Opciones   " of a page.
QGroupBox* MarcoCasillas(const QString& titulo, const QStringList& textos, QList<QCheckBox*>& casillas) {
  // Appends the boxes to casillas in the order of textos, so callers can pick them out by index.
  auto* marco = new QGroupBox(titulo);
  auto* l = new QVBoxLayout(marco);
  for (const QString& t : textos) casillas << Casilla(t, l);
  l->addStretch();
  return marco;
}

}  // namespace

// The first four characters choose the case and the separator splits off the arguments. "#001¬12"
// sets the bar to 1 of 12, then "#002¬5¬clientes" moves it to 5, shows "5 de 12" and names the
// object. Text with another prefix goes to Status as it is.
void MostrarProgreso(const QString& Msg, const ProgresoPagina& p) {
  const QStringList partes = Msg.split(kSeparadorProgreso);
  const QString prefijo = Msg.left(4);
  if (prefijo == QLatin1String("#000")) {
    if (partes.size() > 1) p.Etapa->setText(partes[1]);
    p.Barra->setValue(0);
  } else if (prefijo == QLatin1String("#001")) {
    // A missing count is taken as 1, while text that is not a number becomes 0 through toInt.
    const int cuenta = partes.size() > 1 ? partes[1].toInt() : 1;
    // A stage with nothing to count shows an empty bar.
    p.Barra->setRange(0, std::max(cuenta, 1));
    // The upper limit above stays at 1 or more because QProgressBar shows a moving busy indicator
    // for the range 0 to 0. A count of 0 therefore gives the range 0 to 1 with value 0.
    p.Barra->setValue(cuenta > 0 ? 1 : 0);
    p.Status->setText(QStringLiteral("%1 de %2").arg(cuenta > 0 ? 1 : 0).arg(cuenta));
  } else if (prefijo == QLatin1String("#002")) {
    const int n = partes.size() > 1 ? partes[1].toInt() : 1;
    // QProgressBar ignores a value outside its range, so an item number past the announced count
    // is held at the maximum and the bar still fills.
    p.Barra->setValue(std::min(n, p.Barra->maximum()));
    p.Status->setText(QStringLiteral("%1 de %2").arg(n).arg(p.Barra->maximum()));
    if (partes.size() > 2) p.Objeto->setText(partes[2]);
  } else {
    p.Status->setText(Msg);
  }
}

FrmBackUP::FrmBackUP(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FrmBackUP"));
  setWindowTitle(QStringLiteral("BackUP"));
  // With these hints the title bar has no close button; "Cerrar" takes its place, and Ocupado can
  // disable that one during a run.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* l = new QVBoxLayout(this);
  Fichas = new QTabWidget;
  Fichas->addTab(PaginaBackUP(), QStringLiteral("BackUP"));
  Fichas->addTab(PaginaRestore(), QStringLiteral("Restore"));
  l->addWidget(Fichas);
  ChameleonBtn1 = new QPushButton(QStringLiteral("Cerrar"));
  auto* abajo = new QHBoxLayout;
  abajo->addStretch();
  abajo->addWidget(ChameleonBtn1);
  l->addLayout(abajo);
  connect(ChameleonBtn1, &QPushButton::clicked, this, &QDialog::reject);
  // Ties the dialog to its size hint, so it follows its contents and the user cannot resize it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  // Starts on the backup page until the opener sets Accion. Fichas and both tabs must exist by
  // now.
  setAccion({});
}

// Defined here, where ZbtBackUP and ZbtRestore are complete types; the header only declares them,
// and unique_ptr needs the full type to delete its object.
FrmBackUP::~FrmBackUP() = default;

QWidget* FrmBackUP::PaginaBackUP() {
  auto* pagina = new QWidget;
  auto* l = new QVBoxLayout(pagina);
  auto* generar = new QGroupBox(QStringLiteral("Genrar Archivos..."));
  auto* g = new QGridLayout(generar);
  QList<QCheckBox*> estructura, opciones;
  g->addWidget(MarcoCasillas(QStringLiteral("Estructura  "), kEstructura, estructura), 0, 0);
  g->addWidget(MarcoCasillas(QStringLiteral("Opciones   "),
                             {QStringLiteral("Datos"), QStringLiteral("Comprimir"), QStringLiteral("Borrar Archivos")},
                             opciones),
               0, 1);
  // Relies on kEstructura having exactly five entries, the size of the array.
  for (int i = 0; i < 5; ++i) ChkEstructura[size_t(i)] = estructura[i];
  ChkDatos = opciones[0];
  ChkComprimir = opciones[1];
  ChkBorrarArchivos = opciones[2];
  // The restore reads a backup folder, never an archive: a backup made as
  // the window opens leaves its folder beside the archive, so "Restore..."
  // finds it.
  ChkBorrarArchivos->setChecked(false);
  g->addWidget(MarcoProgreso(Progreso1, QStringLiteral("Respaldando ...")), 1, 0, 1, 2);
  CmdGenerar = new QPushButton(QStringLiteral("Generar ..."));
  g->addWidget(CmdGenerar, 2, 1, Qt::AlignRight);
  l->addWidget(generar);
  connect(CmdGenerar, &QPushButton::clicked, this, &FrmBackUP::CmdGenerar_Click);
  return pagina;
}

QWidget* FrmBackUP::PaginaRestore() {
  auto* pagina = new QWidget;
  auto* l = new QVBoxLayout(pagina);
  auto* archivo = new QHBoxLayout;
  archivo->addWidget(new QLabel(QStringLiteral("Copia de Seguridad")));
  TxtFileName = new QLineEdit;
  TxtFileName->setMinimumWidth(260);
  cmdAbrir = new QPushButton(QStringLiteral(" ..."));
  archivo->addWidget(TxtFileName, 1);
  archivo->addWidget(cmdAbrir);
  l->addLayout(archivo);
  auto* restaurar = new QGroupBox(QStringLiteral("Restaurar..."));
  auto* g = new QGridLayout(restaurar);
  QList<QCheckBox*> estructura, opciones;
  g->addWidget(MarcoCasillas(QStringLiteral("Estructura  "), kEstructura, estructura), 0, 0);
  g->addWidget(MarcoCasillas(QStringLiteral("Opciones   "), {QStringLiteral("Datos")}, opciones), 0, 1);
  for (int i = 0; i < 5; ++i) ChkRestoreStru[size_t(i)] = estructura[i];
  ChkRestoreDatos = opciones[0];
  ChameleonBtn2 = new QPushButton(QStringLiteral("Restaurar ..."));
  g->addWidget(ChameleonBtn2, 1, 1, Qt::AlignRight);
  g->addWidget(MarcoProgreso(Progreso2, QStringLiteral("Restaurando ...")), 2, 0, 1, 2);
  l->addWidget(restaurar);
  connect(cmdAbrir, &QPushButton::clicked, this, &FrmBackUP::cmdAbrir_Click);
  connect(ChameleonBtn2, &QPushButton::clicked, this, &FrmBackUP::ChameleonBtn2_Click);
  return pagina;
}

// The handlers read this copy at each click, so a new context takes effect from the next backup or
// restore.
void FrmBackUP::RecibirContexto(const ContextoVentana& contexto) { contexto_ = contexto; }

// The comparison is exact, case included: "restaurar" shows the backup page.
void FrmBackUP::setAccion(const QString& accion) {
  accion_ = accion;
  const bool restaurar = accion == QLatin1String("RESTAURAR");
  Fichas->setTabVisible(0, !restaurar);
  Fichas->setTabVisible(1, restaurar);
  Fichas->setCurrentIndex(restaurar ? 1 : 0);
}

QString FrmBackUP::CarpetaPrograma() const { return RutaAppAT.isEmpty() ? RutaApp() : RutaAppAT; }

// Switches all four buttons together, so neither page can start a second run or close the window
// while one is going on.
void FrmBackUP::Ocupado(bool si) {
  for (QPushButton* b : {ChameleonBtn1, ChameleonBtn2, CmdGenerar, cmdAbrir}) b->setEnabled(!si);
}

void FrmBackUP::cmdAbrir_Click() {
  const zbt::ui::FileResult r = zbt::ui::dialogs().openFile({QStringLiteral("Buscando archivos de Copia de Seguridad"),
                                                             QStringLiteral("Script (*.sql)|*.sql"), CarpetaPrograma(),
                                                             ZbtBackUP::NombreScript()});
  // Leaving the dialog without a choice keeps the path already typed in TxtFileName.
  if (r.cancelled() || r.path.isEmpty()) return;
  if (!QFileInfo(r.path).isFile()) {
    zbt::ui::message(QStringLiteral("El archivo ha sido borrado o movido"), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information);
    return;
  }
  TxtFileName->setText(r.path);
}

// Whoever opened the window, only the users the menus admit read or replace
// the whole company; the others are told so before anything is touched.
bool FrmBackUP::Permitido(Guardia guardia) const {
  // The session of the context decides when there is one; without it the overload that takes no
  // session does.
  const Sesion* s = contexto_.sesion.get();
  return s ? Autorizado(guardia, *s) : Autorizado(guardia);
}

void FrmBackUP::ChameleonBtn2_Click() {
  if (!Permitido(Guardia::RootONivelMayor4)) return;
  QString ruta = TxtFileName->text();
  // The path is an editable field, so it is checked again here even if cmdAbrir_Click has already
  // accepted it. An empty text or a folder fails too.
  if (!QFileInfo(ruta).isFile()) {
    zbt::ui::message(QStringLiteral("El archivo ha sido movido o borrado"));
    return;
  }
  // A new object for each run. The assignment destroys the previous one together with its signal
  // connection, so progress is not shown twice.
  rst = std::make_unique<ZbtRestore>();
  rst->ED = contexto_.ED;
  connect(rst.get(), &ZbtRestore::MsgStatus, this, [this](const QString& m) { MostrarProgreso(m, Progreso2); });
  QString nombre;
  bool formatoXML = false, crear = true, datos = ChkRestoreDatos->isChecked(), si = true;
  bool tablas = si, vistas = si, procedimientos = si, funciones = si, triggers = si;
  Ocupado(true);
  rst->Restore(ruta, formatoXML, nombre, crear, datos, tablas, vistas, procedimientos, funciones, triggers);
  Ocupado(false);
}

// The archive the user names; the dialog again while the name is taken.
QString FrmBackUP::ElegirArchivoZip(QString& carpeta, QString& nombre) {
  // Returns the full archive path and fills carpeta and nombre, or returns an empty string and
  // leaves both untouched when the user cancels.
  for (;;) {
    const QString propuesta = QDir(CarpetaPrograma())
                                  .filePath(QStringLiteral("BackUPs/") +
                                            (FileNameBD.isEmpty() ? QStringLiteral("SinNombre") : FileNameBD));
    // The folder is created before the dialog opens so that it can start there; it remains even if
    // the user cancels.
    QDir().mkpath(propuesta);
    // Read again on each round, so the name proposed after a clash carries the current time.
    const QDateTime m = Ahora();
    const QString base = contexto_.ED ? contexto_.ED->BaseDatosActiva() : QString();
    // The parts are not padded with zeros: database ventas on 5 March 2024 at 09:07:03 gives
    // "ventas_5_3_2024_9_7_3".
    const QString propuesto = QStringLiteral("%1_%2_%3_%4_%5_%6_%7")
                                  .arg(base).arg(m.date().day()).arg(m.date().month()).arg(m.date().year())
                                  .arg(m.time().hour()).arg(m.time().minute()).arg(m.time().second());
    // Generar uses this object after the function returns a path, so it must be set before that
    // return.
    oBK = std::make_unique<ZbtBackUP>();
    const zbt::ui::FileResult r = zbt::ui::dialogs().saveFile({QStringLiteral("Generando archivos de Copia de Seguridad"),
                                                               QStringLiteral("BackUP (*.zip)|*.zip"), propuesta,
                                                               propuesto + QStringLiteral(".zip")});
    if (r.cancelled() || r.path.isEmpty()) return {};
    if (QFileInfo(r.path).isFile()) {
      zbt::ui::message(QStringLiteral("Ya existe otro archivo con el mismo nombre, por favor elija otro nombre."),
                       zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("Ya existe el archivo"));
      continue;
    }
    const QFileInfo elegido(r.path);
    carpeta = elegido.absolutePath();
    // Drops the last suffix only: "ventas.v2.zip" names the backup "ventas.v2".
    nombre = elegido.completeBaseName();
    return r.path;
  }
}

// Keeps the two Ocupado calls around Generar, so each of its early returns still enables the
// buttons again.
void FrmBackUP::CmdGenerar_Click() {
  Ocupado(true);
  Generar();
  Ocupado(false);
}

void FrmBackUP::Generar() {
  if (!Permitido(Guardia::Nivel5)) return;
  QString carpeta, nombre;
  const QString zip = ElegirArchivoZip(carpeta, nombre);
  if (zip.isEmpty()) return;
  // The chosen folder and name go to oBK before dbBackup runs, so the backup folder and the
  // archive share the user's choice.
  oBK->RutaBackUPs = carpeta + u'/';
  oBK->NombreBK = nombre;
  oBK->ED = contexto_.ED;
  connect(oBK.get(), &ZbtBackUP::MsgStatus, this, [this](const QString& m) { MostrarProgreso(m, Progreso1); });
  QElapsedTimer reloj;
  reloj.start();
  oBK->dbBackup(true, ChkDatos->isChecked(), ChkEstructura[0]->isChecked(), ChkEstructura[1]->isChecked(),
                ChkEstructura[2]->isChecked(), ChkEstructura[3]->isChecked(), ChkEstructura[4]->isChecked());
  Progreso1.Status->setText(QStringLiteral("Tiempo transcurrido haciendo BackUP: ") + Duracion(reloj.elapsed()));
  // After an error nothing is compressed or deleted, so what was written stays on disk, and the
  // description stays on the page once the message is closed.
  if (!oBK->CodigoError().isEmpty()) {
    Progreso1.Objeto->setText(oBK->DescripcionError());
    zbt::ui::message(QStringLiteral("El BackUP termino con errores"));
    return;
  }
  if (!ChkComprimir->isChecked()) return;
  // Restarted so that the closing status times the compression apart from the backup.
  reloj.restart();
  Progreso1.Status->setText(QStringLiteral("Tiempo transcurrido: ") + Duracion(0));
  Progreso1.Etapa->setText(QStringLiteral("Comprimiendo..."));
  Progreso1.Objeto->setText(nombre + QStringLiteral(".zip"));
  zbt::basic::ZbtZip zipper;
  // The folder is deleted only inside this branch: if compression fails it is the one copy of the
  // backup, whatever "Borrar Archivos" says.
  if (zipper.Comprimir(oBK->Carpeta(), {}, zip)) {
    if (ChkBorrarArchivos->isChecked()) {
      Progreso1.Etapa->setText(QStringLiteral("Borrando Archivos..."));
      Progreso1.Objeto->setText(nombre + QStringLiteral("/*.*"));
      QDir(oBK->Carpeta()).removeRecursively();
    }
    zbt::ui::message(QStringLiteral("Proceso terminado"));
  } else {
    zbt::ui::message(QStringLiteral("Ocurrio un intentando Comprimir el BackUP"));
  }
  Progreso1.Status->setText(QStringLiteral("Tiempo transcurrido compactando...: ") + Duracion(reloj.elapsed()));
}
