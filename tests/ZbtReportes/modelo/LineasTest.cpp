// The ";"-separated lines of a definition: header and footer items, fonts,
// fields and subtotals.
#include <gtest/gtest.h>

#include "Apoyo.h"
#include "ZbtReportes/modelo/cReportes.h"

using namespace zbt::report;
using prueba::errorDe;

namespace {

// Each name gives the position of one value: the nth piece of a line goes to the member the nth
// name points at. In "x;;12,5" the third piece therefore lands in Ancho. A change in this order
// silently moves the expected values of the header rows below.
const QString kOrdenEncabezado = QStringLiteral("Texto; Alin; Ancho; Formato; PosX; PosY; Fuente; Tamaño");
// Eleven columns, the first being the numeric column index. The padding after Formato belongs to
// the data: the format still has to be found under the padded name.
const QString kOrdenIndice =
    QStringLiteral("IndexC; Titulo; Alin; Ancho; Formato   ; SubTotal; PosX; PosY; Fuente; Tamaño; Formula");
// Same columns as kOrdenIndice except the first, which takes a column name instead of a number:
// "Cant; Cantidad; 2; 20" fills Nombre and leaves IndexC at 0.
const QString kOrdenNombre =
    QStringLiteral("NombreCampo; Titulo; Alin; Ancho; Formato   ; SubTotal; PosX; PosY; Fuente; Tamaño; Formula");

// Multiplies in double and narrows at the end, giving the float the readers are expected to store:
// mm(100) is 5670 and mm(15) is 850.5.
float mm(double milimetros) { return static_cast<float>(milimetros * 56.7); }

}  // namespace

TEST(LineasEncabezado, PiecesGoToTheMembersTheOrderNames) {
  prueba::AjustesLimpios limpios;
  // Halves round to even: 2.5 gives Alin 2, size 10.5 gives 10 and 11.5 gives 12. "12,5" reads as
  // 12, while "10mm" is no number and gives width 0. A blank or unreadable size falls back to 10
  // and a blank font to F1. Spaces around a text are trimmed but tabs stay, and an empty line
  // still makes an item with the default values.
  struct Caso {
    const char* linea;
    const char* texto;
    int alin;
    float ancho, posx, posy;
    const char* fuente;
    int size;
  } casos[] = {
      {"@Empresa ; 0 ; 100 ; ; 0 ; 2 ; F5 ; 14", "@Empresa", 0, mm(100), 0, mm(2), "F5", 14},
      {"Pag {Pag}", "Pag {Pag}", 0, 0, 0, 0, "F1", 10},
      {"", "", 0, 0, 0, 0, "F1", 10},
      {"ab", "ab", 0, 0, 0, 0, "F1", 10},
      {"x; 2.5", "x", 2, 0, 0, 0, "F1", 10},
      {"x;;;;;;;10.5", "x", 0, 0, 0, 0, "F1", 10},
      {"x;;;;;;;11.5", "x", 0, 0, 0, 0, "F1", 12},
      {"x;;;;;;;abc", "x", 0, 0, 0, 0, "F1", 10},
      {"x;;12,5", "x", 0, mm(12), 0, 0, "F1", 10},
      {"x;;10mm;;7", "x", 0, 0, mm(7), 0, "F1", 10},
      {"\tx\t ;; ;;;; ;", "\tx\t", 0, 0, 0, 0, "F1", 10},
  };
  for (const Caso& c : casos) {
    // A new list for each row, because they share the key Fila1 and a second Add under it would
    // raise error 457.
    EncPie lista;
    const auto item = lista.Add(QString::fromUtf8(c.linea), QStringLiteral("Fila1"), kOrdenEncabezado);
    ASSERT_NE(item, nullptr) << c.linea;
    EXPECT_EQ(item->Texto, QString::fromUtf8(c.texto)) << c.linea;
    EXPECT_EQ(item->Alin, c.alin) << c.linea;
    EXPECT_FLOAT_EQ(item->Ancho, c.ancho) << c.linea;
    EXPECT_FLOAT_EQ(item->PosX, c.posx) << c.linea;
    EXPECT_FLOAT_EQ(item->Posy, c.posy) << c.linea;
    EXPECT_EQ(item->Font, QString::fromUtf8(c.fuente)) << c.linea;
    EXPECT_EQ(item->Size, c.size) << c.linea;
    // No column of the order carries the kind, so this value comes from the list itself.
    EXPECT_EQ(item->Tipo, "TEXTO") << c.linea;
    // The lookup uses another case than the Add and must return the very same object, not an equal
    // one.
    EXPECT_EQ(lista.LineaTexto(QStringLiteral("fila1")), item);
  }
}

