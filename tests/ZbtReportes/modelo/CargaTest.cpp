// Loading report definitions from files and texts, and the report cache.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "Apoyo.h"
#include "ZbtReportes/modelo/mDeclaraciones.h"
#include "ZbtReportes/modelo/cReportes.h"
#include "platform/text/Windows1252.h"

using namespace zbt::report;
using prueba::errorDe;

namespace {

// Converts as the expected values need it: 56.7 units to the millimetre, multiplied as double and
// narrowed to float at the end. mm(40) gives 2268.
float mm(double milimetros) { return static_cast<float>(milimetros * 56.7); }

class Carga : public ::testing::Test {
 protected:
  // Loads a definition written as `texto` into a new cache.
  std::shared_ptr<cReporte> cargar(const QString& texto) {
    // Each call overwrites the same Prueba.ini. That works because the cache is new each time; a
    // cache kept between calls would hand back the earlier report. The returned pointer keeps the
    // report alive after the cache is gone.
    carpeta.escribir(QStringLiteral("Prueba"), texto);
    cReportes cache;
    return cache.Add(QStringLiteral("Prueba"));
  }
  // Gives the error number of a load, or 0, and checks on the way that a failed load leaves the
  // cache empty. The count is looked at only after an error, since a good load does add an entry.
  int errorAlCargar(const QString& texto) {
    carpeta.escribir(QStringLiteral("Prueba"), texto);
    cReportes cache;
    const int error = errorDe([&] { cache.Add(QStringLiteral("Prueba")); });
    if (error != 0) {
      EXPECT_EQ(cache.Count(), 0) << "a failed load is not cached";
    }
    return error;
  }

  // Must stay declared before carpeta. Members are built in this order, so the settings are reset
  // first and the scratch folder is set afterwards; the other way round the reset would erase
  // FolderRpt.
  prueba::AjustesLimpios limpios;
  prueba::CarpetaReportes carpeta;
};

// A file that cannot be opened is recorded as a failure but does not stop the test; the caller
// gets an empty array and has to check for it.
QByteArray leerBytes(const QString& ruta) {
  QFile f(ruta);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
  return f.readAll();
}

}  // namespace

