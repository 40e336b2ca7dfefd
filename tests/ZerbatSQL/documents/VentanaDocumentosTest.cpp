// The documents window on a scratch company, created by class name as the
// launcher creates it, over the sale invoice definition the program carries
// (and variants of it): the load, the keys a person types a document with,
// the answers to the record toolbar, a document typed and saved, a save cut
// at every statement, and the window's own connection beside an open
// transaction. Texts hold quotes, braces, brackets, ";" and "--"; the
// database is read back with the test's own connection.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTest>

#include "Esperar.h"
#include "ConexionCerrada.h"
#include "SesionEmpresa.h"
#include "TodoONada.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/documents/LectorCodigos.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/shell/TeclasAtajo.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Literales.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/ZerbatSQL/digitacion/Persona.h"

namespace persona = zbt::test::persona;
using zbt::ui::Answer;

namespace {

// The sale invoice definition, with each replacement made in its text.
QString Factura(const QList<std::pair<QString, QString>>& cambios = {}) {
  QString t = zbt::text::readResourceText(QStringLiteral("FORMS03"), QStringLiteral("P0310"));
  for (const auto& [de, a] : cambios) t.replace(de, a);
  return t;
}

class VentanaDocumentosTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("vdo"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    s.UsuarioActivo = QStringLiteral("GERENTE");
    s.GrupoUsuario = QStringLiteral("GERENCIA");
    s.NivelUsuario = 5;
    s.FechaPrograma = ed_.FechaServer();
    s.MesActivo = s.FechaPrograma.toString(QStringLiteral("yyMM"));
    s.PuestoActivo = 1;
    s.SucursalActiva = 1;
    s.CajaActiva = -1;
    s.PrefijoDocumentos = QStringLiteral("01");
    Preparar({"INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('800100200E', 'FERRETERIA ''EL {X}''', '[X]; --')",
              "INSERT INTO clientes (IdCliente, Plazo) VALUES ('800100200E', 30)",
              "INSERT INTO productos (IdProd, NomProd, Marca, Referencia, Activo) VALUES ('HER003', 'LLAVES ''12''; --', '', '', -1)"});
    RegistrarAreas();
    CargarTeclasAtajo();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  }

  std::unique_ptr<frmDocumentosES> Abrir(const QString& definicion = Factura(), bool mostrar = true,
                                         const QString& CampoWhere = {}, const QString& ValorWhere = {}) {
    auto f = zbt::app::LeerDefinicionTexto(definicion, QStringLiteral("P0310"));
    EXPECT_TRUE(f);
    if (!f) return nullptr;
    f->CampoWhere = CampoWhere;
    f->ValorWhere = ValorWhere;
    Programa().Aplicacion->setFormLoad(f);
    QWidget* w = CrearVentana(QStringLiteral("frmDocumentosES"), zbt::test::ContextoLanzador(ed_));
    auto* v = qobject_cast<frmDocumentosES*>(w);
    EXPECT_TRUE(v) << "the documents window replaces its stand-in";
    if (!v) delete w;
    if (v && mostrar && !v->Cancelado) {
      v->resize(1200, 800);
      v->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(v, zbt::test::kEsperaMs));
    }
    return std::unique_ptr<frmDocumentosES>(v);
  }
  static int Indice(frmDocumentosES& v, const QString& nombre) {
    for (int i = 0; i < v.Campos().Count(); ++i)
      if (v.campo(i).NombreCampo.compare(nombre, Qt::CaseInsensitive) == 0) return i;
    ADD_FAILURE() << "no field " << nombre.toStdString();
    return 0;
  }
  static void Tecla(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(w ? w : QApplication::focusWidget(), k, m);
  }
  std::string Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")).toStdString(); }
  std::string Consecutivo() {
    return Uno("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'FV' AND Sucursal = 1");
  }
};

