// The side commands of the documents window's panels, through their real
// buttons on the definitions the program carries: the payment split a sale
// paid MULTIPLE takes after its save, the exclusion of a sales ticket, the
// re-liquidation of an exit order from a price list (all or nothing), the
// change of its seller, the minimum descriptions of an entry's products and
// the products' scratch stock. Values hold quotes and the system's markers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "DialogosConAccion.h"
#include "Esperar.h"
#include "SesionEmpresa.h"
#include "SesionGerente.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/MarcosOpciones.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/forms/FrmNR.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/scripts/Scripts.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/support/ListaModal.h"
#include "tests/support/TodoONada.h"
#include "tests/support/VentanaModal.h"

namespace {

using zbt::ui::Answer;

// Ticket 01-T'1 paid MULTIPLE (two items), exit order 01-R'1 (A1 national,
// A2 imported, Z9 with no price in any list), entry 01-E1 with A1 on two of
// its three items, and stock of A1 and A2 on two workstations.
class ComandosLateralesTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("cla"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionGerente(SesionActual(), ed_);
    const QString mes = SesionActual().MesActivo, inicio = mes.left(2) + "00";
    Preparar({"INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('800100200E', 'FERRETERIA ''EL {X}''', '[X]; --')",
              "INSERT INTO productos (IdProd, NomProd, Origen, IVA) VALUES ('A1', 'CINTA; --', 'NAL', 0), "
              "('A2', 'LLAVE {X}', 'IMP', 0), ('Z9', 'SIN ''PRECIO''', 'NAL', 0)",
              "INSERT INTO preciob (CodProducto, PrecioVenta01, PrecioVenta02) VALUES ('A1', 1000, 900), ('A2', 2000, 1800)",
              "INSERT INTO costos (CodProducto, CostoBase, CostoVal) VALUES ('A1', 600, 600), ('A2', 1300, 1300)",
              "INSERT INTO vendedores (IdVendedor, Codigo, Nombre, Puesto, MultiPuesto, Activo) VALUES "
              "('V1', 'V1', 'ANA', 1, 0, -1), ('X''B', 'X''B', 'O''BRIEN {X}; --', 1, 0, -1)",
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago, Plazo, TipoES, "
              "Vendedor, Excluir) VALUES "
              "('01-T''1', 'TV', '1', '800100200E', CURDATE(), 3, 0, 'PORUND', 'V1', 0), "
              "('01-R''1', 'RM', '1', '800100200E', CURDATE(), 1, 0, 'PORUND', 'V1', 0)",
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, IVA) VALUES "
              "('01-T1-1', '01-T''1', 1, 'A1', 2, 1000, 0), ('01-T1-2', '01-T''1', 2, 'A2', 1, 2000, 0), "
              "('01-R1-1', '01-R''1', 1, 'A1', 1, 5, 0), ('01-R1-2', '01-R''1', 2, 'A2', 1, 5, 0), "
              "('01-R1-3', '01-R''1', 3, 'Z9', 1, 5, 0)",
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago) VALUES "
              "('01-E1', 'EN', '1', '800100200E', CURDATE(), 1)",
              "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, Orden, CodProducto, Cant, ValorUnit) VALUES "
              "('01-E1-1', '01-E1', 1, 'A2', 1, 10), ('01-E1-2', '01-E1', 2, 'A1', 1, 10), ('01-E1-3', '01-E1', 3, 'A1', 2, 10)",
              QStringLiteral("INSERT INTO existencias (Puesto, Mes, CodProducto, EntPAP, SalPAP) VALUES "
                             "(0, '%1', 'A1', 10, 3), (1, '%2', 'A1', 5.5, 0), (1, '%2', 'A2', 4, 1)")
                  .arg(inicio, mes)});
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
    ConectarAplicacion(*Programa().Aplicacion);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<frmMaestro*>(w)) delete w;
    v_.reset();
    SesionEmpresa::TearDown();
  }

  // The window of that definition on its last record (the one seeded).
  frmDocumentosES& Abrir(const QString& codigo) {
    v_.reset();
    QString id = QStringLiteral("-1"), prg, cod = codigo;
    EXPECT_TRUE(Programa().Aplicacion->AddForm(id, prg, cod));
    v_.reset(qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), zbt::test::ContextoLanzador(ed_))));
    EXPECT_TRUE(v_ && !v_->Cancelado);
    v_->resize(1200, 800);
    v_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v_.get(), zbt::test::kEsperaMs));
    return *v_;
  }
  void Pulsar(const char* boton, int indice = -1) {
    auto* b = qobject_cast<QPushButton*>(v_->Marcos().Control(boton, indice));
    ASSERT_TRUE(b && b->isVisible()) << boton << indice;
    QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the pointer is back";
    EXPECT_FALSE(dialogos().pending()) << boton << indice;
  }
  void Rechazar(const char* codigo) {
    Preparar({QStringLiteral("INSERT INTO permisos_especiales (Codigo, NivelReq, Accion, Descripcion) VALUES "
                             "('%1', 9, 'IGNORAR', 'solo otro nivel')")
                  .arg(codigo)});
  }
  QString Precios() {
    return Valor("SELECT GROUP_CONCAT(CONCAT(CodProducto, '=', ValorUnit) ORDER BY Orden) FROM itemssalidas "
                 "WHERE DocRelacionado = '01-R''1'");
  }
  // The parameter dialog of the re-liquidation, answered as typed.
  void Parametros(const QString& lista, const QString& nal, const QString& imp, Answer acepta = Answer::Yes) {
    dialogos().type(lista, "Lista").type(nal, "UtilidadNAL").type(imp, "UtilidadIMP").answer(acepta, "Acepta estos valores");
  }

  // The marks another workstation sets that close the order to the side
  // commands, and the edit's words each is refused with.
  struct MarcaQueCierra {
    const char* columna;
    QString aviso;
  };
  inline static const MarcaQueCierra kMarcasQueCierran[] = {
      {"Aprobado", "Este Documento Ya Fue APROBADO no se puede Modoficar"}, {"PreAprobado", "Este Documento ya fue PREAPROBADO"}};

  std::unique_ptr<frmDocumentosES> v_;
};

