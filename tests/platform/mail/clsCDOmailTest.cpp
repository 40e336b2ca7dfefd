// The mail sender against a real SMTP server on the loopback (python3-aiosmtpd,
// STARTTLS with its own certificate, AUTH): a message with an attachment is
// read back with Python's email parser; each failure gives its own text and
// number, and exactly one signal per call.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <memory>

#include "ServidorSMTP.h"
#include "platform/mail/Mensaje.h"
#include "platform/mail/clsCDOmail.h"

using zbt::mail::clsCDOmail;

namespace {

using zbt::test::ServidorSMTP;

// A sender for the server, with TLS and the account unless the test changes them.
std::unique_ptr<clsCDOmail> Remitente(const ServidorSMTP& s) {
  // Held by pointer because a QObject cannot be copied.
  auto m = std::make_unique<clsCDOmail>();
  m->Servidor = "127.0.0.1";
  m->Puerto = QString::number(s.puerto());
  m->de = "ventas@zerbat-demo.co";
  m->Usuario = "ventas";
  // Quotes, a semicolon, dashes and braces are there on purpose: the server is started with the
  // same text, so the login works only if the password arrives unchanged.
  m->PassWord = "cl'av;e--{X}";
  m->UseAuntentificacion = true;
  m->SSL = true;
  // The server's certificate is its own, so the client has to be given it in order to verify the
  // connection.
  m->ArchivoCA = s.certificado();
  return m;
}

// The outcome of one call: what it returned and the signals it emitted. Each entry of errores
// holds the arguments of one Error signal, the text at 0 and the number at 1.
struct Resultado {
  bool ok;
  int completos;
  QList<QList<QVariant>> errores;
};

// The spies are attached before the call and read right after it, with no event loop in between,
// so only signals emitted before EnviarMail returns are counted.
Resultado Enviar(clsCDOmail& m, const QString& para, const QString& asunto, const QString& cuerpo, const QString& adjunto = {}) {
  QSignalSpy completo(&m, &clsCDOmail::EnvioCompleto);
  QSignalSpy error(&m, &clsCDOmail::Error);
  const bool ok = m.EnviarMail(para, asunto, cuerpo, adjunto);
  Resultado r{ok, static_cast<int>(completo.count()), {}};
  for (const auto& e : error) r.errores << e;
  return r;
}

}  // namespace

TEST(clsCDOmail, UnCorreoConAdjuntoLlegaPorTLSConAutenticacionYSeLeeIgual) {
  ServidorSMTP s({"--user", "ventas", "--password", "cl'av;e--{X}"});
  ASSERT_GT(s.puerto(), 0);
  QByteArray datos;
  // 7 shares no factor with 256, so each run of 256 steps gives every byte value once; i = 38, for
  // instance, gives 266 % 256 = 10, a line feed. An attachment treated as text anywhere on the way
  // would come out changed.
  for (int i = 0; i < 70000; ++i) datos.append(static_cast<char>(i * 7 % 256));
  QFile f(s.archivo("factura 01.pdf"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(datos);
  // Closed before sending, since the sender opens the file by its path and would miss bytes still
  // in the buffer.
  f.close();
  auto m = Remitente(s);
  // The line break and the Bcc after it must arrive as part of the subject's text and not as a
  // header of their own.
  const QString asunto = QStringLiteral("Factura Año 2026 ñ; -- {X} [X]\r\nBcc: intruso@x.co");
  // Accents, bare line feeds and a line of more than 200 characters must all survive the transfer
  // encoding.
  const QString html = QStringLiteral("<html><body><p>Señor cliente:</p>\n<p>Adjunto 'la' factura {X} [X]; -- fin.</p>\n"
                                      "<p>Línea larga ") + QString(200, 'x') + QStringLiteral("</p></body></html>");
  const auto r = Enviar(*m, "Ana <ana@cliente.co>; pedro@cliente.co", asunto, html, f.fileName());
  ASSERT_TRUE(r.ok) << (r.errores.isEmpty() ? "" : r.errores[0][0].toString().toStdString());
  EXPECT_EQ(r.completos, 1);
  EXPECT_TRUE(r.errores.isEmpty());
  EXPECT_EQ(s.tls(1), "tls");
  const QStringList leido = s.leido(1);
  EXPECT_TRUE(leido.contains("Subject:" + QString::fromLatin1(asunto.toUtf8().toBase64()))) << leido.join("\n").toStdString();
  EXPECT_TRUE(leido.contains("From:ventas@zerbat-demo.co")) << leido.join("\n").toStdString();
  // The semicolon list becomes a comma list, and the display name is dropped from the address.
  EXPECT_TRUE(leido.contains("To:ana@cliente.co, pedro@cliente.co")) << leido.join("\n").toStdString();
  EXPECT_TRUE(leido.contains("Html:" + QString::fromLatin1(html.toUtf8().toBase64())));
  EXPECT_TRUE(leido.contains("Adjunto:factura 01.pdf:" + QString::fromLatin1(datos.toBase64())));
  // Subject, body and attachment are listed in base64, which has no colon, so this text could only
  // come from a real header.
  EXPECT_FALSE(leido.join("\n").contains("Bcc:")) << leido.join("\n").toStdString();
}

TEST(clsCDOmail, CadaFallaDaSuTextoYSuNumero) {
  ServidorSMTP s({"--user", "ventas", "--password", "cl'av;e--{X}"});
  ASSERT_GT(s.puerto(), 0);
  const QString falta = s.archivo("no-existe.pdf");
  // Each case starts from a sender that would work and spoils one thing, so the error can have no
  // other cause.
  const struct {
    const char* caso;
    std::function<void(clsCDOmail&)> preparar;
    QString para;
    QString adjunto;
    QString texto;
    // A wrong password and a closed port have numbers of their own; the other failures carry 0 and
    // are told apart by their text.
    long numero;
  } casos[] = {
      {"clave errada", [](clsCDOmail& m) { m.PassWord = "otra"; }, "a@b.co", {},
       "Posible error : error en la el nombre de usuario, o en el password ", clsCDOmail::kErrorUsuarioClave},
      {"puerto cerrado", [](clsCDOmail& m) { m.Puerto = "1"; }, "a@b.co", {},
       "Posible error : nombre del Servidor incorrecto o número de puerto incorrecto", clsCDOmail::kErrorServidorPuerto},
      {"puerto vacio", [](clsCDOmail& m) { m.Puerto = ""; }, "a@b.co", {}, "No se ha indicado el puerto del servidor", 0},
      {"puerto no numerico", [](clsCDOmail& m) { m.Puerto = "46x"; }, "a@b.co", {}, "No se ha indicado el puerto del servidor", 0},
      {"adjunto ausente", [](clsCDOmail&) {}, "a@b.co", falta, "No se ha encontrado el archivo en la siguiente ruta: " + falta, 0},
      {"salto en el destinatario", [](clsCDOmail&) {}, "a@b.co\r\nBcc: otro@x.co", {},
       "La dirección del destinatario no es válida: a@b.co\r\nBcc: otro@x.co", 0},
      {"salto en el remitente", [](clsCDOmail& m) { m.de = "x@y.co\nBcc: z@w.co"; }, "a@b.co", {},
       "La dirección del remitente no es válida: x@y.co\nBcc: z@w.co", 0},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.caso);
    auto m = Remitente(s);
    k.preparar(*m);
    const auto r = Enviar(*m, k.para, "Asunto", "<p>x</p>", k.adjunto);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.completos, 0);
    // An ASSERT, because the next lines read the first element.
    ASSERT_EQ(r.errores.size(), 1);
    EXPECT_EQ(r.errores[0][0].toString(), k.texto);
    EXPECT_EQ(r.errores[0][1].toLongLong(), k.numero);
  }
  // All the cases share one server, so this single check covers them all: none left a message.
  EXPECT_FALSE(s.recibido(1));
}

