// The SMS sender against a stand-in gateway on loopback: the form body it
// posts from a workbook written by openpyxl, the row scan, the encoding, and
// what the user sees when the gateway fails or refuses.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Esperar.h"
#include "ZerbatSQL/tools/ZbtSMS.h"
#include "platform/settings/UserSettings.h"
#include "platform/workbook/Sheet.h"
#include "platform/workbook/Workbook.h"
#include "tests/platform/workbook/PythonFixture.h"
#include "tests/support/ScriptedDialogs.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

// The stand-in gateway: a python3 process answering in the given mode.
class Pasarela {
 public:
  // The arg calls bind to the literal, not to the joined path, so a percent sign in the folder
  // name is left alone. The first gateway in mode "ok" logs to peticiones1.ok, the next to
  // peticiones2.ok, and so on.
  Pasarela(const QString& carpeta, const QString& modo)
      : registro_(carpeta + QStringLiteral("/peticiones%1.%2").arg(++creadas_).arg(modo)) {
    proceso_.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral(ZBT_PASARELA_SMS), registro_, modo});
    // The script reports the port it listens on as its first output line. Silence until the
    // timeout, or text that is no number, leaves puerto_ at 0, which is why the tests check for a
    // port above 0 before they send.
    if (proceso_.waitForReadyRead(zbt::test::kEsperaMs)) puerto_ = proceso_.readLine().trimmed().toInt();
  }
  // The server would run on by itself, so it is killed; the wait lets the process end before its
  // QProcess member is destroyed.
  ~Pasarela() {
    proceso_.kill();
    proceso_.waitForFinished();
  }
  int puerto() const { return puerto_; }
  // The log is read afresh on each call, one JSON object a line in the order written. A log that
  // cannot be opened gives an empty list, the same as no request at all.
  QList<QJsonObject> peticiones() const {
    QList<QJsonObject> lista;
    QFile f(registro_);
    if (!f.open(QIODevice::ReadOnly)) return lista;
    // The newline that ends the log leaves an empty last piece after the split, which would
    // otherwise count as one more request.
    for (const QByteArray& linea : f.readAll().split('\n'))
      if (!linea.isEmpty()) lista << QJsonDocument::fromJson(linea).object();
    return lista;
  }

 private:
  // Shared by all gateways of the test program, because several of them can log into the same
  // folder within one test.
  static inline int creadas_ = 0;
  QString registro_;
  QProcess proceso_;
  int puerto_ = 0;
};

// A loopback port that was free a moment ago.
int puertoLibre() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t largo = sizeof a;
  int puerto = 0;
  // sin_port is still 0 from the zeroed struct, so bind lets the system pick a port and
  // getsockname reads back which one. If either call fails, the result is 0. The socket never
  // listens, so a later connection to this port is refused.
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &largo) == 0)
    puerto = ntohs(a.sin_port);
  ::close(s);
  return puerto;
}

// Writes a workbook whose sheet holds the rows (null for an empty cell).
void escribirLibro(const QString& ruta, const QString& hoja, const QJsonArray& filas) {
  // The wanted sheet comes second, after "Otra", so a reader that simply took the first sheet
  // would fail. Rows and columns count from 1, and a null value writes no cell at all instead of
  // an empty text.
  zbt::test::runPython(QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.Workbook()
wb.active.title = "Otra"
ws = wb.create_sheet(sys.argv[2])
for r, fila in enumerate(json.loads(sys.argv[3]), start=1):
    for c, v in enumerate(fila or [], start=1):
        if v is not None:
            ws.cell(row=r, column=c, value=v)
wb.save(sys.argv[1])
)"),
                       {ruta, hoja, QString::fromUtf8(QJsonDocument(filas).toJson(QJsonDocument::Compact))});
}

// Lays out one row as the sender reads it: recipient in column 1, text in 2, type in 5, operator
// in 6. Columns 3 and 4 stay empty; the sender puts its mark in column 3. An empty text becomes
// null, so that its cell is missing from the workbook.
QJsonArray fila(const QString& destino, const QString& texto, const QString& tipo = QStringLiteral("SMS:TEXT"),
                const QString& operador = QStringLiteral("op")) {
  return QJsonArray{destino, texto.isEmpty() ? QJsonValue() : QJsonValue(texto), QJsonValue(), QJsonValue(), tipo,
                    operador};
}

