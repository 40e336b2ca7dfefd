// What follows a sale's save, on the documents window over the sale invoice
// definition the program carries: the items' quantities by box and their
// tax rates by regime, a statement refused (reported; nothing is costed or
// posted after it), the posting as the company's method says, and the
// approval a company may require of a quotation.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "SesionEmpresa.h"
#include "SesionGerente.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "tests/support/VentanaModal.h"

namespace {

using zbt::ui::Answer;

class DespuesDeGuardarTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("ddg"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    SesionGerente(SesionActual(), ed_);
    Preparar({"INSERT INTO terceros (IdTercero, Nombre, Apellido) VALUES ('800100200E', 'FERRETERIA ''EL {X}''', '[X]; --')",
              "INSERT INTO productos (IdProd, NomProd, IVA) VALUES ('A1', 'CINTA; --', 1), ('A2', 'LLAVE {X}', 2)",
              "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago, Plazo, TipoES) "
              "VALUES ('01-1', 'FV', '1', '800100200E', CURDATE(), 1, 0, 'PORCAJA')",
              "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, IVA, CantCajas, UndEmp) "
              "VALUES ('01-1-1', '01-1', 1, 'A1', 1, 1000, 0, 3, 12), ('01-1-2', '01-1', 2, 'A2', 2, 500, 0.5, 0.5, 4)"});
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  }

  std::unique_ptr<frmDocumentosES> Abrir(const QString& definicion = QStringLiteral("P0310")) {
    auto f = zbt::app::LeerDefinicionTexto(zbt::text::readResourceText(QStringLiteral("FORMS03"), definicion), definicion);
    Programa().Aplicacion->setFormLoad(f);
    auto* v = qobject_cast<frmDocumentosES*>(CrearVentana(QStringLiteral("frmDocumentosES"), zbt::test::ContextoLanzador(ed_)));
    EXPECT_TRUE(v && !v->Cancelado);
    return std::unique_ptr<frmDocumentosES>(v);
  }
  QString Items() { return Valor("SELECT GROUP_CONCAT(CONCAT(Cant, '/', IVA) ORDER BY Orden) FROM itemssalidas"); }
};

// The items after the save, by the company's regime and the document's way
// of counting (boxes or units); and the posting method's question.
TEST_F(DespuesDeGuardarTest, CantidadesIVAYContabilizacion) {
  const struct Caso {
    const char* regimen;
    const char* tipoES;
    const char* metodo;
    const char* items;
    bool pregunta;
  } casos[] = {
      {"COMUN", "PORCAJA", "INTERFACE", "36.0000/0.1900,2.0000/0.0500", false},
      {"SIMPLIFICADO", "PORCAJA", "auto ", "36.0000/0.0000,2.0000/0.0000", true},
      {"COMUN", "PORUND", "AUTO", "1.0000/0.1900,2.0000/0.0500", true},
      {"COMUN", "PORUND", "", "1.0000/0.1900,2.0000/0.0500", false},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::string(c.regimen) + " " + c.tipoES + " " + c.metodo);
    Preparar({"UPDATE itemssalidas SET Cant = Orden, IVA = 0",
              QStringLiteral("UPDATE documentossalida SET TipoES = '%1'").arg(c.tipoES)});
    SesionActual().RegimenEmpresa = c.regimen;
    SesionActual().MetodoContable = c.metodo;
    auto v = Abrir();
    ASSERT_TRUE(v);
    if (c.pregunta) dialogos().answer(Answer::No, "Desea Contabilizar este Documento");
    v->DespuesDeGuardar();
    EXPECT_EQ(Items(), c.items);
    // The document the steps ran for, on the window's own connection.
    EXPECT_EQ(Variable("IDDOC"), "01-1");
  }
}