// After a ticket's save the split over the payment means is asked first
// (the form's name in any case) and stored before the posting step opens
// its view, which reads the split: rows there make it ask whether to post.
// A form of another name asks nothing; means that cannot be read are told
// and the rest of the run goes on.
TEST_F(ComandosLateralesTest, ElRepartoDeMediosDePagoDespuesDeGuardar) {
  Programa().NombreTablaVistas = "vistas350";
  Preparar({"INSERT INTO vistas350 (ID, Titulo, vista) VALUES ('ReparteFP_Ind', 'ReparteFP_Ind', "
            "'[GENERAL]\r\nParametros   = IdDoc, INCLUIR Texto NORMAL\r\nSeparadorPar = {\r\n[FINSECCION]\r\n"
            "[STRSQL]\r\nSELECT ID, Valor FROM documentossal_fp WHERE IdDoc = {IdDoc}\r\n[FINSECCION]')",
            "UPDATE comprobantes SET VistaContab = 'ReparteFP', GrupoContab = 'SALIDAS' WHERE IdComprobante = 'TV'"});
  SesionActual().MetodoContable = "AUTO";
  SesionActual().RegimenEmpresa = "COMUN";
  const struct Caso {
    const char* nombre;
    const char* forma;  // the payment form 3's name
    bool reparte;       // the split is asked
    bool sinTabla;      // the split table cannot be read
    QStringList dichos;  // told after the split
    const char* filas;  // the split stored
  } casos[] = {
      {"Multiple", "Multiple", true, false, {"Desea Contabilizar este Documento"},
       "01-T'1-1:1:3000.0000,01-T'1-2:2:1000.0000"},
      {"otra forma", "CHEQUE", false, false, {}, ""},
      {"sin tabla de reparto", "MULTIPLE", false, true,
       {"Ocurrio un Error abriendo Formas de Pago", "No se establecieron valores en Medios de Pago",
        "Ocurrio un Error Abriendo el DataSet"},
       ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({QStringLiteral("UPDATE formaspago SET FormaPago = '%1' WHERE IdFormaPago = 3").arg(c.forma),
              "DELETE FROM documentossal_fp"});
    if (c.sinTabla) Preparar({"RENAME TABLE documentossal_fp TO fp_aparte"});
    auto& v = Abrir("P0315");
    ASSERT_EQ(v.Botones->IdRS.toString(), "01-T'1");
    const qsizetype antes = dialogos().prompts().size();
    if (c.reparte)
      dialogos().type("3000", "CONTADO").type("500", "CREDITO").answer(Answer::Yes, "Acepta estos valores")
          .answer(Answer::Ok, "Faltan: ")
          .type("3000", "CONTADO").type("1000", "CREDITO").answer(Answer::Yes, "Acepta estos valores");
    for (const QString& d : c.dichos) dialogos().answer(d.startsWith("Desea") ? Answer::No : Answer::Ok, d);
    v.DespuesDeGuardar();
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(dialogos().prompts().size() - antes, (c.reparte ? 7 : 0) + c.dichos.size());
    EXPECT_EQ(Variable("IDDOC"), "01-T'1") << "the run went on";
    if (c.sinTabla) Preparar({"RENAME TABLE fp_aparte TO documentossal_fp"});
    EXPECT_EQ(Valor("SELECT IFNULL(GROUP_CONCAT(CONCAT(ID, ':', FormaPago, ':', Valor) ORDER BY ID), '') "
                    "FROM documentossal_fp WHERE IdDoc = '01-T''1'"),
              c.filas);
    v_.reset();
  }
}

// "Opciones..." of a ticket: each answer of the choice, with the permission
// granted and refused; the flag read back.
TEST_F(ComandosLateralesTest, ExcluirEIncluirUnTiquete) {
  const struct Caso {
    int respuesta;  // -1: the box closed
    bool rechazado;
    const char* mensaje;  // what is told after the choice ("" nothing)
    const char* excluir;  // the flag after, from 0
  } casos[] = {
      {0, false, " < 1 > Registro actualizado", "-1"}, {0, true, "", "0"},
      {1, false, " < 1 > Registro actualizado", "0"},  {1, true, "", "-1"},
      {2, false, "Opcion en desarrolo", "0"},          {3, false, "", "0"},
      {-1, false, "", "0"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << c.respuesta << (c.rechazado ? " rechazado" : ""));
    Preparar({"UPDATE documentossalida SET Excluir = IF(IdDocSal = '01-T''1' AND " + QString::number(c.respuesta) +
                  " = 1, -1, 0)",
              "DELETE FROM permisos_especiales WHERE Codigo IN ('01_101', '01_102')"});
    if (c.rechazado) Rechazar(c.respuesta == 0 ? "01_101" : "01_102");
    Abrir("P0315");
    if (c.respuesta < 0) dialogos().closeBox("Elija una opción");
    else dialogos().choose(c.respuesta, "Elija una opción");
    if (*c.mensaje) dialogos().answer(Answer::Ok, c.mensaje);
    Pulsar("cmdOpcionesDES");
    EXPECT_EQ(dialogos().prompts().last().text, *c.mensaje ? c.mensaje : "Elija una opción");
    EXPECT_EQ(Valor("SELECT GROUP_CONCAT(Excluir ORDER BY IdDocSal) FROM documentossalida WHERE TipoDocumento = 'TV'"),
              c.excluir);
  }
  const zbt::test::Prompt& eleccion = dialogos().prompts().first();
  EXPECT_EQ(eleccion.title, QString::fromUtf8("¡Que desea hacer?"));
  EXPECT_EQ(eleccion.buttons, "Excluir este documento; Incluir este documento; Ver Lista de Excluidos; Cancelar");
  EXPECT_EQ(eleccion.defaultIndex, 1);
  EXPECT_EQ(eleccion.cancelIndex, 3);

  // A statement the server refuses is told with its reason.
  Preparar({"UPDATE documentossalida SET Excluir = 0",
            "CREATE TRIGGER no_excluir BEFORE UPDATE ON documentossalida FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'tiquete cerrado'"});
  dialogos().choose(0).answer(Answer::Ok, "tiquete cerrado");
  Pulsar("cmdOpcionesDES");
  EXPECT_EQ(Valor("SELECT SUM(Excluir) FROM documentossalida"), "0");
}

}  // namespace