TEST_F(Carga, TheSameDefinitionInWindows1252AndUtf8LoadsTheSameModel) {
  const QByteArray bytes = leerBytes(QStringLiteral(ZBT_DATOS_REPORTES "/Factura.ini"));
  ASSERT_FALSE(bytes.isEmpty());
  // The original bytes are copied untouched, so this load goes through the Windows-1252 path. The
  // result of the copy is not tested here, but a missing file would load as defaults and the
  // member checks below would fail.
  QFile::copy(QStringLiteral(ZBT_DATOS_REPORTES "/Factura.ini"), QDir(carpeta.ruta()).filePath("Factura.ini"));
  // CR LF is reduced to LF first because escribir adds the CR again.
  carpeta.escribir(QStringLiteral("FacturaUtf8"), zbt::text::fromWindows1252(bytes).replace("\r\n", "\n"),
                   zbt::text::Encoding::Utf8);
  // Has to be set before the loads: the date is written into SubTitulo while the definition is
  // read.
  ajustes().FechaSesion = QDate(2024, 3, 5);

  cReportes cache;
  const auto ansi = cache.Add(QStringLiteral("Factura"));
  const auto utf8 = cache.Add(QStringLiteral("FacturaUtf8"));
  EXPECT_EQ(prueba::volcar(*ansi), prueba::volcar(*utf8));

  // A few members of the fixture, to show it was read at all.
  EXPECT_FLOAT_EQ(ansi->FuenteSize, 9) << "the key \"Tamaño\"";
  EXPECT_EQ(ansi->SubTitulo, "Del año 05/marzo/2024");
  EXPECT_EQ(ansi->Titulo, "Facturas de venta") << "quotes around a value are dropped";
  EXPECT_EQ(ansi->OrigenDatos()->CampoCurrent, "IdDoc") << "keys match in any case";
  EXPECT_EQ(ansi->OrigenDatos()->Parametros, "FechaIni; FechaFin") << "\";\" inside a value is text";
  EXPECT_EQ(ansi->EncabezadoPag()->LineaTexto(2)->Texto, "NIT:|@NIT| - Régimen |@Regimen")
      << "without a company record the text stays as written";
  EXPECT_EQ(ansi->EncabezadoPag()->LineaTexto(3)->Texto, "Señores: {Cliente}");
  EXPECT_EQ(ansi->PiePag()->Count(), 1) << "\"FilaX\" and \"[Pie XX]\" are never read";
  EXPECT_EQ(ansi->PiePag()->LineaTexto(1)->Font, "F1");
  ASSERT_EQ(ansi->Secciones()->Count(), 2);
  const auto s1 = ansi->Secciones()->Item(QStringLiteral("seccion1"));
  EXPECT_EQ(s1->Campos()->Item(2)->Nombre, "Cliente") << "version 3.5 reads fields by column name";
  EXPECT_EQ(s1->Campos()->Item(1)->Font, "F2") << "fields take the report's font key";
  EXPECT_EQ(s1->Campos()->Item(1)->Size, 10) << "and size 10, whatever \"Tamaño\" says";
  EXPECT_TRUE(s1->SaltoPagina);
  EXPECT_EQ(s1->SubTotales()->Item(1)->Titulo, "Subtotal");
  EXPECT_EQ(s1->SubTotales()->Item(1)->IndexC, 0) << "the first value falls in \"OrigenST\"";
  const auto s2 = ansi->Secciones()->Item(2);
  EXPECT_FLOAT_EQ(s2->AltoG, mm(40));
  EXPECT_FLOAT_EQ(s2->PosicionY, mm(12.5));
  EXPECT_FLOAT_EQ(s2->Campos()->Item(1)->Ancho, mm(190));
}

// A missing file raises nothing: the report comes back as if each key were absent. The defaults
// are not neutral, though, as the upper and lower margins show.
TEST_F(Carga, AMissingFileGivesEveryDefault) {
  cReportes cache;
  const auto r = cache.Add(QStringLiteral("NoExiste"));
  EXPECT_EQ(r->Version, "1.X");
  EXPECT_EQ(r->OrigenDatos()->TipoOrigen, "VIEW");
  // 255 is also the largest value the key accepts; 256 stops the load with error 6.
  EXPECT_EQ(r->OrigenDatos()->IdxLlave, 255);
  EXPECT_EQ(r->FuenteName, "Arial");
  EXPECT_FLOAT_EQ(r->FuenteSize, 12);
  EXPECT_EQ(r->Font, "F1");
  EXPECT_EQ(r->TipoInforme, 1);
  EXPECT_FLOAT_EQ(r->MargenIzq, 0);
  EXPECT_FLOAT_EQ(r->MargenSup, 283500) << "5000 millimetres";
  EXPECT_FLOAT_EQ(r->MargenInf, 283500);
  EXPECT_EQ(r->Papel, 1);
  EXPECT_EQ(r->Orientacion, "Vertical");
  EXPECT_TRUE(r->Numeracion);
  EXPECT_FALSE(r->VerPie);
  // The font list is never left empty here: one font is supplied, so the default key F1 has
  // something to refer to.
  ASSERT_EQ(r->Fuentes()->Count(), 1);
  EXPECT_EQ(r->Fuentes()->Item(1)->Nombre, "Arial");
  // Without NumeroDeSecciones the count is one, so a section exists although no file describes it.
  // An explicit 0 gives none.
  ASSERT_EQ(r->Secciones()->Count(), 1);
  const auto s = r->Secciones()->Item(1);
  EXPECT_EQ(s->Campos()->Count(), 0);
  EXPECT_EQ(s->Etiquetas, 3);
  EXPECT_EQ(s->IdxCantCU, 4);
  EXPECT_EQ(s->IdxMarcador, -1);
  EXPECT_EQ(s->MaxLineas, 1);
  EXPECT_TRUE(s->Multilinea);
  EXPECT_EQ(s->FuenteName, "Arial");
  EXPECT_EQ(s->Font, "F1");
  EXPECT_EQ(s->Size, 10);
}

