/*
 * Lays out the record buttons of an item dialog and builds them as Qt widgets owned by their
 * frame. BotonesDosFilas gives the positions, CrearBotonesItems turns such a list into buttons,
 * and the font is chosen only after every button has its caption and size, since the choice
 * measures both. Clicks leave through the callback the dialog passes.
 */
#include "ZerbatSQL/items/MarcoItems.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/items/ComandosItems.h"
#include "platform/ui/Twips.h"

// With x 100, y 50, paso 600 and fila 400, Buscar lands at 2500, 50 and Eliminar right below it at
// 2500, 450.
std::vector<BotonItems> BotonesDosFilas(int x, int y, int paso, int fila) {
  const int abajo = y + fila;
  return {
      {ComandoItems::Primero, "Primer registro", "|<", x, y},
      {ComandoItems::Anterior, "Registro anterior", "<", x + paso, y},
      {ComandoItems::Siguiente, "Registro Siguiente", ">", x + 2 * paso, y},
      {ComandoItems::Ultimo, "Ultimo registro", ">|", x + 3 * paso, y},
      {ComandoItems::Buscar, "Busqueda", "?", x + 4 * paso, y},
      {ComandoItems::Nuevo, "Nuevo registro", "Nuevo", x, abajo},
      {ComandoItems::Editar, "Editar registro", "Editar", x + paso, abajo},
      {ComandoItems::Cancelar, "Cancelar", "Cancelar", x + 2 * paso, abajo},
      {ComandoItems::Guardar, "Guardar", "Guardar", x + 3 * paso, abajo},
      {ComandoItems::Eliminar, "Eliminar", "Eliminar", x + 4 * paso, abajo},
  };
}

QGroupBox* MarcoItems(QWidget* padre, const QString& titulo, int l, int t, int w, int h) {
  auto* m = new QGroupBox(titulo, padre);
  m->setGeometry(zbt::ui::twipsRect(l, t, w, h));
  return m;
}

namespace {

// The room a button leaves its caption: inside its frame, with a pixel of
// air on each side.
int AnchoTexto(const QPushButton& p) {
  QStyleOptionButton opcion;
  opcion.initFrom(&p);
  opcion.text = p.text();
  return p.style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, &p).width() - 2;
}

// One size for every caption of a row of buttons: 7.5 points, or less until
// the widest caption shows whole under the font in use (never below 5).
QFont LetraQueCabe(const std::map<int, QPushButton*>& botones) {
  QFont letra = botones.begin()->second->font();
  // Quarter points are exact in binary, so the loop does reach 5; if a caption is still too wide
  // there, 5 is what remains.
  for (double puntos = 7.5; puntos >= 5; puntos -= 0.25) {
    letra.setPointSizeF(puntos);
    const QFontMetricsF medidas(letra);
    bool cabe = true;
    for (const auto& [i, p] : botones) cabe = cabe && medidas.horizontalAdvance(p->text()) <= AnchoTexto(*p);
    if (cabe) break;
  }
  return letra;
}

}  // namespace

std::map<int, QPushButton*> CrearBotonesItems(QWidget* marco, const std::vector<BotonItems>& botones, int w, int h,
                                              const std::function<void(int)>& clic) {
  std::map<int, QPushButton*> hechos;
  for (const BotonItems& b : botones) {
    auto* p = new QPushButton(QString::fromUtf8(b.texto), marco);
    p->setObjectName(QStringLiteral("cmdBD%1").arg(b.indice));
    p->setGeometry(zbt::ui::twipsRect(b.izquierda, b.arriba, w, h));
    p->setToolTip(QString::fromUtf8(b.tooltip));
    p->setAutoDefault(false);
    // The index is copied into the lambda because b refers to the caller's list, which may be gone
    // by the time of a click; with the button as context, the connection ends when the button
    // does.
    QObject::connect(p, &QPushButton::clicked, p, [clic, i = b.indice] { clic(i); });
    // With a repeated index only the last button stays in the map, and the earlier one misses the
    // common font.
    hechos[b.indice] = p;
  }
  // An empty set must stop here, because LetraQueCabe takes its starting font from the first
  // button.
  if (hechos.empty()) return hechos;
  const QFont letra = LetraQueCabe(hechos);
  for (const auto& [i, p] : hechos) p->setFont(letra);
  return hechos;
}

int PreguntaCerrarConLinea() {
  return MsgBoxPersonal(QStringLiteral("Advertencia..."),
                        QStringLiteral("Este documento esta en modo Edicion, si lo cierra perdera los cambios no guardados"),
                        QStringLiteral("Salir de todas maneras; Regresar al documento"), 1, 0);
}
