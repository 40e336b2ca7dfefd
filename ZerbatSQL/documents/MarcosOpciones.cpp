#include "ZerbatSQL/documents/MarcosOpciones.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "ZerbatSQL/documents/PanelesDocumentos.h"
#include "platform/ui/Twips.h"

namespace {

using zbt::ui::twipsRect;

// Controls sit three to a row, 1860 twips apart, so the longest caption
// shows whole; rows 400 twips apart; a text box takes its caption's place
// as a label before it.
constexpr int kColumnas = 3, kPasoX = 1860, kPasoY = 400, kAncho = 1800, kAlto = 330;

// "cmdROS(1)" for a control of an array, the bare name for a single one.
QString NombreObjeto(const QString& nombre, int indice) {
  return indice < 0 ? nombre : nombre + QLatin1Char('(') + QString::number(indice) + QLatin1Char(')');
}

// A control and, for a text box, the label that gives its caption.
struct ControlCreado {
  QWidget* control = nullptr;
  QLabel* titulo = nullptr;
};

ControlCreado CrearControl(const ControlPanel& c, QGroupBox* marco, const MarcosOpciones::AlPulsar& alPulsar) {
  const QString texto = QString::fromUtf8(c.texto);
  QWidget* w = nullptr;
  QLabel* titulo = nullptr;
  switch (c.tipo) {
    case TipoControlPanel::Boton: {
      auto* b = new QPushButton(texto, marco);
      QObject::connect(b, &QPushButton::clicked, b,
                       [alPulsar, nombre = QString::fromLatin1(c.nombre), indice = c.indice] { alPulsar(nombre, indice); });
      w = b;
      break;
    }
    case TipoControlPanel::Caja: {
      auto* caja = new QLineEdit(marco);
      titulo = new QLabel(texto, marco);
      titulo->setBuddy(caja);
      w = caja;
      break;
    }
    case TipoControlPanel::Etiqueta:
      w = new QLabel(texto, marco);
      break;
  }
  w->setObjectName(NombreObjeto(QString::fromLatin1(c.nombre), c.indice));
  w->setEnabled(c.activo);
  return {w, titulo};
}

}  // namespace

MarcosOpciones::MarcosOpciones(QWidget* padre, AlPulsar alPulsar) {
  for (const PanelDocumentos& p : PanelesDocumentos()) {
    auto* marco = new QGroupBox(QString::fromUtf8(p.titulo), padre);
    marco->hide();
    int lugar = 0;
    std::vector<QWidget*> fila;  // the controls of the row being laid out
    for (const ControlPanel& c : p.controles) {
      const ControlCreado creado = CrearControl(c, marco, alPulsar);
      // A control kept off its panel takes no place on it.
      if (!c.visible) {
        creado.control->hide();
        continue;
      }
      const int x = 60 + (lugar % kColumnas) * kPasoX, y = 250 + (lugar / kColumnas) * kPasoY;
      if (creado.titulo) {
        creado.titulo->setGeometry(twipsRect(x, y, kAncho / 2, kAlto));
        creado.control->setGeometry(twipsRect(x + kAncho / 2, y, kAncho / 2, kAlto));
      } else {
        creado.control->setGeometry(twipsRect(x, y, kAncho, kAlto));
      }
      if (lugar % kColumnas == 0) fila.clear();
      fila.push_back(creado.control);
      ++lugar;
    }
    // The last button of a row whose caption does not fit takes the room
    // beside it, so its caption reads whole.
    if (!fila.empty() && qobject_cast<QPushButton*>(fila.back()))
      fila.back()->resize(std::max(fila.back()->width(), fila.back()->sizeHint().width()), fila.back()->height());
    marcos_.push_back(marco);
  }
}

QWidget* MarcosOpciones::Control(const QString& nombre, int indice) const {
  const QString buscado = NombreObjeto(nombre, indice);
  for (QGroupBox* m : marcos_)
    for (QWidget* w : m->findChildren<QWidget*>())
      if (w->objectName().compare(buscado, Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

void MarcosOpciones::Mostrar(int idx) {
  for (QGroupBox* m : marcos_) m->hide();
  if (idx < 0 || idx >= Count()) return;
  QGroupBox* m = marcos_[size_t(idx)];
  m->setFlat(true);
  m->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
  m->setTitle(QString());
  m->setGeometry(zbt::ui::twipsRect(240, 60, zbt::ui::pixelsToTwips(m->width()), 2055));
  m->show();
}

void MarcosOpciones::Ancho(int pixeles) {
  for (QGroupBox* m : marcos_) m->resize(std::max(0, pixeles), m->height());
}
