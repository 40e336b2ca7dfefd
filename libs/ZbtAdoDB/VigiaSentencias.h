#pragma once
// The statement watchdog: armed by a data environment's BeforeExecute and
// disarmed by its AfterExecute. While a statement runs, a timer ticks every
// interval (60 seconds); at a tick after the statement has run longer than
// the threshold (30 seconds) it asks "Este proceso ha durado: hh:mm:ss
// ¿Desea seguir esperando?". No stops the questions for that statement; Yes
// asks again at the next tick. The statement itself always goes on.
//
// The question can show only because the data environment keeps the event
// loop turning while it waits for the server.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

namespace zbt::ado {

class ZbtADO;

class VigiaSentencias : public QObject {
  Q_OBJECT
 public:
  explicit VigiaSentencias(QObject* parent = nullptr);

  // Listens to that data environment's events.
  void Vigilar(ZbtADO* ed);
  void setTitulo(const QString& titulo) { titulo_ = titulo; }
  void setIntervaloMs(int ms) { intervaloMs_ = ms; }
  void setUmbralMs(qint64 ms) { umbralMs_ = ms; }

  bool Armado() const { return reloj_.isActive(); }
  // The text asked after that elapsed time.
  static QString Pregunta(const QString& transcurrido);

 public slots:
  void Armar(const QDateTime& horaInicio);
  void Desarmar();

 private:
  void Tic();

  QTimer reloj_;
  QDateTime inicio_;
  QString titulo_;
  int intervaloMs_ = 60000;
  qint64 umbralMs_ = 30000;
};

}  // namespace zbt::ado