// The section is written "[general]" on purpose, as section names match in any case. The switches
// accept Spanish words as well as numbers, with -1 as true, and blanks around a value are dropped.
TEST_F(Carga, GeneralKeysAndTheirConversions) {
  ajustes().FechaSesion = QDate(2024, 3, 5);
  const auto r = cargar(QStringLiteral(
      "[general]\nIzq=10\nDer=10\nSup=20\nInf=10\nVerPie=Falso\nVerEncab=-1\nFechaImpresion=verdadero\n"
      "AnchoPapel=215.9\nSubTitulo={FechaProg} y {fechaprog}\nTamaño=10.5\nTitulo=   Ventas   \n"));
  // 10 mm x 56.7 = 567, and 20 mm gives 1134 below.
  EXPECT_FLOAT_EQ(r->MargenIzq, 567);
  EXPECT_FLOAT_EQ(r->MargenDer, 567);
  EXPECT_FLOAT_EQ(r->MargenSup, 1134);
  EXPECT_FLOAT_EQ(r->MargenInf, 567);
  EXPECT_FALSE(r->VerPie);
  EXPECT_TRUE(r->VerEncab);
  EXPECT_TRUE(r->FechaImpresion);
  EXPECT_FLOAT_EQ(r->AnchoP, mm(215.9));
  EXPECT_FLOAT_EQ(r->FuenteSize, 10.5f);
  EXPECT_EQ(r->SubTitulo, "05/marzo/2024 y {fechaprog}") << "only the marker in its exact case";
  EXPECT_EQ(r->Titulo, "Ventas");

  // Day zero of Visual Basic dates is written out like another date, not treated as an empty one.
  ajustes().FechaSesion = QDate(1899, 12, 30);
  EXPECT_EQ(cargar(QStringLiteral("[General]\nSubTitulo=Corte {FechaProg}"))->SubTitulo, "Corte 30/diciembre/1899");
}

// The numbers are those of Visual Basic: 13 type mismatch, 6 overflow, 9 subscript out of range,
// 457 key already in the collection. An empty value differs from an absent key: "Izq=" raises 13,
// while leaving Izq out gives 0.
TEST_F(Carga, ValuesThatCannotBeConvertedStopTheLoad) {
  // The cases sit just outside what a key can hold: IdxLlave takes 255 but not 256, and 40000 is
  // beyond a 16-bit Papel. "f1" collides with "F1" because font keys ignore case. The Fila1 row
  // has nine values for eight columns, so the ninth has no place. "Etiqetas" is the spelling the
  // loader answers to, as its overflow shows.
  struct Caso {
    const char* definicion;
    int error;
  } casos[] = {
      {"[General]\nVerPie=0", 0},
      {"[General]\nVerPie=Quizas", 13},
      {"[General]\nIzq=", 13},
      {"[General]\nIzq=diez", 13},
      {"[General]\nNumeroDeSecciones=300", 6},
      {"[General]\nIdxLlave=256", 6},
      {"[General]\nPapel=40000", 6},
      {"[Fuentes]\nFuente1=F1;Arial\nFuente2=f1;Courier", 457},
      {"[Encabezado]\nFila1=a;0;0;;0;0;F1;10;sobra", 9},
      {"[SubTotalGeneral]\nSubTotal1=;Total", 13},
      {"[Seccion1]\nCampo1=uno;Titulo", 13},
      {"[Seccion1]\nEtiqetas=-1", 6},
      {"[Seccion1]\nStOculto=tal vez", 13},
  };
  // The definitions go through errorAlCargar, so each failing one is also checked for leaving
  // nothing in the cache.
  for (const Caso& c : casos) EXPECT_EQ(errorAlCargar(QString::fromUtf8(c.definicion)), c.error) << c.definicion;
}