namespace {

// No button of panel 5 acts on an empty window, a new record or one being
// edited: nothing is asked, nothing changes.
TEST_F(ComandosLateralesTest, ReliquidarNadaSinRegistroGuardado) {
  const QString antes = Precios();
  for (const char* estado : {"vacia", "nuevo", "editado"}) {
    SCOPED_TRACE(estado);
    if (std::string(estado) == "vacia") Preparar({"UPDATE documentossalida SET TipoDocumento = 'XX' WHERE TipoDocumento = 'RM'"});
    auto& v = Abrir("P0130");
    if (std::string(estado) == "nuevo") v.Botones->cmdBD_Click(ComandoBarra::Nuevo);
    if (std::string(estado) == "editado") v.Botones->cmdBD_Click(ComandoBarra::Editar);
    for (int i : {1, 2}) Pulsar("cmdROS", i);
    v.cmdROS_Click(0);
    if (std::string(estado) == "vacia") {
      v.cmdOpcionesDES_Click();
      v.CmdActualizarExist_Click();
      v.cmdNomF_Click();
    }
    EXPECT_EQ(dialogos().prompts().size(), 0);
    if (std::string(estado) == "vacia") Preparar({"UPDATE documentossalida SET TipoDocumento = 'RM' WHERE TipoDocumento = 'XX'"});
    v.Botones->cmdBD_Click(ComandoBarra::Cancelar);
  }
  EXPECT_EQ(Precios(), antes);
}

// The order's items take the list's price (list 6: the cost) with the
// margin of their origin, on the sale price or on the cost, as the test's
// own statement computes it; an item without a price keeps its value; then
// the work after a save runs.
TEST_F(ComandosLateralesTest, ReliquidarConListaYUtilidad) {
  const struct Caso {
    const char* sobre;
    const char* lista;
    const char* columna;
  } casos[] = {{"VENTA", "1", "v.PrecioVenta01"}, {"COSTO", "1", "v.PrecioVenta01"},
               {"VENTA", "6", "c.CostoVal"},      {"COSTO", "6", "c.CostoVal"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.sobre) + " " + c.lista);
    Preparar({"UPDATE itemssalidas SET ValorUnit = 5 WHERE DocRelacionado = '01-R''1'",
              "DELETE FROM parametros WHERE Variable = 'CALCULAR_UTILIDAD_SOBRE'"});
    auto& generales = SesionActual().ParametrosApp;
    if (!generales.Existe("CALCULAR_UTILIDAD_SOBRE")) generales.Add("CALCULAR_UTILIDAD_SOBRE", "Texto");
    generales.Item("CALCULAR_UTILIDAD_SOBRE").setValor(QString(c.sobre));
    const QString margen = QStringLiteral("IF(p.Origen = 'IMP', 0.10, 0.20)");
    const QString esperado = Valor(
        QStringLiteral("SELECT GROUP_CONCAT(CONCAT(i.CodProducto, '=', IFNULL(ROUND(IF('%1' = 'VENTA', %2 / (1 - %3), "
                       "%2 * (1 + %3)), 4), i.ValorUnit)) ORDER BY i.Orden) FROM itemssalidas i "
                       "JOIN productos p ON p.IdProd = i.CodProducto LEFT JOIN preciob v ON v.CodProducto = p.IdProd "
                       "LEFT JOIN costos c ON c.CodProducto = p.IdProd WHERE i.DocRelacionado = '01-R''1'")
            .arg(c.sobre, c.columna, margen));
    Abrir("P0130");
    ASSERT_EQ(v_->Botones->IdRS.toString(), "01-R'1");
    Parametros(c.lista, "20", "10");
    dialogos().answer(Answer::Yes, "Esta seguro que desea Reliquidar este Documento").answer(Answer::Ok, "Proceso Terminado");
    Pulsar("cmdROS", 1);
    EXPECT_EQ(Precios(), esperado);
    EXPECT_EQ(Variable("IDDOC"), "01-R'1") << "the work after a save ran";
  }
}

