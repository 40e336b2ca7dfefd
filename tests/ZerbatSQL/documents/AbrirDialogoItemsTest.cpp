// The documents window's item-dialog opener on a scratch company: the
// dialog chosen by the definition, the refusals, a recording dialog that
// sees every variable set in the contract's order before its load, the
// document saved first, and a dialog that asks to print.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "SesionDocumentos.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/ZbtButton.h"
#include "ZerbatSQL/documents/DialogoItems.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/reports/DlgImpresora.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"
#include "platform/ui/WindowFactory.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/support/VentanaModal.h"

using zbt::ui::Answer;

namespace {

// The interface is matched without regard to case or outer spaces and comes before the object: "
// frmItemsCc " with 02_FACTURASVENTA gives FrmItemsCC, while the unknown OTRA leaves the choice to
// the object and gives FrmItemsFV. The object's prefix counts too: 03COTIZACIONES gives
// FrmItemsFV, 02_COTIZACIONES gives no dialog.
TEST(DialogoItemsDe, LaEleccionPorInterfazYPorObjeto) {
  const struct {
    const char* interfaz;
    const char* objeto;
    int metodo;
    const char* clase;  // "" none
    bool fuente;
  } casos[] = {
      {"FRMITEMSCT", "", 0, "FrmItemsCT", true},
      {"  frmItemsCc ", "02_FACTURASVENTA", 0, "FrmItemsCC", true},
      {"FRMITEMSTS", "", 0, "FrmItemsTS", false},
      {"FRMITEMSMI", "", 1, "FrmItemsEB", true},
      {"FRMITEMSMI", "", 0, "FrmItemsMI", false},
      {"FRMITEMSIMP", "", 0, "FrmItemsIMP", false},
      {"FRMITEMSFVC", "", 0, "FrmItemsFVC", true},
      {"OTRA", "02_facturasventa", 0, "FrmItemsFV", true},
      {"", "01_TRASLADOSSALIDA", 0, "FrmItemsTS", false},
      {"", "FACTURASCOMPRA", 0, "FrmItemsDE", true},
      {"", "07EntradasMcia", 0, "FrmItemsMI", false},
      {"", "03PEDIDOSCLT", 0, "FrmItemsPC", false},
      {"", "03COTIZACIONES", 0, "FrmItemsFV", true},
      {"", "02_COTIZACIONES", 0, "", false},
      {"", "", 0, "", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.interfaz) + "/" + c.objeto);
    // Starts as the opposite of what the row expects, so a call that never writes the flag fails
    // the row instead of passing by luck.
    bool fuente = !c.fuente;
    const auto clase = DialogoItemsDe(QString::fromLatin1(c.interfaz), QString::fromLatin1(c.objeto), c.metodo, &fuente);
    EXPECT_EQ(clase.value_or(QString()), QString::fromLatin1(c.clase));
    if (clase) EXPECT_EQ(fuente, c.fuente);
  }
}

// What the recording dialog saw: each variable as it was set, and every
// value as its load ran.
struct Grabacion {
  QStringList orden;
  // Follows the order in which Cargar lists the values, not the order they were set in: FUENTE is
  // set first but stands last here.
  QStringList alCargar;
  int creados = 0, destruidos = 0;
  bool imprimir = false;
  bool guardadoAlCargar = false;
  // Runs inside Cargar, once the values are recorded and Imprimir is set, and before the dialog is
  // accepted; left empty, the dialog just closes.
  std::function<void()> enElDialogo;  // what the user does in the dialog
};
// The registered factory and the dialog it builds cannot see the fixture, so both reach the
// current test's record through this pointer. SetUp must set it before a dialog is created, and it
// is good only while that fixture lives.
Grabacion* grabacion = nullptr;

class DialogoGrabador : public DialogoItems {
 public:
  using DialogoItems::DialogoItems;
  ~DialogoGrabador() override { ++grabacion->destruidos; }
  void VariableFijada(VariableItems v) override { grabacion->orden << QString::number(int(v)); }
  void Mostrar(bool) override {}
  void PosRS() override {}
  bool EstaEnLista(const QString&, const QString&) override { return false; }

