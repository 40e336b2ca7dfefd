#pragma once
// The mail sender: one HTML message, with at most one attached file, through
// an SMTP server, configured anew for every message from its properties.
// Every call of EnviarMail raises exactly one signal before it returns:
// EnvioCompleto after the server accepted the message, Error in every other
// case. It shows nothing itself; its hosts do.
//
// The connection is the check: a server that cannot be reached (wrong name,
// wrong port, no network) gives the "server or port" text, an account the
// server refuses the "user or password" text, within a 10-second connection
// timeout. With SSL the connection is encrypted whether or not the server
// asks for authentication (port 465 from the first byte, any other port
// through STARTTLS, which the server must then offer); the server's
// certificate is always verified. Addresses holding a line break and texts
// outside plain ASCII never reach the message's headers as written.
#include <QObject>
#include <QString>
#include <QVariant>

namespace zbt::mail {

class clsCDOmail : public QObject {
  Q_OBJECT
 public:
  explicit clsCDOmail(QObject* parent = nullptr);

  // True when the server accepted the message.
  bool EnviarMail(const QString& Para, const QString& Asunto, const QString& Mensaje, const QString& Adjunto);

  QString Servidor;
  QString de;
  QVariant Puerto;
  QString Usuario;
  QString PassWord;
  bool UseAuntentificacion = false;
  bool SSL = false;
  // The certificate authorities trusted for the server's certificate (the
  // system's when empty).
  QString ArchivoCA;

  // What a send that could not reach the server, or whose account was
  // refused, reports; any other failure reports the library's own number.
  static constexpr long kErrorServidorPuerto = -2147220973;
  static constexpr long kErrorUsuarioClave = -2147220975;

 signals:
  void Error(const QString& Descripcion, long Numero);
  void EnvioCompleto();

 private:
  bool fallar(const QString& descripcion, long numero);
};

}  // namespace zbt::mail