TEST_F(Carga, NumberedLinesStopAtTheFirstGap) {
  // Number 1 is the exception to the gap rule. With Fuente1 and Fuente3 the reading stops at the
  // missing 2 and only F1 remains; with Fuente1 absent or empty a default F1 takes its place and
  // the reading goes on to Fuente2.
  struct Caso {
    const char* fuentes;
    QStringList ids;
  } casos[] = {
      {"Fuente1=F1;Arial\nFuente3=F3;Arial", {"F1"}},
      {"Fuente2=F2;Arial\nFuente3=F3;Arial", {"F1", "F2", "F3"}},
      {"Fuente1=\nFuente2=F2;Arial", {"F1", "F2"}},
      {"", {"F1"}},
  };
  for (const Caso& c : casos) {
    const auto r = cargar(QStringLiteral("[Fuentes]\n") + QString::fromUtf8(c.fuentes));
    QStringList ids;
    for (const auto& f : *r->Fuentes()) ids << f->ID;
    EXPECT_EQ(ids, c.ids) << c.fuentes;
  }

  // The lines of [Objetos] feed both the report header and the report footer. Linea3 is missing,
  // so Linea4 is not reached and each list ends with two items.
  const auto r = cargar(QStringLiteral(
      "[Objetos]\nLinea1=3;@LINEA\nLinea2=4;Gracias\nLinea4=no\n[Encabezado]\nOrdenC=Posx;Texto\nFila1=10;Hola\n"
      "[Pie]\nFila1=5;Adios"));
  ASSERT_EQ(r->EncabezadoRpt()->Count(), 2);
  ASSERT_EQ(r->PieRpt()->Count(), 2);
  EXPECT_EQ(r->PieRpt()->LineaTexto(QStringLiteral("Linea2"))->Texto, "Gracias");
  // Pointers are compared, not contents: the texts are equal, but a shared item would let a change
  // to the footer alter the header.
  EXPECT_NE(r->PieRpt()->LineaTexto(1), r->EncabezadoRpt()->LineaTexto(1)) << "each list has its own items";
  EXPECT_FLOAT_EQ(r->PiePag()->LineaTexto(1)->PosX, mm(5)) << "the footer uses the header's column order";
  EXPECT_EQ(r->PiePag()->LineaTexto(1)->Texto, "Adios");
}