// The document type at load, by the opening filter, the type handed in, or
// the defaults of the fields TipoDocumento and TipoDoc (the later one wins);
// with none the window opens without a type, root told in a box.
TEST_F(VentanaDocumentosTest, ElTipoDeDocumentoAlCargar) {
  const QString tipoDoc = QStringLiteral(
      "Cmp11 = 11 ¬ TipoDoc ¬ T ¬  ¬ 0 ¬ 0 ¬ 0 ¬ 0 ¬ 0 ¬ NORMAL ¬  ¬ OE ¬ 0 ¬  ¬  ¬  ¬ Texto ¬ Index ¬  ¬ Auto ¬  ¬  ¬ 0 ¬ 0 ¬  ¬ 0 ¬ 0 ¬ TABSIG\r\n"
      "[FINSECCION]");
  const QString sinTipo = QStringLiteral("¬ NORMAL ¬  ¬ FV ¬ 0 ¬");
  const struct {
    const char* nombre;
    QString definicion;
    const char* campoWhere;
    const char* usuario;
    const char* tipo;
    bool caja;  // told in a box, not only in the status bar
  } casos[] = {
      {"filtro en cualquier caja", Factura({{sinTipo, "¬ NORMAL ¬  ¬ CT ¬ 0 ¬"}}), "tipoDOCUMENTO", "GERENTE", "FV", false},
      {"el campo del tipo", Factura(), "", "GERENTE", "FV", false},
      {"TipoDoc sobre TipoDocumento",
       Factura({{"[FINSECCION]\r\n\r\n[SECCION2]", tipoDoc + "\r\n\r\n[SECCION2]"},
                {"Puesto, Sincronizado", "Puesto, TipoDocumento TipoDoc, Sincronizado"}}), "", "GERENTE",
       "OE", false},
      {"sin tipo, root", Factura({{sinTipo, "¬ NORMAL ¬  ¬  ¬ 0 ¬"}}), "", "root", "", true},
      {"sin tipo, ROOT", Factura({{sinTipo, "¬ NORMAL ¬  ¬  ¬ 0 ¬"}}), "", "ROOT", "", false},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    dialogos().reset();
    SesionActual().UsuarioActivo = QString::fromLatin1(c.usuario);
    if (c.caja) dialogos().answer(Answer::Ok, "El campo TipoDocumento no tiene un valor predeterminado");
    auto v = Abrir(c.definicion, false, QString::fromLatin1(c.campoWhere), *c.campoWhere ? QStringLiteral("FV") : QString());
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->Cancelado) << "a missing type is no refusal";
    EXPECT_EQ(v->TipoDocActual().toStdString(), c.tipo);
    EXPECT_EQ(v->TipD.toStdString(), c.tipo);
    EXPECT_EQ(bool(v->FUENTE), *c.tipo != 0);
    EXPECT_EQ(v->Botones->TD.toStdString(), c.tipo);
    EXPECT_EQ(dialogos().prompts().size(), c.caja ? 1 : 0);
  }
}

// What the load keeps: the family, the sales options (yes-words in any
// case), the warehouses, the panel of the definition, the re-liquidation
// buttons by level.
TEST_F(VentanaDocumentosTest, LoQueLaCargaGuarda) {
  Preparar({"DELETE FROM configuracion WHERE Opcion = '03VENTAS'",
            "INSERT INTO configuracion (Opcion, datos) VALUES ('03VENTAS', " +
                zbt::ado::ValorSQL("[CONFIG]\r\nDEFCMP = Valor ¬ Tipo\r\nClientesVendedores = sí ¬ Si/No\r\n"
                                   "GenerarEnBodegaActiva = No ¬ Si/No\r\nBodegasFacturacion = 1,3 ¬ Texto\r\n[FINSECCION]\r\n") +
                ")"});
  for (int nivel : {2, 3}) {
    SCOPED_TRACE(nivel);
    SesionActual().NivelUsuario = uint8_t(nivel);
    auto v = Abrir();
    ASSERT_TRUE(v && !v->Cancelado);
    EXPECT_EQ(v->FamiliaDocumento(), Familia::FacturasVenta);
    EXPECT_TRUE(v->ClientesVendedores());
    EXPECT_FALSE(v->Opciones().SolicitarVendedor) << "a missing row takes its default";
    EXPECT_FALSE(v->GenerarEnBodegaActiva());
    EXPECT_EQ(v->Opciones().BodegasFacturacion, (QStringList{"1", "3"}));
    EXPECT_TRUE(v->Marcos().Marco(5)->isVisible()) << "the definition's panel";
    EXPECT_FALSE(v->Marcos().Marco(0)->isVisible());
    v->activateWindow();
    QApplication::setActiveWindow(v.get());
    QCoreApplication::processEvents();
    for (int i : {1, 2}) EXPECT_EQ(v->Marcos().Control("cmdROS", i)->isVisible(), nivel > 2) << i;
    EXPECT_FALSE(v->Marcos().Control("cmdROS", 0)->isVisible()) << "kept off the panel";
    EXPECT_FALSE(v->fraGenerarOS->isVisible());
    EXPECT_FALSE(v->ConexionPropia());
  }
}

