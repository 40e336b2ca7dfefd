// The printer page a definition asks for, filter literals of the caller's
// values, and definitions rewritten while others read them.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <thread>
#include <vector>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "tests/support/QtPrinters.h"
#include "ZerbatSQL/reports/DefinicionReporte.h"
#include "ZerbatSQL/reports/PaginaImpresora.h"
#include "platform/settings/IniFile.h"
#include "libs/ZbtAdoDB/Criterios.h"

namespace {

// PaginaDeDefinicion answers nullopt where a definition sets no page of its own, so the table
// covers both outcomes. The last row shows custom measures being rounded, not cut: 4535.6 becomes
// 4536 and 9000.4 becomes 9000.
TEST(PaginaImpresora, PaperFollowsTheDefinitionsRules) {
  struct Caso {
    const char* impresora;
    double anchoActual;
    int papel;
    double anchoP, altoP;
    std::optional<PaginaPapel> esperada;
  };
  // Widths are in twips, 1440 to the inch: 12240 is 8.5 inches and 11906 is 210 mm. The factor
  // 56.7 used below is twips per millimetre, so 80 * 56.7 is a roll 80 mm wide.
  const double a4 = 11906, carta = 12240;
  const Caso casos[] = {
      {"PDFCreator", a4, 1, 0, 0, std::nullopt},
      {"pdfcreator", a4, 3, 0, 0, std::nullopt},
      {"PDFCreator", a4, 4, 0, 0, PaginaPapel{15840, 24480, 4}},
      {"PDFCreator", a4, 5, 0, 0, PaginaPapel{12240, 20160, 5}},
      {"PDFCreator", a4, 9, 0, 0, std::nullopt},
      {"Laser", a4, 1, 0, 0, PaginaPapel{12240, 15840, 1}},
      {"Laser", carta, 9, 0, 0, PaginaPapel{4309, 133812, 256}},
      {"Tirilla", 80 * 56.7, 1, 0, 0, std::nullopt},
      {"Tirilla", 80 * 56.7, 9, 0, 0, std::nullopt},
      {"Tirilla", 80 * 56.7, 256, 4535.6, 9000.4, PaginaPapel{4536, 9000, 256}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.impresora) + " " + std::to_string(c.papel));
    const auto p = PaginaDeDefinicion(QString::fromLatin1(c.impresora), c.anchoActual, c.papel, c.anchoP, c.altoP);
    // This has to be an ASSERT: after it, a present page means a present expectation, so the
    // comparisons below can dereference both.
    ASSERT_EQ(p.has_value(), c.esperada.has_value());
    if (!p) continue;
    EXPECT_EQ(p->ancho, c.esperada->ancho);
    EXPECT_EQ(p->alto, c.esperada->alto);
    EXPECT_EQ(p->codigo, c.esperada->codigo);
  }
  // Case and outer blanks do not count, and "2" means the same as the word. "Horizontales" below
  // shows that the whole word must match, not just its beginning.
  for (const char* o : {"HORIZONTAL", "  horizontal ", "2", "Horizontal"}) EXPECT_TRUE(EsHorizontal(QString::fromLatin1(o))) << o;
  for (const char* o : {"Vertical", "", "1", "Horizontales"}) EXPECT_FALSE(EsHorizontal(QString::fromLatin1(o))) << o;
}

TEST(DefinicionReporte, CallerValuesBecomeFilterLiteralsByType) {
  using zbt::ado::LiteralCriterio;
  // The long integer is 2^53 + 1, which a double cannot hold, so a detour through floating point
  // would show as ...992. Dates go day first between # signs, true is -1, and "007" keeps its
  // zeros because text stays quoted. Inside text only the apostrophe changes, by doubling; braces,
  // brackets and line breaks pass as they are.
  const std::pair<QVariant, QString> casos[] = {
      {QVariant(), QStringLiteral("NULL")},
      {QVariant(42), QStringLiteral("42")},
      {QVariant(qlonglong(9007199254740993)), QStringLiteral("9007199254740993")},
      {QVariant(2.5), QStringLiteral("2.5")},
      {QVariant(true), QStringLiteral("-1")},
      {QVariant(QDate(2024, 3, 15)), QStringLiteral("#15/03/2024#")},
      {QVariant(QStringLiteral("O'Brien {X} [X]; --")), QStringLiteral("'O''Brien {X} [X]; --'")},
      {QVariant(QStringLiteral("007")), QStringLiteral("'007'")},
      {QVariant(QStringLiteral("dos\r\nlíneas")), QStringLiteral("'dos\r\nlíneas'")},
  };
  for (const auto& [valor, esperado] : casos) EXPECT_EQ(LiteralCriterio(valor), esperado) << esperado.toStdString();
}

