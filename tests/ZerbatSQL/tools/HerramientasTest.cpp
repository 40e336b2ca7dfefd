// The small tools of the main window, run through their menu entries on a
// session over a scratch company.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "Esperar.h"
#include "PaginaHtml.h"
#include "tests/support/AnfitrionNulo.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/tools/HerramientasPrincipal.h"
#include "platform/recordset/Persistence.h"
#include "platform/settings/UserSettings.h"
#include "tests/support/SesionEmpresa.h"

using zbt::test::scriptedDialogs;
using zbt::ui::Answer;

namespace {

using Anfitrion = zbt::test::AnfitrionNulo;

// Runs menu entries against a scratch company's database and checks the files, dialogs and started
// programs they leave behind. The base class opens the session, and the commands must be
// registered after it, before menu() can find them by name. Dialog answers are queued before the
// menu call, because the command asks for them while it runs. Files written by a test go to
// temporal_ or to the program folder.
class Herramientas : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("herr"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone, so it is asked
    // about here; without this the commands would be registered with no session behind them.
    if (IsSkipped() || HasFatalFailure()) return;
    RegistrarComandosHerramientas();
  }
  // The fatal assertion leaves this helper and not the calling test, which goes on with its own
  // checks.
  void menu(const char* entrada) { ASSERT_TRUE(EjecutarComandoMenu(anfitrion_, QString::fromLatin1(entrada))); }
  Anfitrion anfitrion_;
  QTemporaryDir temporal_;
};

TEST_F(Herramientas, TheObjectListIsSavedAsAnAdoXmlRowsetThatReadsBackTheSame) {
  // The rows are inserted out of order and hold the awkward values: both ends of the signed byte,
  // the lowest 32-bit number, NULL beside an empty string, quotes, markup, a non-ASCII letter and
  // a line break. The doubled backslashes leave \r\n as an escape in the SQL text.
  Preparar({QStringLiteral("DELETE FROM documentador"),
            QString::fromUtf8("INSERT INTO documentador VALUES (0, 'empresas', 'Table', '', 'Exportar', NULL, -1), "
                              "(130, 'existencias', 'Table', NULL, 'Exportar', NULL, 0), "
                              "(1, 'docu''mentador <&> ñ', 'Table', 'línea1\\r\\nlínea2 -- ; {X} [X] \"q\"', 'Exportar', "
                              "'SELECT 1;', 127), (-2147483648, '', 'View', '', '', NULL, -128)")});
  // A program folder without its tmp folder gets one.
  QDir(RutaApp() + QStringLiteral("/tmp")).removeRecursively();
  for (int vez = 0; vez < 2; ++vez) {  // the second save replaces the file
    scriptedDialogs().type(QStringLiteral("1"), QStringLiteral("Digite 1: para guardar o  2: para Cargar"));
    menu("mnuDocumentador");
  }
  EXPECT_EQ(scriptedDialogs().prompts().last().defaultValue, QStringLiteral("1"));
  const QString ruta = RutaDocumentador();
  EXPECT_EQ(ruta, RutaApp() + QStringLiteral("/tmp/documentador.xml"));
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray xml = f.readAll();
  // The ñ and í of the rows must therefore be written as character references. The cast matters
  // where char is signed: a byte such as 0xC3 would be negative and pass.
  for (char c : xml) ASSERT_LT(uchar(c), 0x80);
  // Equal counts mean that no line feed stands without its carriage return.
  EXPECT_EQ(xml.count('\n'), xml.count("\r\n"));

  // A second, unrelated XML parser reads the file, so an error shared by the program's own writer
  // and reader would still show. The rows must come out by Orden, -2147483648, 0, 1, 130, and not
  // as inserted.
  QProcess python;
  python.start(QStringLiteral("python3"),
               {QStringLiteral("-c"),
                QStringLiteral("import sys, xml.dom.minidom as m; d = m.parse(sys.argv[1]); "
                               "print('|'.join(r.getAttribute('Orden') for r in d.getElementsByTagName('z:row')))"),
                ruta});
  ASSERT_TRUE(python.waitForFinished(zbt::test::kEsperaMs));
  EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("-2147483648|0|1|130"))
      << python.readAllStandardError().toStdString();

  const auto leido = zbt::recordset::readAdoXml(xml);
  // Sorted by Orden like the file, so that row r is the same record on both sides of the
  // comparison below.
  const auto tabla = ed_.OpenRS(QStringLiteral("SELECT * FROM documentador ORDER BY Orden"));
  ASSERT_TRUE(tabla);
  ASSERT_EQ(leido->fieldCount(), tabla->fieldCount());
  ASSERT_EQ(leido->recordCount(), tabla->recordCount());
  for (int i = 0; i < tabla->fieldCount(); ++i) {
    EXPECT_EQ(leido->fields()[i].name, tabla->fields()[i].name);
    EXPECT_EQ(leido->fields()[i].type, tabla->fields()[i].type) << tabla->fields()[i].name.toStdString();
    for (qint64 r = 0; r < tabla->recordCount(); ++r)
      EXPECT_EQ(leido->valueAt(r, i), tabla->valueAt(r, i)) << tabla->fields()[i].name.toStdString() << " row " << r;
  }

  // Loading reads the file and changes nothing; an answer that is no number
  // or a cancelled box ends the command; a damaged file is told.
  for (const char* respuesta : {"2", "0", "3", "uno", ""}) {
    scriptedDialogs().type(QString::fromLatin1(respuesta));
    menu("mnuDocumentador");
  }
  // Still the four rows inserted at the start: none of the answers above, loading included, added
  // or removed one.
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM documentador")), QVariant(4).toString());
  f.close();
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The elements are left open, so the text is not well-formed XML and loading has to fail. The Ok
  // queued next closes the message about it.
  f.write("<xml xmlns:rs='urn:schemas-microsoft-com:rowset'><rs:data>");
  f.close();
  scriptedDialogs().type(QStringLiteral("2")).answer(Answer::Ok);
  menu("mnuDocumentador");
}