// The keys: the toolbar's Ctrl letters only while browsing, Esc, Ctrl+F8,
// Ctrl+Shift+F9.
TEST_F(VentanaDocumentosTest, LasTeclasDeLaVentana) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago, Plazo) VALUES "
            "('01-1', 'FV', '1', '800100200E', CURDATE(), 1, 0), ('01-2', 'FV', '2', '800100200E', CURDATE(), 1, 0)"});
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  const auto id = [&] { return v->Botones->Field("IdDocSal", "").toString().toStdString(); };
  QWidget* foco = &v->campo(Indice(*v, "Nota"));
  ASSERT_EQ(id(), "01-1");
  Tecla(foco, Qt::Key_U, Qt::ControlModifier);
  EXPECT_EQ(id(), "01-2") << "Ctrl+U while browsing";
  Tecla(foco, Qt::Key_E, Qt::ControlModifier);
  ASSERT_TRUE(v->Botones->EsEditado()) << "Ctrl+E while browsing";
  Tecla(foco, Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(id(), "01-2") << "Ctrl+P does nothing while editing";
  Tecla(foco, Qt::Key_N, Qt::ControlModifier);
  EXPECT_FALSE(v->Botones->EsNuevo()) << "Ctrl+N does nothing while editing";
  Tecla(v->Rejilla->Rejilla(), Qt::Key_Escape);
  EXPECT_FALSE(v->Botones->EsEditado()) << "Esc while editing cancels";

  // Esc while browsing: the exit question, "Volver" keeps the window.
  dialogos().choose(2, "¿Que desea hacer?");
  Tecla(foco, Qt::Key_Escape);
  EXPECT_TRUE(v->isVisible());

  // Ctrl+F8: the reader mode proposed and stored per definition.
  dialogos().choose(2, "Forma2: Usar Lector y Guardar Automáticamente");
  Tecla(foco, Qt::Key_F8, Qt::ControlModifier);
  EXPECT_EQ(UsarLector("P0310"), 2);
  Tecla(foco, Qt::Key_F8);
  EXPECT_EQ(dialogos().prompts().size(), 2) << "F8 without Ctrl is no window key";

  dialogos().answer(Answer::Ok, "Este formulario [P0310] esta definido en el Archivo de Recursos");
  Tecla(foco, Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier);
}

