#pragma once
// Sends the rows of a workbook as SMS messages through the HTTP interface of
// an SMS gateway: the user picks the workbook, the message rows of its sheet
// "Munka1" are taken, all of them go in one form post, and the gateway's
// answer page is left on screen. Nothing of the program opens it.
#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <array>
#include <memory>

namespace zbt::workbook {
class Sheet;
class Workbook;
}  // namespace zbt::workbook

class ZbtSMS {
 public:
  // IP comes from the per-user setting "SMS"/"IP" of the program; there is no
  // built-in gateway host.
  ZbtSMS();
  ~ZbtSMS();

  QString IP() const { return ip_; }
  void setIP(const QString& v) { ip_ = v; }
  QString PuertoOut() const { return puerto_; }
  void setPuertoOut(const QString& v) { puerto_ = v; }
  QString Home() const { return home_; }
  void setHome(const QString& v) { home_ = v; }
  QString User() const { return user_; }
  void setUser(const QString& v) { user_ = v; }
  QString PassWord() const { return password_; }
  void setPassWord(const QString& v) { password_ = v; }
  QString SysCharset() const { return charset_; }
  void setSysCharset(const QString& v) { charset_ = v; }

  // The whole sending: workbook, rows, one post. Every error ends it with
  // the error box; an error before the post sends nothing.
  void sms_send();

  // From (start_row, start_col) down the column to the first non-empty cell,
  // giving up after max_empty_rows further empty rows: {row, column, 1} when
  // found, {0, 0, 0} when not, {-1, -1, 0} without a sheet.
  static std::array<short, 3> search_no_null(const zbt::workbook::Sheet* hol, short start_row, short start_col,
                                             short max_empty_rows);

  // Form-body encoding over the Windows-1252 code page: basic Latin letters
  // and digits stay, the blank becomes "+", every other character of the code
  // page its "%XX" escape; characters outside the code page stay as they are.
  static QString URLEncode(const QString& EncodeStr);

  // Posts the form body to the address and shows the answer page. A transport
  // failure (refused, dropped) gives the error box with libcurl's number and text.
  void HTTPPost(const QString& sURL, const QString& sRequest);

  // Message in an information box without a title of its own that closes by
  // itself after the given seconds.
  static void Wait(int Seconds, const QString& Message);

  // The workbook the last sending read (its marks are kept only here) and the
  // window showing the gateway's last answer.
  zbt::workbook::Workbook* Libro() const { return libro_.get(); }
  QTextBrowser* VentanaRespuesta() const { return ventana_; }

 private:
  struct Fallo {
    long numero;
    QString descripcion;
  };
  void enviar(const QString& url, const QString& cuerpo);  // throws Fallo
  static void mostrarError(const Fallo& f);

  QString ip_;
  QString puerto_ = QStringLiteral("9501");
  QString home_ = QStringLiteral("raduz");
  QString user_;
  QString password_;
  QString charset_ = QStringLiteral("windows-1250");
  std::unique_ptr<zbt::workbook::Workbook> libro_;
  QPointer<QTextBrowser> ventana_;
};
