/*
 * Collects message rows from a chosen workbook into one form body, posts it with libcurl and shows
 * the answer in a browser window. Text passes two stages: URLEncode escapes the field values, then
 * enviar converts the whole body to Windows-1252 bytes just before the post. Failures travel as a
 * thrown Fallo up to sms_send or HTTPPost, which turn it into the error box. The post is
 * synchronous, so the caller waits until the answer or a timeout.
 */
#include "ZbtSMS.h"

#include <curl/curl.h>

#include <QByteArray>

#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the page is Latin-1. The five
// bytes the page leaves unassigned map to the same control codes, as the
// system's own conversion does.
constexpr char16_t kAlto1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The byte of the character in Windows-1252, or -1 outside the page.
int byte1252(char16_t c) {
  // These ranges have the same number in Unicode and in the page; the others are looked up by
  // position: U+0160 is at index 10, giving 0x8A.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kAlto1252[i] == c) return 0x80 + i;
  return -1;
}

QByteArray a1252(const QString& texto) {
  QByteArray bytes;
  bytes.reserve(texto.size());
  for (QChar c : texto) {
    const int b = byte1252(c.unicode());
    // One byte per UTF-16 unit, so a character stored as a surrogate pair becomes two question
    // marks.
    bytes.append(b < 0 ? '?' : char(b));
  }
  return bytes;
}

bool vacia(const zbt::workbook::Sheet& hoja, int fila, int columna) {
  const QVariant v = hoja.value(fila, columna);
  // A cell holding an empty string counts as empty, one holding only blanks does not.
  return !v.isValid() || v.isNull() || v.toString().isEmpty();
}

size_t guardarRespuesta(char* datos, size_t tam, size_t n, void* destino) {
  // libcurl may deliver the answer in several pieces, hence the append; returning less than the
  // size received would make it abort the transfer.
  static_cast<QByteArray*>(destino)->append(datos, qsizetype(tam * n));
  return tam * n;
}

constexpr long kErrorHoja = 9;        // no sheet by that name
constexpr long kErrorLibro = 1004;    // the workbook could not be read
constexpr long kErrorServidor = 5;    // no gateway host configured

}  // namespace

ZbtSMS::ZbtSMS()
    : ip_(zbt::settings::GetSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("SMS"), QStringLiteral("IP"))) {}

// Defined here, where Workbook is a complete type, because the header only forward-declares it and
// unique_ptr needs the full type to delete it.
ZbtSMS::~ZbtSMS() = default;

QString ZbtSMS::URLEncode(const QString& EncodeStr) {
  QString salida;
  salida.reserve(EncodeStr.size() * 3);
  for (QChar ch : EncodeStr) {
    const char16_t c = ch.unicode();
    // "%" and "+" take the places of codes 1 and 2 first, so those codes
    // themselves come out as the same escapes.
    if (c == u'%' || c == 1) {
      salida += QStringLiteral("%25");
    } else if (c == u'+' || c == 2) {
      salida += QStringLiteral("%2B");
    } else if (c == u' ') {
      salida += QLatin1Char('+');
    } else if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
      salida += ch;
    } else {
      // The escape is the page's byte, not UTF-8: "ñ" gives %F1, the euro sign %80, and a line
      // feed is padded to %0A. A character left raw here becomes "?" in a1252.
      const int b = byte1252(c);
      if (b < 0)
        salida += ch;
      else
        salida += QLatin1Char('%') + QString::number(b, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    }
  }
  return salida;
}

std::array<short, 3> ZbtSMS::search_no_null(const zbt::workbook::Sheet* hol, short start_row, short start_col,
                                            short max_empty_rows) {
  if (!hol) return {-1, -1, 0};
  int fila = start_row;
  // Counts the steps past the starting row, so a start at row 1 with a limit of 10 examines rows 1
  // to 11 at most.
  int leidas = 0;
  bool sinValor = vacia(*hol, fila, start_col);
  while (leidas < max_empty_rows && sinValor) {
    ++fila;
    ++leidas;
    sinValor = vacia(*hol, fila, start_col);
  }
  if (sinValor && leidas >= max_empty_rows) return {0, 0, 0};
  return {short(fila), start_col, 1};
}

void ZbtSMS::mostrarError(const Fallo& f) {
  zbt::ui::MessageRequest aviso;
  aviso.text = QStringLiteral("An error occured! Error number: ") + QString::number(f.numero) + QStringLiteral(" : ") +
               f.descripcion;
  zbt::ui::dialogs().message(aviso);
}