TEST(LineasEncabezado, BadLinesAreRefusedAndAddNothing) {
  // Nine pieces for eight names raise 9. An alignment of 300 and a size of 40000 are numbers out
  // of range and raise 6, unlike a text such as "abc", which quietly takes the default. A key that
  // differs from a held one in case alone raises 457.
  struct Caso {
    const char* linea;
    const char* clave;
    int error;
  } casos[] = {
      {"a;0;0;;0;0;F1;10;sobra", "Fila2", 9},
      {"a; 300", "Fila2", 6},
      {"a;;;;;;; 40000", "Fila2", 6},
      {"otra", "FILA1", 457},
  };
  for (const Caso& c : casos) {
    EncPie lista;
    // One good item goes in first, so that the count can show a refused line neither added nor
    // removed anything, and so that FILA1 has a key to clash with.
    lista.Add(QStringLiteral("primera"), QStringLiteral("Fila1"), kOrdenEncabezado);
    EXPECT_EQ(errorDe([&] { lista.Add(QString::fromUtf8(c.linea), QString::fromUtf8(c.clave), kOrdenEncabezado); }),
              c.error)
        << c.linea;
    EXPECT_EQ(lista.Count(), 1) << c.linea;
  }
  EncPie lista;
  // An empty key is no error: the line is skipped and the caller gets a null pointer, which it has
  // to check before using the item.
  EXPECT_EQ(lista.Add(QStringLiteral("sin clave"), QString(), kOrdenEncabezado), nullptr);
  EXPECT_EQ(lista.Count(), 0);
}