TEST_F(Carga, SectionsFieldsAndSubtotals) {
  const auto r = cargar(QStringLiteral(
      "[General]\nNumeroDeSecciones=4\nFont=F2\nTamaño=14\n"
      "[Seccion1]\nCampo1=0;A;0;15\nCampo2=1;B;0;12\nCampo3=2;C;0;35\n"
      "SubTotal1=2;S1;1\nSubTotal2=2;S2\nSubTotal3=2;S3\nSubTotal4=2;S4\n"
      "[Seccion2]\nCampo1=0;A\nCampo3=2;C\nTamaño=8\nFont= F3 \n"
      "[Seccion4]\nOrdenC=titulo;indexc\nCampo1=Cant;7\n"));
  ASSERT_EQ(r->Secciones()->Count(), 4);
  const auto s1 = r->Secciones()->Item(1);
  // The running total is cut to a whole number after each field, not once at the end: the plain
  // sum 850.5 + 680.4 + 1984.5 = 3515.4 would give 3515.
  EXPECT_FLOAT_EQ(s1->Ancho, 3514) << "850.5 -> 850, +680.4 -> 1530, +1984.5 -> 3514";
  EXPECT_EQ(s1->Campos()->Count(), 3);
  EXPECT_EQ(s1->SubTotales()->Count(), 4) << "subtotals read past the last field";
  EXPECT_EQ(s1->Campos()->Item(1)->Font, "F2");
  EXPECT_EQ(s1->SubTotales()->Item(4)->Size, 10);
  const auto s2 = r->Secciones()->Item(QStringLiteral("Seccion2"));
  // Campo2 is missing, so Campo3 is not read: fields follow the same gap rule as fonts.
  EXPECT_EQ(s2->Campos()->Count(), 1);
  EXPECT_EQ(s2->Size, 8);
  EXPECT_EQ(s2->Font, "F3");
  EXPECT_EQ(s2->Campos()->Item(1)->Font, "F2") << "fields take the report's defaults, not the section's";
  // Unlike a missing field, a missing section does not end the reading; Seccion4 is still loaded
  // after it.
  EXPECT_EQ(r->Secciones()->Item(3)->Campos()->Count(), 0) << "a section the file lacks has every default";
  // OrdenC puts the title first, so in "Cant;7" the 7 lands in IndexC. Its column names match in
  // lower case too.
  EXPECT_EQ(r->Secciones()->Item(4)->Campos()->Item(1)->IndexC, 7);
  EXPECT_EQ(r->Secciones()->Item(4)->Campos()->Item(1)->Titulo, "Cant");

  EXPECT_EQ(cargar(QStringLiteral("[General]\nNumeroDeSecciones=0"))->Secciones()->Count(), 0);
  // From "3.5" on, the first value is a column name, so "Cant" goes to Nombre and IndexC stays 0.
  const auto v35 = cargar(QStringLiteral("[General]\nVersion=3.5\n[Seccion1]\nCampo1=Cant;Cantidad;1\n"));
  EXPECT_EQ(v35->Secciones()->Item(1)->Campos()->Item(1)->Nombre, "Cant");
  EXPECT_EQ(v35->Secciones()->Item(1)->Campos()->Item(1)->IndexC, 0);
  // Versions are compared as text, where "1" comes before "3". A numeric comparison would take the
  // 3 for a name and leave IndexC at 0.
  const auto v10 = cargar(QStringLiteral("[General]\nVersion=10.0\n[Seccion1]\nCampo1=3;Cantidad;1\n"));
  EXPECT_EQ(v10->Secciones()->Item(1)->Campos()->Item(1)->IndexC, 3) << "\"10.0\" sorts before \"3.5\"";
}

// Blanks around the values are dropped, and blank values still hold their place: the closing 3 is
// the eighth value and reaches Posy. The width is 30 x 56.7 = 1701.
TEST_F(Carga, ReportSubtotalsTakeTheReportFontAndSize) {
  const auto r = cargar(QStringLiteral(
      "[General]\nFont=F4\nTamaño=9\n[SubTotalGeneral]\nSubTotal1=5; Bultos ; 1; 30; ###,##0; ; ; 3\n"));
  const auto st = r->SubTotal()->Item(QStringLiteral("subtotal1"));
  EXPECT_EQ(st->IndexC, 5);
  EXPECT_FLOAT_EQ(st->Ancho, 1701);
  EXPECT_FLOAT_EQ(st->Posy, mm(3));
  EXPECT_EQ(st->Font, "F4");
  // Differs from the subtotals of a section, which get size 10 whatever the report says.
  EXPECT_EQ(st->Size, 9);
}

// The 45 characters past the limit are dropped and do not spill over: the key on the next line is
// still found.
TEST_F(Carga, ValuesAreCutAt255Characters) {
  const QString largo(300, QLatin1Char('x'));
  const auto r = cargar(QStringLiteral("[General]\nTitulo=") + largo + QStringLiteral("\ntamaño=11"));
  EXPECT_EQ(r->Titulo, largo.left(255));
  EXPECT_FLOAT_EQ(r->FuenteSize, 11) << "\"tamaño\" answers \"Tamaño\"";
}

