/*
 * Writes the transfer panel's state and boxes into its widgets and reads their texts back. Widgets
 * are looked up by name through MarcosOpciones at each call, so nothing is held here between
 * calls. A name that is not found, or that belongs to another kind of widget, makes the cast null
 * and that write is skipped.
 */
#include "ZerbatSQL/documents/PanelTraslado.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ZerbatSQL/documents/MarcosOpciones.h"

namespace {

struct FilaEstado {
  EstadoTraslado estado;
  const char* boton;
  const char* etiqueta;  // nullptr: the label keeps its text
};

// "Arregalr" is the caption users of the pair check have always seen.
const FilaEstado kEstados[] = {
    {EstadoTraslado::SinPar, "Efectuar Traslado", nullptr},
    {EstadoTraslado::ParSinTE, "Efectuar Traslado", "Inconsistencia"},
    {EstadoTraslado::PuestoErrado, "Arreglar Traslado", "Puesto Destino Errado"},
    {EstadoTraslado::Iguales, "Traslado Efectuado", "Traslado OK"},
    {EstadoTraslado::ItemsErrados, "Arreglar Traslado", "Items Errados"},
    {EstadoTraslado::TESinItems, "Efectuar Traslado", nullptr},
    {EstadoTraslado::Efectuado, "Traslado Efectuado", "Traslado Ok"},
    {EstadoTraslado::OtroPuesto, "Inconsistencia...", nullptr},
    {EstadoTraslado::ParSinEntrada, "Arreglar Traslado", nullptr},
    {EstadoTraslado::EntradaVacia, "Arreglar Traslado", "TE sin Items"},
    {EstadoTraslado::CuentaDistinta, "Arregalr Traslado", nullptr},
};

}  // namespace

void MostrarEstadoTraslado(const MarcosOpciones& marcos, EstadoTraslado estado) {
  for (const FilaEstado& f : kEstados) {
    // The first row with the state ends the search; a state without a row would change nothing on
    // the panel.
    if (f.estado != estado) continue;
    if (auto* b = qobject_cast<QPushButton*>(marcos.Control(QStringLiteral("CmdET")))) b->setText(QString::fromUtf8(f.boton));
    // SinPar shown after ParSinTE, for instance, leaves "Inconsistencia" on the label.
    if (f.etiqueta)
      if (auto* l = qobject_cast<QLabel*>(marcos.Control(QStringLiteral("LblEstadoTR")))) l->setText(QString::fromUtf8(f.etiqueta));
    return;
  }
}

void MostrarPuntosTraslado(const MarcosOpciones& marcos, const QString& sale, const QString& entra, const QString& numero) {
  const std::pair<const char*, const QString*> cajas[] = {{"PtoSal", &sale}, {"PtoEnt", &entra}, {"NumTE", &numero}};
  for (const auto& [nombre, texto] : cajas)
    if (auto* c = qobject_cast<QLineEdit*>(marcos.Control(QString::fromLatin1(nombre)))) c->setText(*texto);
}

QString TextoPanel(const MarcosOpciones& marcos, const QString& control) {
  QWidget* w = marcos.Control(control);
  // A name no panel has gives a null pointer, which each cast passes through, so the result is an
  // empty text.
  if (auto* b = qobject_cast<QPushButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* c = qobject_cast<QLineEdit*>(w)) return c->text();
  return {};
}