// Gives each test its own folder and an empty dialog script. The script is shared by the whole
// program, hence the reset before a test; an answer still waiting at the end fails it, since the
// expected dialog never opened.
class EnvioSMS : public ::testing::Test {
 protected:
  void SetUp() override { scriptedDialogs().reset(); }
  void TearDown() override { EXPECT_FALSE(scriptedDialogs().pending()); }
  // Numbers the files so that a test can hold several workbooks at once, and returns the path to
  // hand to the file dialog.
  QString libro(const QJsonArray& filas, const QString& hoja = QStringLiteral("Munka1")) {
    const QString ruta = dir_.filePath(QStringLiteral("mensajes%1.xlsx").arg(++libros_));
    escribirLibro(ruta, hoja, filas);
    return ruta;
  }
  QTemporaryDir dir_;
  int libros_ = 0;
};

TEST_F(EnvioSMS, TheWorkbookRowsArriveAsOneEncodedFormPostAndTheAnswerPageIsShown) {
  Pasarela pasarela(dir_.path(), QStringLiteral("ok"));
  ASSERT_GT(pasarela.puerto(), 0);
  // Mixes letters outside ASCII, a line break and the characters that have a meaning of their own
  // in a form body (&, =, +, %), so that a missed escape would split or alter a field.
  const QString multilinea = QStringLiteral("Línea uno ñ\nDos: {X} [X]; -- 'q' \"d\" a=b&c? 100%");
  QJsonArray filas{fila(QStringLiteral("3001112233"), QStringLiteral("Hola 50% + IVA")),
                   fila(QStringLiteral("3009999999"), QString()),  // no text: passed over
                   fila(QStringLiteral("+57 300"), multilinea, QStringLiteral("SMS:TEXT"), QStringLiteral("op&=1"))};
  // The sheet is written in capitals and looked up below as "Munka1": the name must match whatever
  // its case.
  scriptedDialogs().openPath(libro(filas, QStringLiteral("MUNKA1")));

  ZbtSMS sms;
  sms.setIP(QStringLiteral("127.0.0.1"));
  sms.setPuertoOut(QString::number(pasarela.puerto()));
  sms.setUser(QStringLiteral("us&r=1"));
  sms.setPassWord(QStringLiteral("p=a&ss%"));
  sms.sms_send();

  const auto peticiones = pasarela.peticiones();
  ASSERT_EQ(peticiones.size(), 1);
  const QJsonObject p = peticiones.first();
  EXPECT_EQ(p[QStringLiteral("path")].toString(), QStringLiteral("/raduz"));
  EXPECT_EQ(p[QStringLiteral("type")].toString(), QStringLiteral("application/x-www-form-urlencoded"));
  EXPECT_EQ(p[QStringLiteral("source")].toString(), QStringLiteral("Raduz Excel Client;"));
  // Messages are numbered by those sent, not by sheet row: row 2 is passed over, so row 3 becomes
  // recepient1 and messageCount is 2. A space turns into a plus sign and a real plus into %2B,
  // hence "+57 300" gives %2B57+300. Login and password are escaped the same way.
  const QString esperado =
      QStringLiteral("action=sendMessages&responseformat=html&format=plain&viewMode=IE&login=us%26r%3D1"
                     "&password=p%3Da%26ss%25&_charset_=windows-1250&messageCount=2"
                     "&recepient0=3001112233&messageData0=Hola+50%25+%2B+IVA&messageType0=SMS%3ATEXT&operator0=op"
                     "&recepient1=%2B57+300"
                     "&messageData1=L%EDnea+uno+%F1%0ADos%3A+%7BX%7D+%5BX%5D%3B+%2D%2D+%27q%27+%22d%22+a%3Db%26c%3F+100%25"
                     "&messageType1=SMS%3ATEXT&operator1=op%26%3D1");
  EXPECT_EQ(p[QStringLiteral("body")].toString(), esperado);

  // The taken rows are marked in the workbook as read, not on disk.
  ASSERT_NE(sms.Libro(), nullptr);
  const zbt::workbook::Sheet* hoja = sms.Libro()->findSheet(QStringLiteral("Munka1"));
  ASSERT_NE(hoja, nullptr);
  EXPECT_EQ(hoja->value(1, 3).toInt(), 1);
  // The skipped row may have an empty cell or another value here, just not the mark 1.
  EXPECT_FALSE(hoja->value(2, 3).isValid() && hoja->value(2, 3).toInt() == 1);
  EXPECT_EQ(hoja->value(3, 3).toInt(), 1);

  ASSERT_NE(sms.VentanaRespuesta(), nullptr);
  EXPECT_TRUE(sms.VentanaRespuesta()->toPlainText().contains(QStringLiteral("Pasarela 200")));
  EXPECT_EQ(sms.VentanaRespuesta()->windowTitle(),
            QStringLiteral("http://127.0.0.1:%1/raduz").arg(pasarela.puerto()));
}