 protected:
  void Cargar() override {
    QString codPlan;
    zbt::vb::Currency disponible;
    if (FrmPadre) FrmPadre->ActualizarPlan(codPlan, disponible);
    // A pointer that was not set is recorded as "-", so it shows up as a difference in the list
    // rather than as a crash.
    grabacion->alCargar = {QString::number(EsNuevoM), FrmCfg ? "FrmCfg" : "-", SecCfg ? "SecCfg" : "-", CodInicial,
                           QString::number(TC), Llave.toString(), TipDoc, VariableFP, FrmPadre ? "FrmPadre" : "-",
                           FUENTE ? FUENTE->ID() : "-"};
    // The opener must have stored the document and gone back to edit mode before the load. The
    // parent window is asked, so this stays false if FrmPadre was not set.
    grabacion->guardadoAlCargar = FrmPadre && !FrmPadre->Botones().EsNuevo() && FrmPadre->Botones().EsEditado();
    Imprimir = grabacion->imprimir;
    if (grabacion->enElDialogo) grabacion->enElDialogo();
    // Accepting waits for the event loop: if the dialog's modal loop starts after Cargar, a direct
    // accept would come too early and the loop would not end.
    QTimer::singleShot(0, this, &QDialog::accept);
  }
};

class AbrirDialogoItemsTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("adi"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::SesionDeGerente(SesionActual(), ed_, -1);
    Preparar({"INSERT INTO terceros (IdTercero, Nombre) VALUES ('800100200E', 'FERRETERIA ''EL {X}''')",
              "INSERT INTO clientes (IdCliente, Plazo, TipoCliente) VALUES ('800100200E', 30, 2)"});
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
    grabacion = &grabacion_;
    // Registered after RegistrarAreas, because a later registration under the same name replaces
    // the earlier one.
    zbt::ui::registerWindow(QStringLiteral("FrmItemsFV"), [](QWidget* p) {
      ++grabacion->creados;
      return new DialogoGrabador(p);
    });
  }
  // The recording factory writes through grabacion into this fixture, so it must be replaced
  // before the fixture goes, or a later test that opened FrmItemsFV would write into a dead
  // object.
  void TearDown() override {
    RegistrarAreas();  // the stand-ins back in place of the recording dialog
    SesionEmpresa::TearDown();
  }
  std::unique_ptr<frmDocumentosES> Abrir(const QList<std::pair<QString, QString>>& cambios = {}) {
    return zbt::test::AbrirFactura(ed_, cambios);
  }
  // The field's name is lowered before comparing, so campo must be given in lower case; a name
  // that matches nothing changes nothing, without a word.
  static void Escribir(frmDocumentosES& v, const char* campo, const QString& texto) {
    for (int i = 0; i < v.Campos().Count(); ++i)
      if (v.campo(i).NombreCampo.toLower() == QLatin1String(campo)) v.campo(i).setTexto(texto);
  }
  // The third party is the one SetUp inserts. The note carries an apostrophe, a comment mark and
  // braces, so it comes back intact only if the save quotes it properly.
  void Cabecera(frmDocumentosES& v) {
    for (int i = 0; i < v.Campos().Count(); ++i) {
      const QString n = v.campo(i).NombreCampo.toLower();
      if (n == "codtercero") v.campo(i).setTexto("800100200E");
      if (n == "formapago") v.campo(i).setTexto("1");
      if (n == "nota") v.campo(i).setTexto("nota 'x'; -- {X}");
    }
  }
  Grabacion grabacion_;
};