// Cancelled parameters and a No change nothing; a list that does not exist,
// a trigger refusing one item and the connection killed inside the script
// leave every item as it was; a script that cannot be loaded is told.
TEST_F(ComandosLateralesTest, ReliquidarTodoONada) {
  Abrir("P0130");
  const QString antes = Precios();
  Parametros("1", "20", "10", Answer::No);
  dialogos().answer(Answer::Ok, "Operacion cancelada");
  Pulsar("cmdROS", 1);
  Parametros("1", "20", "10");
  dialogos().answer(Answer::No, "Esta seguro que desea Reliquidar");
  Pulsar("cmdROS", 1);
  Parametros("7", "20", "10");
  dialogos().answer(Answer::Yes, "Esta seguro").answer(Answer::Ok, "Ocurrio un Error Ejecutando la Sentencia de Actualizacion");
  Pulsar("cmdROS", 1);
  EXPECT_EQ(Precios(), antes);

  for (const char* item : {"01-R1-1", "01-R1-2"}) {
    SCOPED_TRACE(item);
    Preparar({"DROP TRIGGER IF EXISTS no_item",
              QStringLiteral("CREATE TRIGGER no_item BEFORE UPDATE ON itemssalidas FOR EACH ROW IF NEW.IdSalida = '%1' THEN "
                             "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'item bloqueado'; END IF")
                  .arg(item)});
    Parametros("1", "20", "10");
    dialogos().answer(Answer::Yes, "Esta seguro").answer(Answer::Ok, "Ocurrio un Error Ejecutando la Sentencia");
    Pulsar("cmdROS", 1);
    EXPECT_EQ(Precios(), antes);
  }
  Preparar({"DROP TRIGGER no_item"});

  // The document's marks and its row read under lock, then the script's own
  // statements. The cut transaction ends with the re-pricing's guard: the
  // next re-pricing, on the same window, opens the connection again by
  // itself and goes through.
  for (int k : {1, 2, 3, 4}) {
    SCOPED_TRACE(k);
    {
      zbt::test::CorteEnSentencia corte(*sql_, *v_->Botones->EntornoDatos(), k);
      Parametros("1", "20", "10");
      dialogos().answer(Answer::Yes, "Esta seguro").answer(Answer::Ok, "Ocurrio un Error Ejecutando la Sentencia");
      Pulsar("cmdROS", 1);
      EXPECT_TRUE(corte.cortada());
      EXPECT_EQ(Precios(), antes);
      EXPECT_EQ(zbt::test::TransaccionesAbiertas(*sql_), QStringList());
    }
    Parametros("1", "20", "10");
    dialogos().answer(Answer::Yes, "Esta seguro").answer(Answer::Ok, "Proceso Terminado");
    Pulsar("cmdROS", 1);
    EXPECT_NE(Precios(), antes);
    Preparar({"UPDATE itemssalidas SET ValorUnit = 5 WHERE DocRelacionado = '01-R''1'"});
  }

  ScriptsApp(SesionActual()).Add("ReliquidarDoc", "ReliquidarDoc");
  dialogos().answer(Answer::Ok, "No se pudo cargar el Script << ReliquidarDoc >>");
  Pulsar("cmdROS", 1);
  EXPECT_EQ(Precios(), antes);
}

}  // namespace

