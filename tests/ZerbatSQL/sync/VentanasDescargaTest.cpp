// The configuration download and the server import windows, offscreen, on
// the company of the session and a configuration database on the second
// server read through an account that may only read it.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sync/Descargas.h"
#include "ZerbatSQL/sync/RegistroSync.h"
#include "ZerbatSQL/sync/SincMenu.h"
#include "ZerbatSQL/sync/ZbtSincro.h"
#include "ZerbatSQL/sync/dlgActualizar.h"
#include "ZerbatSQL/sync/dlgSincro.h"
#include "platform/settings/UserSettings.h"
#include "tests/ZerbatSQL/sync/PruebaConfiguracion.h"

namespace zbt::test {
namespace {

// Line breaks, braces, brackets, quotes, a semicolon and dashes all have a meaning in SQL or in a
// parser on the way, so this text shows whether a form is copied unchanged.
const QString kForm = QStringLiteral("[GENERAL]\r\nTitulo = {X} [X]; -- 'uno'\r\n[FINSECCION]");

// Opens the two download windows on a prepared company and checks what reaches its tables. SetUp
// fills the global program and session data the windows read, Configuracion lays out matching rows
// on both servers, and Ventana returns a connected download window. Empresa takes a snapshot of
// the company, so a refused or stopped download can be compared with the state before it.
// Configuracion has to come before the snapshot, since it changes the company's own tables.
class VentanasDescargaTest : public PruebaConfiguracion {
 protected:
  void SetUp() override {
    PruebaConfiguracion::SetUp();
    // A skip or a fatal failure in the base SetUp only returns from that method, so it is tested
    // here before the servers are used.
    if (IsSkipped() || HasFatalFailure()) return;
    RegistrarVentanasSync();
    auto& p = Programa();
    p.ServidorBD = server_->host;
    p.NombreBaseDatos = db_->name();
    // With no session year, the year of AnioBD is the one left to fill {AAAA}: the import test
    // expects a{AAAA}_{AAAA} to become a2009_2009.
    p.AnioSesion.clear();
    p.AnioBD = QStringLiteral("2009");
    p.PuertoBD = QString::number(server_->port);
    p.DireccionSoporte = otro_->host;
    p.NombreTablaForms = QStringLiteral("forms350");
    p.NombreTablaReportes = QStringLiteral("rpts32");
    p.NombreTablaVistas = QStringLiteral("vistas350");
    p.NombreTablaScript = QStringLiteral("script350");
    auto& s = SesionActual();
    // The company type decides which menup rows apply: type 2 is in the Usos lists '1,2' and '2'
    // but not in '3'.
    s.CodTipoEmpresa = 2;
    s.NivelUsuario = 5;
    const QString app = QStringLiteral("ZerbatSQL");
    // The first entry names the account to read with, and the second is stored under that
    // account's own name. Ventana checks that the window picked the account up.
    settings::SaveSetting(app, QStringLiteral("CuentasServidor"), QStringLiteral("CuentaConfiguracion"), lector_);
    settings::SaveSetting(app, QStringLiteral("CuentasServidor"), lector_, QStringLiteral("solo;lee'--"));
  }