TEST_F(EnvioSMS, AnEmptyPortLeavesItOutOfTheAddressAndAChangedPortReachesTheNextRequest) {
  Pasarela pasarela(dir_.path(), QStringLiteral("ok"));
  ASSERT_GT(pasarela.puerto(), 0);
  // One row without cells: the sheet exists but the scan finds no recipient. The request goes out
  // all the same, with a count of 0.
  const QString ruta = libro(QJsonArray{QJsonArray{}});  // column 1 empty in rows 1 to 11
  ZbtSMS sms;
  sms.setHome(QStringLiteral("gw"));
  // With no port of its own the host's written port is the only one in the address.
  sms.setIP(QStringLiteral("127.0.0.1:%1").arg(pasarela.puerto()));
  sms.setPuertoOut(QString());
  // Each send opens the file dialog again, so the path is queued once before every call.
  scriptedDialogs().openPath(ruta);
  sms.sms_send();
  EXPECT_EQ(sms.VentanaRespuesta()->windowTitle(), QStringLiteral("http://127.0.0.1:%1/gw").arg(pasarela.puerto()));

  // The same object now takes host and port apart. Both forms lead to the same gateway, so its log
  // must hold two requests.
  sms.setIP(QStringLiteral("127.0.0.1"));
  sms.setPuertoOut(QString::number(pasarela.puerto()));
  scriptedDialogs().openPath(ruta);
  sms.sms_send();
  const auto peticiones = pasarela.peticiones();
  ASSERT_EQ(peticiones.size(), 2);
  for (const QJsonObject& p : peticiones) {
    EXPECT_EQ(p[QStringLiteral("path")].toString(), QStringLiteral("/gw"));
    // The count ends the body when there are no messages; no recipient field follows it.
    EXPECT_TRUE(p[QStringLiteral("body")].toString().endsWith(QStringLiteral("&messageCount=0")))
        << p[QStringLiteral("body")].toString().toStdString();
  }
}

TEST_F(EnvioSMS, TheGatewayHostIsAPerUserSettingWithNoBuiltInValue) {
  const QString app = QStringLiteral("ZerbatSQL"), seccion = QStringLiteral("SMS");
  // The test changes the real setting of the user running it, so the value is kept here and put
  // back at the end. The checks in between are EXPECT, which do not leave the test early and skip
  // that step.
  const QString antes = zbt::settings::GetSetting(app, seccion, QStringLiteral("IP"));
  zbt::settings::DeleteSetting(app, seccion, QStringLiteral("IP"));
  EXPECT_EQ(ZbtSMS().IP(), QString());
  zbt::settings::SaveSetting(app, seccion, QStringLiteral("IP"), QStringLiteral("10.1.2.3"));
  ZbtSMS sms;
  EXPECT_EQ(sms.IP(), QStringLiteral("10.1.2.3"));
  EXPECT_EQ(sms.PuertoOut(), QStringLiteral("9501"));
  EXPECT_EQ(sms.Home(), QStringLiteral("raduz"));
  EXPECT_EQ(sms.SysCharset(), QStringLiteral("windows-1250"));
  // An empty earlier value is taken as no setting, and the key is removed.
  if (antes.isEmpty())
    zbt::settings::DeleteSetting(app, seccion, QStringLiteral("IP"));
  else
    zbt::settings::SaveSetting(app, seccion, QStringLiteral("IP"), antes);
}