namespace {

// An order another workstation approved (or pre-approved) after this one
// opened it: "Reliquidar.." and "CambiarVendedor" are refused with the
// edit's message before anything is asked, and its prices and seller stay.
TEST_F(ComandosLateralesTest, ReliquidarYVendedorRechazadosEnUnDocumentoAprobado) {
  const auto vendedor = [this] { return Valor("SELECT Vendedor FROM documentossalida WHERE IdDocSal = '01-R''1'"); };
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  for (const auto& c : kMarcasQueCierran) {
    SCOPED_TRACE(c.columna);
    Preparar({"UPDATE documentossalida SET Aprobado = 0, PreAprobado = 0"});
    const QString precios = Precios();
    Abrir("P0130");
    ASSERT_EQ(v_->Botones->IdRS.toString(), "01-R'1");
    ASSERT_TRUE(otro->ExecuteSQL(QStringLiteral("UPDATE documentossalida SET %1 = -1 WHERE IdDocSal = '01-R''1'").arg(c.columna)));
    dialogos().answer(Answer::Ok, c.aviso);
    Pulsar("cmdROS", 1);
    dialogos().answer(Answer::Ok, c.aviso);
    Pulsar("cmdROS", 2);
    EXPECT_EQ(Precios(), precios);
    EXPECT_EQ(vendedor(), "V1");
  }
}

// Another workstation approves (or pre-approves) the order while this one's
// command waits on the user, after the first check passed: at Reliquidar's
// question, at the seller's list. The answer then writes nothing and is told
// with the edit's message; the prices and the seller stay.
TEST_F(ComandosLateralesTest, ReliquidarYVendedorNoEscribenSiSeAproboMientrasPreguntan) {
  const auto vendedor = [this] { return Valor("SELECT Vendedor FROM documentossalida WHERE IdDocSal = '01-R''1'"); };
  const std::unique_ptr<zbt::ado::ZbtADO> otro = OtroEntorno();
  for (const auto& c : kMarcasQueCierran) {
    SCOPED_TRACE(c.columna);
    const QString marcar = QStringLiteral("UPDATE documentossalida SET %1 = -1 WHERE IdDocSal = '01-R''1'").arg(c.columna);
    Preparar({"UPDATE documentossalida SET Aprobado = 0, PreAprobado = 0",
              "UPDATE itemssalidas SET ValorUnit = 5 WHERE DocRelacionado = '01-R''1'"});
    const QString precios = Precios();
    Abrir("P0130");
    {
      zbt::test::DialogosConAccion conAccion;
      conAccion.durante = [&](const zbt::ui::MessageRequest& r) {
        if (r.text.startsWith("Esta seguro que desea Reliquidar")) {
          EXPECT_TRUE(otro->ExecuteSQL(marcar));
        }
      };
      Parametros("1", "20", "10");
      dialogos().answer(Answer::Yes, "Esta seguro que desea Reliquidar este Documento").answer(Answer::Ok, c.aviso);
      Pulsar("cmdROS", 1);
    }
    EXPECT_EQ(Precios().toStdString(), precios.toStdString());
    Preparar({"UPDATE documentossalida SET Aprobado = 0, PreAprobado = 0"});
    {
      zbt::test::EnLista lista([&](OrigenFilas&, QTableView& rejilla) {
        EXPECT_TRUE(otro->ExecuteSQL(marcar));
        rejilla.setCurrentIndex(rejilla.model()->index(1, std::max(rejilla.currentIndex().column(), 0)));
        QTest::keyClick(&rejilla, Qt::Key_Return);
      });
      dialogos().answer(Answer::Ok, c.aviso);
      Pulsar("cmdROS", 2);
      EXPECT_TRUE(lista.vista().mostrada);
    }
    EXPECT_EQ(vendedor().toStdString(), "V1");
  }
}

// "CambiarVendedor": the seller chosen is stored, quote and all, and the
// window shows it; no permission, no seller field or no choice change
// nothing.
TEST_F(ComandosLateralesTest, CambiarVendedor) {
  const auto vendedor = [this] { return Valor("SELECT Vendedor FROM documentossalida WHERE IdDocSal = '01-R''1'"); };
  auto& v = Abrir("P0130");
  {
    auto lista = zbt::test::ElegirEnLista(-1);
    Pulsar("cmdROS", 2);
    EXPECT_TRUE(lista.vista().mostrada);
    EXPECT_EQ(vendedor(), "V1");
  }
  {
    auto lista = zbt::test::ElegirEnLista(1);
    dialogos().answer(Answer::Ok, "proceso terminado");
    Pulsar("cmdROS", 2);
    ASSERT_TRUE(lista.vista().mostrada);
    EXPECT_EQ(vendedor(), "X'B");
    EXPECT_EQ(v.Botones->Field("Vendedor", {}).toString(), "X'B") << "the window refreshed";
  }
  Rechazar("03_020");
  Pulsar("cmdROS", 2);
  EXPECT_EQ(vendedor(), "X'B");

  // A definition without the seller's field (the entries') asks nothing.
  Preparar({"DELETE FROM permisos_especiales"});
  const qsizetype antes = dialogos().prompts().size();
  Abrir("P0105").cmdROS_Click(2);
  EXPECT_EQ(dialogos().prompts().size(), antes);
  EXPECT_EQ(vendedor(), "X'B");
}

// A company that ties sellers to its customers only says so.
TEST_F(ComandosLateralesTest, VendedoresDelMaestroDeClientes) {
  Preparar({"DELETE FROM configuracion WHERE Opcion = '03VENTAS'",
            "INSERT INTO configuracion (Opcion, datos) VALUES ('03VENTAS', " +
                zbt::ado::ValorSQL("[CONFIG]\r\nDEFCMP = Valor ¬ Tipo\r\nClientesVendedores = Si ¬ Si/No\r\n[FINSECCION]\r\n") +
                ")"});
  Rechazar("03_020");
  Abrir("P0130");
  dialogos().answer(Answer::Ok, "El Sistema está configurado para vincular los Vendedores con el Maestro de Clientes.");
  Pulsar("cmdROS", 2);
  EXPECT_EQ(Valor("SELECT Vendedor FROM documentossalida WHERE IdDocSal = '01-R''1'"), "V1");
}

}  // namespace

