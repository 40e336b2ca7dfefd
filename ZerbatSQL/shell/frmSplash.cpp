/*
 * Builds a frameless window of fixed size, with its controls placed in twips, and fills the labels
 * once from Programa(). Version, date and comment must therefore be set before the window is
 * created. The notes can be reached from the button or by a double click on the picture, which
 * arrives through the event filter. The Cerrar button and Escape both end in reject().
 */
#include "frmSplash.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSysInfo>

#include "ZerbatSQL/shell/BloqueVersion.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/shell/Logo.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Recursos.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "platform/text/TextFile.h"
#include "platform/ui/Twips.h"
#include "platform/vb/Format.h"

using zbt::ui::twipsRect;

namespace {

// The label belongs to padre, which deletes it. Callers give just the horizontal alignment, since
// vertical centring is added here.
QLabel* etiqueta(QWidget* padre, const char* nombre, const QRect& twips, Qt::Alignment alineacion) {
  auto* l = new QLabel(padre);
  l->setObjectName(QString::fromLatin1(nombre));
  l->setGeometry(twips);
  l->setAlignment(alineacion | Qt::AlignVCenter);
  return l;
}

// The platform the program runs on: the system's own name for it.
QString plataforma() {
  // Windows sets OS to "Windows_NT", so that is the text shown there; where the variable is unset
  // or empty, Qt's product name is used.
  const QString os = qEnvironmentVariable("OS");
  return os.isEmpty() ? QSysInfo::prettyProductName() : os;
}

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSplash"));
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(zbt::ui::twipsSize(7365, 4500));
  const auto& g = Programa();

  lblCompanyProduct = etiqueta(this, "lblCompanyProduct", twipsRect(360, 240, 6600, 900), Qt::AlignLeft);
  lblCompanyProduct->setText(QStringLiteral("<span style='font-size:22pt;font-weight:bold'>ZerbatSQL</span><br>"
                                            "Sistema administrativo, contable, de inventarios y ventas"));
  ImgProd = etiqueta(this, "ImgProd(0)", twipsRect(360, 1320, 1700, 1700), Qt::AlignCenter);
  // The picture is 1600 twips inside a label of 1700, which leaves about 50 free on each side once
  // centred.
  ImgProd->setPixmap(LogoPrograma(zbt::ui::twipsToPixels(1600)));
  // QLabel has no double-click signal, so the window watches the label's events instead.
  ImgProd->installEventFilter(this);
  lblVersion = etiqueta(this, "lblVersion", twipsRect(2300, 1320, 4700, 450), Qt::AlignRight);
  QFont grande = lblVersion->font();
  grande.setPointSizeF(grande.pointSizeF() * 1.4);
  grande.setBold(true);
  lblVersion->setFont(grande);
  lblComentario = etiqueta(this, "lblComentario", twipsRect(2300, 1800, 4700, 330), Qt::AlignRight);
  LblFecha = etiqueta(this, "LblFecha", twipsRect(2300, 2160, 4700, 330), Qt::AlignRight);
  lblPlataforma = etiqueta(this, "lblPlataforma", twipsRect(2300, 2520, 4700, 330), Qt::AlignRight);
  auto* fabricante = etiqueta(this, "lblFabricante", twipsRect(2300, 2950, 4700, 600), Qt::AlignRight);
  fabricante->setText(QStringLiteral("Zerbat - Software administrativo<br>Soporte Tecnico: %1").arg(g.DireccionSoporte));

  // Keeps what stands before the first U+00AC sign: "3.1 ¬ beta" gives "3.1", and a text without
  // the sign is shown whole.
  lblVersion->setText(QStringLiteral("Version ") + g.VersionEjecutable.section(QChar(0x00AC), 0, 0).trimmed());
  lblComentario->setText(g.ComentarioVersion.trimmed());
  LblFecha->setText(QStringLiteral("Fecha de compilación: ") +
                    zbt::vb::Format(QVariant(g.FechaEjecutable), QStringLiteral("DD/MMM/YYYY")));
  lblPlataforma->setText(plataforma());
  lblPlataforma->setVisible(true);

  cmdNotas = new QPushButton(QStringLiteral("Notas versión"), this);
  cmdNotas->setObjectName(QStringLiteral("cmdNotas"));
  cmdNotas->setGeometry(twipsRect(360, 3900, 1700, 400));
  CmdCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
  CmdCerrar->setObjectName(QStringLiteral("CmdCerrar"));
  CmdCerrar->setGeometry(twipsRect(5300, 3900, 1700, 400));
  connect(cmdNotas, &QPushButton::clicked, this, &frmSplash::cmdNotas_Click);
  connect(CmdCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSplash::cmdNotas_Click() {
  const QString notas = SeccionBloqueVersion(QStringLiteral("Notas"));
  if (!notas.isEmpty()) MostrarTexto(notas, QString());
}

void frmSplash::ImgProd_DblClick() {
  QByteArray datos;
  if (!LeerRecursoBytes(datos, QStringLiteral("Version"), QStringLiteral("ConfigApp"))) return;
  const QDir tmp(QDir(RutaApp()).filePath(QStringLiteral("tmp")));
  // Creates the tmp folder itself when it is not there; without it the file could not be opened
  // for writing.
  tmp.mkpath(QStringLiteral("."));
  const QString archivo = tmp.filePath(QStringLiteral("nv.txt"));
  QFile f(archivo);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(datos);
  // Closing flushes the buffered bytes to disk, which has to happen before the file is read back
  // by name.
  f.close();
  const QString notas = zbt::basic::ZbtCadenas::MidSeccion(zbt::text::readTextFile(archivo), QStringLiteral("NOTAS"));
  MostrarTexto(notas, QStringLiteral("Notas Version"));
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The event is passed on to the base class after the notes are shown, so the filter does not
// swallow it.
bool frmSplash::eventFilter(QObject* watched, QEvent* event) {
  if (watched == ImgProd && event->type() == QEvent::MouseButtonDblClick) ImgProd_DblClick();
  return QDialog::eventFilter(watched, event);
}

void frmSplash::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QLinearGradient fondo(0, 0, 0, height());
  fondo.setColorAt(0, QColor(0xf4, 0xf7, 0xfb));
  fondo.setColorAt(1, QColor(0xc9, 0xd6, 0xe8));
  p.fillRect(rect(), fondo);
  p.setPen(QColor(0x1f, 0x5f, 0xa8));
  // A one-pixel outline reaches one pixel past the rectangle's width and height; taking one off
  // keeps the right and bottom edges inside the window.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