TEST_F(EnvioSMS, TheScanOfColumnOneGoesOnOverTenEmptyRowsAndEndsAtEleven) {
  struct Caso {
    const char* nombre;
    // After row 3 the search starts at row 4. With the next recipient in row 14, rows 4 to 13 are
    // ten empty ones and it is found; in row 15 there are eleven, so the scan stops and row 16 is
    // not reached either.
    QList<int> llenas;     // rows with a recipient in column 1
    QList<int> tomadas;    // rows the scan reaches, in order
  };
  const Caso casos[] = {
      {"ten empty rows between", {1, 2, 3, 14}, {1, 2, 3, 14}},
      {"eleven empty rows between", {1, 2, 3, 15, 16}, {1, 2, 3}},
      {"rows one to eleven empty", {12}, {}},
      {"rows one to ten empty", {11}, {11}},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    zbt::workbook::Sheet hoja(QStringLiteral("Munka1"));
    for (int r : caso.llenas) hoja.setValue(r, 1, QStringLiteral("300%1").arg(r));
    QList<int> tomadas;
    // The result holds row, column and a found flag of 1. The arguments after the sheet are the
    // first row to look at, the column, and how many empty rows may be passed over.
    auto h = ZbtSMS::search_no_null(&hoja, 1, 1, 10);
    while (h[2] == 1) {
      EXPECT_EQ(h[1], 1);
      tomadas << h[0];
      // Starting one below the row just found moves the scan on and begins a new count of empty
      // rows; starting at the same row would find it for ever.
      h = ZbtSMS::search_no_null(&hoja, short(h[0] + 1), 1, 10);
    }
    EXPECT_EQ(tomadas, caso.tomadas);
    EXPECT_EQ(h[0], 0);
  }
  // Without a sheet the row and column are -1, unlike the 0 of an ended scan, but the flag is 0 in
  // both, so a loop on the flag stops either way.
  const auto sinHoja = ZbtSMS::search_no_null(nullptr, 1, 1, 10);
  EXPECT_EQ(sinHoja, (std::array<short, 3>{-1, -1, 0}));
}

TEST_F(EnvioSMS, FormEncodingFollowsTheWindows1252CodePage) {
  const struct {
    // QString instead of const char*, because one entry holds character 0, which would end a C
    // string. Text that already looks encoded is encoded again: %25 gives %2525.
    QString entrada, salida;
  } casos[] = {
      {QStringLiteral("Hola 50% + IVA"), QStringLiteral("Hola+50%25+%2B+IVA")},
      {QStringLiteral("a,b.c"), QStringLiteral("a%2Cb%2Ec")},
      {QStringLiteral("ñÑ€"), QStringLiteral("%F1%D1%80")},
      {QStringLiteral("{X} [X]; --"), QStringLiteral("%7BX%7D+%5BX%5D%3B+%2D%2D")},
      {QStringLiteral("dos\r\nlíneas\t"), QStringLiteral("dos%0D%0Al%EDneas%09")},
      {QStringLiteral("'\"&=?/"), QStringLiteral("%27%22%26%3D%3F%2F")},
      {QStringLiteral("日本 ok"), QStringLiteral("日本+ok")},  // outside the page: left as it is
      {QString(QChar(0)) + QChar(1) + QChar(2), QStringLiteral("%00%25%2B")},
      {QStringLiteral("%25"), QStringLiteral("%2525")},
      {QString(), QString()},
  };
  for (const auto& c : casos) EXPECT_EQ(ZbtSMS::URLEncode(c.entrada), c.salida) << c.entrada.toStdString();
}