// A sale invoice typed as a person types it: Ctrl+N, the header field by
// field with Enter, into the grid (the header saved once), one line, saved.
// The program's own definitions change their lines through "Items" only;
// an installation's definition whose line cells are typed in stores the
// line the grid's row save writes.
TEST_F(VentanaDocumentosTest, UnaFacturaDigitadaYGuardada) {
  // A client on a credit plan without rules: the credit figures are shown
  // for information as the document is saved.
  Preparar({"INSERT INTO planescartera (IdPlan, Descripcion) VALUES ('P00', 'Libre')",
            "UPDATE clientes SET Cartera = -1, Cupo = 500000, CodPlan = 'P00' WHERE IdCliente = '800100200E'"});
  QStringList informados;
  InstalarDialogoParametros([&](const PeticionParametros& p) {
    informados << p.Parametros->Item(QStringLiteral("Plan")).Valor().toString() + "|" +
                      p.Parametros->Item(QStringLiteral("Plazo")).Valor().toString();
    return true;
  });
  const std::string antes = Consecutivo();
  auto v = Abrir(Factura({{"itemssalidas ¬ CodProducto ¬ Texto ¬ Index ¬ Auto ¬", "itemssalidas ¬ CodProducto ¬ Texto ¬ Index ¬ Escoger ¬"},
                          {"itemssalidas ¬ Cant ¬ Numero ¬ Index ¬ Auto ¬", "itemssalidas ¬ Cant ¬ Numero ¬ Index ¬ Digitar ¬"},
                          {"itemssalidas ¬ ValorUnit ¬ Numero ¬ Index ¬ Auto ¬",
                           "itemssalidas ¬ ValorUnit ¬ Numero ¬ Index ¬ Digitar ¬"}}));
  ASSERT_TRUE(v && !v->Cancelado);
  Tecla(v->Rejilla->Rejilla(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(v->Botones->EsNuevo());
  Campo& cliente = v->campo(Indice(*v, "CodTercero"));
  cliente.setFocus();
  QTest::keyClicks(QApplication::focusWidget(), "800100200E");
  Tecla(nullptr, Qt::Key_Return);
  // A credit sale: the term field gets the client's term as it is reached.
  Campo& forma = v->campo(Indice(*v, "FormaPago"));
  forma.setTexto("2");
  v->campo(Indice(*v, "Plazo")).setFocus();
  QCoreApplication::processEvents();
  EXPECT_EQ(v->campo(Indice(*v, "Plazo")).Texto().toString(), "30");
  EXPECT_EQ(v->Credito().VariableFP, "CREDITO");
  v->campo(Indice(*v, "Nota")).setFocus();
  QTest::keyClicks(QApplication::focusWidget(), "Nota 'uno'; -- {NUMDOC} [X]");
  v->Rejilla->Rejilla()->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  ASSERT_FALSE(v->Botones->EsNuevo()) << "the header is saved as the grid takes the focus";
  ASSERT_TRUE(v->Botones->EsEditado());
  const QString id = v->Botones->ID;
  const std::string numero = Uno("SELECT NumeroDoc FROM documentossalida WHERE IdDocSal = " + zbt::ado::ValorSQL(id));
  EXPECT_EQ(numero, "1-" + std::to_string(std::stoi(antes) + 1)) << "the branch and the type's next number";
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', TipoDocumento, CodTercero, FormaPago, Plazo, Nota) FROM documentossalida "
                "WHERE IdDocSal = " + zbt::ado::ValorSQL(id)),
            "FV|800100200E|2|30|Nota 'uno'; -- {NUMDOC} [X]");
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', TipoComp, Numero, Tabla) FROM documentos WHERE IdDocumento = " + zbt::ado::ValorSQL(id)),
            "FV|" + numero + "|documentossalida");

  // A second passage from the header saves again, once.
  v->campo(Indice(*v, "Nota")).setFocus();
  Tecla(nullptr, Qt::Key_End);
  QTest::keyClicks(QApplication::focusWidget(), " dos");
  v->Rejilla->Rejilla()->setFocus(Qt::TabFocusReason);
  QCoreApplication::processEvents();
  EXPECT_EQ(Uno("SELECT Nota FROM documentossalida WHERE IdDocSal = " + zbt::ado::ValorSQL(id)), "Nota 'uno'; -- {NUMDOC} [X] dos");
  EXPECT_EQ(Consecutivo(), std::to_string(std::stoi(antes) + 1)) << "one number for the document";

  // One line typed in the grid's new row, stored with the document.
  RejillaEsp& r = *v->Rejilla;
  r.BtRej_Click(0);
  const int fila = r.Celdas().Rows() - 1;
  for (const auto& [columna, texto] : {std::pair{3, "HER003"}, {5, "2"}, {6, "1500,25"}}) {
    r.Rejilla()->setCurrentIndex(r.Celdas().index(fila - 1, columna));
    for (QChar ch : QString::fromLatin1(texto))
      QTest::keyClick(r.EditorAbierto() ? static_cast<QWidget*>(r.EditorAbierto()) : r.Rejilla(), ch.toLatin1());
    if (r.EditorAbierto()) QTest::keyClick(r.EditorAbierto(), Qt::Key_Return);
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(r.FilaModificada());
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  QCoreApplication::processEvents();
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', CodProducto, Cant + 0, ValorUnit + 0) FROM itemssalidas WHERE DocRelacionado = " +
                zbt::ado::ValorSQL(id)),
            "HER003|2.0000|1500.2500");
  EXPECT_FALSE(v->Botones->EsNuevo() || v->Botones->EsEditado());
  EXPECT_EQ(v->TotalDoc.toString().toStdString(), "3000.5") << "the TOTAL box";
  EXPECT_EQ(informados.value(0), "P00|30");
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentossal_aut"), "0") << "nothing authorised, nothing recorded";
  InstalarDialogoParametros({});
}

// Closing with a document in hand is refused; the toolbar's answers: an
// edit of a quotation already turned into a sale is refused, the types row
// read once.
TEST_F(VentanaDocumentosTest, RespuestasALaBarraYCierre) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Sincronizado, IdDocOS) VALUES "
            "('01-1', 'FV', '1', '800100200E', -1, 'FV''7 {X};--')"});
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  dialogos().answer(Answer::Ok, "Esta cotizacion ya fue generada. Es el Documento No.FV'7 {X};--");
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  EXPECT_FALSE(v->Botones->EsEditado());
  EXPECT_EQ(v->CampoTD("VistaContab", "Texto").toString(), "06ContabDS");
  Preparar({"UPDATE comprobantes SET VistaContab = 'OTRA' WHERE IdComprobante = 'FV'"});
  EXPECT_EQ(v->CampoTD("VistaContab", "Texto").toString(), "06ContabDS") << "read once";
  EXPECT_TRUE(v->fFuente("FV"));
  EXPECT_EQ(v->CampoTD("VistaContab", "Texto").toString(), "OTRA");

  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  dialogos().answer(Answer::Ok, "Hay cambios sin guardar");
  EXPECT_FALSE(v->close());
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_TRUE(v->close());
}

