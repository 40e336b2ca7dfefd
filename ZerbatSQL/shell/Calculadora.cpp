/*
 * Runs the calculator window and exchanges data with it through Qt properties alone: ValorInicial
 * goes in, Acepto and Acum come out, so the window's class isn't needed here.
 */
#include "ZerbatSQL/shell/Calculadora.h"

#include <QDialog>
#include <QWidget>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "platform/ui/WindowFactory.h"
#include "platform/vb/Numbers.h"

using zbt::vb::Currency;

bool UsarCalculadora(QString& Numero, Currency& Resultado, std::int16_t Decimales) {
  if (Numero.trimmed().isEmpty() || !zbt::vb::IsNumeric(Numero)) Numero = QStringLiteral("0");
  bool acepto = false;
  if (QWidget* w = zbt::ui::createWindow(QStringLiteral("frmCalculadora"))) {
    w->setProperty("ValorInicial", Currency::fromDouble(zbt::vb::CDbl(Numero)).toDouble());
    if (auto* d = qobject_cast<QDialog*>(w)) d->exec();
    acepto = w->property("Acepto").toBool();
    if (acepto) {
      const double acum = w->property("Acum").toDouble();
      Resultado = Decimales == -1 ? Currency::fromDouble(acum)
                                  : Currency::fromString(FormatearDecimales(acum, Decimales));
    }
    delete w;
  }
  // Resultado is written only on acceptance; after a cancel this shows the value the caller passed
  // in.
  MensajeEstado(QStringLiteral("Resultado: ") + Resultado.toString());
  return acepto;
}
