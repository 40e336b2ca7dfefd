#include "ZerbatSQL/items/MarcoItems.h"

#include <QGroupBox>
#include <QPushButton>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "platform/ui/Twips.h"

std::vector<BotonItems> BotonesDosFilas(int x, int y, int paso, int fila) {
  const int abajo = y + fila;
  return {
      {0, "Primer registro", "|<", x, y},
      {1, "Registro anterior", "<", x + paso, y},
      {2, "Registro Siguiente", ">", x + 2 * paso, y},
      {3, "Ultimo registro", ">|", x + 3 * paso, y},
      {11, "Busqueda", "?", x + 4 * paso, y},
      {4, "Nuevo registro", "Nuevo", x, abajo},
      {5, "Editar registro", "Editar", x + paso, abajo},
      {6, "Cancelar", "Cancelar", x + 2 * paso, abajo},
      {7, "Guardar", "Guardar", x + 3 * paso, abajo},
      {9, "Eliminar", "Eliminar", x + 4 * paso, abajo},
  };
}

QGroupBox* MarcoItems(QWidget* padre, const QString& titulo, int l, int t, int w, int h) {
  auto* m = new QGroupBox(titulo, padre);
  m->setGeometry(zbt::ui::twipsRect(l, t, w, h));
  return m;
}

std::map<int, QPushButton*> CrearBotonesItems(QWidget* marco, const std::vector<BotonItems>& botones, int w, int h,
                                              const std::function<void(int)>& clic) {
  std::map<int, QPushButton*> hechos;
  for (const BotonItems& b : botones) {
    auto* p = new QPushButton(QString::fromUtf8(b.texto), marco);
    p->setObjectName(QStringLiteral("cmdBD%1").arg(b.indice));
    p->setGeometry(zbt::ui::twipsRect(b.izquierda, b.arriba, w, h));
    p->setToolTip(QString::fromUtf8(b.tooltip));
    QFont letra = p->font();
    letra.setPointSizeF(7.5);
    p->setFont(letra);
    p->setAutoDefault(false);
    QObject::connect(p, &QPushButton::clicked, p, [clic, i = b.indice] { clic(i); });
    hechos[b.indice] = p;
  }
  return hechos;
}

int PreguntaCerrarConLinea() {
  return MsgBoxPersonal(QStringLiteral("Advertencia..."),
                        QStringLiteral("Este documento esta en modo Edicion, si lo cierra perdera los cambios no guardados"),
                        QStringLiteral("Salir de todas maneras; Regresar al documento"), 1, 0);
}
