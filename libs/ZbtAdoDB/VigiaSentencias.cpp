/*
 * Ties a repeating timer to a data environment's statement events and measures elapsed time from
 * the start time the event carries, not by counting ticks.
 */
#include "libs/ZbtAdoDB/VigiaSentencias.h"

#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"

#include <QTime>

namespace zbt::ado {

VigiaSentencias::VigiaSentencias(QObject* parent) : QObject(parent) {
  connect(&reloj_, &QTimer::timeout, this, &VigiaSentencias::Tic);
}

void VigiaSentencias::Vigilar(ZbtADO* ed) {
  connect(ed, &ZbtADO::BeforeExecute, this, [this](const QDateTime& inicio, const QString&) { Armar(inicio); });
  connect(ed, &ZbtADO::AfterExecute, this, &VigiaSentencias::Desarmar);
}

QString VigiaSentencias::Pregunta(const QString& transcurrido) {
  return QStringLiteral("Este proceso ha durado: %1 ¿Desea seguir esperando?").arg(transcurrido);
}

void VigiaSentencias::Armar(const QDateTime& horaInicio) {
  inicio_ = horaInicio;
  // Starting a running timer restarts it, so each statement gets a full interval before its first
  // tick.
  reloj_.start(intervaloMs_);
}

void VigiaSentencias::Desarmar() { reloj_.stop(); }

void VigiaSentencias::Tic() {
  const qint64 ms = inicio_.msecsTo(QDateTime::currentDateTime());
  if (ms <= umbralMs_) return;
  // Added to midnight, 95000 ms reads 00:01:35; QTime wraps at 24 hours, so 25 hours reads
  // 01:00:00.
  const QString transcurrido = QTime(0, 0).addMSecs(static_cast<int>(ms)).toString(QStringLiteral("HH:mm:ss"));
  const auto respuesta =
      ui::dialogs().message({titulo_, Pregunta(transcurrido), ui::Buttons::YesNo, ui::Icon::None, 0});
  // The next Armar starts the timer again.
  if (respuesta == ui::Answer::No) reloj_.stop();
}

}  // namespace zbt::ado
