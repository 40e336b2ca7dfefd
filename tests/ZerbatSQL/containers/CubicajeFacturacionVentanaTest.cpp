// "Preparar" and "Facturar" of the containers panel of the real master-detail
// window: only consolidated containers; the cubic-measure options by the
// user's permissions, the server's liquidation on Yes and the cubic-measures
// window with the rights taken; every receivable of the container posted as
// its own voucher, re-invoicing with both permissions, an approved one asking
// whether to go on.
#include <QDir>
#include <QFile>
#include <QTest>

#include "Esperar.h"
#include "PruebaVentanaContenedores.h"

namespace {

// "Preparar" of the containers panel, the dialogs scripted; the
// cubic-measures window it opened, if any (taken from the top-level windows).
class CubicajeVentana : public TrasladoVentana {
 protected:
  std::unique_ptr<frmMaestro> Preparar(frmMaestroDetalles& v, const char* boton = "Preparar") {
    for (QPushButton* b : v.Opciones[1]->findChildren<QPushButton*>())
      if (b->text() == QLatin1String(boton)) b->click();
    EXPECT_FALSE(dialogos().pending()) << "every scripted answer was asked for";
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<frmMaestro*>(w)) return std::unique_ptr<frmMaestro>(m);
    return nullptr;
  }
  using TrasladoVentana::Preparar;
  QString Medidas() {
    return sql_->rows("SELECT CONCAT_WS('|', c.VrCmCub, i.VrCM) FROM contenedores c JOIN documentossalida d ON d.Contenedor = "
                      "c.Salida JOIN itemssalidas i ON i.DocRelacionado = d.IdDocSal WHERE c.Salida = " + Q(kConte))
        .join(' ');
  }
};

}  // namespace

// Only a consolidated container is prepared or invoiced; any other type is
// told why and nothing else is asked.
TEST_F(CubicajeVentana, SoloConsolidados) {
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  const struct {
    const char* tipo;
    const char* aviso;
  } casos[] = {{"COMPLETO", "Los Contenedores Completos se Facturan por Contabilidad"},
               {nullptr, "Este contenedor tiene un valor errado en el campo TIPO"},
               {"", "Este contenedor tiene un valor errado en el campo TIPO"},
               {"SIN CUBICAJE", "Este contenedor tiene un valor errado en el campo TIPO"},
               {"CONSOLIDAD0", "Este contenedor tiene un valor errado en el campo TIPO"}};
  for (const char* boton : {"Preparar", "Facturar"})
    for (const auto& c : casos) {
      SCOPED_TRACE(std::string(boton) + " " + (c.tipo ? c.tipo : "NULL"));
      Preparar({"UPDATE contenedores SET Tipo = " + (c.tipo ? Q(QString::fromLatin1(c.tipo)) : QStringLiteral("NULL")) +
                " WHERE Salida = " + Q(kConte)});
      dialogos().answer(Answer::Ok, QString::fromLatin1(c.aviso));
      EXPECT_EQ(Preparar(v, boton), nullptr);
      EXPECT_EQ(dialogos().prompts().last().title, "ZerbatSQL - Facturacion");
    }
}