TEST_F(EnvioSMS, FailuresShowTheErrorBoxAndSendNothingWhileAnyAnswerIsShownAsThePage) {
  const QString bueno = libro(QJsonArray{fila(QStringLiteral("3001"), QStringLiteral("uno"))});
  const QString sinHoja = libro(QJsonArray{fila(QStringLiteral("3001"), QStringLiteral("uno"))}, QStringLiteral("Hoja1"));
  // Used as the port whenever a case runs without a gateway, to provoke the refused connection.
  const int cerrado = puertoLibre();  // nobody listens there
  ASSERT_GT(cerrado, 0);

  struct Caso {
    const char* nombre;
    QString modo;       // the gateway's behaviour, "" for no gateway at all
    QString ip;
    QString archivo;    // "" cancels the file dialog
    QString aviso;      // expected in the error box; "" for none
    QString pagina;     // expected on the answer page
    // Requests the gateway must have logged; not checked when the case has no gateway.
    int enviadas;
  };
  const Caso casos[] = {
      {"cancelled dialog", QStringLiteral("ok"), QStringLiteral("127.0.0.1"), QString(),
       QStringLiteral("An error occured! Error number: 32755 : "), QString(), 0},
      {"no sheet Munka1", QStringLiteral("ok"), QStringLiteral("127.0.0.1"), sinHoja,
       QStringLiteral("An error occured! Error number: 9 : "), QString(), 0},
      {"no gateway host", QStringLiteral("ok"), QString(), bueno, QStringLiteral("An error occured! Error number: 5 : "),
       QString(), 0},
      {"connection refused", QString(), QStringLiteral("127.0.0.1"), bueno,
       QStringLiteral("An error occured! Error number: 7 : "), QString(), 0},
      {"connection dropped mid-answer", QStringLiteral("drop"), QStringLiteral("127.0.0.1"), bueno,
       QStringLiteral("An error occured! Error number: 18 : "), QString(), 1},
      {"gateway error status", QStringLiteral("500"), QStringLiteral("127.0.0.1"), bueno, QString(),
       QStringLiteral("Pasarela 500"), 1},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    // Lives for one round of the loop, so each case gets its own process, port and log.
    std::unique_ptr<Pasarela> pasarela;
    if (!caso.modo.isEmpty()) pasarela = std::make_unique<Pasarela>(dir_.path(), caso.modo);
    // A new sender for each case: an answer window left from an earlier one would spoil the null
    // check below.
    ZbtSMS sms;
    sms.setIP(caso.ip);
    sms.setPuertoOut(QString::number(pasarela ? pasarela->puerto() : cerrado));
    if (caso.archivo.isEmpty())
      scriptedDialogs().cancelFile();
    else
      scriptedDialogs().openPath(caso.archivo);
    if (!caso.aviso.isEmpty()) scriptedDialogs().answer(Answer::Ok, caso.aviso);
    sms.sms_send();
    // TearDown checks this too, but here the failure carries the name of the case.
    EXPECT_FALSE(scriptedDialogs().pending());
    // A connection dropped mid-answer still counts one request, as the gateway had received it
    // before the error box appeared.
    if (pasarela) EXPECT_EQ(pasarela->peticiones().size(), caso.enviadas);
    // The window exists only after an answer came. Status 500 is an answer as well: its page is
    // shown and no error box is expected.
    if (caso.pagina.isEmpty()) {
      EXPECT_EQ(sms.VentanaRespuesta(), nullptr);
    } else {
      ASSERT_NE(sms.VentanaRespuesta(), nullptr);
      EXPECT_TRUE(sms.VentanaRespuesta()->toPlainText().contains(caso.pagina));
    }
  }
}

TEST_F(EnvioSMS, WaitShowsItsMessageInABoxWithoutTitleThatClosesItself) {
  const QString mensaje = QStringLiteral("Enviando 50% + IVA;\n{X} [X] -- 'ñ'");
  // Scripts the box as running out of time, with no button pressed.
  scriptedDialogs().timedOut(mensaje);
  ZbtSMS::Wait(5, mensaje);
  ASSERT_EQ(scriptedDialogs().prompts().size(), 1);
  const auto& caja = scriptedDialogs().prompts().first();
  EXPECT_EQ(caja.kind, zbt::ui::PromptKind::Timed);
  EXPECT_EQ(caja.title, QString());
  // For a timed box this field records the seconds asked for, here the 5 given to Wait.
  EXPECT_EQ(caja.buttons, QStringLiteral("5"));
}

}  // namespace
