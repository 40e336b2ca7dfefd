/*
 * Sends one message per call through libcurl's SMTP support. EnviarMail checks the port, addresses
 * and attachment before touching the network, then fills a fresh handle with connection, envelope,
 * headers and MIME parts, and blocks in curl_easy_perform until the transfer ends. The result code
 * decides which signal is emitted.
 */
#include "platform/mail/clsCDOmail.h"

#include <curl/curl.h>

#include <QDateTime>
#include <QFileInfo>
#include <memory>

#include "platform/mail/Mensaje.h"

namespace zbt::mail {

namespace {

// Typed long because curl_easy_setopt is variadic and reads this option as a long.
constexpr long kSegundosConexion = 10;

// Owns what one send allocates, so each early return releases it. The handle refers to the lists
// and the MIME tree without copying them, so they must live until the transfer is over; the free
// functions accept null for those never built.
struct Curl {
  CURL* h = curl_easy_init();
  curl_slist* destinatarios = nullptr;
  curl_slist* encabezados = nullptr;
  curl_mime* partes = nullptr;
  ~Curl() {
    curl_mime_free(partes);
    curl_slist_free_all(destinatarios);
    curl_slist_free_all(encabezados);
    if (h) curl_easy_cleanup(h);
  }
};

// The append copies the string, so the temporary may go, and it returns the list head, which is
// why lista is a reference.
void Encabezado(curl_slist*& lista, const QString& nombre, const QString& valor) {
  lista = curl_slist_append(lista, (nombre + QStringLiteral(": ") + valor).toUtf8().constData());
}

}  // namespace

clsCDOmail::clsCDOmail(QObject* parent) : QObject(parent) {
  // The static makes the global setup run once per process, at the first sender constructed.
  static const bool iniciado = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  Q_UNUSED(iniciado);
}

// Returns false so that callers can report and leave in one statement.
bool clsCDOmail::fallar(const QString& descripcion, long numero) {
  emit Error(descripcion, numero);
  return false;
}

bool clsCDOmail::EnviarMail(const QString& Para, const QString& Asunto, const QString& Mensaje, const QString& Adjunto) {
  bool numerico = false;
  // The port may arrive as text or number; empty or non-numeric content fails the conversion and
  // is refused below.
  const uint puerto = Puerto.toString().trimmed().toUInt(&numerico);
  if (!numerico || puerto == 0 || puerto > 65535) return fallar(QStringLiteral("No se ha indicado el puerto del servidor"), 0);
  const auto remitente = Direcciones(de);
  const auto destinos = Direcciones(Para);
  if (!remitente || remitente->size() != 1) return fallar(QStringLiteral("La dirección del remitente no es válida: ") + de, 0);
  if (!destinos) return fallar(QStringLiteral("La dirección del destinatario no es válida: ") + Para, 0);
  if (!Adjunto.isEmpty() && !QFileInfo(Adjunto).isFile())
    return fallar(QStringLiteral("No se ha encontrado el archivo en la siguiente ruta: ") + Adjunto, 0);

  Curl c;
  if (!c.h) return fallar(QStringLiteral("No se pudo preparar el envío del correo"), 0);
  // With SSL, port 465 gives smtps, encrypted from the first byte; port 587 gives smtp, upgraded
  // by the USE_SSL option below.
  const bool implicito = SSL && puerto == 465;
  const QString url = QStringLiteral("%1://%2:%3").arg(implicito ? QStringLiteral("smtps") : QStringLiteral("smtp"), Servidor.trimmed()).arg(puerto);
  const QByteArray urlBytes = url.toUtf8();
  curl_easy_setopt(c.h, CURLOPT_URL, urlBytes.constData());
  curl_easy_setopt(c.h, CURLOPT_CONNECTTIMEOUT, kSegundosConexion);
  // Keeps libcurl from using signals for timeouts, which is unsuitable in programs with several
  // threads.
  curl_easy_setopt(c.h, CURLOPT_NOSIGNAL, 1L);
  // ALL makes the send fail when encryption cannot be had, where TRY would go on in plain text.
  curl_easy_setopt(c.h, CURLOPT_USE_SSL, SSL ? static_cast<long>(CURLUSESSL_ALL) : static_cast<long>(CURLUSESSL_NONE));
  const QByteArray ca = ArchivoCA.toLocal8Bit();
  if (!ArchivoCA.isEmpty()) curl_easy_setopt(c.h, CURLOPT_CAINFO, ca.constData());
  const QByteArray usuario = Usuario.toUtf8();
  const QByteArray clave = PassWord.toUtf8();
  if (UseAuntentificacion) {
    curl_easy_setopt(c.h, CURLOPT_USERNAME, usuario.constData());
    curl_easy_setopt(c.h, CURLOPT_PASSWORD, clave.constData());
  }
  const QByteArray desde = (QStringLiteral("<") + remitente->first() + QStringLiteral(">")).toUtf8();
  curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, desde.constData());
  // These envelope recipients decide the delivery; the To header below is only what the reader
  // sees.
  for (const QString& d : *destinos)
    c.destinatarios = curl_slist_append(c.destinatarios, (QStringLiteral("<") + d + QStringLiteral(">")).toUtf8().constData());
  curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.destinatarios);

  Encabezado(c.encabezados, QStringLiteral("Date"), QDateTime::currentDateTime().toString(Qt::RFC2822Date));
  Encabezado(c.encabezados, QStringLiteral("From"), remitente->first());
  Encabezado(c.encabezados, QStringLiteral("To"), destinos->join(QStringLiteral(", ")));
  Encabezado(c.encabezados, QStringLiteral("Subject"), TextoEncabezado(Asunto));
  curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.encabezados);

  c.partes = curl_mime_init(c.h);
  curl_mimepart* cuerpo = curl_mime_addpart(c.partes);
  const QByteArray html = Mensaje.toUtf8();
  curl_mime_data(cuerpo, html.constData(), static_cast<size_t>(html.size()));
  curl_mime_type(cuerpo, "text/html; charset=UTF-8");
  curl_mime_encoder(cuerpo, "quoted-printable");
  if (!Adjunto.isEmpty()) {
    curl_mimepart* adjunto = curl_mime_addpart(c.partes);
    const QByteArray ruta = QFileInfo(Adjunto).absoluteFilePath().toLocal8Bit();
    curl_mime_filedata(adjunto, ruta.constData());
    // Has to follow curl_mime_filedata, which sets the part's name from the path and would replace
    // the encoded one.
    curl_mime_filename(adjunto, TextoEncabezado(QFileInfo(Adjunto).fileName()).toUtf8().constData());
    curl_mime_type(adjunto, "application/octet-stream");
    curl_mime_encoder(adjunto, "base64");
  }
  curl_easy_setopt(c.h, CURLOPT_MIMEPOST, c.partes);

  char detalle[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(c.h, CURLOPT_ERRORBUFFER, detalle);
  const CURLcode r = curl_easy_perform(c.h);
  switch (r) {
    case CURLE_OK:
      emit EnvioCompleto();
      return true;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
      return fallar(QStringLiteral("Posible error : nombre del Servidor incorrecto o número de puerto incorrecto"),
                    kErrorServidorPuerto);
    case CURLE_LOGIN_DENIED:
      return fallar(QStringLiteral("Posible error : error en la el nombre de usuario, o en el password "), kErrorUsuarioClave);
    default:
      // detalle starts zeroed, so an empty first character means libcurl left no detail and its
      // general text for the code is used.
      return fallar(*detalle ? QString::fromUtf8(detalle) : QString::fromUtf8(curl_easy_strerror(r)), static_cast<long>(r));
  }
}

}  // namespace zbt::mail
