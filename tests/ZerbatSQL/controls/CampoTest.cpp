// The field control's value, typing, keys and focus, driven with QTest key
// presses offscreen; prompts are answered by the scripted dialog twin.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Soltar.h"
#include "ZerbatSQL/controls/Campo.h"
#include "platform/ui/Forma.h"
#include "platform/ui/Twips.h"
#include "libs/ZbtApp/cCampo.h"
#include "platform/ui/VbKeys.h"
#include "platform/vb/Numbers.h"

namespace {

namespace k = zbt::ui::vbKey;

// Records the events a host sees, in order.
struct Anfitrion {
  QStringList eventos;
  explicit Anfitrion(Campo& c) {
    QObject::connect(&c, &Campo::KeyDown, [this](ArgsTecla& a) { eventos << QStringLiteral("KeyDown %1").arg(a.KeyCode); });
    QObject::connect(&c, &Campo::PresionoTecla,
                     [this](ArgsTecla& a) { eventos << QStringLiteral("PresionoTecla %1").arg(a.KeyCode); });
    QObject::connect(&c, &Campo::KeyPress,
                     [this](ArgsCaracter& a) { eventos << QStringLiteral("KeyPress %1").arg(a.KeyAscii); });
    QObject::connect(&c, &Campo::FueModificado, [this] { eventos << QStringLiteral("FueModificado"); });
    QObject::connect(&c, &Campo::MostrarMascara, [this] { eventos << QStringLiteral("MostrarMascara"); });
  }
};

// Types each character as a key press carrying it (QTest's own typing knows ASCII only).
void Teclear(QWidget* w, const QString& texto) {
  for (const QChar ch : texto) {
    const int tecla = ch.toUpper().unicode();
    QKeyEvent abajo(QEvent::KeyPress, tecla, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &abajo);
    QKeyEvent arriba(QEvent::KeyRelease, tecla, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &arriba);
  }
}

void Enfocar(Campo& c) {
  QFocusEvent e(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(c.txtCampo(), &e);
}
void Desenfocar(Campo& c) {
  QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(c.txtCampo(), &e);
}

std::unique_ptr<Campo> NuevoCampo(const QString& tipo, const QString& formato, bool edicion) {
  auto c = std::make_unique<Campo>();
  c->AplicarPredeterminados();
  c->setTipoDatos(tipo);
  c->Formato = formato;
  c->NuevoEditado = edicion;
  c->setLocked(false);
  return c;
}

// What Texto shows and holds, per data type and format, in both modes.
TEST(Campo, TextoPorTipoYFormato) {
  struct Caso {
    QString tipo, formato;
    bool edicion;
    QVariant dado;
    QVariant guardado;
    QString mostrado;
  } casos[] = {
      {"TEXTO", "", false, QStringLiteral("  uno   dos  "), QStringLiteral("uno dos"), "uno dos"},
      {"TEXTO", "", false, QStringLiteral(" uno dos"), QStringLiteral(" uno dos"), " uno dos"},
      {"TEXTO", "", false, QStringLiteral("{X} [X]; -- 'a'"), QStringLiteral("{X} [X]; -- 'a'"), "{X} [X]; -- 'a'"},
      {"TEXTOSL", "UCASE", false, QStringLiteral("ñandú"), QStringLiteral("ñandú"), "ÑANDÚ"},
      {"TEXTOSL", "tcase", false, QStringLiteral("juan pérez"), QStringLiteral("juan pérez"), "Juan Pérez"},
      {"TEXTO", "FECHA", false, QStringLiteral("5/3/2024"), QStringLiteral("5/3/2024"), "05/03/2024"},
      {"FECHA", "", false, QStringLiteral(" 5/3/2024 "), QStringLiteral("5/3/2024"), "05/03/2024"},
      {"NUMERO", "", false, QString(), 0, "0"},
      {"NUMERO", "", true, 0.16, 0.16, "0.16"},
      {"NUMERO", "Standard", false, 1234.5, 1234.5, "1,234.50"},
      {"NUMERO", "Standard", true, 1234.5, 1234.5, "1234.5"},
      {"NUMERO", "0%", false, 0.16, 0.16, "16%"},
      // A stored percentage is shown as it is held: 1 is 100 %, never 1 %.
      {"NUMERO", "0%", false, 1.0, 1.0, "100%"},
      {"NUMERO", "PERCENT", true, 1.5, 1.5, "1.5"},
      // Ticking the box writes its hidden "-1" over the yes-word; an unchanged box leaves the word.
      {"LOGICO", "SI/NO", false, QStringLiteral("sí"), true, "-1"},
      {"LOGICO", "S/N", false, QStringLiteral("no"), false, "N"},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE((k.tipo + "/" + k.formato + " " + k.dado.toString()).toStdString());
    auto c = NuevoCampo(k.tipo, k.formato, k.edicion);
    c->setTexto(k.dado);
    EXPECT_EQ(c->Texto(), k.guardado);
    EXPECT_EQ(c->txtCampo()->text(), k.mostrado);
  }
}

// The bound twin holds what it is given, reads a date field as text and
// shows a logical value either as its word or as the box; Null stays Null.
TEST(ZbtCampo, TextoPorTipoYFormato) {
  struct Caso {
    QString tipo, formato;
    QVariant dado, guardado;
    QString mostrado;
    bool casilla;
  } casos[] = {
      {"FECHA", "", QStringLiteral(" 5/3/2024 "), QStringLiteral(" 5/3/2024 "), " 5/3/2024 ", false},
      {"FECHA", "", QStringLiteral("no es  fecha"), QStringLiteral("no es fecha"), "no es fecha", false},
      {"TEXTO", "FECHA", QDate(2024, 3, 5), QDate(2024, 3, 5), "05/03/2024", false},
      {"TEXTO", "UCASE", QStringLiteral("  a  {x}; -- 'b'  "), QStringLiteral("a {x}; -- 'b'"), "A {X}; -- 'B'", false},
      {"LOGICO", "SI/NO", true, true, QStringLiteral("Sí"), false},
      {"LOGICO", "S/N", 0, 0, "N", false},
      {"LOGICO", "", 2, 2, "-1", true},
      {"LOGICO", "", QString(), 0, "", false},
      {"NUMERO", "", QString(), 0, "0", false},
      {"TEXTO", "", QVariant(), QVariant(), "", false},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE((k.tipo + "/" + k.formato + " " + k.dado.toString()).toStdString());
    ZbtCampo z;
    z.setTipoDatos(k.tipo);
    z.Formato = k.formato;
    z.setTexto(k.dado);
    EXPECT_EQ(z.Texto(), k.guardado);
    EXPECT_EQ(z.txtCampo()->text(), k.mostrado);
    EXPECT_EQ(z.Casilla()->isChecked(), k.casilla);
  }
  EXPECT_TRUE(zbt::test::scriptedDialogs().prompts().isEmpty()) << "the twin shows no message for a non-date";
}

// The focus shows on the check box (and the plain control's frame), and on
// the multi-line box, which is painted white when it is left.
TEST(Campo, ColoresDeEnfoqueDeCasillaYCuadroMultilinea) {
  const QColor amarillo(255, 255, 192), base = QPalette().color(QPalette::Base);
  auto enfoque = [](QWidget* w, bool entra) {
    QFocusEvent e(entra ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
  };
  auto marco = [](Campo& c) { return c.findChild<zbt::ui::Forma*>("shaCampo")->Relleno(); };
  Campo c;
  ZbtCampo z;
  for (Campo* x : {&c, static_cast<Campo*>(&z)}) x->setTipoDatos(QStringLiteral("LOGICO"));
  const QColor marcoZ = marco(z);
  EXPECT_EQ(marcoZ, base) << "the frame shows the text boxes' colour";
  enfoque(c.Casilla(), true);
  enfoque(z.Casilla(), true);
  EXPECT_EQ(c.Casilla()->palette().color(QPalette::Window), amarillo);
  EXPECT_EQ(marco(c), amarillo);
  EXPECT_EQ(z.Casilla()->palette().color(QPalette::Window), QPalette().color(QPalette::Dark));
  EXPECT_EQ(marco(z), marcoZ);
  enfoque(c.Casilla(), false);
  enfoque(z.Casilla(), false);
  EXPECT_EQ(c.Casilla()->palette().color(QPalette::Window), base);
  EXPECT_EQ(marco(c), base);
  EXPECT_EQ(z.Casilla()->palette().color(QPalette::Window), base);

  Campo m;
  m.Multilinea(720);
  m.setGrupoArt(QStringLiteral("01"));
  m.ValidacionPendiente = m.EstaBuscando = true;
  Anfitrion h(m);
  enfoque(m.txtCampoML(), true);
  EXPECT_EQ(m.txtCampoML()->palette().color(QPalette::Base), amarillo);
  EXPECT_FALSE(m.ValidacionPendiente);
  EXPECT_FALSE(m.EstaBuscando);
  EXPECT_TRUE(m.MascaraAct) << "set in display mode too";
  EXPECT_TRUE(h.eventos.isEmpty()) << "the mask is asked for only while editing";
  enfoque(m.txtCampoML(), false);
  EXPECT_EQ(m.txtCampoML()->palette().color(QPalette::Base), QColor(Qt::white));
  m.MascaraAct = false;
  m.NuevoEditado = true;
  enfoque(m.txtCampoML(), true);
  EXPECT_EQ(h.eventos, QStringList({"MostrarMascara"}));
}

// Each of the value's boxes tells the host when it takes and leaves the
// focus; the search button does not.
TEST(Campo, ElAnfitrionOyeEntrarYSalirElEnfoqueDeCadaCaja) {
  Campo c;
  QStringList oidos;
  QObject::connect(&c, &Campo::RecibioEnfoque, [&] { oidos << QStringLiteral("entra"); });
  QObject::connect(&c, &Campo::PerdioEnfoque, [&] { oidos << QStringLiteral("sale"); });
  QWidget* const cajas[] = {c.txtCampo(), c.txtCampoML(), c.Casilla(), c.cmdBuscar()};
  const QStringList esperado[] = {{"entra", "sale"}, {"entra", "sale"}, {"entra", "sale"}, {}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    oidos.clear();
    for (const auto tipo : {QEvent::FocusIn, QEvent::FocusOut}) {
      QFocusEvent e(tipo, Qt::TabFocusReason);
      QApplication::sendEvent(cajas[i], &e);
    }
    EXPECT_EQ(oidos, esperado[i]);
  }
}

TEST(Campo, VerdadDeUnCampoLogico) {
  struct Caso { QVariant dado; bool verdad; } casos[] = {
      {"S", true}, {"si", true}, {QStringLiteral("SÍ"), true}, {"y", true}, {"Yes", true}, {1, true}, {-1, true},
      {"-1", true}, {true, true}, {"No", false}, {"otro", false}, {2, false}, {"", false}, {QVariant(), false}};
  for (const auto& k : casos) {
    auto c = NuevoCampo("LOGICO", "", false);
    c->setTexto(k.dado);
    EXPECT_EQ(c->Texto().toBool(), k.verdad) << k.dado.toString().toStdString();
    EXPECT_EQ(c->Casilla()->isChecked(), k.verdad) << k.dado.toString().toStdString();
  }
}

TEST(Campo, UnaFechaVaciaTrasUnRegistroConFechaVaciaLaCaja) {
  auto c = NuevoCampo("FECHA", "", false);
  c->setTexto(QDate(2024, 3, 15));
  EXPECT_EQ(c->txtCampo()->text(), "15/03/2024");
  c->setTexto(QString());
  EXPECT_EQ(c->txtCampo()->text(), "");
  EXPECT_EQ(c->Texto(), QString());
}

// A record's text longer than its box, shown as the records are walked:
// the box shows where the text begins ("ALMACEN…"), never its tail ("…IACEN
// EL CREDITO SIN ENTER"), as a person reads a name.
TEST(Campo, UnTextoMasLargoQueSuCajaSeMuestraDesdeSuComienzo) {
  auto c = NuevoCampo("TEXTO", "", false);
  c->show();
  QLineEdit* caja = c->txtCampo();
  caja->resize(90, caja->sizeHint().height());
  for (const QString v : {QStringLiteral("ALMACEN EL CREDITO SIN ENTER; -- {X}"), QStringLiteral("FERRETERIA 'EL TORNILLO' [X] CALLE 80")}) {
    SCOPED_TRACE(v.toStdString());
    c->setTexto(v);
    ASSERT_EQ(caja->text(), v);
    const QImage visto = caja->grab().toImage();
    caja->home(false);
    EXPECT_EQ(visto, caja->grab().toImage()) << "the box shows the text's start";
  }
}

TEST(Campo, UnaFechaQueNoLoEsSeAvisaYSeConserva) {
  auto c = NuevoCampo("FECHA", "", false);
  c->setTexto(QDate(2024, 3, 15));
  zbt::test::scriptedDialogs().answer(zbt::ui::Answer::Ok, "El valor introducido << 31/02/2024 >> no es una Fecha");
  c->setTexto(QStringLiteral("31/02/2024"));
  EXPECT_EQ(c->txtCampo()->text(), "15/03/2024");
  EXPECT_EQ(c->Texto(), "31/02/2024");
}

TEST(Campo, OrdenDeEventosAlEscribirYConEnter) {
  auto c = NuevoCampo("TEXTO", "", true);
  Anfitrion h(*c);
  QTest::keyClick(c->txtCampo(), Qt::Key_A);
  EXPECT_EQ(h.eventos, QStringList({"KeyDown 65", "PresionoTecla 65", "KeyPress 97", "FueModificado"}));
  EXPECT_TRUE(c->HuboCambios);
  EXPECT_EQ(c->Texto(), "a");
  h.eventos.clear();
  QTest::keyClick(c->txtCampo(), Qt::Key_Return);
  EXPECT_EQ(h.eventos, QStringList({"KeyDown 13", "PresionoTecla 13", "KeyPress 13"}));
  EXPECT_EQ(c->txtCampo()->text(), "a");
}

TEST(Campo, FiltroDeCaracteres) {
  struct Caso { QString tipo, formato, tecleado, queda; } casos[] = {
      {"NUMERO", "", "12,5.a-", "12.5-"},
      {"NUMERO", "", "-3.2,", "-3.2"},
      {"TEXTO", "UCASE", "abñ", QStringLiteral("ABÑ")},
      {"TEXTO", "LCASE", "ABÑ", QStringLiteral("abñ")},
      {"TEXTO", "", "{X};--", "{X};--"},
  };
  for (const auto& k : casos) {
    auto c = NuevoCampo(k.tipo, k.formato, true);
    Teclear(c->txtCampo(), k.tecleado);
    EXPECT_EQ(c->txtCampo()->text(), k.queda) << k.tipo.toStdString() << " " << k.tecleado.toStdString();
  }
}

// What each way of producing the value allows: Delete and typing.
TEST(Campo, FormaGenerar) {
  struct Caso { QString forma; bool suprime, escribe; } casos[] = {
      {"", true, true},          {"DIGITAR", true, true},    {"escoger", true, true},  {"CODPROD", true, true},
      {"RECORDAR", true, true},  {"SCANNER", true, true},    {"BASCULA", true, true},  {"GENERAR", false, true},
      {"AUTO", false, false},    {"FORMULA", false, false},  {"DESCRIBIR", false, false}, {"ETIQUETA", false, false},
      {"VENDEDOR", false, false}, {"RECUPERAR", false, true},
  };
  for (const auto& k : casos) {
    SCOPED_TRACE(k.forma.toStdString());
    auto c = NuevoCampo("TEXTO", "", true);
    c->FormaGenerar = k.forma;
    c->setTexto(QStringLiteral("ab"));
    c->txtCampo()->setCursorPosition(0);
    Anfitrion h(*c);
    QTest::keyClick(c->txtCampo(), Qt::Key_Delete);
    EXPECT_EQ(c->txtCampo()->text(), k.suprime ? "b" : "ab");
    EXPECT_EQ(h.eventos.contains("KeyDown 46"), k.suprime);
    QTest::keyClick(c->txtCampo(), Qt::Key_Z);
    EXPECT_EQ(c->txtCampo()->text().contains('z'), k.escribe);
    EXPECT_TRUE(h.eventos.contains("KeyPress 122")) << "the host sees every typed character";
  }
}

TEST(Campo, ElAnfitrionDescartaTeclasYUnCampoBloqueadoSoloAvisaCaracteres) {
  auto c = NuevoCampo("TEXTO", "", true);
  QObject::connect(c.get(), &Campo::KeyPress, [](ArgsCaracter& a) {
    if (a.KeyAscii == 'x') a.KeyAscii = 0;
    if (a.KeyAscii == 'y') a.KeyAscii = 'Y';
  });
  QObject::connect(c.get(), &Campo::PresionoTecla, [](ArgsTecla& a) {
    if (a.KeyCode == k::F1 + 11) a.KeyCode = 0;
  });
  QTest::keyClicks(c->txtCampo(), "axy");
  EXPECT_EQ(c->txtCampo()->text(), "aY");
  QTest::keyClick(c->txtCampo(), Qt::Key_F12, Qt::ControlModifier);
  EXPECT_FALSE(c->ValidacionPendiente) << "a key set to 0 by the host does not act";

  auto b = NuevoCampo("TEXTO", "", true);
  b->setLocked(true);
  Anfitrion h(*b);
  QTest::keyClick(b->txtCampo(), Qt::Key_Q);
  QTest::keyClick(b->txtCampo(), Qt::Key_F3);
  EXPECT_EQ(h.eventos, QStringList({"KeyPress 113"}));
  QTest::keyClick(c->txtCampo(), Qt::Key_F12, Qt::NoModifier);
  auto d = NuevoCampo("TEXTO", "", true);
  QTest::keyClick(d->txtCampo(), Qt::Key_F12, Qt::ControlModifier);
  EXPECT_TRUE(d->ValidacionPendiente);
}

// A stored percentage keeps its value through showing, editing and leaving.
TEST(Campo, PorcentajeIdaYVuelta) {
  for (double guardado : {1.0, 1.5, 0.16}) {
    SCOPED_TRACE(guardado);
    zbt::app::cCampo def;
    auto c = NuevoCampo("NUMERO", "0,00%", true);
    c->Cmp = &def;
    c->setTexto(guardado);
    Enfocar(*c);
    EXPECT_EQ(c->txtCampo()->text(), zbt::vb::CStr(guardado * 100));
    Desenfocar(*c);
    EXPECT_DOUBLE_EQ(c->Texto().toDouble(), guardado);
    EXPECT_DOUBLE_EQ(def.ValorActual().toDouble(), guardado);
  }
  auto c = NuevoCampo("NUMERO", "0,00%", true);
  c->setTexto(0.16);
  Enfocar(*c);
  c->txtCampo()->selectAll();
  QTest::keyClicks(c->txtCampo(), "25");
  EXPECT_DOUBLE_EQ(c->Texto().toDouble(), 0.25);
  Desenfocar(*c);
  EXPECT_DOUBLE_EQ(c->Texto().toDouble(), 0.25);
  // Clearing the box writes "0" into it at once.
  c->txtCampo()->selectAll();
  QTest::keyClick(c->txtCampo(), Qt::Key_Backspace);
  EXPECT_EQ(c->txtCampo()->text(), "0");
  EXPECT_EQ(c->Texto(), QVariant(QStringLiteral("0")));
}

// A host that offers a value as the box takes the focus (a list price on a
// new line) leaves it selected: the figure typed replaces it.
TEST(Campo, UnValorOfrecidoAlEntrarSeReemplazaAlTeclear) {
  auto c = NuevoCampo("NUMERO", "Standard", true);
  c->setTexto(0);
  QObject::connect(c.get(), &Campo::RecibioEnfoque, [&] { c->setTexto(59900); });
  // The focus the dialog moves on Enter (setFocus), where the box itself selects nothing.
  QFocusEvent e(QEvent::FocusIn, Qt::OtherFocusReason);
  QApplication::sendEvent(c->txtCampo(), &e);
  EXPECT_EQ(c->txtCampo()->selectedText(), c->txtCampo()->text());
  QTest::keyClicks(c->txtCampo(), "33000");
  EXPECT_DOUBLE_EQ(c->Texto().toDouble(), 33000.0);
  // Typing after part of the text keeps that part.
  c->txtCampo()->setCursorPosition(c->txtCampo()->text().size());
  QTest::keyClicks(c->txtCampo(), "5");
  EXPECT_DOUBLE_EQ(c->Texto().toDouble(), 330005.0);
}

TEST(Campo, FormatoAlSalirYTextoComoSeTecleo) {
  auto c = NuevoCampo("NUMERO", "Standard", true);
  Enfocar(*c);
  QTest::keyClicks(c->txtCampo(), "1234.5");
  Desenfocar(*c);
  EXPECT_EQ(c->txtCampo()->text(), "1,234.50");
  EXPECT_EQ(c->Texto(), "1234.5");

  auto u = NuevoCampo("TEXTO", "UCASE", true);
  Enfocar(*u);
  u->txtCampo()->insert(QStringLiteral("pegado"));
  Desenfocar(*u);
  EXPECT_EQ(u->txtCampo()->text(), "PEGADO");
  EXPECT_EQ(u->Texto(), "pegado");
}

// A one-line box holds one line: a line break or a tab pasted (Shift+Insert,
// Ctrl+V) or dropped into it becomes a blank in the box, and the field holds
// what the box shows, never a key with a line break nobody can type.
TEST(Campo, UnSaltoDeLineaPegadoEnUnaCajaDeUnaLineaEsUnBlanco) {
  const struct {
    const char* como;
    const char* texto;
    const char* queda;
  } casos[] = {{"Shift+Insert", "Z\nY", "Z Y"}, {"Ctrl+V", "A\r\nB\tC", "A B C"}, {"soltado", "uno\ndos; -- {X}", "uno dos; -- {X}"}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.como);
    zbt::app::cCampo def;
    def.Nombre = QStringLiteral("IdCategoria");
    def.setTipo(QStringLiteral("TEXTO"));
    def.FormaGenerar = QStringLiteral("DIGITAR");
    ZbtCampo z;
    z.setZbtCmp(&def);
    z.NuevoEditado = true;
    z.setLocked(false);
    z.show();
    const QString texto = QString::fromUtf8(c.texto);
    if (QLatin1String(c.como) == QLatin1String("soltado")) {
      zbt::test::Soltar(z.txtCampo(), texto);
    } else {
      QApplication::clipboard()->setText(texto);
      z.txtCampo()->setFocus();
      if (QLatin1String(c.como) == QLatin1String("Ctrl+V")) QTest::keyClick(z.txtCampo(), Qt::Key_V, Qt::ControlModifier);
      else QTest::keyClick(z.txtCampo(), Qt::Key_Insert, Qt::ShiftModifier);
    }
    EXPECT_EQ(z.txtCampo()->text(), QString::fromUtf8(c.queda));
    EXPECT_EQ(def.ValorActual().toString(), QString::fromUtf8(c.queda)) << "what is stored is what the box shows";
  }
}

TEST(Campo, CasillaYMascara) {
  auto c = NuevoCampo("LOGICO", "", true);
  Anfitrion h(*c);
  QTest::mouseClick(c->Casilla(), Qt::LeftButton, {}, QPoint(5, c->Casilla()->height() / 2));
  c->Casilla()->click();
  EXPECT_EQ(h.eventos, QStringList({"FueModificado", "FueModificado", "FueModificado", "FueModificado"}));
  EXPECT_EQ(c->Texto(), QVariant(0));
  c->Casilla()->click();
  EXPECT_EQ(c->Texto(), "-1");

  auto m = NuevoCampo("TEXTO", "", false);
  m->setGrupoArt(QStringLiteral("01"));
  Anfitrion g(*m);
  Enfocar(*m);
  Desenfocar(*m);
  Enfocar(*m);
  EXPECT_EQ(g.eventos, QStringList({"MostrarMascara"}));
}

TEST(Campo, EnlaceConUnaDefinicion) {
  zbt::app::cCampo def;
  def.Nombre = QStringLiteral("IdCliente");
  def.Titulo = QStringLiteral("Cliente");
  def.AnchoTitulo = 1500;
  def.AnchoDesc = 2500;
  def.setTipo(QStringLiteral("NUMERO"));
  def.Formato = QStringLiteral("Standard");
  def.FormaGenerar = QStringLiteral("DIGITAR");
  ZbtCampo z;
  z.setZbtCmp(&def);
  EXPECT_EQ(z.ZbtCmp(), &def);
  EXPECT_EQ(z.NombreCampo, "IdCliente");
  EXPECT_EQ(z.Titulo(), "Cliente");
  EXPECT_EQ(z.AnchoTit(), 1500);
  EXPECT_EQ(z.AnchoTxt(), 2000);
  EXPECT_EQ(z.AnchoDes(), 2500);
  EXPECT_EQ(z.TipoDatos(), "NUMERO");
  EXPECT_EQ(z.Formato, "Standard");
  z.NuevoEditado = true;
  z.setLocked(false);
  QTest::keyClicks(z.txtCampo(), "42");
  EXPECT_EQ(def.ValorActual(), "42");
}

// The multi-line box and the subtotal's frame exist only on the fields that
// show them; one made when the field turns multi-line, after other fields
// are already on the window, takes the place it would have had from the
// start: right after the single-line box when tabbing, between it and the
// check box in depth, and read-only unless the field was unlocked.
TEST(Campo, PartesQueSoloAlgunosCamposMuestran) {
  struct Caso {
    const char* tipo;
    const char* estilo;
    bool multilinea, subtotal;
  } const casos[] = {{"TEXTO", "Normal", false, false},     {"NUMERO", "Normal", false, false},
                     {"FECHA", "Normal", false, false},     {"LOGICO", "Normal", false, false},
                     {"NUMERO", "SUBTOTAL", false, true},   {"TEXTOML", "Normal", true, false}};
  for (const Caso& k : casos) {
    SCOPED_TRACE(std::string(k.tipo) + " " + k.estilo);
    QWidget ventana;
    Campo antes(&ventana), c(&ventana), despues(&ventana);
    c.setAnchoTit(1400);
    c.setAnchoTxt(2500);
    c.setTipoDatos(QString::fromLatin1(k.tipo));
    c.setEstilo(QString::fromLatin1(k.estilo));
    if (k.multilinea) c.Multilinea(720);
    ventana.show();
    auto* ml = c.findChild<QPlainTextEdit*>(QStringLiteral("txtCampoML"));
    auto* st = c.findChild<zbt::ui::Forma*>(QStringLiteral("ShaST"));
    EXPECT_EQ(ml != nullptr, k.multilinea);
    EXPECT_EQ(st != nullptr, k.subtotal);
    if (st) {
      EXPECT_TRUE(st->isVisible());
      EXPECT_EQ(c.children().indexOf(st), 1) << "over the value's frame, under everything else";
    }
    if (!ml) continue;
    EXPECT_TRUE(ml->isVisible());
    EXPECT_TRUE(ml->isReadOnly());
    EXPECT_EQ(c.focusProxy(), ml);
    EXPECT_EQ(c.txtCampo()->nextInFocusChain(), ml);
    QWidget* siguiente = ml->nextInFocusChain();
    while (ml->isAncestorOf(siguiente)) siguiente = siguiente->nextInFocusChain();
    EXPECT_EQ(siguiente, c.Casilla());
    const QObjectList partes = c.children();
    EXPECT_LT(partes.indexOf(c.txtCampo()), partes.indexOf(ml));
    EXPECT_LT(partes.indexOf(ml), partes.indexOf(c.Casilla()));
    c.setTexto(QStringLiteral("uno -- {X}\r\n'dos'; [X]"));
    EXPECT_EQ(ml->toPlainText(), "uno -- {X}\n'dos'; [X]");
  }

  // A lookup that shows the search button shows it with its picture.
  Campo b;
  b.FormaGenerar = QStringLiteral("ESCOGER");
  b.CargarBus(0, QStringLiteral("LISTA"), QStringLiteral("A;B"), 0, QString(), 1, 0, false, true);
  EXPECT_FALSE(b.cmdBuscar()->isHidden());
  EXPECT_FALSE(b.cmdBuscar()->icon().isNull());

  // The lock set before the box exists is the one it gets.
  for (const bool bloqueado : {false, true}) {
    Campo m;
    m.setLocked(bloqueado);
    m.Multilinea(720);
    EXPECT_EQ(m.txtCampoML()->isReadOnly(), bloqueado);
    m.setLocked(!bloqueado);
    EXPECT_EQ(m.txtCampoML()->isReadOnly(), !bloqueado);
  }
}

// The subtotal's frame stays inside its box whatever height the window or
// the array of boxes gives it, the lower border included.
TEST(Campo, ElMarcoDelSubtotalCabeEnSuCaja) {
  const int alturaMarco = zbt::ui::twipsToPixels(500);
  for (const int alto : {375, 500, 700}) {
    SCOPED_TRACE(alto);
    QWidget ventana;
    Campo c(&ventana);
    c.setGeometry(zbt::ui::twipsRect(120, 120, 1575, alto));
    c.AplicarPredeterminados();
    c.setAnchoTit(1400);
    c.setAnchoTxt(2500);
    c.setEstilo(QStringLiteral("SubTotal"));
    ventana.show();
    auto* st = c.findChild<zbt::ui::Forma*>(QStringLiteral("ShaST"));
    ASSERT_TRUE(st);
    EXPECT_EQ(st->height(), std::min(alturaMarco, c.height()));
    EXPECT_LE(st->geometry().bottom(), c.rect().bottom());
    EXPECT_GE(st->width(), c.txtCampo()->geometry().right()) << "it goes around the value";
    // A box made taller or shorter later, as a copy of the model box is.
    for (const int otro : {300, 900}) {
      c.resize(c.width(), zbt::ui::twipsToPixels(otro));
      EXPECT_EQ(st->height(), std::min(alturaMarco, c.height())) << otro;
    }
  }
}

}  // namespace