namespace {

// "Descripciones Mínimas": the catalogue of the entry's products, once per
// item in item order, in a window of its own beside the documents; the
// catalogue opened next is the whole one under its own title; without the
// definition only the message.
TEST_F(ComandosLateralesTest, DescripcionesMinimas) {
  const auto catalogos = [] {
    QList<frmMaestro*> l;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<frmMaestro*>(w); m && m->isVisible()) l << m;
    return l;
  };
  const auto productos = [](frmMaestro& m) {
    QStringList l;
    const auto rs = m.Botones->ConjuntoDatos();
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) l << rs->value(u"IdProd").toString();
    return l.join(',');
  };
  Abrir("P0105");
  ASSERT_EQ(v_->Botones->IdRS.toString(), "01-E1");
  Pulsar("cmdNomF");
  ASSERT_EQ(catalogos().size(), 1);
  frmMaestro& detalles = *catalogos().first();
  EXPECT_EQ(detalles.windowTitle(), QString::fromUtf8("Detalles de Preinspección"));
  EXPECT_FALSE(detalles.isModal());
  EXPECT_EQ(productos(detalles), "A2,A1,A1");

  QString clase = QStringLiteral("FrmNR"), valor;
  QString titulo, vistos;
  zbt::test::AlMostrarse<FrmNR> nr([&](FrmNR& d) {
    titulo = d.Maestro()->windowTitle();
    vistos = productos(*d.Maestro());
    d.reject();
  });
  OpenNR("C0705", clase, valor);
  EXPECT_TRUE(nr.mostrada());
  EXPECT_EQ(titulo, "Productos");
  EXPECT_EQ(vistos, "A1,A2,Z9");

  QObject::disconnect(Programa().Aplicacion.get(), &zbt::app::cAplicacion::BuscarConf, nullptr, nullptr);
  Programa().Aplicacion->setEntornoDatos(std::shared_ptr<zbt::app::FuenteTablas>());
  dialogos().answer(Answer::Ok, "C0705").answer(Answer::Ok, "No se cargo el Formulario");
  Pulsar("cmdNomF");
  EXPECT_EQ(catalogos().size(), 1);
}