// A save cut at every statement, and one the server refuses at its second
// statement: no header and no number used.
TEST_F(VentanaDocumentosTest, UnGuardadoCortadoNoDejaNada) {
  const QString consecutivo = QString::fromStdString(Consecutivo());
  const auto estado = [&] {
    return sql_->rows("SELECT CONCAT_WS('|', TipoDocumento, NumeroDoc, Nota) FROM documentossalida") +
           sql_->rows("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = 'FV' AND Sucursal = 1");
  };
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                Preparar({"DELETE FROM documentossalida", "UPDATE comprobantes_consec SET ValorActual = " + consecutivo +
                                                              " WHERE Comprobante = 'FV' AND Sucursal = 1"});
              },
              .estado = estado,
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                auto v = Abrir();
                ASSERT_TRUE(v && !v->Cancelado);
                cortar(*v->EntornoDatos());
                v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
                v->campo(Indice(*v, "CodTercero")).setTexto("800100200E");
                v->campo(Indice(*v, "Nota")).setTexto("corte 'k'; -- {NUMDOC}");
                if (k > 0) dialogos().choose(0, "El registro no se guardo.");
                v->Botones->cmdBD_Click(ComandoBarra::Guardar);
                EXPECT_EQ(v->Botones->EsNuevo(), k > 0) << "a cut save keeps the document in hand";
                if (k > 0) {
                  EXPECT_EQ(dialogos().prompts().last().title, "Error Guardando Regsitro");
                  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
                }
              }});

  // A document with lines, its note typed and saved: what follows the save
  // (the lines' quantities by box and their tax rates) runs only after a
  // save that went through.
  const auto conLineas = [&] {
    return estado() + sql_->rows("SELECT CONCAT_WS('|', IdSalida, Cant + 0, IVA + 0) FROM itemssalidas ORDER BY Orden");
  };
  zbt::test::TodoONada(
      *sql_, {.inicio = [&] {
                Preparar({"DELETE FROM documentossalida", "DELETE FROM itemssalidas",
                          "UPDATE comprobantes_consec SET ValorActual = " + consecutivo + " WHERE Comprobante = 'FV' AND Sucursal = 1",
                          "INSERT INTO productos (IdProd, NomProd, IVA) VALUES ('A1', 'CINTA; --', 1) ON DUPLICATE KEY UPDATE IVA = 1",
                          "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago, Plazo, "
                          "TipoES, Nota, Sincronizado) VALUES ('01-1', 'FV', '1', '800100200E', CURDATE(), 1, 0, 'PORCAJA', 'antes', 0)",
                          "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, IVA, CantCajas, "
                          "UndEmp) VALUES ('01-1-1', '01-1', 1, 'A1', 1, 1000, 0, 3, 12), ('01-1-2', '01-1', 2, 'HER003', 2, 500, "
                          "0.5, 0.5, 4)"});
              },
              .estado = conLineas,
              .correr = [&](int k, const zbt::test::Cortar& cortar) {
                auto v = Abrir();
                ASSERT_TRUE(v && !v->Cancelado);
                v->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(v.get(), zbt::test::kEsperaMs));
                cortar(*v->EntornoDatos());
                persona::Pulsar(*v->Botones, ComandoBarra::Editar);
                ASSERT_TRUE(v->Botones->EsEditado());
                // The click selects what the note held; the keys replace it.
                persona::Clic(persona::Caja(v->campo(Indice(*v, "Nota"))));
                persona::Escribir("corte 'k'; -- {X}");
                if (k > 0) dialogos().choose(0, "El registro no se guardo.");
                persona::Pulsar(*v->Botones, ComandoBarra::Guardar);
                EXPECT_EQ(v->Botones->EsEditado(), k > 0) << "a cut save keeps the document in hand";
                if (k > 0) {
                  EXPECT_EQ(dialogos().prompts().last().title, "Error Guardando Regsitro");
                  persona::Pulsar(*v->Botones, ComandoBarra::Cancelar);
                }
              }});
  Preparar({"DELETE FROM itemssalidas"});

  Preparar({"DELETE FROM documentossalida",
            "CREATE TRIGGER niega_documento BEFORE UPDATE ON documentos FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'negado {X}; --'"});
  const QStringList antes = estado();
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(Indice(*v, "CodTercero")).setTexto("800100200E");
  dialogos().choose(0, "negado {X}; --");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_EQ(dialogos().prompts().last().title, "Error Guardando Regsitro");
  EXPECT_TRUE(dialogos().prompts().last().sql.startsWith("UPDATE documentos")) << "the statement behind the logo";
  EXPECT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(estado(), antes);
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// The window's connection killed in the middle of a new document's save:
// nothing stays and the user is told. The next save asks to reconnect;
// declined, it says why and the document stays in the window; accepted, the
// document is saved with the type's next number.
TEST_F(VentanaDocumentosTest, TrasUnaConexionPerdidaElDocumentoSeGuardaAlReconectar) {
  const std::string antes = Consecutivo();
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(Indice(*v, "CodTercero")).setTexto("800100200E");
  v->campo(Indice(*v, "Nota")).setTexto("tras el corte 'k'; -- {X}");
  zbt::ado::ZbtADO& ed = *v->EntornoDatos();
  bool cortada = false;
  const auto matar = QObject::connect(&ed, &zbt::ado::ZbtADO::BeforeExecute, v.get(), [&](const QDateTime&, const QString& t) {
    if (cortada || t != "INSERT" || !ed.TransaccionIniciada()) return;
    cortada = true;
    sql_->exec("KILL " + ed.ConectionID());
  });
  dialogos().choose(0, "El registro no se guardo");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  QObject::disconnect(matar);
  ASSERT_TRUE(cortada);
  ASSERT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentossalida"), "0");

  const QString reconectar = QString::fromUtf8("Ha perdido conexión con el servidor. ¿Desea reconectar?");
  dialogos().answer(Answer::No, reconectar).answer(Answer::Ok, QString::fromUtf8("No se ha podido establecer conexión con el Servidor"));
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_TRUE(v->Botones->EsNuevo()) << "the document stays in the window";
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentossalida"), "0");

  dialogos().answer(Answer::Yes, reconectar);
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_FALSE(v->Botones->EsNuevo()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', NumeroDoc, Nota) FROM documentossalida"),
            "1-" + std::to_string(std::stoi(antes) + 1) + "|tras el corte 'k'; -- {X}");
  EXPECT_EQ(Consecutivo(), std::to_string(std::stoi(antes) + 1));
}