TEST(clsCDOmail, ConSSLLaConexionVaCifradaAunqueNoHayaAutenticacion) {
  ServidorSMTP s({"--require-tls"});
  ASSERT_GT(s.puerto(), 0);
  auto m = Remitente(s);
  // With no login, SSL alone has to bring about the encryption the server demands.
  m->UseAuntentificacion = false;
  const auto r = Enviar(*m, "a@b.co", "Cifrado", "<p>x</p>");
  ASSERT_TRUE(r.ok) << (r.errores.isEmpty() ? "" : r.errores[0][0].toString().toStdString());
  EXPECT_EQ(s.tls(1), "tls");
  // Without SSL nothing is sent in the clear to a server that asks for TLS.
  m->SSL = false;
  const auto plano = Enviar(*m, "a@b.co", "Plano", "<p>x</p>");
  EXPECT_FALSE(plano.ok);
  ASSERT_EQ(plano.errores.size(), 1);
  // The encrypted message was number 1, so one sent in the clear would have been number 2.
  EXPECT_FALSE(s.recibido(2));
}

TEST(Mensaje, LasDireccionesYLosEncabezadosNoCambianLaFormaDelMensaje) {
  // Semicolons and commas both separate addresses, even mixed in one list.
  EXPECT_EQ(zbt::mail::Direcciones("a@b.co; Ana <c@d.co>, e@f.co"), QStringList({"a@b.co", "c@d.co", "e@f.co"}));
  // One bad address refuses the whole text, with a result that tests as false. Line breaks are
  // refused even at the end, since they could start a new header.
  for (const char* mala : {"", "sin-arroba", "a@b.co\nBcc: x@y.co", "a@b.co\r", "Ana <c@d.co", "a b@c.co"})
    EXPECT_FALSE(zbt::mail::Direcciones(QString::fromLatin1(mala))) << mala;
  // Plain ASCII on one line is left as it is; accents and line breaks force the encoding.
  EXPECT_EQ(zbt::mail::TextoEncabezado("Factura 12"), "Factura 12");
  // A hundred ñ are 200 bytes in UTF-8 and 268 characters in base64, too long for one line of 76,
  // so this case forces the header to be folded.
  for (const QString& t : {QStringLiteral("Año"), QStringLiteral("a\r\nBcc: x@y.co"), QString(100, QChar(0x00f1))}) {
    const QString e = zbt::mail::TextoEncabezado(t);
    EXPECT_TRUE(e.startsWith("=?UTF-8?B?")) << e.toStdString();
    for (const QString& linea : e.split("\r\n")) EXPECT_LE(linea.size(), 76) << e.toStdString();
    // A header continues on the next line only if that line starts with a space; without it, the
    // rest would be taken as a new header or as the body.
    EXPECT_FALSE(e.contains('\n') && !e.contains("\r\n "));
  }
}
