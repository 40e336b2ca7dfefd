/*
 * Supplies simple dialogs for a fixed list of window class names, so that opening one of them
 * gives the user an answer. RegistrarVentanasProvisionales walks the list and registers a creator
 * under each name that is still free. The calculator gets its own class because its caller expects
 * a number back through properties.
 */
#include "VentanaProvisional.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/Numbers.h"

namespace {

const char* const kVentanas[] = {"frmContenedor", "frmUsuarios",    "DlgPassword",  "FrmRTF",
                                 "FrmSincronizar", "frmMail",       "DialogoBackUP", "FrmBackUP",
                                 "dlgSincro",     "frmClienteSQL",  "frmVisor",     "frmFacturacionEsp",
                                 "FrmConfigRS232", "frmCalculadora", "FrmNR"};

}  // namespace

VentanaProvisional::VentanaProvisional(const QString& clase, QWidget* parent) : QDialog(parent), clase_(clase) {
  setWindowTitle(clase);
  auto* columna = new QVBoxLayout(this);
  auto* texto = new QLabel(Texto(clase), this);
  texto->setObjectName(QStringLiteral("lblProvisional"));
  texto->setWordWrap(true);
  columna->addWidget(texto);
}

QString VentanaProvisional::Texto(const QString& clase) {
  return QStringLiteral("La ventana ") + clase + QStringLiteral(" no está instalada en este programa.");
}

// Replaces the modal loop: QDialog::exec is not called, so only the message appears and the caller
// gets Rejected.
int VentanaProvisional::exec() {
  zbt::ui::message(Texto(clase_), zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, QStringLiteral("ZerbatSQL"));
  setResult(Rejected);
  return Rejected;
}

int CalculadoraProvisional::exec() {
  const QString t = zbt::ui::dialogs().inputBox(QStringLiteral("Valor:"), QStringLiteral("Calculadora"),
                                                zbt::vb::CStr(ValorInicial));
  // Blank or non-numeric text counts as a cancel: Acepto turns false and Acum keeps its earlier
  // value.
  Acepto = !t.trimmed().isEmpty() && zbt::vb::IsNumeric(t);
  if (Acepto) Acum = ConvertirANumero(t.trimmed());
  setResult(Acepto ? Accepted : Rejected);
  return result();
}

QStringList VentanasDeMenus() {
  QStringList v;
  for (const char* n : kVentanas) v << QString::fromLatin1(n);
  return v;
}

void RegistrarVentanasProvisionales() {
  for (const QString& clase : VentanasDeMenus()) {
    // A name already taken keeps its window, so a second call changes nothing.
    if (zbt::ui::isWindowRegistered(clase)) continue;
    if (clase == QLatin1String("frmCalculadora"))
      zbt::ui::registerWindow(clase, [](QWidget* p) { return new CalculadoraProvisional(p); });
    else
      zbt::ui::registerWindow(clase, [clase](QWidget* p) { return new VentanaProvisional(clase, p); });
  }
}