// A refused statement after the save is reported, and the run stops before
// costing and posting: the document stays as saved.
TEST_F(DespuesDeGuardarTest, SentenciaRechazadaDetieneElProceso) {
  Preparar({"CREATE TRIGGER itemssalidas_falla BEFORE UPDATE ON itemssalidas FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'items bloqueados'"});
  SesionActual().RegimenEmpresa = "COMUN";
  SesionActual().MetodoContable = "AUTO";
  auto v = Abrir();
  ASSERT_TRUE(v);
  dialogos().answer(Answer::Ok, "no se pudo actualizar las cantidades de sus items");
  v->DespuesDeGuardar();
  EXPECT_TRUE(Textos().back().contains("items bloqueados"));
  EXPECT_EQ(Items(), "1.0000/0.0000,2.0000/0.5000");
}

}  // namespace

namespace {

// "AUTO_MUDO" posts without a word what "AUTO" posts after its question:
// the same voucher, its lines read back: a sale on credit of workstation
// 0, whose payment posts to the receivables.
TEST_F(DespuesDeGuardarTest, ContabilizaSinPreguntar) {
  SesionActual().RegimenEmpresa = "COMUN";
  Preparar({"UPDATE documentossalida SET TipoES = 'PORUND', FormaPago = 2, Puesto = 0"});
  const auto comprobante = [&] {
    return sql_->rows("SELECT CONCAT_WS('|', t.TipoComprobante, t.NumeroComp, d.Cuenta, d.Debito, d.Credito) FROM transacciones t "
                      "JOIN diario d ON d.CodTransaccion = t.IdTransaccion ORDER BY d.Cuenta, d.Debito");
  };
  QStringList hechos;
  for (const char* metodo : {"AUTO", "AUTO_MUDO"}) {
    SCOPED_TRACE(metodo);
    Preparar({"DELETE FROM diario", "DELETE FROM transacciones", "UPDATE documentossalida SET Transaccion = NULL"});
    SesionActual().MetodoContable = metodo;
    auto v = Abrir();
    ASSERT_TRUE(v);
    const qsizetype antes = Textos().size();
    if (QByteArray(metodo) == "AUTO")
      dialogos().answer(Answer::Yes, "Desea Contabilizar este Documento").answer(Answer::Ok, "Proceso terminado");
    v->DespuesDeGuardar();
    EXPECT_FALSE(dialogos().pending()) << Textos().mid(antes).join(" | ").toStdString();
    if (QByteArray(metodo) == "AUTO_MUDO") EXPECT_EQ(Textos().mid(antes), QStringList());
    EXPECT_EQ(Variable("IDDOC"), "01-1");
    hechos << comprobante().join('\n');
  }
  EXPECT_FALSE(hechos[0].isEmpty()) << "the sale posts under AUTO";
  EXPECT_EQ(hechos[1], hechos[0]);
}

}  // namespace

namespace {

// A quotation saved with lines is offered for approval when the company
// requires it; the answer, or a refused update, is what it stores.
TEST_F(DespuesDeGuardarTest, LaCotizacionSeApruebaSiLaEmpresaLoPide) {
  Preparar({"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Fecha, FormaPago, Plazo, TipoES, "
            "Aprobado) VALUES ('01-CT''1', 'CT', '7', '800100200E', CURDATE(), 1, 0, 'PORUND', 0)",
            "INSERT INTO itemssalidas (IdSalida, DocRelacionado, Orden, CodProducto, Cant, ValorUnit, IVA) VALUES "
            "('01-CT1-1', '01-CT''1', 1, 'A1', 2, 1000, 0)"});
  SesionActual().RegimenEmpresa = "COMUN";
  SesionActual().MetodoContable = "";
  const struct Caso {
    bool requerir;
    Answer respuesta;
    bool falla;
    const char* aprobado;
  } casos[] = {{false, Answer::Yes, false, "0"},
               {true, Answer::No, false, "0"},
               {true, Answer::Yes, true, "0"},
               {true, Answer::Yes, false, "-1"}};
  for (const Caso& c : casos) {
    SCOPED_TRACE(std::to_string(c.requerir) + " " + std::to_string(int(c.respuesta)) + " " + std::to_string(c.falla));
    Preparar({"UPDATE documentossalida SET Aprobado = 0", "DROP TRIGGER IF EXISTS aprobar_falla"});
    if (c.falla)
      Preparar({"CREATE TRIGGER aprobar_falla BEFORE UPDATE ON documentossalida FOR EACH ROW BEGIN "
                "IF NEW.Aprobado <> OLD.Aprobado THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no se aprueba'; END IF; END"});
    SesionActual().RequerirAprobacionCT = c.requerir;
    auto v = Abrir(QStringLiteral("P0305"));
    ASSERT_TRUE(v);
    ASSERT_EQ(v->Botones->IdRS.toString(), "01-CT'1");
    const qsizetype antes = Textos().size();
    if (c.requerir) dialogos().answer(c.respuesta, "¿Desea Aprobar esta Cotizacion");
    if (c.falla) dialogos().answer(Answer::Ok, "No se pudo Aprobar el Documento");
    v->DespuesDeGuardar();
    EXPECT_EQ(Valor("SELECT Aprobado FROM documentossalida WHERE IdDocSal = '01-CT''1'"), c.aprobado);
    const QStringList dichos = Textos().mid(antes);
    EXPECT_EQ(dichos.size(), (c.requerir ? 1 : 0) + (c.falla ? 1 : 0)) << dichos.join(" | ").toStdString();
  }
}

}  // namespace