// Opened while a transaction is open on the session's connection, the
// window works on its own: its save commits while the session's transaction
// rolls back, and the connection closes with the window.
TEST_F(VentanaDocumentosTest, JuntoAUnaTransaccionTrabajaEnSuConexion) {
  ASSERT_TRUE(ed_.BEGIN());
  ASSERT_TRUE(ed_.ExecuteSQL("INSERT INTO vendedores (IdVendedor, Nombre) VALUES ('D90', 'DE LA SESION')"));
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  ASSERT_TRUE(v->ConexionPropia());
  const QString propia = QString::number(v->EntornoDatos()->CN()->IdServidor());
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(Indice(*v, "CodTercero")).setTexto("800100200E");
  v->campo(Indice(*v, "Nota")).setTexto("propia");
  v->Botones->cmdBD_Click(ComandoBarra::Guardar);
  ASSERT_FALSE(v->Botones->EsNuevo());
  ASSERT_TRUE(ed_.ROLLBACK());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM vendedores WHERE IdVendedor = 'D90'"), "0");
  EXPECT_EQ(Uno("SELECT Nota FROM documentossalida"), "propia");
  EXPECT_TRUE(v->close());
  EXPECT_TRUE(ConexionCerrada(*sql_, propia));
}

}  // namespace

namespace {

// Enter in the header: an earlier field only moves on, the last visible one
// saves the new document.
TEST_F(VentanaDocumentosTest, EnterEnLaUltimaCasillaGuardaElDocumento) {
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  v->campo(Indice(*v, "CodTercero")).setTexto("800100200E");
  Campo& fecha = v->campo(Indice(*v, "Fecha"));
  fecha.setFocus();
  Tecla(nullptr, Qt::Key_Return);
  EXPECT_TRUE(v->Botones->EsNuevo()) << "an earlier field only moves on";
  EXPECT_FALSE(fecha.isAncestorOf(QApplication::focusWidget()));
  Campo& ultimo = v->campo(v->Botones->UltimoCampoVisible);
  ASSERT_FALSE(ultimo.TieneBusqueda) << ultimo.NombreCampo.toStdString();
  ultimo.setFocus();
  Tecla(nullptr, Qt::Key_Return);
  EXPECT_FALSE(v->Botones->EsNuevo()) << "the last field saves";
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentossalida WHERE CodTercero = '800100200E'"), "1");
}

}  // namespace