// "Actualizar existencias...": every product's scratch stock is its stock
// over every workstation at the active month; a database whose products lack
// the column gets it, and the same message.
TEST_F(ComandosLateralesTest, ActualizarExistencias) {
  const QString stock = QStringLiteral(
      "SELECT GROUP_CONCAT(CONCAT(p.IdProd, '=', ROUND(p.ExistTmp, 4), '/', ROUND(IFNULL(e.s, 0), 4)) ORDER BY p.IdProd) "
      "FROM productos p LEFT JOIN (SELECT CodProducto, SUM(EntPAP - SalPAP) s FROM existencias "
      "WHERE Mes BETWEEN '%1' AND '%2' GROUP BY CodProducto) e ON e.CodProducto = p.IdProd")
                            .arg(SesionActual().MesActivo.left(2) + "00", SesionActual().MesActivo);
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago) VALUES "
            "('01-P1', 'PD', '1', '800100200E', CURDATE(), 1)"});
  Abrir("P0320");
  for (bool sinColumna : {false, true}) {
    SCOPED_TRACE(sinColumna);
    if (sinColumna) Preparar({"ALTER TABLE productos DROP COLUMN ExistTmp"});
    else Preparar({"UPDATE productos SET ExistTmp = 99 WHERE IdProd <> 'Z9'"});
    dialogos().answer(Answer::Ok, "Se han actualizado Existencias correctamente");
    Pulsar("CmdActualizarExist");
    EXPECT_EQ(Valor(stock), "A1=12.5000/12.5000,A2=3.0000/3.0000,Z9=0.0000/0.0000");
  }
}

}  // namespace
