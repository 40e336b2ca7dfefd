// Characters a column cannot hold, typed or pasted into the demo company's
// windows as a person does it: a letter outside latin1 into a latin1 column
// (the tables older companies keep) and an emoji into a utf8mb3 one are
// refused by the field's name and the character, nothing written; the euro
// sign, typographic quotes and accented letters, which latin1 holds, are
// stored as typed. The server is not strict: it would store "?" in the
// character's place without a word.
#include "Digitacion.h"
#include "ZerbatSQL/forms/frmMaestro.h"

using namespace zbt::test;
using zbt::ui::Answer;

namespace {

struct Caso {
  const char* juego;   // the column's character set
  const char* texto;   // what the person types
  bool pegar;
  const char* ajeno;   // the character refused, with its code; "" when stored
};

const Caso kCasos[] = {
    {"latin1", "TORNILLERÍA € “FINA” Ñ {X}; --", false, ""},
    {"latin1", "ΩMEGA 'A' [X]", false, "Ω >> (U+03A9)"},
    {"latin1", "PEGADO ‘Ü’ € ☺", true, "☺ >> (U+263A)"},
    {"utf8mb3", "CLAVOS ☺ Ω €", false, ""},
    {"utf8mb3", "CLAVOS 😀", true, "😀 >> (U+1F600)"},
};

class CaracteresDigitados : public Digitacion {
 protected:
  QString etiqueta() const override { return QStringLiteral("cdg"); }
  QString Refusal(const QString& campo, const char* ajeno) {
    return QStringLiteral("El campo %1 no admite el carácter << %2.\r\nEl registro no se guardó.").arg(campo, QString::fromUtf8(ajeno));
  }
};

TEST_F(CaracteresDigitados, UnMaestroRehusaElCaracterQueSuColumnaNoGuarda) {
  int n = 0;
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::string(c.juego) + " " + c.texto);
    Preparar({QStringLiteral("ALTER TABLE categorias MODIFY Descripcion VARCHAR(60) CHARACTER SET %1 DEFAULT ''").arg(c.juego)});
    auto v = AbrirActiva<frmMaestro>("01.2.10");
    ASSERT_TRUE(v);
    const QString llave = QStringLiteral("C'%1").arg(++n);
    Pulsar(*v->Botones, ComandoBarra::Nuevo);
    ASSERT_TRUE(v->Botones->EsNuevo());
    Hacer(*v, {"@0", llave, "@1"});
    Caracteres(QString::fromUtf8(c.texto), c.pegar);
    const bool rehusado = *c.ajeno;
    if (rehusado) dialogos().answer(Answer::Ok, Refusal(v->campo(1).Titulo().trimmed(), c.ajeno));
    Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(v->Botones->EsNuevo(), rehusado);
    EXPECT_EQ(Uno("SELECT IFNULL(MAX(Descripcion), '<none>') FROM categorias WHERE IdCategoria = " + zbt::ado::ValorSQL(llave)),
              rehusado ? "<none>" : c.texto);
    if (rehusado) Pulsar(*v->Botones, ComandoBarra::Cancelar);
    SinIngles();
  }
}

TEST_F(CaracteresDigitados, UnDocumentoRehusaElCaracterQueSuColumnaNoGuarda) {
  for (const Caso& c : kCasos) {
    SCOPED_TRACE(std::string(c.juego) + " " + c.texto);
    Preparar({QStringLiteral("ALTER TABLE documentossalida MODIFY Nota VARCHAR(200) CHARACTER SET %1 DEFAULT ''").arg(c.juego)});
    auto v = AbrirActiva<frmDocumentosES>("03.1.10");
    ASSERT_TRUE(v);
    Pulsar(*v->Botones, ComandoBarra::Primero);
    const QString doc = v->Botones->IdRS.toString();
    const std::string nota = "SELECT IFNULL(Nota, '<null>') FROM documentossalida WHERE IdDocSal = " + zbt::ado::ValorSQL(doc).toStdString();
    const std::string antes = Uno(QString::fromStdString(nota));
    Pulsar(*v->Botones, ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado()) << Textos().join(" | ").toStdString();
    Clic(Caja(v->campo(8)));
    Tecla(Qt::Key_A, Qt::ControlModifier);
    Caracteres(QString::fromUtf8(c.texto), c.pegar);
    const bool rehusado = *c.ajeno;
    if (rehusado) dialogos().answer(Answer::Ok, Refusal(v->campo(8).Titulo().trimmed(), c.ajeno));
    // The credit sale is authorised again when it is saved.
    else dialogos().type("30", "Plazo").type("Cliente 'A'", "Comentario").answer(Answer::Yes, "¿Acepta estos valores?");
    Pulsar(*v->Botones, ComandoBarra::Guardar);
    EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(v->Botones->EsEditado(), rehusado);
    EXPECT_EQ(Uno(QString::fromStdString(nota)), rehusado ? antes : c.texto);
    if (rehusado) Pulsar(*v->Botones, ComandoBarra::Cancelar);
    SinIngles();
  }
}

}  // namespace
