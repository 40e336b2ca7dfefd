#pragma once
// What the program writes to its diagnostic output (qWarning and the like)
// while one of these lives: the lines, in order. The handler that was
// installed before comes back when it goes.
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace zbt::test {

class SalidaDiagnostico {
 public:
  SalidaDiagnostico() {
    lineas_ = &lineas;
    anterior_ = qInstallMessageHandler(&SalidaDiagnostico::Recibir);
  }
  ~SalidaDiagnostico() {
    qInstallMessageHandler(anterior_);
    lineas_ = nullptr;
  }
  SalidaDiagnostico(const SalidaDiagnostico&) = delete;
  SalidaDiagnostico& operator=(const SalidaDiagnostico&) = delete;

  QStringList lineas;

 private:
  static void Recibir(QtMsgType, const QMessageLogContext&, const QString& texto) {
    if (lineas_) lineas_->append(texto);
  }
  static inline QStringList* lineas_ = nullptr;
  QtMessageHandler anterior_ = nullptr;
};

}  // namespace zbt::test