// The options follow the user's permissions for the container's invoicing
// state; the server liquidates the cubic measures only on Yes; the window
// opens on the container, never adding or deleting, editing only when the
// user took "Permitir Cambios" (and, for an invoiced container, confirmed
// it). An invoiced container with an option offered always asks for a
// fresh sign-in.
TEST_F(CubicajeVentana, OpcionesPorPermisoYLiquidacionEnElServidor) {
  PruebaContenedores::Entrada("EM-1", "EM", kConte, 3000);
  Items("EM-1", {{"EM-1-1", "PA", 10, 1, 2, 10, 10, 10}});
  Gasto("1", "GC", "620550", kConte, 50);
  Salida("SB-1", kConte, "C1", 3, 20);
  Preparar({"UPDATE contenedores SET Tipo = 'consolidado', VrCmCub = 0 WHERE Salida = " + Q(kConte),
            "UPDATE itemssalidas SET VrCM = 0",
            "INSERT INTO permisos_especiales (Codigo, NivelReq) VALUES ('07_031', 5), ('07_032', 5), ('07_033', 5), "
            "('07_034', 5), ('07_030', 5)"});
  const QString antes = Medidas();
  const QString liquidado = "0.0050|40.0000";
  ASSERT_EQ(antes, "0.0000|0.0000");
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);

  const struct {
    const char* caso;
    int facturado;
    const char* negados;         // option codes the user's level does not reach
    QStringList ofrecidas;       // the dialog's rows
    QStringList tomadas;         // set to SI
    bool firma;                  // a fresh sign-in demanded
    std::vector<std::pair<Answer, QString>> respuestas;
    QString medidas;
    bool editable;
  } casos[] = {
      {"solo cambios", 0, "'07_031'", {"Permitir Cambios"}, {"Permitir Cambios"}, false, {}, antes, true},
      {"liquidar: no", 0, "", {"Autoliquidar", "Permitir Cambios"}, {"Autoliquidar"}, false,
       {{Answer::No, QString::fromUtf8("¿Esta seguro que desea Autoliquidar los cubicajes para este contenedor?")}}, antes, false},
      {"liquidar: si", 0, "", {"Autoliquidar", "Permitir Cambios"}, {"Autoliquidar"}, false,
       {{Answer::Yes, QString::fromUtf8("¿Esta seguro que desea Autoliquidar los cubicajes para este contenedor?")}}, liquidado,
       false},
      {"sin opciones", -1, "'07_032', '07_034'", {}, {}, false, {}, antes, false},
      {"facturado: cambios no", -1, "'07_032'", {"Permitir Cambios"}, {"Permitir Cambios"}, true,
       {{Answer::No, "Este contenedor ya fue Facturado. Si efectua cambios en estos Cubicajes debera Reprocesar"}}, antes, false},
      {"facturado: liquidar y cambiar", -1, "", {"Autoliquidar", "Permitir Cambios"}, {"Autoliquidar", "Permitir Cambios"}, true,
       {{Answer::Yes, "Este contenedor ya fue Facturado. Si continua se reliquidaran todas las Cuentas de Cobro."},
        {Answer::Yes, "Este contenedor ya fue Facturado. Si efectua cambios en estos Cubicajes debera Reprocesar"}},
       liquidado, true},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Preparar({"UPDATE contenedores SET VrCmCub = 0, Facturado = " + QString::number(c.facturado) + " WHERE Salida = " + Q(kConte),
              "UPDATE itemssalidas SET VrCM = 0", "UPDATE permisos_especiales SET NivelReq = 5",
              QStringLiteral("UPDATE permisos_especiales SET NivelReq = 9 WHERE Codigo IN (%1)")
                  .arg(*c.negados ? QString::fromLatin1(c.negados) : QStringLiteral("''"))});
    QStringList filas;
    bool pidioFirma = false;
    zbt::test::AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& d) {
      for (QLabel* l : d.Etiqueta) filas << l->text().trimmed();
      pidioFirma = !d.LoginSucceeded;
      // A row takes its value when the focus leaves it inside the dialog.
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d, zbt::test::kEsperaMs));
      for (int i = 0; i < d.TxtValor.size(); ++i) {
        d.TxtValor[i]->setFocus();
        d.TxtValor[i]->setText(c.tomadas.contains(filas.value(i)) ? "SI" : "NO");
        QTest::keyClick(d.TxtValor[i], Qt::Key_Tab);
      }
      if (c.firma) {
        d.txtUserName->setText("root");
        d.txtPassword->setText("clave");
      }
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    for (const auto& [r, t] : c.respuestas) dialogos().answer(r, t);
    auto cubicaje = Preparar(v);
    EXPECT_EQ(filas, c.ofrecidas);
    EXPECT_EQ(autoriza.mostrada(), !c.ofrecidas.isEmpty());
    if (!c.ofrecidas.isEmpty()) {
      EXPECT_EQ(pidioFirma, c.firma);
    }
    EXPECT_EQ(Medidas(), c.medidas);
    ASSERT_TRUE(cubicaje);
    const zbt::app::cSeccion& m = cubicaje->Definicion()->SeccionM();
    EXPECT_EQ(cubicaje->windowTitle(), "Cubicajes - Salida: " + kConte);
    EXPECT_FALSE(m.PermitirADD);
    EXPECT_FALSE(m.PermitirDELETE);
    EXPECT_EQ(m.PermitirEDIT, c.editable);
    const auto rs = cubicaje->Botones->ConjuntoDatos();
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->recordCount(), 1) << "the container's one shipment line";
  }

  // The launcher's "Cubicaje" reads the definition as defined, not as the
  // last preparation left it.
  auto app = Programa().Aplicacion;
  QString item = QStringLiteral("07.1.30"), clase, codigo;
  app->AddForm(item, clase, codigo);
  ASSERT_TRUE(app->FormLoad());
  EXPECT_EQ(app->FormLoad()->Titulo, "Cubicaje");
  EXPECT_TRUE(app->FormLoad()->SeccionM().PermitirEDIT);
}

