// The check of a journal line before the voucher grid saves it, on a copy of
// the demo's "Comprobantes Contables" whose lines carry the open-item
// columns (cross reference, principal mark, tax base, term and date): each
// line typed as a person types it, saved, and refused or kept with the
// messages and questions the scripted dialogs answer.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include "DefinicionDemo.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"

using zbt::ui::Answer;

namespace {

// The numbers are the IndexC values of the field list in Ventana, so both must change together.
// Left out are 1 and 2 (CodTransaccion, Asiento) and 10 (Fecha), which no case types.
enum { cCuenta = 0, cTercero = 3, cCruzar = 4, cDebito = 5, cCredito = 6, cPrincipal = 7, cBase = 8, cPlazo = 9 };

// One answer a case's save brings.
struct Respuesta {
  // Aviso and Pregunta are queued the same way, through answer(); only Dato goes through type(),
  // with dato as the text typed.
  enum Tipo { Aviso, Pregunta, Dato } tipo;
  const char* texto;
  // Read for Aviso and Pregunta only; a Dato entry has to fill it in just to reach the dato member
  // after it.
  Answer respuesta = Answer::Ok;
  const char* dato = "";
};

class ValidacionDiarioDemo : public zbt::test::SesionDemoCopias {
 protected:
  QString etiqueta() const override { return QStringLiteral("dvd"); }