TEST_F(Carga, TheCacheReadsEachDefinitionOnce) {
  // The rewrite further down uses mid(10) to drop "[General]" and its line end, ten characters, so
  // the new file still has one [General] section, now with a title.
  QString definicion = QStringLiteral("[General]\nNumeroDeSecciones=30\n");
  for (int i = 1; i <= 30; ++i)
    definicion += QStringLiteral("[Seccion%1]\nCampo1=0;A;0;10\nCampo2=1;B;1;20\nSubTotal1=2;T\n").arg(i);
  carpeta.escribir(QStringLiteral("Treinta"), definicion);
  // The folder given to Add is resolved below RutaProg, which the check of RutaRpt relies on.
  ajustes().RutaProg = carpeta.ruta();

  cReportes cache;
  // The counter is not tied to one cache, so only differences between two readings mean anything.
  const int antes = lecturasDeDefiniciones();
  const auto primero = cache.Add(QStringLiteral("Treinta"));
  const int lecturasDeLaCarga = lecturasDeDefiniciones() - antes;
  EXPECT_EQ(lecturasDeLaCarga, 1) << "the file is read once for the whole report";
  EXPECT_EQ(primero->Secciones()->Count(), 30);
  EXPECT_EQ(primero->Secciones()->Item(30)->Campos()->Count(), 2) << "every key of every section is taken from it";

  // A cached report does not look at the file again: a changed file goes unseen.
  carpeta.escribir(QStringLiteral("Treinta"), QStringLiteral("[General]\nTitulo=Cambiado\n") + definicion.mid(10));
  // Marks the cached object with a value that is not in the file; a reload would lose it.
  primero->Secciones()->Item(1)->ValorCG = QStringLiteral("grupo");
  // Neither the capitals nor the other folder cause a new load: the cache goes by name alone,
  // ignoring case. Within one cache, the first definition loaded under a name is the one returned.
  const auto segundo = cache.Add(QStringLiteral("TREINTA"), QStringLiteral("otra carpeta"));
  EXPECT_EQ(lecturasDeDefiniciones(), antes + lecturasDeLaCarga) << "the second request reads no file";
  EXPECT_EQ(segundo, primero) << "the same object, working values included";
  EXPECT_EQ(cache.RutaRpt, carpeta.ruta() + QStringLiteral("/otra carpeta")) << "the folder is set on every call";
  std::shared_ptr<cReporte> hallado;
  EXPECT_TRUE(cache.ExisteObj(hallado, QStringLiteral("treinta")));
  EXPECT_EQ(hallado, primero);
  EXPECT_FALSE(cache.ExisteObj(hallado, QStringLiteral("Otro")));
  EXPECT_EQ(hallado, primero) << "a miss leaves the caller's reference alone";

  cReportes nueva;  // what the control's Reset does
  const auto tercero = nueva.Add(QStringLiteral("Treinta"));
  // The earlier report stays valid and unchanged, held by its own pointer, while the new cache
  // builds another object from the rewritten file.
  EXPECT_NE(tercero, primero);
  EXPECT_EQ(lecturasDeDefiniciones(), antes + 2 * lecturasDeLaCarga) << "a new cache reads the file again";
  EXPECT_EQ(tercero->Titulo, QStringLiteral("Cambiado"));
  EXPECT_NE(primero->Titulo, QStringLiteral("Cambiado"));
}