  // The configuration server's reference rows, and company rows that a
  // download updates, keeps or clears.
  void Configuracion() {
    // F2 is for company type 3 only, so neither it nor its menu item 01.02 may arrive. Quotes in
    // the form text are doubled to fit the SQL literal and are stored as single ones. Script 1
    // would drop the table hecho if it ran, script 2 must fail because its table does not exist,
    // and script 3 leaves a row as proof that it ran.
    Remoto({QStringLiteral("DELETE FROM menup"), QStringLiteral("DELETE FROM menu"), QStringLiteral("DELETE FROM forms350"),
            QStringLiteral("DELETE FROM vistas350"), QStringLiteral("DELETE FROM script350"),
            QStringLiteral("INSERT INTO menup (CodForm, Titulo, Usos) VALUES ('F1', 'Factura', '1,2'), ('F2', 'Otro "
                           "tipo', '3'), ('F3', 'Multi; --', '2')"),
            QStringLiteral("INSERT INTO menu (IdItem, CodForm, Titulo, Tipo) VALUES ('01', '', 'Ventas', 'MOD'), "
                           "('01.01', 'F1', 'Factura', 'OPC'), ('01.02', 'F2', 'No', 'OPC'), ('01.03', 'F3', "
                           "'Multi; --', 'OPC')"),
            QStringLiteral("INSERT INTO permisos_especiales (Codigo, Descripcion, NivelReq) VALUES ('P1', 'Anular "
                           "[X]', 5)"),
            QStringLiteral("INSERT INTO forms350 (CodForm, Titulo, form) VALUES ('FRM1', 'Nuevo', '%1'), ('FRM2', "
                           "'Dos', 'b')").arg(QString(kForm).replace(QLatin1String("'"), QLatin1String("''"))),
            QStringLiteral("INSERT INTO rpts32 (ID, NombreBase, Titulo, Fecha, rpt) VALUES ('R1', 'b', 't', "
                           "'2009-01-31', 'r')"),
            QStringLiteral("INSERT INTO vistas350 (ID, Titulo, vista) VALUES ('V1', 'Vista', 'v')"),
            QStringLiteral("INSERT INTO script350 (ID, Comentario, Sentencia, Pendiente) VALUES (1, 'nuevo texto', "
                           "'DROP TABLE hecho;', -1), (2, 'falla', 'INSERT INTO no_existe VALUES (1);', -1), (3, "
                           "'inserta', 'INSERT INTO hecho VALUES (''{X};--'');', -1)")});
    // The missing VerEnMenu column and rpts32 table have to be created by the download. F9, OBS
    // and V0 do not exist on the server and must go. P1 carries a level and a permitted user set
    // by the company, which must survive, and script 1 is already marked as run.
    Preparar({QStringLiteral("ALTER TABLE menup DROP COLUMN VerEnMenu"), QStringLiteral("DROP TABLE rpts32"),
              QStringLiteral("CREATE TABLE hecho (v varchar(50))"),
              QStringLiteral("INSERT INTO menup (CodForm, Titulo, Usos, Sinc) VALUES ('F1', 'viejo', '2', 0), ('F9', "
                             "'obsoleto', '2', 0)"),
              QStringLiteral("INSERT INTO menu (IdItem, CodForm, Titulo, Tipo) VALUES ('99', 'F9', 'Viejo', 'OPC')"),
              QStringLiteral("INSERT INTO permisos_especiales (Codigo, Descripcion, NivelReq, UsuariosPermitidos) "
                             "VALUES ('P1', 'vieja', 1, 'ANA')"),
              QStringLiteral("INSERT INTO forms350 (CodForm, Titulo, form) VALUES ('FRM1', 'viejo', 'a'), ('OBS', "
                             "'obsoleto', 'x')"),
              QStringLiteral("INSERT INTO vistas350 (ID, Titulo, vista) VALUES ('V0', 'obsoleta', 'x')"),
              QStringLiteral("INSERT INTO script350 (ID, Comentario, Sentencia, Pendiente) VALUES (1, 'corrido', "
                             "'SELECT 1;', 0)")});
  }

  std::unique_ptr<dlgActualizar> Ventana() {
    std::unique_ptr<dlgActualizar> w(
        qobject_cast<dlgActualizar*>(CrearVentana(QStringLiteral("dlgActualizar"), ContextoDeSesion())));
    EXPECT_TRUE(w);
    if (!w) return w;
    // The default database name is checked first and then replaced, which has to happen before the
    // click on CmdConnect so that the connection goes to the scratch database.
    EXPECT_EQ(w->sm()->NombreBD_R, QStringLiteral("cfgrefzbt35"));
    EXPECT_EQ(w->sm()->Usuario_R, lector_);
    w->sm()->NombreBD_R = cfg_->name();  // the scratch configuration database
    w->show();
    QTest::mouseClick(w->CmdConnect, Qt::LeftButton);
    EXPECT_TRUE(w->CmdAct->isEnabled());
    return w;
  }