  std::unique_ptr<frmMaestroDetalles> Ventana() {
    // The columns come in the same order as Cmp0 to Cmp10 below, so a column added here needs its
    // CmpN row at the same position.
    const QString sql =
        "SELECT Cuenta, CodTransaccion, Asiento, Tercero, CruzarCon, Debito, Credito, EsPrincipal, Base, Plazo, Fecha FROM diario "
        "WHERE CodTransaccion = @IdRS ORDER BY Orden, Asiento";
    QString texto = zbt::test::DefinicionCambiada("06", "C0610", {}, {{"[SECCION2]", "SQL", sql}});
    const QString lineas = QStringLiteral(
        "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Tabla ¬ Campo ¬ Tipo ¬ Origen ¬ FormaGenerar ¬ B_TipoOrigen ¬ B_SQL ¬ "
        "B_IdCampoDep ¬ B_AnchoColumnas ¬ B_CantCampos ¬ B_ForzarLista\r\n"
        "Cmp0 = 0 ¬ Cuenta ¬ Cuenta ¬ 1200 ¬ diario ¬ Cuenta ¬ Texto ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp1 = 1 ¬ CodTransaccion ¬ Transacción ¬ 0 ¬ diario ¬ CodTransaccion ¬ Texto ¬ Relacion ¬ Auto ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp2 = 2 ¬ Asiento ¬ Asiento ¬ 0 ¬ diario ¬ Asiento ¬ Texto ¬ NuevoIt ¬ Auto ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp3 = 3 ¬ Tercero ¬ Tercero ¬ 1500 ¬ diario ¬ Tercero ¬ Texto ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp4 = 4 ¬ CruzarCon ¬ Cruzar con ¬ 1500 ¬ diario ¬ CruzarCon ¬ Texto ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp5 = 5 ¬ Debito ¬ Débito ¬ 1500 ¬ diario ¬ Debito ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp6 = 6 ¬ Credito ¬ Crédito ¬ 1500 ¬ diario ¬ Credito ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp7 = 7 ¬ EsPrincipal ¬ Principal ¬ 600 ¬ diario ¬ EsPrincipal ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp8 = 8 ¬ Base ¬ Base ¬ 1500 ¬ diario ¬ Base ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp9 = 9 ¬ Plazo ¬ Plazo ¬ 600 ¬ diario ¬ Plazo ¬ Numero ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n"
        "Cmp10 = 10 ¬ Fecha ¬ Fecha ¬ 1200 ¬ diario ¬ Fecha ¬ Fecha ¬ Index ¬ Digitar ¬  ¬  ¬ 0 ¬  ¬ 0 ¬ 0\r\n");
    // The inner search finds the section first, so the DefCmp taken is the one after [SECCION2]
    // and not one of an earlier section.
    const qsizetype desde = texto.indexOf(QStringLiteral("DefCmp"), texto.indexOf(QStringLiteral("[SECCION2]")));
    // The cut stops where the end marker begins, so the marker itself stays in the text after the
    // replacement.
    const qsizetype hasta = texto.indexOf(QStringLiteral("[FINSECCION]"), desde);
    // indexOf gives -1 when a text is not found, which this check reports.
    EXPECT_GT(desde, 0);
    texto.replace(desde, hasta - desde, lineas);
    auto v = AbrirCopia<frmMaestroDetalles>(texto, "C0610");
    // The null window goes back to the caller, whose ASSERT_TRUE ends the test.
    if (!v) return v;
    // A voucher of the working date, saved as the grid takes the focus.
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    // This is the date the permission dialog later shows as "Fecha Venc=2024-03-15", and the one
    // the due dates of the cases are measured from.
    v->campo(4).setTexto(QStringLiteral("15/03/2024"));
    v->campo(7).setTexto(QStringLiteral("Lineas 'revisadas'; -- {X}\n[Y]"));
    // The focus is put in a field of the voucher first, so that moving it to the grid is a real
    // change of focus. Events are processed after each move to let its handlers run.
    v->campo(7).txtCampo()->setFocus();
    QCoreApplication::processEvents();
    v->RejillaEsp2->Rejilla()->setFocus();
    QCoreApplication::processEvents();
    EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
    return v;
  }
  // Types a text into one cell key by key. fila counts the heading as row 0 while the model's
  // index does not, hence fila - 1: the first line is fila 1 and model row 0.
  static void Poner(RejillaEsp& r, int fila, int campo, const QString& texto) {
    r.Rejilla()->setCurrentIndex(r.Celdas().index(fila - 1, campo));
    QCoreApplication::processEvents();
    for (QChar ch : texto) {
      // The target is looked up again for each character, because a key sent to the grid can open
      // the editor. With "1105", once the first "1" has opened it, "105" goes to the editor.
      QWidget* w = r.EditorAbierto() ? static_cast<QWidget*>(r.EditorAbierto()) : r.Rejilla();
      QTest::keyClicks(w, QString(ch));
    }
    if (r.EditorAbierto()) QTest::keyClick(r.EditorAbierto(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }
};

// Each case runs on a new window with its own voucher, so a line kept by one case cannot show up
// in the query of the next.
TEST_F(ValidacionDiarioDemo, EachLineIsKeptOrRefusedWithItsMessages) {
  const struct {
    const char* nombre;
    std::vector<std::pair<int, const char*>> celdas;
    std::vector<Respuesta> respuestas;
    bool guardada;
    // Empty for a refused line. EsPrincipal is -1 on the lines that open an item; the crossing
    // line types -1 there and is expected back with 0.
    const char* linea;  // Cuenta:Debito:Credito:EsPrincipal:Base:Plazo as saved
    // Left empty, the dialog is not checked at all for that case.
    const char* permiso = "";  // what the permission dialog was shown: its parameters, or "-" when it was not
    // The handler puts this date in the "Fecha Venc" parameter. Typing 2024-03-25 on a document of
    // 2024-03-15 gives the saved term of 10 days.
    const char* vence = "";    // the due date typed there
  } casos[] = {
      {"not a final account", {{cCuenta, "1105"}, {cDebito, "10"}}, {{Respuesta::Aviso, "1105: No es una Cuenta Final"}}, false, ""},
      {"both sides",
       {{cCuenta, "110505"}, {cDebito, "10"}, {cCredito, "5"}},
       {{Respuesta::Aviso, "No debe Ingresar Valores en Debito y Credito al mismo tiempo"}},
       false,
       ""},
      {"a base a unit apart is asked and not accepted",
       {{cCuenta, "236540"}, {cCredito, "1001"}},
       {{Respuesta::Dato, "BaseDigitada", Answer::Ok, "40000"},
        {Respuesta::Pregunta, "¿Acepta estos valores?", Answer::Yes},
        {Respuesta::Pregunta, "La Base esta descuadrada", Answer::No}},
       false,
       ""},
      {"a base 0.99 apart is not asked",
       {{cCuenta, "236540"}, {cCredito, "1000.99"}},
       {{Respuesta::Dato, "BaseDigitada", Answer::Ok, "40000"}, {Respuesta::Pregunta, "¿Acepta estos valores?", Answer::Yes}},
       true,
       "236540:0.0000:1000.9900:0:40000.0000:0"},
      {"an open item with its term",
       {{cCuenta, "130505"}, {cDebito, "500"}, {cPlazo, "30"}},
       {},
       true,
       "130505:500.0000:0.0000:-1:0.0000:30"},
      {"an open item without a term asks its due date",
       {{cCuenta, "130505"}, {cDebito, "500"}, {cPlazo, "0"}},
       {},
       true,
       "130505:500.0000:0.0000:-1:0.0000:10",
       "Fecha Venc=2024-03-15",
       "2024-03-25"},
      {"a due date before the document's is refused",
       {{cCuenta, "130505"}, {cDebito, "500"}},
       {{Respuesta::Aviso, "es Inferior a la fecha del Documento"}},
       false,
       "",
       "Fecha Venc=2024-03-15",
       "2024-03-14"},
      {"a crossing line without the entry it crosses",
       {{cCuenta, "130505"}, {cCredito, "500"}},
       {{Respuesta::Aviso, "Este cuenta Maneja Cartera y no se ha especificado un asiento valido para Cruzar"}},
       false,
       ""},
      {"a crossing line naming its entry",
       {{cCuenta, "130505"}, {cCredito, "500"}, {cCruzar, "FA-1"}, {cPrincipal, "-1"}},
       {},
       true,
       "130505:0.0000:500.0000:0:0.0000:0"},
      {"an amount that is no number",
       {{cCuenta, "110505"}, {cDebito, "1-2"}},
       {{Respuesta::Aviso, "La linea no se guardo"}},
       false,
       ""},
  };
  // The permission to open an open item: what it was shown, and the due date typed.
  QString mostrado, vence;
  // The handler holds references to mostrado and vence, so it must not stay installed after this
  // test ends.
  InstalarDialogoAutorizar([&](SolicitudAutorizacion& s) {
    QStringList p;
    // Item counts from 1, and a request without parameters skips the loop, leaving mostrado empty
    // instead of "-".
    for (int i = 1; s.Parametros && i <= s.Parametros->Count(); ++i) {
      zbt::basic::ZbtParametro& x = s.Parametros->Item(i);
      // The value is noted before the next line overwrites it, so mostrado holds the date the
      // program proposed, not the one typed.
      p << x.Nombre + "=" + x.Valor().toDate().toString("yyyy-MM-dd");
      if (x.Nombre == "Fecha Venc") x.setValor(QDate::fromString(vence, "yyyy-MM-dd"));
    }
    mostrado = p.join(", ");
    s.LoginSucceeded = -1;
  });
  // The destructor also runs when an ASSERT leaves the test early. Declared after the two strings,
  // it is destroyed before them.
  struct Reponer {
    ~Reponer() { InstalarDialogoAutorizar({}); }
  } reponer;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The mark stays "-" unless the handler runs, which keeps one case's text from passing for the
    // next one's.
    mostrado = "-";
    vence = QString::fromUtf8(c.vence);
    auto v = Ventana();
    ASSERT_TRUE(v);
    RejillaEsp& r = *v->RejillaEsp2;
    r.BtRej_Click(0);
    // Read after the button click, so that the last row is the line about to be typed.
    const int fila = r.Celdas().Rows() - 1;
    for (const auto& [campo, texto] : c.celdas) Poner(r, fila, campo, QString::fromUtf8(texto));
    // The answers are queued in the order listed, after the typing and before Guardar, since they
    // belong to the save.
    for (const Respuesta& x : c.respuestas) {
      if (x.tipo == Respuesta::Dato)
        dialogos().type(QString::fromUtf8(x.dato), QString::fromUtf8(x.texto));
      else
        dialogos().answer(x.respuesta, QString::fromUtf8(x.texto));
    }
    const QString id = v->campo(1).Texto().toString();
    EXPECT_EQ(r.Guardar(fila), c.guardada) << Textos().join(" | ").toStdString();
    // An answer still waiting means an expected message or question never came, even if the line
    // ended as it should.
    EXPECT_FALSE(dialogos().pending());
    // GROUP_CONCAT gives NULL over no rows, which IFNULL turns into the "" of the refused cases. A
    // second saved line would be joined with a comma and fail the comparison.
    EXPECT_EQ(Uno("SELECT IFNULL(GROUP_CONCAT(CONCAT_WS(':', Cuenta, Debito, Credito, EsPrincipal, Base, Plazo)), '') FROM diario "
                  "WHERE CodTransaccion = " +
                  zbt::ado::ValorSQL(id)),
              c.linea);
    if (*c.permiso) EXPECT_EQ(mostrado, QString::fromUtf8(c.permiso));
    v->Botones->CerrarCRs();
  }
}

}  // namespace