namespace {

// A shown document: its look-ups say the names behind the codes and its
// boxes hold its totals; a new one starts from nothing, and leaving it shows
// the document's totals again.
TEST_F(VentanaDocumentosTest, UnDocumentoMuestraNombresYUnoNuevoEmpiezaEnCero) {
  Preparar({"INSERT INTO vendedores (IdVendedor, Nombre, Activo) VALUES ('V1', 'ANA ''LA'' {X}', -1)",
            "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago, Plazo, Vendedor) "
            "VALUES ('01-1', 'FV', '1', '800100200E', CURDATE(), 2, 30, 'V1')",
            "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) "
            "VALUES ('01-1-1', '01-1', 1, 'HER003', 2, 1000, 0, 0.19)"});
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  const struct {
    const char* campo;
    std::string nombre;
  } casos[] = {
      {"TipoDocumento", Uno("SELECT Descripcion FROM comprobantes WHERE IdComprobante = 'FV'")},
      {"CodTercero", "FERRETERIA 'EL {X}' [X]; --"},
      {"FormaPago", "CREDITO"},
      {"Vendedor", "ANA 'LA' {X}"},
  };
  for (const auto& c : casos) EXPECT_EQ(v->campo(Indice(*v, c.campo)).Descripcion().toStdString(), c.nombre) << c.campo;
  const auto totales = [&] {
    return (v->SubTotal("SubTotal").toString() + "|" + v->SubTotal("IVA").toString() + "|" + v->SubTotal("TOTAL").toString() +
            "|" + v->TotalDoc.toString())
        .toStdString();
  };
  EXPECT_EQ(totales(), "2000|380|2380|2380");
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  ASSERT_TRUE(v->Botones->EsNuevo());
  EXPECT_EQ(totales(), "0|0|0|0");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  EXPECT_EQ(totales(), "2000|380|2380|2380");
}

// The panels' buttons answer by name: the payment means of a sale paid with
// MULTIPLE are asked and kept, any other payment form asks nothing; the
// transfer button wants the document saved first, and on the entry side
// only accepts.
TEST_F(VentanaDocumentosTest, LosBotonesDeLosPaneles) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago, Plazo) VALUES "
            "('01-1', 'FV', '1', '800100200E', CURDATE(), 3, 0), ('01-2', 'FV', '2', '800100200E', CURDATE(), 2, 30)",
            "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, DtoDir, IVA) VALUES "
            "('01-1-1', '01-1', 1, 'HER003', 2, 1000, 0, 0.19), ('01-2-1', '01-2', 1, 'HER003', 1, 500, 0, 0)"});
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  const auto pulsar = [&](const char* nombre) { qobject_cast<QPushButton*>(v->Marcos().Control(nombre))->click(); };
  dialogos().type("2000", "CONTADO").type("380", "CREDITO").answer(Answer::Yes, "¿Acepta");
  pulsar("cmdMedioPago");
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', IdDoc, FormaPago, Valor + 0) FROM documentossal_fp ORDER BY FormaPago"),
            (QStringList{"01-1|1|2000.0000", "01-1|2|380.0000"}));
  v->Botones->cmdBD_Click(ComandoBarra::Siguiente);
  ASSERT_EQ(v->Botones->Field("IdDocSal", "").toString(), "01-2");
  pulsar("CMDMEDIOPAGO");
  EXPECT_TRUE(dialogos().prompts().size() == 3) << "a credit sale is not split";

  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  dialogos().answer(Answer::Ok, "Debe guardar primero el documento");
  pulsar("CmdET");
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  qobject_cast<QPushButton*>(v->Marcos().Control("CmdET"))->setText("Aceptar TE");
  v->Botones->cmdBD_Click(ComandoBarra::Nuevo);
  pulsar("CmdET");
  EXPECT_EQ(dialogos().prompts().size(), 4) << "the entry side only accepts";
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}