TEST(DefinicionReporte, NamesThatLeaveTheProgramFolderAreRefused) {
  EXPECT_EQ(RutaDefinicion(QStringLiteral("/app"), QStringLiteral("Reportes"), QStringLiteral("Ventas")),
            QStringLiteral("/app/Reportes/Ventas.ini"));
  // Each pair breaks the path in its own way: a parent step or a separator of either kind in the
  // name, a parent step in the folder, an empty name, and an absolute folder.
  for (const auto& [carpeta, nombre] : {std::pair{"Reportes", "../x"}, std::pair{"Reportes", "a/b"}, std::pair{"Reportes", "a\\b"},
                                        std::pair{"../..", "x"}, std::pair{"TMP", ""}, std::pair{"/etc", "passwd"}}) {
    EXPECT_THROW(RutaDefinicion(QStringLiteral("/app"), QString::fromLatin1(carpeta), QString::fromLatin1(nombre)),
                 zbt::report::ErrorReporte)
        << carpeta << " " << nombre;
  }
}

TEST(DefinicionReporte, ADefinitionRewrittenByTwoPrintsAtOnceStaysReadable) {
  QTemporaryDir dir;
  const QString ruta = dir.filePath(QStringLiteral("Ventas.ini"));
  QString texto = QStringLiteral("[General]\r\nTitulo=Ventas\r\n[Seccion1]\r\n");
  // The reader asks for Campo200, the last line of the file, so a file caught half written would
  // lack it and be counted.
  for (int i = 1; i <= 200; ++i) texto += QStringLiteral("Campo%1=Columna%1; Titulo %1; 0; 30\r\n").arg(i);
  {
    // The inner block closes the file, which flushes it, before any thread opens the same path.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
  }
  std::atomic<bool> fin{false};
  std::atomic<int> malas{0};
  std::thread lector([&] {
    while (!fin) {
      if (zbt::settings::LeerINI(ruta, QStringLiteral("Seccion1"), QStringLiteral("Campo200")) !=
          QLatin1String("Columna200; Titulo 200; 0; 30"))
        ++malas;
    }
  });
  std::vector<std::thread> escritores;
  // Both writers set the same 30 keys, 40 times each, with values that start with C0_ or C1_. The
  // number w is captured by value because the loop variable is gone or changed by the time the
  // thread reads it.
  for (int w = 0; w < 2; ++w)
    escritores.emplace_back([&, w] {
      for (int r = 0; r < 40; ++r) {
        QList<ClaveINI> claves;
        for (int i = 0; i < 30; ++i)
          claves.append({QStringLiteral("OrigenDatos"), QStringLiteral("Fields(%1)").arg(i), QStringLiteral("C%1_%2; 200").arg(w).arg(i)});
        EXPECT_TRUE(EscribirClavesINI(ruta, claves));
      }
    });
  // The order matters: the reader must keep reading until the last write is done, and it only
  // stops once fin is set. Joining it before malas is checked makes the count final.
  for (auto& e : escritores) e.join();
  fin = true;
  lector.join();
  EXPECT_EQ(malas, 0);
  EXPECT_EQ(zbt::settings::LeerINI(ruta, QStringLiteral("General"), QStringLiteral("Titulo")), QStringLiteral("Ventas"));
  // Either writer may finish last, so only the part of the value common to both is checked.
  EXPECT_TRUE(zbt::settings::LeerINI(ruta, QStringLiteral("OrigenDatos"), QStringLiteral("Fields(29)")).endsWith(QLatin1String("_29; 200")));
}

}  // namespace