namespace {

// "Facturar": the receivables (CC documents) of the container, each with
// one line of goods, posted through the company's rules.
class FacturacionVentana : public CubicajeVentana {
 protected:
  void SetUp() override {
    CubicajeVentana::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    TrasladoVentana::Preparar({"UPDATE contenedores SET Tipo = 'Consolidado' WHERE Salida = " + Q(kConte)});
    for (int n = 1; n <= 3; ++n)
      TrasladoVentana::Preparar(
          {QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, CodTercero, Tercero2, "
                          "Contenedor, FormaPago, Puesto) VALUES ('CC-%1', 'CC', '%1', '2024-03-10', '2403', 'C1', 'PR', %2, 2, 0)")
               .arg(n)
               .arg(Q(kConte)),
           QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, CantCajas, ValorUnit, IVA, "
                          "DtoDir, M1, M2, M3, Orden) VALUES ('CC-%1-1', 'CC-%1', 'PA', %1, %1, 33.33, 0.19, 0, 10, 10, 10, 1)")
               .arg(n)});
  }
  // Each document's voucher: document, type, number, its debits and credits.
  QStringList Vouchers() {
    return sql_->rows("SELECT CONCAT_WS('|', e.IdDocEnt, t.TipoComprobante, t.NumeroComp, SUM(d.Debito), SUM(d.Credito), "
                      "GROUP_CONCAT(d.Cuenta ORDER BY d.Cuenta)) FROM documentosentrada e JOIN transacciones t ON "
                      "t.IdTransaccion = e.Transaccion JOIN diario d ON d.CodTransaccion = t.IdTransaccion GROUP BY e.IdDocEnt "
                      "ORDER BY e.IdDocEnt");
  }
  void Facturar(frmMaestroDetalles& v) { EXPECT_EQ(Preparar(v, "Facturar"), nullptr); }
};

const QString kFacturar = QStringLiteral("Desea Facturar este Contenedor");
const QString kResumen = QString::fromUtf8("Proceso Terminado. ¿Desea ver un resumen del procedimiento?");

}  // namespace

// Every receivable of the container becomes a balanced voucher; a run ends
// with the log's question, or "Proceso terminado" without a log.
TEST_F(FacturacionVentana, CadaCuentaDeCobroSuComprobante) {
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  dialogos().answer(Answer::No, kFacturar);
  Facturar(v);
  EXPECT_EQ(Vouchers(), QStringList{}) << "No writes nothing";

  dialogos().answer(Answer::Yes, kFacturar).answer(Answer::No, kResumen);
  Facturar(v);
  const QStringList esperados = {"CC-1|CC|1|39.6627|39.6627|13050501,240801,413536",
                                 "CC-2|CC|2|79.3254|79.3254|13050501,240801,413536",
                                 "CC-3|CC|3|118.9881|118.9881|13050501,240801,413536"};
  EXPECT_EQ(Vouchers(), esperados);
  EXPECT_EQ(Uno("SELECT Facturado FROM contenedores WHERE Salida = " + Q(kConte)), "0") << "invoicing never marks it";
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(DISTINCT Concepto) FROM transacciones WHERE TipoComprobante = 'CC'"),
            "Salida: " + kConte + " Blts. 1 Cubic. 1000 Prov. PR,Salida: " + kConte + " Blts. 2 Cubic. 2000 Prov. PR,Salida: " +
                kConte + " Blts. 3 Cubic. 3000 Prov. PR");

  // Without a log (its folder cannot be made) the run still posts, and says so at the end.
  ASSERT_TRUE(QDir(carpeta_.filePath(QStringLiteral("app/LOGs"))).removeRecursively());
  QFile tapon(carpeta_.filePath(QStringLiteral("app/LOGs")));
  ASSERT_TRUE(tapon.open(QIODevice::WriteOnly));
  tapon.close();
  dialogos()
      .answer(Answer::Yes, kFacturar)
      .answer(Answer::Ok, "No se pudo crear un Directorio para Logs")
      .answer(Answer::Ok, "Proceso terminado");
  Facturar(v);
  EXPECT_EQ(dialogos().prompts().last().title, "Facturacion...");
  EXPECT_EQ(Vouchers(), esperados) << "posting again rewrites the same vouchers";
}

