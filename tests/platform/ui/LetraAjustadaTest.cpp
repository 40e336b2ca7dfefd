// A caption fitted to its widget's width is never reported cut by the check
// the launcher's walk runs on every window (tests/support/TextosCortados.h):
// texts of every length from 1 to 80 characters, as a session line in the
// books' large italic type and as captions of the option panels' buttons,
// each fitted as the windows fit them and then measured by the check's own
// measure. A text too long even for the smallest type is left in it, and a
// type made smaller is the largest that holds the text.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <memory>

#include "TextosCortados.h"
#include "platform/ui/LetraAjustada.h"
#include "platform/ui/Twips.h"

namespace {

using zbt::test::AjusteCortado;
using zbt::test::TextoCortado;
using zbt::test::TextosDeCadaLargo;

// A database name as the test fixture and a person make them (letters,
// digits, "_"), the widest and the narrowest letters, the italic letters
// that lean past their advance, and a caption of words.
const char* const kPatrones[] = {"zt_prg_7940_0_99057_", "empresa_demo_2026_", "mwmw", "WMWM", "iljf", "fffj", "1_0",
                                 "Vincular Resolucion... "};

// What the fitting promises, by the check's own measure, and that a type
// it made smaller is the largest that holds the text.
template <class Control>
void ComprobarAjuste(Control& w, const QFont& propia) {
  EXPECT_EQ(AjusteCortado(w, QString()), QString());
  const double puntos = w.font().pointSizeF();
  if (puntos == propia.pointSizeF() || !TextoCortado(w, QString()).isEmpty()) return;
  EXPECT_LT(puntos, propia.pointSizeF());
  QFont mayor = w.font();
  mayor.setPointSizeF(puntos + 0.5);
  w.setFont(mayor);
  EXPECT_NE(TextoCortado(w, QString()), QString()) << "a larger type would have held it too";
}

QFont LetraSesion() {
  QFont letra(QStringLiteral("Times New Roman"), 24);
  letra.setItalic(true);
  return letra;
}

}  // namespace

// The books' session lines: a label of the frame's width in Times New Roman
// 24 italic, fitted again from its own type at each text, at the window's
// narrowest and at a wide size.
TEST(LetraAjustada, UnaLineaDeSesionDeCualquierLargoNoSeCorta) {
  QWidget marco;
  marco.resize(2000, 100);
  auto* l = new QLabel(&marco);
  marco.show();
  for (const int twips : {7600, 12000})
    for (const char* patron : kPatrones)
      for (const QString& nombre : TextosDeCadaLargo(QString::fromLatin1(patron))) {
        SCOPED_TRACE(QStringLiteral("%1 characters in %2 twips").arg(nombre.size()).arg(twips).toStdString());
        l->setGeometry(zbt::ui::twipsRect(240, 360, twips, 720));
        l->setText(QStringLiteral("Base de Datos: ") + nombre + QStringLiteral("2026"));
        zbt::ui::AjustarLetraAlAncho(l, LetraSesion());
        ComprobarAjuste(*l, LetraSesion());
      }
}

// The option panels' buttons, as the master window (1900 twips) and the
// master-detail window (1335 twips) make them: each caption fitted once on
// a new button of the panel's size, in the button's own type, with its
// caption as its tip when the type was made smaller.
TEST(LetraAjustada, UnBotonDeCualquierLargoNoSeCorta) {
  QWidget panel;
  panel.resize(400, 100);
  panel.show();
  for (const int twips : {1900, 1335})
    for (const char* patron : kPatrones)
      for (const QString& texto : TextosDeCadaLargo(QString::fromLatin1(patron))) {
        SCOPED_TRACE(QStringLiteral("\"%1\" in %2 twips").arg(texto).arg(twips).toStdString());
        auto b = std::make_unique<QPushButton>(texto, &panel);
        b->setGeometry(zbt::ui::twipsRect(60, 120, twips, 330));
        b->show();
        const QFont propia = b->font();
        zbt::ui::AjustarLetraAlAncho(b.get());
        EXPECT_EQ(b->toolTip(), b->font() == propia ? QString() : texto);
        ComprobarAjuste(*b, propia);
      }
}
