// A text the items section of a company's own definition writes into a
// line (a detail column of its own, in the latin1 tables older companies
// keep, in a utf8mb3 one, or longer than its column), typed or pasted into
// each item dialog family that writes its section's fields: refused by the
// field's caption and the character or the room, as the record toolbar
// refuses it, the line left in hand and nothing written; the euro sign,
// typographic quotes and an Ñ, which latin1 holds, are stored as typed.
// The server is not strict: it would store "?" or cut the text, untold.
#include "Digitacion.h"
#include "Teclear.h"
#include "ZerbatSQL/items/FrmItemsCT.h"
#include "ZerbatSQL/items/FrmItemsFVC.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "tests/ZerbatSQL/demo2/DefinicionDemo.h"

using namespace zbt::test;
using zbt::ui::Answer;

namespace {

struct Familia {
  const char* modulo;
  const char* codigo;    // the documents definition, its items section changed
  const char* tabla;     // where its lines go
  const char* producto;  // what is typed into the code box
  const char* cantidad;  // typed into the quantity; nothing: as offered
  const char* valor;     // typed into the unit value; nothing: as offered
  bool porId = false;    // its dialog names a line of entries (FrmItemsFVC and its entries twin)
};

const Familia kFamilias[] = {
    {"03", "P0315", "itemssalidas", "ele001", "1", "8000"},      // the counter-sales dialog
    {"03", "P0325", "itemssalidas", "srv-bodega", nullptr, nullptr},  // container services
    {"03", "P0327", "itemssalidas", "4502-0002", "1", nullptr, true},  // container goods
    {"01", "P0105", "itemsentradas", "her002", "3", "6400.5", true},  // entries
};

struct Caso {
  const char* juego;  // the column's character set
  const char* texto;  // what the person types
  bool pegar;
  const char* rechazo;  // what the refusal says after the field's caption; "" when stored
};

const Caso kCasos[] = {
    {"latin1", "Ñ € “FINA” {X}; --", false, ""},
    {"latin1", "ΩMEGA 'A' [X]", false, "no admite el carácter << Ω >> (U+03A9)"},
    {"utf8mb3", "CAJA ☺ 😀", true, "no admite el carácter << 😀 >> (U+1F600)"},
    {"utf8mb4", "DETALLE DE CUARENTA Y UN CARACTERES: ÑÑÑÑ", false, "admite como máximo 40 caracteres"},
};

class TextosLinea : public DigitacionConParametros {
 protected:
  QString etiqueta() const override { return QStringLiteral("txl"); }

  static Campo* Detalle(const std::vector<Campo*>& campos) {
    for (Campo* c : campos)
      if (c && c->NombreCampo == QLatin1String("Detalle")) return c;
    return nullptr;
  }
  static Campo* Detalle(FrmItemsCT& d) { return Detalle(d.Campos); }
  static Campo* Detalle(FrmItemsFVC& d) { return Detalle(d.Campos()); }
  static Campo* Cuadro(FrmItemsCT& d, int i) { return d.Campos[size_t(i)]; }
  static Campo* Cuadro(FrmItemsFVC& d, int i) { return d.Campos()[size_t(i)]; }
  static bool EnMano(const FrmItemsCT& d) { return d.ItemNuevo; }
  static bool EnMano(const FrmItemsFVC& d) { return d.EnNuevo; }

  // The family's window over its definition with the discount of its items
  // section turned into a text field written to the lines' Detalle; a new
  // line typed, the text typed or pasted into that field, then "Guardar".
  template <class Dialogo>
  void Linea(const Familia& f, const Caso& c) {
    SCOPED_TRACE(std::string(f.codigo) + " " + c.juego + " " + c.texto);
    const QString tabla = QString::fromLatin1(f.tabla);
    Preparar({QStringLiteral("ALTER TABLE %1 ADD COLUMN IF NOT EXISTS Detalle VARCHAR(40) DEFAULT ''").arg(tabla),
              QStringLiteral("ALTER TABLE %1 MODIFY Detalle VARCHAR(40) CHARACTER SET %2 DEFAULT ''").arg(tabla, QLatin1String(c.juego))});
    const QString texto = DefinicionCambiada(QString::fromLatin1(f.modulo), QString::fromLatin1(f.codigo),
                                             {{QStringLiteral("[ITEMS]"),
                                               QStringLiteral("DtoDir"),
                                               {{QStringLiteral("NomCampo"), QStringLiteral("Detalle")},
                                                {QStringLiteral("Titulo"), QStringLiteral("Detalle")},
                                                {QStringLiteral("Alin"), QStringLiteral("0")},
                                                {QStringLiteral("Formato"), QString()},
                                                {QStringLiteral("ValorPred"), QString()},
                                                {QStringLiteral("Campo"), QStringLiteral("Detalle")},
                                                {QStringLiteral("Tipo"), QStringLiteral("Texto")}}}});
    auto v = AbrirCopiaEn<frmDocumentosES>(ed_, texto, QString::fromLatin1(f.codigo), [this] { return Textos(); });
    ASSERT_TRUE(v);
    const bool rehusado = *c.rechazo;
    const char* columnas = "CodProducto, Cant + 0, IFNULL(Detalle, '')";
    std::string antes;
    bool escrita = false;
    // An entry's line goes on to the review of the product's sale prices: left as they are.
    AlMostrarse<dlgAutorizar> revision([](dlgAutorizar& a) { Clic(a.cmdCancel); });
    EnItems<Dialogo>(*v, [&](Dialogo& d) {
      antes = Lineas(f.tabla, columnas);
      Clic(d.cmdBD[ComandoItems::Nuevo]);
      ASSERT_TRUE(EnMano(d));
      Escribir(QString::fromLatin1(f.producto));
      Tecla(Qt::Key_Return);
      if (f.cantidad) Teclear(Caja(*Cuadro(d, 2)), QString::fromLatin1(f.cantidad));
      if (f.valor) Teclear(Caja(*Cuadro(d, 3)), QString::fromLatin1(f.valor));
      Campo* detalle = Detalle(d);
      ASSERT_TRUE(detalle && Caja(*detalle)->isVisible()) << "the section's text field shows";
      Clic(Caja(*detalle));
      Tecla(Qt::Key_A, Qt::ControlModifier);
      Caracteres(QString::fromUtf8(c.texto), c.pegar);
      ASSERT_EQ(detalle->Texto().toString(), QString::fromUtf8(c.texto)) << "the box holds what was typed";
      if (rehusado)
        dialogos().answer(Answer::Ok,
                          QStringLiteral("El campo Detalle %1.\r\nEl registro no se guardó.").arg(QString::fromUtf8(c.rechazo)));
      Clic(d.cmdBD[ComandoItems::Guardar]);
      EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
      EXPECT_EQ(EnMano(d), rehusado) << Textos().join(" | ").toStdString();
      escrita = !EnMano(d);
    });
    const std::string despues = Lineas(f.tabla, columnas);
    if (rehusado) EXPECT_EQ(despues, antes) << "nothing written";
    else EXPECT_TRUE(escrita && despues.find(":" + std::string(c.texto)) != std::string::npos) << despues;
    SinIngles();
  }
};

TEST_F(TextosLinea, CadaFamiliaRehusaElTextoQueSuColumnaNoGuarda) {
  for (const Familia& f : kFamilias)
    for (const Caso& c : kCasos) {
      if (f.porId) Linea<FrmItemsFVC>(f, c);
      else Linea<FrmItemsCT>(f, c);
    }
}

}  // namespace