  // Gives one string per table, with its rows joined by a slash, so two snapshots compare with a
  // single equality. rpts32 cannot be read here because Configuracion drops it from the company.
  QStringList Empresa() {
    QStringList t;
    for (const char* s : {"SELECT CodForm, Titulo, Sinc FROM menup ORDER BY CodForm",
                          "SELECT IdItem, Titulo FROM menu ORDER BY IdItem",
                          "SELECT Codigo, Descripcion, NivelReq FROM permisos_especiales ORDER BY Codigo",
                          "SELECT CodForm, Titulo, form FROM forms350 ORDER BY CodForm",
                          "SELECT ID, Titulo FROM vistas350 ORDER BY ID"})
      t << sql_->rows(QLatin1String(s)).join(QLatin1Char('/'));
    return t;
  }
};

TEST_F(VentanasDescargaTest, ADownloadBringsTheCompanyUpToDateAndRunsConfirmedScripts) {
  Configuracion();
  auto w = Ventana();
  ASSERT_TRUE(w);
  // The level-5 user reads what each pending script does before he says Yes.
  dialogos().answer(ui::Answer::Yes, QStringLiteral("2 - falla:\r\nINSERT INTO no_existe VALUES (1);\r\n\r\n3 - inserta:\r\n"
                                                    "INSERT INTO hecho VALUES ('{X};--');\r\n\r\n¿Desea ejecutarlos"));
  // Choice 0 lets the run go on after the failure: script 3 is still executed and the completion
  // message follows.
  dialogos().choose(0, QStringLiteral("Ocurrio un error ejecutando el scrit No. 2"));
  dialogos().answer(ui::Answer::Ok, QStringLiteral("Se ha completado la Actualizacion"));
  QTest::mouseClick(w->CmdAct, Qt::LeftButton);
  EXPECT_TRUE(w->cmdCerrar->isEnabled());
  EXPECT_TRUE(w->CmdAct->isEnabled());
  // F1 is updated and its Sinc goes from 0 to -1, F3 is added, F2 is left out for its type and F9
  // is removed. Selecting VerEnMenu also proves that the column is back.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT CodForm, Titulo, Sinc, VerEnMenu FROM menup ORDER BY CodForm")),
            (QStringList{QStringLiteral("F1|Factura|-1|1"), QStringLiteral("F3|Multi; --|-1|1")}));
  // The heading 01 has no form code and is kept, while 01.02 is left out along with its form F2.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT IdItem FROM menu ORDER BY IdItem")),
            (QStringList{QStringLiteral("01"), QStringLiteral("01.01"), QStringLiteral("01.03")}));
  // Only the description comes from the server. The level stays at the company's 1 instead of the
  // server's 5, and ANA is still permitted.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT Descripcion, NivelReq, UsuariosPermitidos FROM permisos_especiales "
                                      "WHERE Codigo = 'P1'")),
            QStringList{QStringLiteral("Anular [X]|1|ANA")});
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT CodForm, form FROM forms350 ORDER BY CodForm")),
            (QStringList{QStringLiteral("FRM1|") + kForm, QStringLiteral("FRM2|b")}));
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT ID FROM rpts32")), QStringList{QStringLiteral("R1")});
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT ID FROM vistas350")), QStringList{QStringLiteral("V1")});
  // Script 1 keeps the company's comment and its 0 although the server has it pending, so it was
  // not run again. The failed script 2 stays pending at -1 and can be offered another time.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT ID, Comentario, Pendiente FROM script350 ORDER BY ID")),
            (QStringList{QStringLiteral("1|corrido|0"), QStringLiteral("2|falla|-1"), QStringLiteral("3|inserta|0")}));
  // This row also shows that hecho still exists, which it would not if script 1 had run.
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT v FROM hecho")), QStringList{QStringLiteral("{X};--")});
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    w->grab().save(QDir(capturas).filePath("dlgActualizar.png"));
}