TEST_F(Herramientas, TheConsolidatedOrderExportsOneRowPerProductAndPackingUnit) {
  // P1 has three lines in the live order D1: quantities 2 and 4 in units of 1, and 3 in units of
  // 12. The view must give 6 for unit 1 and 3 for unit 12. D2 is void (Anulado -1), so its P2 must
  // not appear.
  Preparar({QStringLiteral("INSERT INTO comprobantes (IdComprobante, CategoriaDoc) VALUES ('ZP', 'PEDIDOS')"),
            QStringLiteral("INSERT INTO productos (IdProd, Referencia, NomProd, Marca) VALUES "
                           "('P1', 'R<1>', 'Clavo ''x''', '&Co'), ('P2', 'R2', 'Tuerca', 'M')"),
            QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, Anulado) VALUES ('D1', 'ZP', 0), "
                           "('D2', 'ZP', -1)"),
            QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Disp, UndEmp) VALUES "
                           "('I1', 'D1', 'P1', 2, 1), ('I2', 'D1', 'P1', 3, 12), ('I3', 'D1', 'P1', 4, 1), "
                           "('I4', 'D2', 'P2', 9, 1)")});
  const QString salida = temporal_.filePath(QStringLiteral("pedido"));
  QDir().mkpath(salida);
  scriptedDialogs().folder(salida).openWith(true);
  menu("MnuExportarPedidoConso");
  EXPECT_EQ(scriptedDialogs().openedWithProgram(), QStringList{salida + QStringLiteral("/reporte.html")});
  const auto p = zbt::test::LeerPagina(salida + QStringLiteral("/reporte.html"));
  EXPECT_EQ(p.titulos, (QStringList{"", "Referencia", "Descripcion", "Cant", "UndEmp"}));
  QStringList filas;
  // mid(1) drops the thumbnail cell, and the no-break spaces that pad the code are removed before
  // comparing.
  for (const auto& f : p.filas) filas << f.celdas.mid(1).join(QLatin1Char('|')).remove(QChar(0xA0));
  // Makes the check independent of the order in which the view returns its rows; as text, the row
  // ending in 3|12 sorts before 6|1.
  filas.sort();
  EXPECT_EQ(filas, (QStringList{"R<1>|Clavo 'x' &Co|3|12", "R<1>|Clavo 'x' &Co|6|1"}));

  // Without the view the command ends without a word.
  Quitar(QStringLiteral("v_pedidos_consolidados"));
  menu("MnuExportarPedidoConso");
}