void ZbtSMS::sms_send() {
  try {
    zbt::ui::FileRequest pedido;
    pedido.title = QStringLiteral("Importar Documento");
    pedido.filter = QStringLiteral("Excel 2007-2010 (*.xlsx)|*.xlsx|Excel 97-2003 (*.xls)|*.xls");
    const zbt::ui::FileResult elegido = zbt::ui::dialogs().openFile(pedido);
    if (elegido.error != 0 || elegido.path.isEmpty())
      throw Fallo{elegido.error ? elegido.error : zbt::ui::kCancelError, QStringLiteral("Cancelado")};

    QString razon;
    std::unique_ptr<zbt::workbook::Workbook> libro = zbt::workbook::Workbook::open(elegido.path, &razon);
    if (!libro) throw Fallo{kErrorLibro, razon.isEmpty() ? QStringLiteral("No se pudo abrir el libro") : razon};
    zbt::workbook::Sheet* hoja = libro->findSheet(QStringLiteral("Munka1"));
    if (!hoja) throw Fallo{kErrorHoja, QStringLiteral("Subscript out of range")};

    // Checked before the rows are walked, so none is marked when there is no host to send to.
    if (ip_.trimmed().isEmpty())
      throw Fallo{kErrorServidor, QStringLiteral("No hay dirección del servidor de mensajes")};
    QString url = QStringLiteral("http://") + ip_;
    if (!puerto_.isEmpty()) url += QLatin1Char(':') + puerto_;
    url += QLatin1Char('/') + home_;

    const QString clave = URLEncode(password_);
    int n = 0;
    QString mensajes;
    auto hallado = search_no_null(hoja, 1, 1, 10);
    while (hallado[2] == 1) {
      const int r = hallado[0];
      const int c = hallado[1];
      // A row with a first cell but nothing beside it is passed over without using up a number, so
      // the field suffixes stay consecutive from 0 and n ends as messageCount.
      if (!vacia(*hoja, r, c + 1)) {
        const QString n_ = QString::number(n);
        auto campo = [&](const char* nombre, int columna) {
          mensajes += QLatin1Char('&') + QLatin1String(nombre) + n_ + QLatin1Char('=') +
                      URLEncode(hoja->text(r, columna));
        };
        // Columns are relative to the one searched: with c = 1 the fields come from columns 1, 2,
        // 5 and 6, and the mark goes into column 3.
        campo("recepient", c);
        campo("messageData", c + 1);
        campo("messageType", c + 4);
        campo("operator", c + 5);
        // The taken row is marked in the opened workbook only; it is never saved.
        hoja->setValue(r, c + 2, 1);
        ++n;
      }
      // Each search starts with a fresh allowance, so the walk ends only after eleven empty cells
      // in a row below the last one found.
      hallado = search_no_null(hoja, short(r + 1), short(c), 10);
    }
    // Stored before the post, so the marked workbook stays available through Libro even when the
    // sending fails; an earlier error leaves the previous one in place.
    libro_ = std::move(libro);

    // The login is encoded like every other field: a "&" or "=" in it would
    // otherwise split the form.
    const QString cuerpo = QStringLiteral("action=sendMessages&responseformat=html&format=plain&viewMode=IE&") +
                           QStringLiteral("login=") + URLEncode(user_) + QLatin1Char('&') +
                           QStringLiteral("password=") + clave + QLatin1Char('&') + QStringLiteral("_charset_=") +
                           charset_ + QLatin1Char('&') + QStringLiteral("messageCount=") + QString::number(n) +
                           mensajes;
    enviar(url, cuerpo);
  } catch (const Fallo& f) {
    mostrarError(f);
  }
}

void ZbtSMS::HTTPPost(const QString& sURL, const QString& sRequest) {
  try {
    enviar(sURL, sRequest);
  } catch (const Fallo& f) {
    mostrarError(f);
  }
}

void ZbtSMS::enviar(const QString& url, const QString& cuerpo) {
  CURL* curl = curl_easy_init();
  if (!curl) throw Fallo{long(CURLE_FAILED_INIT), QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT))};
  const QByteArray direccion = url.toUtf8();
  // libcurl does not copy the POSTFIELDS data, so this array must live until the transfer has
  // ended.
  const QByteArray datos = a1252(cuerpo);
  QByteArray respuesta;
  curl_slist* cabeceras = nullptr;
  cabeceras = curl_slist_append(cabeceras, "Content-type: application/x-www-form-urlencoded");
  cabeceras = curl_slist_append(cabeceras, "X-RADUZ-SOURCE: Raduz Excel Client;");
  curl_easy_setopt(curl, CURLOPT_URL, direccion.constData());
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, datos.constData());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(datos.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, cabeceras);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, guardarRespuesta);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &respuesta);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
  const CURLcode resultado = curl_easy_perform(curl);
  // The list and the handle are released before the result is tested, so the throw below leaks
  // neither.
  curl_slist_free_all(cabeceras);
  curl_easy_cleanup(curl);
  if (resultado != CURLE_OK) throw Fallo{long(resultado), QString::fromUtf8(curl_easy_strerror(resultado))};

  // Any answer, an error status too, is the gateway's page.
  if (!ventana_) {
    ventana_ = new QTextBrowser();
    // Closing the window deletes it and the QPointer turns null, so the next answer makes a new
    // one; a window still open is reused. It has no parent and outlives this object.
    ventana_->setAttribute(Qt::WA_DeleteOnClose);
    ventana_->setOpenExternalLinks(false);
    ventana_->resize(800, 600);
  }
  ventana_->setWindowTitle(url);
  ventana_->setHtml(QString::fromUtf8(respuesta));
  ventana_->show();
}

void ZbtSMS::Wait(int Seconds, const QString& Message) { zbt::ui::dialogs().timedMessage(Message, QString(), Seconds); }
