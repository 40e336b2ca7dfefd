// Two workstations' programs printing one report at once: each run writes
// the data set's column list back into the definition, and a third reader
// never finds the definition half written.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/settings/IniFile.h"
#include "tests/ZerbatSQL/reports/Apoyo.h"

namespace {

// One test launches this same executable twice, and each child process runs the disabled test,
// which prints the report fifteen times from a shared temporary folder named in an environment
// variable. The parent meanwhile rereads the definition until both children have ended, counting
// reads that differ from what it wrote. Exit codes, the read counts and the column list left in
// the file then decide the result.
constexpr int kColumnas = 40;
const char* const kCarpeta = "ZBT_IMPRESION_HIJA";

QString Campo(int i) { return QStringLiteral("C%1; Columna %1; 0; 4").arg(i); }

// The second program: prints the report of the folder it is given, again and again.
TEST(ImpresionSimultanea, DISABLED_ProgramaQueImprime) {
  const QString carpeta = qEnvironmentVariable(kCarpeta);
  // Without the variable there is no folder to print from, so running the disabled tests by hand
  // skips this one.
  if (carpeta.isEmpty()) GTEST_SKIP() << "started by the test of two programs";
  zbt::basic::sistemaArchivos().setRutaApp(carpeta);
  FijarImpresoraActual(QStringLiteral("PDFCreator"));
  auto rs = zbt::recordset::Recordset::create();
  for (int i = 1; i <= kColumnas; ++i) rs->appendField(QStringLiteral("C%1").arg(i), zbt::recordset::adVarChar, 20);
  rs->open();
  for (int r = 0; r < 20; ++r) {
    rs->addNew();
    for (int i = 0; i < kColumnas; ++i) rs->setValue(i, QStringLiteral("'%1; -- {X}").arg(r));
    rs->update();
  }
  zbt::ado::ZbtADO ed;
  Sesion sesion(&ed);
  zbt::test::AnfitrionPrueba anfitrion;
  for (int vez = 0; vez < 15; ++vez) {
    // All fifteen prints share one recordset, so it is rewound before each.
    rs->moveFirst();
    ZbtImpresora g(sesion, anfitrion);
    g.GenRpt(QStringLiteral("Ventas"), rs);
    // A failure here ends the child with a nonzero exit code, which is how the parent learns of
    // it.
    ASSERT_FALSE(g.Terminado()) << vez;
  }
  FijarImpresoraActual({});
}

TEST(ImpresionSimultanea, TwoProgramsPrintingOneReportLeaveItsDefinitionReadable) {
  QTemporaryDir carpeta;
  ASSERT_TRUE(QDir(carpeta.path()).mkpath(QStringLiteral("Reportes")));
  const QString ruta = carpeta.filePath(QStringLiteral("Reportes/Ventas.ini"));
  QString texto = QStringLiteral(
      "[General]\r\nVersion=3.5\r\nTitulo=Ventas\r\nIzq=10\r\nDer=10\r\nSup=10\r\nInf=10\r\nOrigenDatos=RS1\r\n"
      "NumeroDeSecciones=1\r\n[Fuentes]\r\nFuente1=F1; Arial; Normal; TrueType\r\n[Seccion1]\r\nEncab=2\r\n");
  // The text ends inside [Seccion1], so the fields land there; Campo40 is the last line, the first
  // thing a truncated file would lose.
  for (int i = 1; i <= kColumnas; ++i) texto += QStringLiteral("Campo%1=%2\r\n").arg(i).arg(Campo(i));
  {
    // The enclosing block closes the file, flushing it before any child starts.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QString::fromLatin1(kCarpeta), carpeta.path());
  std::vector<std::unique_ptr<QProcess>> programas;
  for (int p = 0; p < 2; ++p) {
    auto programa = std::make_unique<QProcess>();
    programa->setProcessEnvironment(env);
    programa->setProcessChannelMode(QProcess::MergedChannels);
    // The filter alone would not run a DISABLED_ test; the second flag is needed too.
    programa->start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=ImpresionSimultanea.DISABLED_ProgramaQueImprime"),
                     QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(programa->waitForStarted());
    programas.push_back(std::move(programa));
  }
  int lecturas = 0, malas = 0;
  const auto corriendo = [&] {
    return std::any_of(programas.begin(), programas.end(), [](const auto& p) { return p->state() != QProcess::NotRunning; });
  };
  while (corriendo()) {
    ++lecturas;
    if (zbt::settings::LeerINI(ruta, QStringLiteral("Seccion1"), QStringLiteral("Campo%1").arg(kColumnas)) != Campo(kColumnas) ||
        zbt::settings::LeerINI(ruta, QStringLiteral("General"), QStringLiteral("OrigenDatos")) != QLatin1String("RS1"))
      ++malas;
    // No event loop runs here, so this wait of up to 1 ms is what lets state() notice an exit;
    // without it the loop would not end.
    for (auto& p : programas) p->waitForFinished(1);
  }
  for (auto& p : programas) {
    EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
  }
  // Keeps zero bad reads from passing merely because hardly any were made.
  EXPECT_GT(lecturas, 10);
  EXPECT_EQ(malas, 0);
  // Fields count from zero, so Fields(39) holds C40; 200 is ADO's adVarChar. The initial text has
  // no [OrigenDatos] section, so a child must have written it.
  EXPECT_EQ(zbt::settings::LeerINI(ruta, QStringLiteral("OrigenDatos"), QStringLiteral("Fields(%1)").arg(kColumnas - 1)),
            QStringLiteral("C%1; 200").arg(kColumnas));
}

}  // namespace