// The download writes the rows whose SQL every session runs: a user below
// level 4 (a shared account of the server, whose password ships with the
// program) is told why it is not his, and nothing changes.
TEST_F(VentanasDescargaTest, BelowLevelFourTheDownloadIsRefusedWithItsReason) {
  Configuracion();
  const QStringList antes = Empresa();
  auto w = Ventana();
  ASSERT_TRUE(w);
  // The level is lowered after the window has connected, so the refusal comes from the click on
  // CmdAct, which looks at the session at that moment.
  SesionActual().NivelUsuario = 3;
  dialogos().answer(ui::Answer::Ok, QString::fromUtf8("Esta actualización es para usuarios de nivel 4 o 5"));
  QTest::mouseClick(w->CmdAct, Qt::LeftButton);
  EXPECT_TRUE(w->CmdAct->isEnabled());
  EXPECT_EQ(Empresa(), antes);
}

// An empty forms table on the server, Esc answered Yes during the forms copy
// and a connection killed mid-copy each roll the first transaction back.
TEST_F(VentanasDescargaTest, AStoppedDownloadLeavesTheCompanyAsBefore) {
  Configuracion();
  const QStringList antes = Empresa();
  enum class Fin { Vacia, Esc, Kill };
  // The order of the endings matters: the first sets the full forms table aside and leaves an
  // empty one, the second puts the full one back, and the third relies on it being there.
  for (Fin fin : {Fin::Vacia, Fin::Esc, Fin::Kill}) {
    SCOPED_TRACE(static_cast<int>(fin));
    if (fin == Fin::Vacia) Remoto({QStringLiteral("RENAME TABLE forms350 TO forms350_lleno"),
                                   QStringLiteral("CREATE TABLE forms350 LIKE forms350_lleno")});
    if (fin == Fin::Esc) Remoto({QStringLiteral("DROP TABLE forms350"), QStringLiteral("RENAME TABLE forms350_lleno TO forms350")});
    auto w = Ventana();
    ASSERT_TRUE(w);
    QString grupo;
    // ItemGrupo carries only a row number, so the name of the table being copied is kept from
    // InicioGrupo.
    QObject::connect(w->sm(), &CopiaTablas::InicioGrupo, [&](const QString& g, long) { grupo = g; });
    QObject::connect(w->sm(), &CopiaTablas::ItemGrupo, [&](long n) {
      // The server has two forms, so row 2 is reached with the first one already handled. With the
      // empty table this point is never reached.
      if (grupo != QLatin1String("forms350") || n != 2) return;
      if (fin == Fin::Esc) {
        dialogos().answer(ui::Answer::Yes, QStringLiteral("¿Desea cancelar el proceso de Sincronizacion?"));
        QTest::keyClick(w.get(), Qt::Key_Escape);
      }
      if (fin == Fin::Kill) {
        dialogos().choose(0, QStringLiteral("Ocurrio el error"));  // Abortar
        // The KILL goes through the test's own connection and ends the window's local one, so sql_
        // can still read the company afterwards. A failed ASSERT here leaves only the lambda, not
        // the test.
        ASSERT_TRUE(sql_->exec(QStringLiteral("KILL ") + w->sm()->EntornoDatosL().ConectionID()));
      }
    });
    QTest::mouseClick(w->CmdAct, Qt::LeftButton);
    EXPECT_TRUE(w->CmdConnect->isEnabled());
    EXPECT_TRUE(w->cmdCerrar->isEnabled());
    // Tables handled before the forms are in the snapshot too, so a partly committed copy would
    // show up here.
    EXPECT_EQ(Empresa(), antes);
  }
}

