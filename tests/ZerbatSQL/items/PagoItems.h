#pragma once
// What the Ctrl+P cases of the sales item dialogs share: the document paid
// "MULTIPLE", a server that refuses the split's credit row, the split typed
// into the parameter dialog, and the windows the document opens once the
// dialog asks to print (its save, its print) closed as they come, since
// what they do is the window's.
#include <QApplication>
#include <QDialog>
#include <QStringList>
#include <QTimer>

#include "ScriptedDialogs.h"

namespace zbt::test {

// The open sale paid "MULTIPLE" (payment form 3).
inline const QString kPagoMultiple = QStringLiteral("UPDATE documentossalida SET FormaPago = 3");
// A server that refuses the split's credit row, with "credito cerrado".
inline const QString kSinCredito = QStringLiteral(
    "CREATE TRIGGER sin_credito BEFORE INSERT ON documentossal_fp FOR EACH ROW BEGIN "
    "IF NEW.FormaPago = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'credito cerrado'; END IF; END");

// The split as the user types it: cash, then credit, then the answer to
// "¿Acepta...".
inline void RepartoPago(ScriptedDialogs& d, const QString& contado, const QString& credito, ui::Answer acepta = ui::Answer::Yes) {
  d.type(contado, QStringLiteral("CONTADO")).type(credito, QStringLiteral("CREDITO")).answer(acepta, QStringLiteral("¿Acepta"));
}

// While alive, every modal dialog but the item dialog (Dialogo) is closed.
template <class Dialogo>
class CerrarVentanasDelDocumento {
 public:
  CerrarVentanasDelDocumento() {
    QObject::connect(&timer_, &QTimer::timeout, [] {
      auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (w && !qobject_cast<Dialogo*>(w)) w->reject();
    });
    timer_.start(20);
  }

 private:
  QTimer timer_;
};

}  // namespace zbt::test