TEST_F(Carga, DefinitionsAreFoundInAnyLetterCaseAndBelowTheProgramFolder) {
  carpeta.escribir(QStringLiteral("Ventas"), QStringLiteral("[General]\nTitulo=Ventas"));
  // The folder has to exist first, since opening a file for writing does not create it.
  QDir(carpeta.ruta()).mkpath(QStringLiteral("Temporal"));
  QFile archivo(QDir(carpeta.ruta()).filePath(QStringLiteral("Temporal/Ventas.ini")));
  ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
  archivo.write("[General]\r\nTitulo=Temporal\r\n");
  archivo.close();
  ajustes().RutaProg = carpeta.ruta();

  // Each request uses a fresh cache. A shared one would find "Ventas" by name and return the first
  // report whatever the folder.
  EXPECT_EQ(cReportes().Add(QStringLiteral("VENTAS"))->Titulo, "Ventas");
  // The folder argument is trimmed and looked up below RutaProg, taking the place of FolderRpt for
  // this load.
  EXPECT_EQ(cReportes().Add(QStringLiteral("Ventas"), QStringLiteral("  Temporal "))->Titulo, "Temporal");
  ajustes().FolderRpt = QString(carpeta.ruta()).replace('/', '\\') + QLatin1Char('\\');
  EXPECT_EQ(cReportes().Add(QStringLiteral("Ventas"))->Titulo, "Ventas") << "a stored Windows-style folder";
}

TEST_F(Carga, ADefinitionHeldAsTextLoadsTheSameLayout) {
  const QString texto = QStringLiteral(
      "[GENERAL]\r\nVersion=3.5\r\nNumeroDeSecciones=3\r\nTitulo=Desde texto\r\nIzq=10\r\n[FINSECCION]\r\n"
      "[Fuentes]\r\nFuente1=F1;Arial;Bold\r\n[FINSECCION]\r\n"
      "[Encabezado]\r\nFila1=Hola;2\r\n[FINSECCION]\r\n"
      "[Seccion1]\r\nCampo1=0;A;0;15\r\nCampo2=1;B;0;12\r\nSubTotal1=1;S1\r\nSubTotal2=1;S2\r\nSubTotal3=1;S3\r\n"
      "SubTotal4=1;S4\r\n[FINSECCION]\r\n"
      "[Seccion3]\r\nCampo1=0;X\r\n[FINSECCION]\r\n");
  cReportes cache;
  cReporte r;
  // Set beforehand to a value other than the 3.5 in the text, to show that Cargar leaves the
  // caller's version as it was.
  r.Version = QStringLiteral("2.0");
  cache.Cargar(texto, r);
  EXPECT_EQ(r.Version, "2.0") << "a text does not carry the version";
  EXPECT_EQ(r.Titulo, "Desde texto");
  EXPECT_FLOAT_EQ(r.MargenIzq, 567);
  EXPECT_TRUE(r.Fuentes()->Item(QStringLiteral("F1"))->FontBold);
  EXPECT_EQ(r.EncabezadoPag()->LineaTexto(1)->Alin, 2);
  // The text announces three sections but has no Seccion2, so Seccion3 is never reached. A file
  // with the same gap would give an empty section and go on.
  ASSERT_EQ(r.Secciones()->Count(), 1) << "the sections end at the first one the text lacks";
  const auto s = r.Secciones()->Item(1);
  EXPECT_EQ(s->Campos()->Count(), 2);
  EXPECT_EQ(s->Campos()->Item(1)->IndexC, 0);
  EXPECT_EQ(s->Campos()->Item(2)->IndexC, 1) << "texts always use the orders by column index";
  // One subtotal is read with each of the two fields and one more in the closing pass, 2 + 1 = 3,
  // so S4 is left out.
  EXPECT_EQ(s->SubTotales()->Count(), 3) << "subtotals only alongside fields, plus the closing pass";
  // The same step-by-step cut as for files: 850.5 becomes 850, and 850 + 680.4 = 1530.4 becomes
  // 1530.
  EXPECT_FLOAT_EQ(s->Ancho, 1530);

  // Here the gap is at the end: two sections are announced and only one is present, so the count
  // in the text is an upper limit, not a promise.
  const QString dos = QStringLiteral("[GENERAL]\r\nNumeroDeSecciones=2\r\n[FINSECCION]\r\n[Seccion1]\r\nCampo1=0;A\r\n[FINSECCION]\r\n");
  cReporte r2;
  cache.Cargar(dos, r2);
  EXPECT_EQ(r2.Secciones()->Count(), 1) << "the file loader would add an empty second section";
}