TEST_F(AbrirDialogoItemsTest, ElDialogoVeCadaVariableAntesDeCargarYElDocumentoYaGuardado) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  // Browsing: nothing happens, without a word.
  v->CmdItems->click();
  EXPECT_EQ(grabacion_.creados, 0);

  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  Cabecera(*v);
  v->CmdItems->click();
  ASSERT_EQ(grabacion_.creados, 1);
  EXPECT_EQ(grabacion_.destruidos, 1) << "deleted once closed";
  using V = VariableItems;
  // The lists are compared whole, so a variable set twice, left out or set out of turn fails.
  QStringList orden;
  for (V x : {V::FUENTE, V::EsNuevoM, V::FrmCfg, V::SecCfg, V::CodInicial, V::TC, V::Llave, V::TipDoc, V::VariableFP, V::FrmPadre})
    orden << QString::number(int(x));
  EXPECT_EQ(grabacion_.orden, orden);
  const QString id = v->Botones->IdRS.toString();
  // EsNuevoM reads 1 although guardadoAlCargar shows the toolbar already out of new mode, so the
  // two must not be taken for the same thing.
  EXPECT_EQ(grabacion_.alCargar, QStringList({"1", "FrmCfg", "SecCfg", "", "2", id, "FV", "CONTADO", "FrmPadre", "FV"}));
  EXPECT_TRUE(grabacion_.guardadoAlCargar) << "the document is stored and in edit mode while the dialog works";
  EXPECT_EQ(sql_->scalar("SELECT Nota FROM documentossalida WHERE IdDocSal = '" + id + "'"), "nota 'x'; -- {X}");
  EXPECT_TRUE(v->Botones->EsEditado());
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// A dialog that asks to print: what was changed while it was open is saved
// first, and the print dialog opens on the stored document.
TEST_F(AbrirDialogoItemsTest, ImprimirGuardaYLuegoImprime) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  Cabecera(*v);
  // Differs from the note Cabecera types, which the click saves before the dialog opens; reading
  // this one back therefore proves a second save.
  const QString cambiada = QStringLiteral("impresa 'sí'; -- {X} [X]");
  grabacion_.imprimir = true;
  grabacion_.enElDialogo = [&] { Escribir(*v, "nota", cambiada); };
  QString alImprimir = QStringLiteral("<sin imprimir>");
  // Must be in place before the click, which does not return until the print dialog is closed. The
  // handler reads the note from the database, not from the window, and then cancels.
  zbt::test::AlMostrarse<DlgImpresora> usuario(
      [&](DlgImpresora& d) {
        alImprimir = sql_->scalar("SELECT Nota FROM documentossalida WHERE IdDocSal = '" + v->Botones->IdRS.toString() + "'")
                         .value_or("<ninguna>");
        QTest::mouseClick(d.CmdCancelar, Qt::LeftButton);
      },
      20);
  // This company keeps its report layouts only in the program's folder.
  dialogos().answer(Answer::Ok, "No se han podido obtener los Reportes de la base de datos");
  v->CmdItems->click();
  EXPECT_TRUE(usuario.mostrada()) << "the print dialog opened";
  EXPECT_EQ(alImprimir, cambiada) << "saved before printing";
  // Unlike a dialog that closes without printing, this path leaves the document out of edit mode.
  EXPECT_FALSE(v->Botones->EsEditado());
  EXPECT_FALSE(v->Botones->EsNuevo());
}

TEST_F(AbrirDialogoItemsTest, LasNegativas) {
  // A document another workstation approved while this one edits it:
  // told, nothing saved, no dialog.
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Nota) VALUES "
            "('01-9', 'FV', '9', '800100200E', 'antes')"});
  {
    auto v = Abrir();
    ASSERT_TRUE(v);
    v->Botones->cmdBD_Click(ComandoBarra::Ultimo);
    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    // Written straight to the table after Editar, so the window still holds the unapproved record;
    // the refusal has to come from looking at the database again on the click.
    Preparar({"UPDATE documentossalida SET Aprobado = -1 WHERE IdDocSal = '01-9'"});
    dialogos().answer(Answer::Ok, "Este documento ya fué APROBADO y no se puede modificar");
    v->CmdItems->click();
    EXPECT_EQ(grabacion_.creados, 0);
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
    EXPECT_EQ(sql_->scalar("SELECT Nota FROM documentossalida WHERE IdDocSal = '01-9'"), "antes");
  }
  // A definition that names no dialog.
  {
    // The text to replace must match the definition to the space. The new object, 02_COTIZACIONES,
    // is one that gives no dialog in the table of the first test.
    auto v = Abrir({{"ObjetoSQL                 = 02_FACTURASVENTA", "ObjetoSQL                 = 02_COTIZACIONES"}});
    ASSERT_TRUE(v);
    v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
    Cabecera(*v);
    dialogos().answer(Answer::Ok, "No se ha definido un Interfaz personalizado para adicionar Items");
    v->CmdItems->click();
    EXPECT_EQ(grabacion_.creados, 0);
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
}

}  // namespace