// Every documents definition the program carries opens with each header
// caption whole beside its box, and each look-up beside its name.
TEST_F(VentanaDocumentosTest, LasDefinicionesMuestranSusTitulosCompletos) {
  for (const auto& [carpeta, codigos] :
       {std::pair{"FORMS01", QStringList{"P0105", "P0110", "P0113", "P0115", "P0120", "P0125", "P0130"}},
        {"FORMS02", QStringList{"P0205"}}, {"FORMS03", QStringList{"P0305", "P0310", "P0315", "P0320"}}}) {
    for (const QString& codigo : codigos) {
      SCOPED_TRACE(codigo.toStdString());
      auto v = Abrir(zbt::text::readResourceText(QString::fromLatin1(carpeta), codigo));
      ASSERT_TRUE(v && !v->Cancelado);
      for (int i = 0; i < v->Campos().Count(); ++i) {
        auto* titulo = v->campo(i).findChild<QLabel*>(QStringLiteral("lblCampo"));
        if (titulo && titulo->isVisible())
          EXPECT_GE(titulo->width(), titulo->fontMetrics().horizontalAdvance(titulo->text())) << titulo->text().toStdString();
      }
    }
  }
}

}  // namespace


namespace {

// Taken to be edited, a sale reads its client's credit plan: limit, balance
// of the client's live transactions net of this document's own posting, and
// what was authorised for it; a cash sale reads none.
TEST_F(VentanaDocumentosTest, AlEditarUnaVentaACreditoLeeElPlanDelCliente) {
  Preparar({"INSERT INTO terceros (IdTercero, Nombre) VALUES ('O''B {X};--', 'CLIENTE ''B''')",
            "INSERT INTO clientes (IdCliente, Cartera, CodPlan, Cupo, Plazo) VALUES ('O''B {X};--', -1, 'P01', 1000000, 45)",
            "INSERT INTO subcuentas (IdSubcuenta, Subcuenta, ManejaSaldosIniciales) VALUES ('139999', 'CLIENTES', -1), "
            "('419999', 'VENTAS', 0)",
            "INSERT INTO puc (Codigo, Descripcion) VALUES ('139999', 'CLIENTES'), ('419999', 'VENTAS')",
            "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Ok, Anulado) VALUES "
            "('T1', 'FV', '9', -1, 0), ('T2', 'FV', '1', -1, 0), ('T3', 'FV', '8', -1, -1), ('T4', 'FV', '7', 0, 0)",
            "INSERT INTO diario (CodTransaccion, Asiento, Orden, Cuenta, Tercero, Debito, Credito) VALUES "
            "('T1', 'A1', 1, '139999', 'O''B {X};--', 300000.25, 0), ('T1', 'A2', 2, '419999', 'O''B {X};--', 0, 300000.25), "
            "('T2', 'A3', 1, '139999', 'O''B {X};--', 50000, 0), ('T3', 'A4', 1, '139999', 'O''B {X};--', 9000000, 0), "
            "('T4', 'A5', 1, '139999', 'O''B {X};--', 8000000, 0)",
            "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago, Plazo) VALUES "
            "('01-1', 'FV', '1', 'O''B {X};--', CURDATE(), 2, 30), ('01-2', 'FV', '2', 'O''B {X};--', CURDATE(), 1, 0)",
            "INSERT INTO documentos (IdDocumento, TipoComp, Numero, Tabla) VALUES ('01-1', 'FV', '1', 'documentossalida')",
            "INSERT INTO documentossal_aut (IdDoc, FormaPago, ValorAut) VALUES ('01-1', 2, 120000.5)"});
  auto v = Abrir();
  ASSERT_TRUE(v && !v->Cancelado);
  const auto plan = [&] {
    const PlanCliente& p = v->Plan();
    return QStringList{p.CodPlan, QString::number(p.EnCartera), p.CupoAsignado.toString(), p.SaldoActual.toString(),
                       p.CupoDisponible.toString(), p.ValorAutorizado.toString(), QString::number(v->Credito().PlazoCliente)}
        .join('|')
        .toStdString();
  };
  const struct {
    const char* id;
    std::string plan;
  } casos[] = {
      {"01-1", "P01|1|1000000|300000.25|699999.75|120000.5|45"},
      {"01-2", "P01|0|0|0|0|0|45"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.id);
    if (v->Botones->Field("IdDocSal", "").toString() != c.id) v->Botones->cmdBD_Click(ComandoBarra::Siguiente);
    ASSERT_EQ(v->Botones->Field("IdDocSal", "").toString(), c.id);
    v->Botones->cmdBD_Click(ComandoBarra::Editar);
    ASSERT_TRUE(v->Botones->EsEditado());
    EXPECT_EQ(plan(), c.plan);
    v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
  bool existe = true;
  EXPECT_EQ(v->fValorAutorizado("01-2", existe).toString(), "0");
  EXPECT_FALSE(existe);
}

}  // namespace