namespace {

// A sale that gives nothing to post now (voided) but was posted before with
// a value: the old journal lines go once the permission is granted (by the
// supervisor the seeded rule forces, or by the user's own level under the
// company's rule), and the old total is told when it is refused. A posting
// of nothing, or of another type with the same number, is left alone
// without a word; the voucher's header always stays.
TEST_F(DespuesDeGuardarTest, TotalCeroQuitaLaContabilizacionAnterior) {
  Preparar({"UPDATE usuarios SET Password = PASSWORD('clave') WHERE IdUsuario = 'root'",
            "UPDATE documentossalida SET TipoES = 'PORUND', Anulado = -1, NumeroDoc = '7''; --'",
            "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Mes) VALUES "
            "('T''1', 'FV', '7''; --', CURDATE(), '2612'), ('T2', 'DP', '7''; --', CURDATE(), '2612')"});
  SesionActual().RegimenEmpresa = "COMUN";
  enum Supervisor { NoSeVe, Cancela, Autoriza };
  const QString aviso = "El total de este documento e cero pero ya estaba contabilizado por valor de ";
  const struct Caso {
    const char* nombre;
    const char* metodo;
    const char* regla;  // the company's row for the permission ("" the seeded one)
    bool enCero;  // the earlier posting moved nothing
    Supervisor supervisor;
    const char* dicho;  // what the user is told ("" nothing)
    const char* lineas;  // journal lines left of the sale's posting / of the other type's
  } casos[] = {
      {"la regla sembrada, el supervisor autoriza", "AUTO", "", false, Autoriza, "", "0/2"},
      {"la regla sembrada, sin autorizacion", "AUTO", "", false, Cancela, "1190.5", "3/2"},
      {"la regla de la empresa, el nivel del usuario", "AUTO_MUDO", "5, 'SOLICITAR'", false, NoSeVe, "", "0/2"},
      {"la regla de la empresa lo niega", "AUTO", "9, 'IGNORAR'", false, NoSeVe, "1190.5", "3/2"},
      {"contabilizada en cero", "AUTO", "5, 'SOLICITAR'", true, NoSeVe, "", "3/2"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({"DELETE FROM diario", "DELETE FROM permisos_especiales WHERE Codigo = '01_054'",
              "INSERT INTO diario (CodTransaccion, Asiento, Orden, Cuenta, Debito, Credito, Cambio) VALUES "
              "('T''1', 'T''1-1', 1, '130505', 500, 0, 2), ('T''1', 'T''1-2', 2, '130505', 190.5, 0, 1), "
              "('T''1', 'T''1-3', 3, '413595', 0, 1190.5, 1), "
              "('T2', 'T2-1', 1, '220505', 900, 0, 1), ('T2', 'T2-2', 2, '143505', 0, 900, 1)"});
    if (c.enCero) Preparar({"UPDATE diario SET Debito = 0, Credito = 0 WHERE CodTransaccion = 'T''1'"});
    if (*c.regla)
      Preparar({QStringLiteral("INSERT INTO permisos_especiales (Codigo, NivelReq, Accion, Descripcion) VALUES "
                               "('01_054', %1, 'Reprocesar documentos en CERO (0)')")
                    .arg(c.regla)});
    SesionActual().MetodoContable = c.metodo;
    auto v = Abrir();
    ASSERT_TRUE(v);
    const qsizetype antes = Textos().size();
    if (*c.dicho) dialogos().answer(Answer::Ok, aviso + c.dicho);
    zbt::test::AlMostrarse<dlgAutorizar> supervisor([&c](dlgAutorizar& d) {
      if (c.supervisor == Cancela) return QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      d.txtUserName->setText("root");
      d.txtPassword->setText("clave");
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    v->DespuesDeGuardar();
    EXPECT_EQ(supervisor.mostrada(), c.supervisor != NoSeVe);
    EXPECT_EQ(Textos().size() - antes, *c.dicho ? 1 : 0) << Textos().mid(antes).join(" | ").toStdString();
    EXPECT_EQ(Valor("SELECT CONCAT(SUM(CodTransaccion = 'T''1'), '/', SUM(CodTransaccion = 'T2')) FROM diario"), c.lineas);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM transacciones"), "2");
  }
}

}  // namespace

namespace {

// The posting view the sale's type names: none ends the run without a word; a view the catalogue
// does not hold is told (and, unless silent, that nothing was posted); a
// view whose statement the server refuses is told even in silence. Nothing
// is asked and no voucher is written.
TEST_F(DespuesDeGuardarTest, LaVistaDeContabilizacion) {
  Programa().NombreTablaVistas = "vistas350";
  Preparar({"UPDATE documentossalida SET TipoES = 'PORUND'",
            "INSERT INTO vistas350 (ID, Titulo, vista) VALUES ('ContabRota_Ind', 'ContabRota_Ind', "
            "'[GENERAL]\r\nParametros   = IdDoc, INCLUIR Texto NORMAL\r\nSeparadorPar = {\r\n[FINSECCION]\r\n"
            "[STRSQL]\r\nSELECT d.IdDocSal IdDoc, d.RetencionCREE FROM documentossalida d WHERE d.IdDocSal = {IdDoc}\r\n"
            "[FINSECCION]')"});
  SesionActual().RegimenEmpresa = "COMUN";
  const struct Caso {
    const char* nombre;
    const char* vista;  // the type's posting view
    const char* metodo;
    QStringList dichos;
  } casos[] = {
      {"sin vista contable", "", "AUTO", {}},
      {"vista que no existe", "No{X}Existe", "AUTO",
       {"La vista << No{X}Existe_Ind >> No esta definida", "El documento no se contabilizó"}},
      {"vista que no existe, en silencio", "No{X}Existe", "AUTO_MUDO", {"La vista << No{X}Existe_Ind >> No esta definida"}},
      {"vista que no abre", "ContabRota", "AUTO", {"Ocurrio un Error Abriendo el DataSet"}},
      {"vista que no abre, en silencio", "ContabRota", "AUTO_MUDO", {"Ocurrio un Error Abriendo el DataSet"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Preparar({QStringLiteral("UPDATE comprobantes SET VistaContab = '%1' WHERE IdComprobante = 'FV'").arg(c.vista)});
    SesionActual().MetodoContable = c.metodo;
    auto v = Abrir();
    ASSERT_TRUE(v);
    const qsizetype antes = Textos().size();
    for (const QString& d : c.dichos) dialogos().answer(Answer::Ok, d);
    v->DespuesDeGuardar();
    EXPECT_EQ(Textos().size() - antes, c.dichos.size()) << Textos().mid(antes).join(" | ").toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM transacciones"), "0");
  }
}

}  // namespace