TEST_F(Herramientas, TheResourceCommandAsksTwoTextsAndOpensItsFolder) {
  const struct {
    QStringList respuestas;
    bool abre;
  } casos[] = {{{"XML", "DOCUMENTADOR"}, true}, {{""}, false}, {{"XML", "  "}, false}};
  // An empty first answer ends the command before the second question, and a second one of blanks
  // counts as empty. The open-with answer is queued just for the case that gets that far.
  for (const auto& c : casos) {
    // Clears the prompts and opened files of the case before, so that first() and the list
    // compared below belong to this case.
    scriptedDialogs().reset();
    for (const QString& r : c.respuestas) scriptedDialogs().type(r);
    if (c.abre) scriptedDialogs().openWith(true);
    menu("mnuExportarRecurso");
    EXPECT_EQ(scriptedDialogs().prompts().first().title, QStringLiteral("Exportar Recurso..."));
    EXPECT_EQ(scriptedDialogs().openedWithProgram(),
              c.abre ? QStringList{RutaApp() + QStringLiteral("/AR")} : QStringList{});
  }
}

// The password reaches the viewer on its standard input: its command line,
// which the process list shows to everybody, holds only the address.
TEST_F(Herramientas, TheViewerStartsWithTheAddressAndTheUsersPasswordAndAFailedStartIsTold) {
  const QString argumentos = temporal_.filePath(QStringLiteral("args.txt"));
  const QString visor = temporal_.filePath(QStringLiteral("visor"));
  {
    // The inner block closes the script before it is run; Linux refuses to execute a file that is
    // still open for writing.
    QFile s(visor);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // Writes the arguments in brackets, one a line, then whatever arrives on standard input. The
    // work goes to a .tmp name and is renamed at the end, so the file the test waits for is
    // complete as soon as it exists.
    s.write(QStringLiteral("#!/bin/sh\nprintf '[%s]\\n' \"$@\" > '%1.tmp' && cat >> '%1.tmp' && mv '%1.tmp' '%1'\n")
                .arg(argumentos)
                .toUtf8());
    s.setPermissions(s.permissions() | QFileDevice::ExeOwner);
  }
  // Checked before the settings are saved: with nothing configured there is no password, and the
  // program is looked for in the program folder.
  EXPECT_EQ(ClaveVisorRemoto(), QString()) << "no built-in password";
  EXPECT_EQ(ProgramaVisorRemoto(), RutaApp() + QStringLiteral("/visor"));
  zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("VisorRemoto"), QStringLiteral("Programa"), visor);
  // The quotes, the semicolon and $HOME would be changed or expanded if the text passed through a
  // shell; it must arrive letter for letter.
  zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("VisorRemoto"), QStringLiteral("Clave"),
                             QStringLiteral("Cl4ve; --'x\" $HOME"));
  // An empty address does not cancel the command: the viewer still starts, and the script then
  // writes [] as its first line.
  for (const QString& direccion : {QStringLiteral("10.0.0.5"), QString()}) {
    // Without this the second round would find the file of the first and not wait for its own
    // viewer.
    QFile::remove(argumentos);
    scriptedDialogs().type(direccion, QStringLiteral("Digite Direccion IP"));
    menu("mnuVNC");
    // The viewer is a process of its own and may still be writing when the menu call returns.
    ASSERT_TRUE(zbt::test::Esperar([&] { return QFile::exists(argumentos); })) << "the viewer was not started";
    QFile a(argumentos);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(a.readAll()), QStringLiteral("[%1]\nCl4ve; --'x\" $HOME\n").arg(direccion));
  }
  // With no file at this path the start fails, and the message must begin with the text queued
  // below.
  zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("VisorRemoto"), QStringLiteral("Programa"),
                             temporal_.filePath(QStringLiteral("no-existe")));
  scriptedDialogs().type(QStringLiteral("10.0.0.5")).answer(Answer::Ok, QStringLiteral("En conectar con el visor: "));
  menu("mnuVNC");
  // The program goes on: the next command runs.
  scriptedDialogs().type(QString());
  menu("mnuExportarRecurso");
}

}  // namespace
