#include "ZerbatSQL/sync/PiezasVentanas.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "platform/ui/Twips.h"

using zbt::ui::twipsRect;

QPushButton* BotonSincro(const char* nombre, const QString& texto, QWidget* padre, QRect lugar, bool activo) {
  auto* b = new QPushButton(texto, padre);
  b->setObjectName(QLatin1String(nombre));
  b->setGeometry(lugar);
  b->setAutoDefault(false);
  b->setEnabled(activo);
  return b;
}

PieConexion ArmarPieConexion(QWidget* datos) {
  PieConexion p{};
  p.conectar = BotonSincro("CmdConnect", QStringLiteral("Conectar..."), datos, twipsRect(6360, 600 - kAltoPestanas, 1575, 405));
  p.actualizar =
      BotonSincro("CmdAct", QStringLiteral("Actualizar..."), datos, twipsRect(6360, 1200 - kAltoPestanas, 1575, 405), false);
  p.cerrar = BotonSincro("cmdCerrar", QStringLiteral("Cerrar"), datos, twipsRect(6360, 1800 - kAltoPestanas, 1575, 405));
  auto* abajo = new QWidget(datos);
  abajo->setObjectName(QStringLiteral("Picture2"));
  abajo->setGeometry(twipsRect(240, 3120 - kAltoPestanas, 8415, 855));
  p.estado = new QLabel(QStringLiteral("Sincronizando..."), abajo);
  p.estado->setObjectName(QStringLiteral("lblState"));
  p.estado->setGeometry(twipsRect(0, 0, 6615, 255));
  p.estado->hide();
  p.barra = new QProgressBar(abajo);
  p.barra->setObjectName(QStringLiteral("BarraProgreso"));
  p.barra->setGeometry(twipsRect(0, 360, 8055, 375));
  p.barra->hide();
  return p;
}