// "Preparar" with "Autoliquidar" on an invoiced container re-liquidates its
// receivables from the new value per cubic centimetre: each line of a
// receivable neither approved nor annulled is worth its packages' measures
// at that value; a container not invoiced keeps its receivables as they are.
TEST_F(FacturacionVentana, AutoliquidarReliquidaLasCuentasDeCobroDeUnFacturado) {
  PruebaContenedores::Entrada("EM-1", "EM", kConte, 3000);
  Items("EM-1", {{"EM-1-1", "PA", 10, 1, 2, 10, 10, 10}});
  Gasto("1", "GC", "620550", kConte, 50);
  Salida("SB-1", kConte, "C1", 3, 20);
  TrasladoVentana::Preparar({"INSERT INTO permisos_especiales (Codigo, NivelReq) VALUES ('07_031', 5), ('07_032', 5), "
                             "('07_033', 5), ('07_034', 5), ('07_030', 5)",
                             "UPDATE documentosentrada SET Aprobado = -1 WHERE IdDocEnt = 'CC-2'",
                             "UPDATE documentosentrada SET Anulado = -1 WHERE IdDocEnt = 'CC-3'",
                             "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, CantCajas, ValorUnit, "
                             "M1, M2, M3, Orden) VALUES ('CC-1-2', 'CC-1', 'PA', 1, 0, 12.5, 0, 0, 0, 2)"});
  const QString lineas = "SELECT GROUP_CONCAT(CONCAT_WS(':', IdEntrada, ValorUnit) ORDER BY IdEntrada SEPARATOR ' ') FROM "
                         "itemsentradas WHERE DocRelacionado LIKE 'CC-%'";
  const QString antes = Uno(lineas);
  ASSERT_EQ(antes, "CC-1-1:33.3300 CC-1-2:12.5000 CC-2-1:33.3300 CC-3-1:33.3300");
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  const struct {
    int facturado;
    const char* pregunta;
    QString lineas;
  } casos[] = {
      {0, "¿Esta seguro que desea Autoliquidar los cubicajes para este contenedor?", antes},
      {-1, "Este contenedor ya fue Facturado. Si continua se reliquidaran todas las Cuentas de Cobro.",
       "CC-1-1:5.0000 CC-1-2:12.5000 CC-2-1:33.3300 CC-3-1:33.3300"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.facturado);
    TrasladoVentana::Preparar({"UPDATE contenedores SET VrCmCub = 0, Facturado = " + QString::number(c.facturado) +
                               " WHERE Salida = " + Q(kConte)});
    zbt::test::AlMostrarse<dlgAutorizar> autoriza([&](dlgAutorizar& d) {
      EXPECT_TRUE(QTest::qWaitForWindowActive(&d, zbt::test::kEsperaMs));
      for (int i = 0; i < d.TxtValor.size(); ++i) {
        d.TxtValor[i]->setFocus();
        QCoreApplication::processEvents();
        d.TxtValor[i]->selectAll();
        QTest::keyClicks(d.TxtValor[i], d.Etiqueta[i]->text().trimmed() == "Autoliquidar" ? "SI" : "NO");
        QTest::keyClick(d.TxtValor[i], Qt::Key_Tab);
      }
      if (!d.LoginSucceeded)
        for (const auto& [caja, texto] : {std::pair{d.txtUserName, "root"}, std::pair{d.txtPassword, "clave"}}) {
          caja->setFocus();
          caja->selectAll();
          QTest::keyClicks(caja, texto);
        }
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    dialogos().answer(Answer::Yes, QString::fromUtf8(c.pregunta));
    auto cubicaje = CubicajeVentana::Preparar(v);
    EXPECT_TRUE(autoriza.mostrada());
    EXPECT_EQ(Medidas(), "0.0050|40.0000");
    EXPECT_EQ(Uno(lineas), c.lineas);
  }
}

// Permissions: a container not invoiced needs 07_022; an invoiced one
// 07_024 before its view is opened and 07_022 again after the question.
TEST_F(FacturacionVentana, PermisosDeFacturarYReprocesar) {
  TrasladoVentana::Preparar({"INSERT INTO permisos_especiales (Codigo, NivelReq, Accion) VALUES ('07_022', 5, 'IGNORAR'), "
                             "('07_024', 5, 'IGNORAR')"});
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  const struct {
    const char* caso;
    int facturado;
    const char* negado;
    bool pregunta;
  } casos[] = {{"sin 07_022", 0, "07_022", false}, {"facturado sin 07_024", -1, "07_024", false},
               {"facturado sin 07_022", -1, "07_022", true}};
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    TrasladoVentana::Preparar({"UPDATE permisos_especiales SET NivelReq = 5",
                               QStringLiteral("UPDATE permisos_especiales SET NivelReq = 9 WHERE Codigo = '%1'").arg(c.negado),
                               "UPDATE contenedores SET Facturado = " + QString::number(c.facturado) + " WHERE Salida = " + Q(kConte)});
    if (c.pregunta) dialogos().answer(Answer::Yes, kFacturar);
    Facturar(v);
    EXPECT_EQ(Vouchers(), QStringList{});
  }
  TrasladoVentana::Preparar({"UPDATE permisos_especiales SET NivelReq = 5"});
  dialogos().answer(Answer::Yes, kFacturar).answer(Answer::No, kResumen);
  Facturar(v);
  EXPECT_EQ(Vouchers().size(), 3) << "an invoiced container with both permissions is posted again";
}

// The second of three documents is approved: No stops before the third,
// without the end question; Yes posts the third and ends with it.
TEST_F(FacturacionVentana, UnAprobadoPreguntaSiSeguir) {
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  dialogos().answer(Answer::Yes, kFacturar).answer(Answer::No, kResumen);
  Facturar(v);
  ASSERT_EQ(Vouchers().size(), 3);
  const auto reiniciar = [&] {
    TrasladoVentana::Preparar(
        {"UPDATE transacciones t JOIN documentosentrada e ON e.Transaccion = t.IdTransaccion SET t.Aprobado = -1 WHERE "
         "e.IdDocEnt = 'CC-2'",
         "DELETE d, t FROM diario d JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion WHERE t.Aprobado = 0",
         "UPDATE documentosentrada SET Transaccion = NULL WHERE IdDocEnt <> 'CC-2'"});
  };
  const QString aprobada = QString::fromUtf8("Esta transacción ya fué abrobada y no admite modifiaciones");
  reiniciar();
  dialogos().answer(Answer::Yes, kFacturar).answer(Answer::Ok, aprobada).answer(Answer::No, kAprobado);
  Facturar(v);
  QStringList ids;
  for (const QString& f : Vouchers()) ids << f.section('|', 0, 0);
  EXPECT_EQ(ids, (QStringList{"CC-1", "CC-2"}));

  reiniciar();
  dialogos().answer(Answer::Yes, kFacturar).answer(Answer::Ok, aprobada).answer(Answer::Yes, kAprobado).answer(Answer::No, kResumen);
  Facturar(v);
  ids.clear();
  for (const QString& f : Vouchers()) ids << f.section('|', 0, 0);
  EXPECT_EQ(ids, (QStringList{"CC-1", "CC-2", "CC-3"}));
}

// A freight consolidator closes by posting the container's profit or loss
// (what its receivables billed against its expenses) through the company's
// rules, then, on Yes, marks it closed; No leaves the posting and the
// container open. A closed container, in any letter case, is refused.