TEST_F(VentanasDescargaTest, TheServerImportListsItsAddressesAndConnects) {
  // The list is expected in the order LAN, WAN, VPN whatever the order in the block: the second
  // case writes VPN first and finds it last. A null bloque stands for a company with no such
  // option.
  const struct {
    const char* bloque;
    QStringList lista;
    const char* base;
  } casos[] = {
      {"IP_VPN = 10.8.0.1\r\nBaseDatos = emp", {"Conexion VPN - 10.8.0.1"}, "emp"},
      {"IP_VPN = 10.8.0.1\r\nIP_WAN = zerbat.example.com\r\nIP_LAN = 192.168.1.5\r\nBaseDatos = a{AAAA}_{AAAA}",
       {"Conexion LAN - 192.168.1.5", "Conexion WAN - zerbat.example.com", "Conexion VPN - 10.8.0.1"},
       "a2009_2009"},
      {nullptr, {}, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.bloque ? c.bloque : "sin bloque");
    // Each case starts without the row of the previous one, which the last case needs in order to
    // find nothing.
    Preparar({QStringLiteral("DELETE FROM configuracion WHERE Opcion = 'OPCIONES_SINCRO'")});
    if (c.bloque)
      Preparar({QStringLiteral("INSERT INTO configuracion (Opcion, Descripcion, datos) VALUES ('OPCIONES_SINCRO', "
                               "'', '[OPCIONES_SINCRO]\r\n%1\r\n[FINSECCION]')").arg(QLatin1String(c.bloque))});
    else
      dialogos().answer(ui::Answer::Ok, QStringLiteral("No se podido obtener Informacion para Sincronizar"));
    // The window reads the block while it is being created, so the answer for a missing one is
    // queued beforehand.
    std::unique_ptr<dlgSincro> w(qobject_cast<dlgSincro*>(CrearVentana(QStringLiteral("dlgSincro"), ContextoDeSesion())));
    ASSERT_TRUE(w);
    QStringList lista;
    for (int i = 0; i < w->CmbIP->count(); ++i) lista << w->CmbIP->itemText(i);
    EXPECT_EQ(lista, c.lista);
    EXPECT_EQ(w->ms()->NombreBD_R, QLatin1String(c.base));
    if (!c.lista.isEmpty()) {
      // The first entry is in force without any selection, and the host is the part after " - ".
      // Choosing the last entry must then change the host as well; with a single entry both checks
      // expect the same one.
      EXPECT_EQ(w->ms()->Host_R, c.lista.front().section(QStringLiteral(" - "), 1));
      w->CmbIP->setCurrentIndex(static_cast<int>(c.lista.size()) - 1);
      EXPECT_EQ(w->ms()->Host_R, c.lista.back().section(QStringLiteral(" - "), 1));
    }
    if (!c.bloque) {
      dialogos().answer(ui::Answer::Ok, QStringLiteral("No se pudo establecer conexión"));
      QTest::mouseClick(w->CmdConnect, Qt::LeftButton);
      EXPECT_FALSE(w->lblState->isVisible());
      EXPECT_FALSE(w->CmdAct->isEnabled());
    }
  }

  // A block naming the configuration server: the connection, "Actualizar..."
  // and Esc, then the window closed with the connection's transaction undone.
  Preparar({QStringLiteral("REPLACE INTO configuracion (Opcion, Descripcion, datos) VALUES ('OPCIONES_SINCRO', '', "
                           "'[OPCIONES_SINCRO]\r\nIP_LAN = %1\r\nBaseDatos = %2\r\n[FINSECCION]')")
                .arg(otro_->host, cfg_->name())});
  std::unique_ptr<dlgSincro> w(qobject_cast<dlgSincro*>(CrearVentana(QStringLiteral("dlgSincro"), ContextoDeSesion())));
  ASSERT_TRUE(w);
  w->show();
  QTest::keyClick(w.get(), Qt::Key_Escape);  // nothing runs: nothing asked
  QTest::mouseClick(w->CmdConnect, Qt::LeftButton);
  EXPECT_EQ(w->lblState->text(), QStringLiteral("Las conexiones se han Establecido correctamente"));
  EXPECT_TRUE(w->CmdAct->isEnabled());
  // Connecting opens a transaction on the local connection, and it stays open until the window is
  // closed.
  EXPECT_TRUE(w->ms()->EntornoDatosL().TransaccionIniciada());
  QTest::mouseClick(w->CmdAct, Qt::LeftButton);
  EXPECT_TRUE(w->CmdConnect->isEnabled());
  EXPECT_TRUE(w->cmdCerrar->isEnabled());
  dialogos().answer(ui::Answer::No, QStringLiteral("¿Desea cancelar el proceso de Sincronizacion?"));
  // Esc asks this time because the window is connected, and the answer No must leave Cancelar
  // unset.
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_FALSE(w->ms()->Cancelar);
  if (const QString capturas = qEnvironmentVariable("ZBT_CAPTURAS"); !capturas.isEmpty())
    w->grab().save(QDir(capturas).filePath("dlgSincro.png"));
  QTest::mouseClick(w->cmdCerrar, Qt::LeftButton);
  // The unique_ptr keeps the closed window alive, so its connection can still be examined for a
  // transaction left open.
  EXPECT_TRUE(SinTransaccionAbierta(*sql_, w->ms()->EntornoDatosL()));
}