TEST(LineasEncabezado, SectionListsKeepExtraPiecesInTheLastOne) {
  EncabezadoSec lista;
  // Ten values for eight names. The cut stops at the eighth piece, so Tamaño receives "9;10;11"
  // whole, where an EncPie list would raise error 9. The order names are in lower case here and
  // still match.
  const auto item = lista.Add(QStringLiteral("t;1;2;f;3;4;F2;9;10;11"), QStringLiteral("Fila1"),
                              QStringLiteral("texto; alin; ancho; formato; posx; posy; fuente; tamaño"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Tipo, QString()) << "section items keep an empty kind";
  EXPECT_EQ(item->Font, "F2");
  EXPECT_EQ(item->Size, 0) << "\"9;10;11\" is no number: the list's default size";
  EXPECT_EQ(item->Formato, "f");
}

TEST(LineasFuente, FontLinesAndTheF1Fallback) {
  // Style and type are read without regard to case or outer spaces, and pieces after the fourth
  // are ignored. A missing or unknown style, such as "Negrita", gives Normal, and a missing type
  // gives TrueType.
  struct Caso {
    const char* linea;
    const char* id;
    const char* nombre;
    eStyle estilo;
    eType tipo;
  } casos[] = {
      {"F3; Arial; Bolditalic; TrueType", "F3", "Arial", eStyle::BoldItalic, eType::TrueType},
      {"F4; Times New Roman", "F4", "Times New Roman", eStyle::Normal, eType::TrueType},
      {" F5 ;Courier; italic ; type1 ;x;y;z;w;v", "F5", "Courier", eStyle::Italic, eType::Type1},
      {"F6", "F6", "", eStyle::Normal, eType::TrueType},
      {"F7;Arial;Negrita", "F7", "Arial", eStyle::Normal, eType::TrueType},
  };
  // The rows share this list, so their ids must differ. The checks after the loop also need F3 to
  // be in it and F1 to be absent.
  Fuentes fuentes;
  for (const Caso& c : casos) {
    // Filled by Add with the trimmed id: " F5 " comes back as "F5", the key under which the font
    // is then found.
    QString clave;
    const auto f = fuentes.Add(QString::fromUtf8(c.linea), clave);
    EXPECT_EQ(clave, QString::fromUtf8(c.id));
    EXPECT_EQ(f->Nombre, QString::fromUtf8(c.nombre));
    EXPECT_EQ(f->Estilo(), c.estilo) << c.linea;
    EXPECT_EQ(f->Tipo, c.tipo) << c.linea;
    EXPECT_EQ(fuentes.Item(clave.toLower()), f);
  }
  // Must run before F1 is added below; from then on the same lookup returns F1 instead of raising.
  EXPECT_EQ(errorDe([&] { fuentes.Item(QStringLiteral("F9")); }), 5) << "no F1 to fall back on";
  EXPECT_EQ(errorDe([&] { fuentes.Add(QStringLiteral("f3; Arial")); }), 457);

  fuentes.Add(QStringLiteral("F1; Arial; Bold"));
  EXPECT_EQ(fuentes.Item(QStringLiteral("F9"))->ID, "F1");
  // A position past the end falls back in the same way as an unknown id.
  EXPECT_EQ(fuentes.Item(99)->ID, "F1");
  // The setting is global and is put back by hand two lines down. An ASSERT in between would leave
  // the test early, with debug mode still on for the tests that follow.
  ajustes().ModoDepuracion = true;
  EXPECT_EQ(fuentes.Item(QStringLiteral("F9"))->ID, "F1") << "the fallback holds in debug mode too";
  ajustes().ModoDepuracion = false;
}

TEST(LineasCampo, FieldLinesByColumnOrder) {
  // In "1;T;0;10;;;;;;F1" the last value is the tenth piece, so it is a size and not a font: it is
  // no number, the size becomes 10 and the font stays the list's. Under kOrdenNombre the first
  // piece goes to Nombre. An order in lower case works as well.
  struct Caso {
    const char* linea;
    QString orden;
    const char* nombre;
    int indexC, alin;
    float ancho, posy;
    const char* formato;
    const char* subtot;
    const char* fuente;
    int size;
  } casos[] = {
      {"12; Cant; 1; 15; ###,##0; Suma", kOrdenIndice, "", 12, 1, 850.5f, 0, "###,##0", "Suma", "F7", 10},
      {"0;Tit;0;10;;;;3;F2;8;x*2", kOrdenIndice, "", 0, 0, mm(10), mm(3), "", "", "F2", 8},
      {"1;T;0;10;;;;;;F1", kOrdenIndice, "", 1, 0, mm(10), 0, "", "", "F7", 10},
      {"1;T;0;10;;;;;;10.5", kOrdenIndice, "", 1, 0, mm(10), 0, "", "", "F7", 10},
      {"Cant; Cantidad; 2; 20", kOrdenNombre, "Cant", 0, 2, mm(20), 0, "", "", "F7", 10},
      {"4;T;1", kOrdenIndice.toLower(), "", 4, 1, 0, 0, "", "", "F7", 10},
  };
  for (const Caso& c : casos) {
    Campos campos;
    // A default unlike the F1 of header items, so a blank Fuente shows that it took the list's own
    // font.
    campos.FontPred = QStringLiteral("F7");
    const auto f = campos.Add(QString::fromUtf8(c.linea), QStringLiteral("Campo1"), c.orden);
    ASSERT_NE(f, nullptr) << c.linea;
    EXPECT_EQ(f->Nombre, QString::fromUtf8(c.nombre)) << c.linea;
    EXPECT_EQ(f->IndexC, c.indexC) << c.linea;
    EXPECT_EQ(static_cast<int>(f->Alin), c.alin) << c.linea;
    EXPECT_FLOAT_EQ(f->Ancho, c.ancho) << c.linea;
    EXPECT_FLOAT_EQ(f->Posy, c.posy) << c.linea;
    EXPECT_EQ(f->Formato, QString::fromUtf8(c.formato)) << c.linea;
    EXPECT_EQ(f->SubTot, QString::fromUtf8(c.subtot)) << c.linea;
    EXPECT_EQ(f->Font, QString::fromUtf8(c.fuente)) << c.linea;
    EXPECT_EQ(f->Size, c.size) << c.linea;
  }
}

TEST(LineasCampo, FieldsAndSubtotalsRefuseWhatTheyCannotRead) {
  // An index that is blank or not a number raises 13, and so does an alignment piece that is
  // present but blank. An empty order raises 9, since there is no name for the first value.
  // Numbers out of range, 40000 as index or 99999 as size, raise 6.
  struct Caso {
    const char* linea;
    QString orden;
    int error;
  } casos[] = {
      {"; Cant; 1", kOrdenIndice, 13},
      {"doce; Cant; 1", kOrdenIndice, 13},
      {"12; Cant; ", kOrdenIndice, 13},
      {"12; Cant; 1", QString(), 9},
      {"40000; Cant; 1", kOrdenIndice, 6},
      {"1;T;0;10;;;;;;99999", kOrdenIndice, 6},
  };
  for (const Caso& c : casos) {
    Campos campos;
    SubTotales subtotales;
    // The same line goes to both kinds of list, which must agree on the error number even though
    // they cut long lines differently.
    EXPECT_EQ(errorDe([&] { campos.Add(QString::fromUtf8(c.linea), QStringLiteral("Campo1"), c.orden); }), c.error)
        << c.linea;
    EXPECT_EQ(errorDe([&] { subtotales.Add(QString::fromUtf8(c.linea), QStringLiteral("SubTotal1"), c.orden); }),
              c.error)
        << c.linea;
    EXPECT_EQ(campos.Count() + subtotales.Count(), 0);
  }
  Campos campos;
  EXPECT_EQ(campos.Add(QStringLiteral("1"), QString(), kOrdenIndice), nullptr);

  // Twelve values under eleven names: a field line cuts into twelve pieces
  // and fails; a subtotal line keeps the rest in its eleventh.
  const QString doce = QStringLiteral("4;T;1;;;;;;;;a;b");
  EXPECT_EQ(errorDe([&] { campos.Add(doce, QStringLiteral("Campo1"), kOrdenIndice); }), 9);
  // Without the last piece there are eleven values for eleven names, and "a" falls on Formula.
  EXPECT_EQ(campos.Add(QStringLiteral("4;T;1;;;;;;;;a"), QStringLiteral("Campo1"), kOrdenIndice)->Formula, "a");
  SubTotales subtotales;
  EXPECT_EQ(subtotales.Add(doce, QStringLiteral("SubTotal1"), kOrdenIndice)->Formula, "a;b");
}

TEST(LineasSubTotal, SubtotalsStartFromTheListDefaultsWithoutFallBack) {
  SubTotales lista;
  // The first line below has eight pieces and ends before Fuente and Tamaño, so both keep these
  // list defaults.
  lista.FontPred = QStringLiteral("F3");
  lista.FontSizePred = 11.5f;
  const auto st = lista.Add(QStringLiteral("5; Bultos ; 1; 30; ###,##0; ; ; 3"), QStringLiteral("SubTotal1"), kOrdenIndice);
  EXPECT_EQ(st->IndexC, 5);
  EXPECT_EQ(st->Titulo, "Bultos");
  EXPECT_EQ(static_cast<int>(st->Alin), 1);
  // 30 mm at 56.7 units each is 1701.
  EXPECT_FLOAT_EQ(st->Ancho, 1701);
  EXPECT_EQ(st->Formato, "###,##0");
  EXPECT_TRUE(st->SubTot.isEmpty());
  EXPECT_FLOAT_EQ(st->PosX, 0);
  EXPECT_FLOAT_EQ(st->Posy, mm(3));
  EXPECT_EQ(st->Font, "F3");
  EXPECT_EQ(st->Size, 12) << "11.5 rounds to the even 12";

  // Ten pieces reach Fuente and Tamaño. A piece that is present replaces the default even when it
  // is blank or unreadable, so neither F3 nor 12 survives here.
  const auto blanco = lista.Add(QStringLiteral("1;T;0;10;;;;;;F1"), QStringLiteral("SubTotal2"), kOrdenIndice);
  EXPECT_TRUE(blanco->Font.isEmpty()) << "a blank font piece stays blank";
  EXPECT_EQ(blanco->Size, 0) << "a size without a number stays 0";

  // The first piece stands under NombreCampo, which a subtotal does not store: "Cant" is dropped
  // and the title is still taken from the second piece.
  const auto porNombre = lista.Add(QStringLiteral("Cant; Total; 1"), QStringLiteral("SubTotal3"), kOrdenNombre);
  EXPECT_EQ(porNombre->Nombre, QString()) << "subtotal lines have no column name";
  EXPECT_EQ(porNombre->Titulo, "Total");
}