// The configuration database under its own name, holding the published
// addresses; only this suite makes it on the second server.
TEST_F(VentanasDescargaTest, DownloadsOpenTheNewestWebAddressOnly) {
  // CREATE OR REPLACE also clears a database left by an interrupted run. The reading account needs
  // its own grant because this database is not the scratch one. The rows offer two dates for one
  // program, a file address, a bare path with no date, and an ftp address.
  Remoto({QStringLiteral("CREATE OR REPLACE DATABASE cfgrefzbt35"),
          QStringLiteral("GRANT SELECT ON cfgrefzbt35.* TO '") + lector_ + QStringLiteral("'@'%'"),
          QStringLiteral("CREATE TABLE cfgrefzbt35.links (Nombre_Programa varchar(50), Fecha date NULL, link "
                         "varchar(255) NULL)"),
          QStringLiteral("INSERT INTO cfgrefzbt35.links VALUES ('Adobe Reader', '2008-01-01', 'http://viejo.example.com/a'), "
                         "('Adobe Reader', '2009-05-01', 'https://descargas.example.com/adobe?v=1&x={X}'), "
                         "('PDFCreator', '2009-01-01', 'file:///usr/bin/xterm'), ('Reportes', NULL, '/usr/bin/xterm'), "
                         "('ZerbatUpdate35', '2009-03-01', 'ftp://ftp.example.com/zu.exe')")});
  const QString adobe = QStringLiteral("https://descargas.example.com/adobe?v=1&x={X}");
  const QString updater = QStringLiteral("ftp://ftp.example.com/zu.exe");
  // For index 3 the program's date is compared with the published 2009-03-01: the same day counts
  // as up to date and opens nothing, while one day earlier opens the updater.
  const struct {
    int indice;
    QDate fechaPrograma;
    bool otraDireccion;
    QString abierto;  // empty: nothing opened
  } casos[] = {
      {0, {}, false, adobe},
      {0, {}, true, adobe},
      {1, {}, false, {}},
      {2, {}, false, {}},
      {3, QDate(2009, 3, 1), false, {}},
      {3, QDate(2009, 2, 28), false, updater},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.indice * 10 + (c.otraDireccion ? 1 : 0));
    // Each case starts with clean dialogs, so the addresses compared below are those opened by
    // this case alone.
    dialogos().reset();
    Programa().FechaEjecutable = c.fechaPrograma;
    // The other address has no configuration server behind it, so the program asks for one, and
    // typing the right host must lead to the same download.
    Programa().DireccionSoporte = c.otraDireccion ? QStringLiteral("127.0.0.9") : otro_->host;
    if (c.otraDireccion) dialogos().type(otro_->host, QStringLiteral("Digite la Direccion IP"));
    if (c.indice == 1 || c.indice == 2) dialogos().answer(ui::Answer::Ok, QStringLiteral("El Link de descarga esta errado"));
    if (c.indice == 3 && c.abierto.isEmpty())
      dialogos().choose(1, QStringLiteral("Su sistema ya esta usando la Version mas reciente de ZerbatSQL"));
    if (!c.abierto.isEmpty()) dialogos().openWith(true);
    mnuDescargas_Click(c.indice);
    EXPECT_EQ(dialogos().openedWithProgram(), c.abierto.isEmpty() ? QStringList{} : QStringList{c.abierto});
    // Choice 1 in the up-to-date message opens nothing but puts the updater's address on the
    // clipboard.
    if (c.indice == 3 && c.abierto.isEmpty()) EXPECT_EQ(QGuiApplication::clipboard()->text(), updater);
  }
  // This database has a fixed name on a shared server, so the test removes it itself.
  Remoto({QStringLiteral("DROP DATABASE cfgrefzbt35")});
}

}  // namespace
}  // namespace zbt::test
