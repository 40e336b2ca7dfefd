// "Trasladar" of the containers panel of the real master-detail window,
// opened as the launcher opens it on the company's containers definition:
// every exit document of the shown container gets its TR entry at the
// destination with lines that carry their units, a second click keeps every
// line, repairs keep to this container, an entry that may not be
// reprocessed keeps its lines, every document is all or nothing, and a
// second workstation on the same container is held off.
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

#include "ListaModal.h"
#include "PruebaTraslado.h"
#include "VentanaModal.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "TodoONada.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/general/Ventanas.h"
#include "ZerbatSQL/shell/DefinicionFormularios.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/ComandosBarra.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"

using zbt::ui::Answer;

namespace {

const QString kOtro = QStringLiteral("OTRO");

class TrasladoVentana : public PruebaTraslado {
 protected:
  void SetUp() override {
    PruebaTraslado::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({QStringLiteral("INSERT INTO contenedores (Salida, Fecha, Tipo, TasaCambio, VrCmCub, PtoDestino) VALUES "
                             "(%1, '2024-03-01', 'COMPLETO', 1, 0, 1)")
                  .arg(Q(kOtro))});
    RegistrarAreas();
    auto app = std::make_shared<zbt::app::cAplicacion>();
    ConectarAplicacion(*app);
    Programa().Aplicacion = app;
  }
  void TearDown() override {
    ventana_.reset();
    PruebaTraslado::TearDown();
  }

  struct Linea {
    QString id, producto;
    const char *cajas, *und, *costo;
  };
  // An exit document of the container (any type) with its lines.
  void Doc(const QString& id, const QString& tipo, int orden, std::initializer_list<Linea> lineas,
           const QString& conte = kConte, const char* puesto = "0") {
    Preparar({QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, "
                             "Tercero2, Contenedor, Puesto, Orden) VALUES (%1, %2, %3, '2024-02-20', 'C1', 'PR', %4, %5, %6)")
                  .arg(Q(id), Q(tipo), Q(id.right(4)), Q(conte), puesto)
                  .arg(orden)});
    int n = 0;
    for (const Linea& l : lineas)
      Preparar({QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, CantCajas, UndEmp, "
                               "CostoUS, M1, M2, M3, PesoKg, Orden) VALUES (%1, %2, %3, %4, %4, %5, %6, 10, 20, 30, 2.5, %7)")
                    .arg(Q(l.id), Q(id), Q(l.producto), l.cajas, l.und, l.costo)
                    .arg(++n)});
  }
  // An entry document linked to the exit document, at a workstation, with lines.
  void Entrada(const QString& id, const QString& sal, int puesto, std::initializer_list<Linea> lineas, int aprobado = 0,
               const QString& conte = kConte) {
    EntradaEnlazada(id, sal, puesto, aprobado, conte);
    int n = 0;
    for (const Linea& l : lineas)
      Preparar({QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, IdSal, CodProducto, CantCajas, Cant, "
                               "UndEmp, CostoUS, Orden) VALUES (%1, %2, %3, %4, %5, %5 * %6, %6, %7, %8)")
                    .arg(Q(id + QStringLiteral("-") + QString::number(++n)), Q(id), Q(l.id), Q(l.producto), l.cajas,
                         l.und, l.costo)
                    .arg(n)});
  }

  // The containers window as the launcher opens it: the menu row's
  // definition loaded by the application object, the window of its class.
  frmMaestroDetalles& Abrir() {
    auto app = Programa().Aplicacion;
    app->setEntornoDatos(&ed_);
    // The user's launcher rows, as the launcher hands them to the application object.
    ZbtVistas& vistas = VistasApp(SesionActual());
    ZbtVistaPtr menu = vistas.IdSql(ed_, QStringLiteral("12RsMenu"), QStringLiteral("VISTA"));
    EXPECT_TRUE(menu);
    menu->setParametro(QStringLiteral("Usuario = ") + SesionActual().UsuarioActivo);
    menu->setParametro(QStringLiteral("TipoEmpresa = 0"));
    EXPECT_TRUE(vistas.GenerarSQL(ed_, menu));
    app->setFormsRS(ed_.OpenRS(menu->StrSQL, 3, 2, false, true));
    QString item = QStringLiteral("07.1.10"), clase, codigo;
    app->AddForm(item, clase, codigo);
    const auto f = app->FormLoad();
    EXPECT_TRUE(f);
    if (clase.isEmpty() && f) clase = f->FormPrg;
    EXPECT_EQ(clase, "frmMaestroDetalles");
    QWidget* w = CrearVentana(clase, zbt::test::ContextoLanzador(ed_));
    ventana_.reset(qobject_cast<frmMaestroDetalles*>(w));
    EXPECT_TRUE(ventana_ && !ventana_->Cancelado);
    ventana_->resize(1000, 700);
    ventana_->show();
    return *ventana_;
  }
  // Shows the container of that code (the records are ordered by code).
  void Ir(frmMaestroDetalles& v, const QString& codigo) {
    v.Botones->cmdBD_Click(ComandoBarra::Primero);
    for (int i = 0; i < 5 && v.Botones->IdRS.toString() != codigo; ++i) v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
    ASSERT_EQ(v.Botones->IdRS.toString(), codigo);
  }
  void Trasladar(frmMaestroDetalles& v) {
    ASSERT_TRUE(v.Opciones[1]->isVisible()) << "the definition shows the containers panel";
    for (QPushButton* b : v.Opciones[1]->findChildren<QPushButton*>())
      if (b->text() == QLatin1String("Trasladar")) return b->click();
    ADD_FAILURE() << "no Trasladar";
  }

  QStringList Entradas() {
    return sql_->rows("SELECT CONCAT_WS('|', DocumentoSal, TipoDocumento, Puesto, Contenedor, CodTercero, Mes, IdPeriodo, "
                      "NumeroDoc, IF(Orden > 0, 'o', 'O?')) FROM documentosentrada "
                      "ORDER BY DocumentoSal");
  }
  QStringList Lineas() {
    return sql_->rows("SELECT CONCAT_WS('|', d.DocumentoSal, i.IdSal, i.CodProducto, i.CantCajas, i.UndEmp, i.Cant, "
                      "i.CostoUS, i.M1, i.PesoKg, IF(i.IdEntrada = CONCAT(d.IdDocEnt, '-', i.Orden), 'id', 'ID?')) "
                      "FROM itemsentradas i JOIN documentosentrada d ON d.IdDocEnt = i.DocRelacionado "
                      "ORDER BY d.DocumentoSal, i.Orden");
  }
  QStringList Claves() { return sql_->rows("SELECT IdEntrada FROM itemsentradas ORDER BY IdEntrada"); }

  std::unique_ptr<frmMaestroDetalles> ventana_;
};

}  // namespace

// The first click makes every exit document's entry (whatever its type) at
// the destination, its link from this workstation and its lines with their
// units; the second finds them equal and writes nothing, so every line keeps
// its key. The other container is not touched.
TEST_F(TrasladoVentana, CreaLasEntradasYUnSegundoClicNoReescribe) {
  Doc("SB-'A", "SB", 1, {{"A-1", "PA", "3", "12", "1.25"}, {"A-2", kRaro, "2.5", "0.3333", "0.1234567891"}});
  Doc("TS-B", "TS", 2, {{"B-1", "PB", "7", "6", "4"}});
  Doc("SB-V", "SB", 3, {});
  Doc("SB-O", "SB", 1, {{"O-1", "PA", "1", "1", "1"}}, kOtro);
  Entrada("TR-O", "SB-O", 2, {{"O-1", "PA", "9", "1", "1"}}, 0, kOtro);
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  ASSERT_EQ(v.Botones->cr2()->recordCount(), 3) << "the window shows the container's exit lines";

  dialogos().answer(Answer::Ok, "El Documento SB-V No tiene Items").answer(Answer::Ok, "Proceso terminado");
  Trasladar(v);
  EXPECT_EQ(estado_.last(), "Registro 3 de 3");
  // Numbered in order by the branch's counter of TR.
  EXPECT_EQ(Entradas(), (QStringList{"SB-'A|TR|1|K'1;--|C1|2403|2024|1-1|o", "SB-O|TR|2|OTRO|C1|||R-O|O?",
                                     "TS-B|TR|1|K'1;--|C1|2403|2024|1-2|o"}))
      << Entradas().join('\n').toStdString();
  EXPECT_EQ(Enlaces(), (QStringList{"SB-'A|SB-'A|0|1", "SB-O|SB-O|0|2", "TS-B|TS-B|0|1"}));
  // Units are packages × units per package, exact, as the server rounds them.
  EXPECT_EQ(Lineas(), (QStringList{"SB-'A|A-1|PA|3.00|12.0000|36.0000|1.2500000000|10.00|2.500|id",
                                   "SB-'A|A-2|P'{X}[X];--|2.50|0.3333|0.8333|0.1234567891|10.00|2.500|id",
                                   "SB-O|O-1|PA|9.00|1.0000|9.0000|1.0000000000|0.00|id",
                                   "TS-B|B-1|PB|7.00|6.0000|42.0000|4.0000000000|10.00|2.500|id"}))
      << Lineas().join('\n').toStdString();

  const QStringList claves = Claves(), sumas = Sumas();
  dialogos().answer(Answer::Ok, "El Documento SB-V No tiene Items").answer(Answer::Ok, "Proceso terminado");
  Trasladar(v);
  EXPECT_EQ(Claves(), claves);
  EXPECT_EQ(Sumas(), sumas);
}

// Links that name nothing are made again; a link recorded from another
// workstation is corrected; an entry elsewhere is only moved when the user
// says so; differing lines are rebuilt, but not those of an approved entry;
// the third parties are copied within this container only.
TEST_F(TrasladoVentana, ReparaEnlacesYRespetaLoQueNoSePuedeReprocesar) {
  Doc("SB-C", "SB", 1, {{"C-1", "PA", "2", "3", "1"}});
  Doc("SB-G", "SB", 2, {{"G-1", "PA", "1", "1", "1"}});
  Preparar({"INSERT INTO traslados (IdDocEnt, IdDocSal, IdPuestoEnt, IdPuestoSal) VALUES ('', 'SB-C', 1, 0), "
            "('GONE', 'SB-G', 1, 0)"});
  Doc("SB-D", "SB", 3, {{"D-1", "PA", "4", "2", "1"}});
  Entrada("TR-D", "SB-D", 2, {{"D-1", "PA", "1", "2", "1"}});
  Doc("SB-E", "SB", 4, {{"E-1", "PA", "5", "1", "1"}});
  Entrada("TR-E", "SB-E", 1, {{"E-1", "PA", "2", "1", "1"}}, -1);
  Doc("SB-F", "SB", 5, {{"F-1", "PB", "3", "4", "2"}}, kConte, "2");
  Entrada("TR-F", "SB-F", 1, {{"F-1", "PB", "3", "4", "2"}});
  Doc("SB-O", "SB", 1, {{"O-1", "PA", "1", "1", "1"}}, kOtro);
  Entrada("TR-O", "SB-O", 1, {{"O-1", "PA", "1", "1", "1"}}, 0, kOtro);
  const QStringList claveD = sql_->rows("SELECT IdEntrada FROM itemsentradas WHERE DocRelacionado = 'TR-D'");
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);

  dialogos()
      .answer(Answer::No, QString::fromUtf8("EL traslado de Entrada esta en el Puesto: ALMACEN NORTE\r¿Desea moverlo para 1?"))
      .answer(Answer::Ok, "El documento TR: R-E Ya esta Aprobado Si desea Reprocesarlo primero tendra que Desaprobarlo")
      .answer(Answer::Ok, "Proceso terminado");
  Trasladar(v);
  EXPECT_EQ(Entradas(), (QStringList{"SB-C|TR|1|K'1;--|C1|2403|2024|1-1|o", "SB-D|TR|2|K'1;--|C1|||R-D|O?",
                                     "SB-E|TR|1|K'1;--|C1|||R-E|O?", "SB-F|TR|1|K'1;--|C1|||R-F|O?",
                                     "SB-G|TR|1|K'1;--|C1|2403|2024|1-2|o", "SB-O|TR|1|OTRO|C1|||R-O|O?"}))
      << Entradas().join('\n').toStdString();
  // The link records the destination and the exit document's workstation.
  EXPECT_EQ(Enlaces(), (QStringList{"SB-C|SB-C|0|1", "SB-D|SB-D|0|1", "SB-E|SB-E|0|1", "SB-F|SB-F|2|1", "SB-G|SB-G|0|1",
                                    "SB-O|SB-O|0|1"}))
      << Enlaces().join('\n').toStdString();
  EXPECT_EQ(Lineas(), (QStringList{"SB-C|C-1|PA|2.00|3.0000|6.0000|1.0000000000|10.00|2.500|id",
                                   "SB-D|D-1|PA|4.00|2.0000|8.0000|1.0000000000|10.00|2.500|id",
                                   "SB-E|E-1|PA|2.00|1.0000|2.0000|1.0000000000|0.00|id",
                                   "SB-F|F-1|PB|3.00|4.0000|12.0000|2.0000000000|0.00|id",
                                   "SB-G|G-1|PA|1.00|1.0000|1.0000|1.0000000000|10.00|2.500|id",
                                   "SB-O|O-1|PA|1.00|1.0000|1.0000|1.0000000000|0.00|id"}))
      << Lineas().join('\n').toStdString();
  EXPECT_NE(sql_->rows("SELECT IdEntrada FROM itemsentradas WHERE DocRelacionado = 'TR-D'"), claveD) << "rebuilt";
  EXPECT_EQ(sql_->rows("SELECT CONCAT(DocumentoSal, ' ', IFNULL(NULLIF(Tercero2, ''), '-')) FROM documentosentrada ORDER BY 1"),
            (QStringList{"SB-C PR", "SB-D PR", "SB-E PR", "SB-F PR", "SB-G PR", "SB-O -"}))
      << "the other container's entries keep their third party";
}

// Each document is one write: the window's connection killed before any
// statement of its transaction, COMMIT included, leaves the document as it
// was (no header without link or lines, its number not used) or wholly
// done; a click afterwards completes it. A new document and a rebuilt one.
TEST_F(TrasladoVentana, CadaDocumentoTodoONada) {
  const struct Caso {
    const char* nombre;
    std::function<void()> inicio;
  } casos[] = {
      {"nuevo", [&] { Doc("SB-N", "SB", 1, {{"N-1", "PA", "3", "12", "1.25"}, {"N-2", kRaro, "2", "1", "1"}}); }},
      {"reconstruido", [&] {
         Doc("SB-N", "SB", 1, {{"N-1", "PA", "3", "12", "1.25"}, {"N-2", kRaro, "2", "1", "1"}});
         Entrada("TR-N", "SB-N", 2, {{"N-1", "PA", "1", "12", "1.25"}});
       }},
  };
  const auto estado = [&] {
    return Entradas() + Enlaces() + Lineas() +
           sql_->rows("SELECT CONCAT('TR ', ValorActual) FROM comprobantes_consec WHERE Comprobante = 'TR'");
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    const bool mover = QString(c.nombre) == "reconstruido";
    const int sentencias = zbt::test::TodoONada(
        *sql_, {.inicio = [&] {
                  ventana_.reset();
                  Preparar({"DELETE FROM itemsentradas", "DELETE FROM documentosentrada", "DELETE FROM traslados",
                            "DELETE FROM itemssalidas", "DELETE FROM documentossalida",
                            "UPDATE comprobantes_consec SET ValorActual = 0 WHERE Comprobante = 'TR'"});
                  c.inicio();
                },
                .estado = estado,
                .correr = [&](int k, const zbt::test::Cortar& cortar) {
                  frmMaestroDetalles& v = Abrir();
                  Ir(v, kConte);
                  cortar(*v.Botones->EntornoDatos());
                  if (mover) dialogos().answer(Answer::Yes, QString::fromUtf8("¿Desea moverlo para 1?"));
                  if (k == 0) dialogos().answer(Answer::Ok, "Proceso terminado");
                  Trasladar(v);
                }});
    EXPECT_GE(sentencias, 4) << "the document's writes, the commit included";
    ventana_.reset();
    frmMaestroDetalles& v = Abrir();
    Ir(v, kConte);
    if (mover) dialogos().answer(Answer::Yes, QString::fromUtf8("¿Desea moverlo para 1?"));
    dialogos().answer(Answer::Ok, "Proceso terminado");
    Trasladar(v);
    EXPECT_EQ(sql_->rows("SELECT CONCAT(DocumentoSal, ' ', COUNT(*)) FROM documentosentrada GROUP BY DocumentoSal"),
              QStringList{"SB-N 1"});
    EXPECT_EQ(Lineas().size(), 2) << Lineas().join('\n').toStdString();
  }
}

// A statement the server refuses inside a document leaves nothing of it and
// its number unused; the click goes on with the next document.
TEST_F(TrasladoVentana, SentenciaRechazadaNoDejaNadaDelDocumento) {
  Doc("SB-P", "SB", 1, {{"P-1", "PA", "3", "12", "1.25"}});
  Doc("SB-Q", "SB", 2, {{"Q-1", "PA", "1", "1", "1"}});
  Preparar({"CREATE TRIGGER falla BEFORE INSERT ON itemsentradas FOR EACH ROW IF NEW.IdSal = 'P-1' THEN SIGNAL SQLSTATE "
            "'45000' SET MESSAGE_TEXT = 'rechazada'; END IF"});
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  dialogos()
      .answer(Answer::Ok, QString::fromUtf8("No se pudo trasladar el documento SB: SB-P; no se modificó nada de él.\r\nrechazada"))
      .answer(Answer::Ok, "Proceso terminado");
  Trasladar(v);
  EXPECT_EQ(Entradas(), QStringList{"SB-Q|TR|1|K'1;--|C1|2403|2024|1-1|o"});
  EXPECT_EQ(Enlaces(), QStringList{"SB-Q|SB-Q|0|1"});
  Preparar({"DROP TRIGGER falla"});
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Trasladar(v);
  EXPECT_EQ(Entradas(), (QStringList{"SB-P|TR|1|K'1;--|C1|2403|2024|1-2|o", "SB-Q|TR|1|K'1;--|C1|2403|2024|1-1|o"}));
}

// Two workstations on one container: while another holds it, a click waits,
// is told and writes nothing; once free, the browser's transfer and the
// window, one after the other, leave one entry document per exit document.
TEST_F(TrasladoVentana, DosPuestosUnaEntradaPorSalida) {
  Doc("SB-R", "SB", 1, {{"R-1", "PA", "3", "1", "1.25"}});
  Doc("SB-S", "SB", 2, {{"S-1", "PA", "1", "1", "1"}});
  const QString bloqueo = QStringLiteral("CONCAT('zbt.conte.', MD5(CONCAT(DATABASE(), '/', %1)))").arg(Q(kConte));
  ASSERT_EQ(sql_->scalar(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(bloqueo)), "1");
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  const QStringList sumas = Sumas();
  dialogos().answer(Answer::Ok, QString::fromUtf8("Otro puesto está trasladando el contenedor K'1;--. Intente de nuevo cuando termine."));
  Trasladar(v);
  EXPECT_EQ(Sumas(), sumas);
  ASSERT_TRUE(sql_->exec(QStringLiteral("DO RELEASE_LOCK(%1)").arg(bloqueo)));

  auto otro = OtroEntorno();
  auto k = Cargar(kConte);
  k->ED = otro.get();
  k->setIdConte(kConte);
  k->IniciarLog();
  QString tipo = QStringLiteral("TR");
  bool cancelar = false;
  zbt::recordset::RecordsetPtr huerfanos;
  dialogos().answer(Answer::Ok, "Proceso terminado");
  k->Trasladar(tipo, cancelar, huerfanos);
  k->FinalizarLog(false);
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Trasladar(v);
  EXPECT_EQ(sql_->rows("SELECT CONCAT(DocumentoSal, ' ', COUNT(*)) FROM documentosentrada GROUP BY DocumentoSal"),
            (QStringList{"SB-R 1", "SB-S 1"}));
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(bloqueo)), "1") << "the lock was given back";
}

namespace {

// "Opciones..." → "Cambiar Estado": the candidates the pick list offered
// (state names), the one chosen (row index), and what the user is told.
QStringList CambiarEstado(frmMaestroDetalles& v, int fila, const QString& aviso, zbt::test::ScriptedDialogs& d) {
  d.choose(1, QString::fromUtf8("¿Qué desea hacer?"));
  if (!aviso.isEmpty()) d.answer(Answer::Ok, aviso);
  auto lista = zbt::test::ElegirEnLista(fila);
  for (QPushButton* b : v.Opciones[1]->findChildren<QPushButton*>())
    if (b->text() == QLatin1String("Opciones...")) b->click();
  QStringList ofrecidos;
  for (const QStringList& f : lista.vista().filas) ofrecidos << f.value(0);
  return ofrecidos;
}

}  // namespace

// States go forward only: from no history the first mandatory state; then
// every optional one before the next mandatory one, which may be skipped to;
// nothing after the last mandatory one. A state that names its users is
// recorded through the authorisation dialog with who authorised it; every
// row carries the working date. The history is shown by order. Two
// workstations recording the same state leave one row; the second is told.
TEST_F(TrasladoVentana, EstadosSoloAvanzan) {
  Preparar({"INSERT INTO estados (ID, Estado, Orden, Descripcion, Usuarios, USO, Opcional) VALUES "
            "(9, 'CERO', 0, 'nunca', '', 'CONTENEDORES', 0), (1, 'EMBARCADO', 1, 'sale del origen', '', 'CONTENEDORES', 0), "
            "(2, 'EN PUERTO', 2, 'llega', NULL, 'CONTENEDORES', -1), (3, 'INSPECCION', 3, 'aduana', '', 'CONTENEDORES', -1), "
            "(4, 'NACIONALIZADO', 4, 'libre', 'root', 'CONTENEDORES', 0), (5, 'EN BODEGA', 5, 'tras el ultimo', '', "
            "'CONTENEDORES', -1), (6, 'OTRO USO', 2, '', '', 'PEDIDOS', 0)"});
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  const QString hecho = QStringLiteral("El estado se ha cambiado correctamente");
  const struct {
    int fila;
    QStringList ofrecidos;
  } pasos[] = {{0, {"EMBARCADO"}}, {1, {"EN PUERTO", "INSPECCION", "NACIONALIZADO"}}};
  for (const auto& p : pasos) EXPECT_EQ(CambiarEstado(v, p.fila, hecho, dialogos()), p.ofrecidos);

  // The mandatory state that names its users: the dialog always opens.
  zbt::test::AlMostrarse<dlgAutorizar> autoriza([](dlgAutorizar& d) {
    d.txtUserName->setText("root");
    d.txtPassword->setText("clave");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
  });
  EXPECT_EQ(CambiarEstado(v, 0, hecho, dialogos()), QStringList{"NACIONALIZADO"});
  EXPECT_TRUE(autoriza.mostrada());
  EXPECT_EQ(CambiarEstado(v, 0, "No hay mas estados disponibles", dialogos()), QStringList{});
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', IdEst, IdConte, DATE(Fecha), Usuario, Comentario) FROM estados_conte ORDER BY IdEst"),
            (QStringList{"1|K'1;--|2024-03-10|root|", "3|K'1;--|2024-03-10|root|", "4|K'1;--|2024-03-10|root|"}));

  // The history, by order.
  dialogos().choose(0, QString::fromUtf8("¿Qué desea hacer?"));
  auto historia = zbt::test::ElegirEnLista(-1);
  for (QPushButton* b : v.Opciones[1]->findChildren<QPushButton*>())
    if (b->text() == QLatin1String("Opciones...")) b->click();
  QStringList estados;
  for (const QStringList& f : historia.vista().filas) estados << f.value(1);
  EXPECT_EQ(estados, (QStringList{"EMBARCADO", "INSPECCION", "NACIONALIZADO"}));

  // Another container: another workstation records its first state while
  // this one is choosing; the second recording is refused and told.
  Ir(v, kOtro);
  auto otro = OtroEntorno();
  zbt::test::EnLista antes([&](OrigenFilas&, QTableView& rejilla) {
    ASSERT_TRUE(otro->ExecuteSQL("INSERT INTO estados_conte (IdEst, IdConte, Fecha, Usuario, Comentario) VALUES (1, 'OTRO', "
                                 "'2024-03-09', 'X', '')"));
    QTest::keyClick(&rejilla, Qt::Key_Return);
  });
  dialogos().choose(1, QString::fromUtf8("¿Qué desea hacer?"))
      .answer(Answer::Ok, QString::fromUtf8("Ocurrió un error intentando cambiar el Estado del Contenedor"));
  for (QPushButton* b : v.Opciones[1]->findChildren<QPushButton*>())
    if (b->text() == QLatin1String("Opciones...")) b->click();
  EXPECT_EQ(sql_->rows("SELECT CONCAT_WS('|', IdEst, Usuario) FROM estados_conte WHERE IdConte = 'OTRO'"), QStringList{"1|X"});
}

namespace {

// The closing panel over the containers: the record with its state, the
// container's cost lines (620550 of GC vouchers) in the detail.
const QString kDefinicionCierre = QStringLiteral(
    "[GENERAL]\nIdForm = CIE01\nTitulo = Cierre de Contenedores\nFormPrg = frmMaestroDetalles\nIdComplemento = 5\n[FINSECCION]\n\n"
    "[SECCION1]\nObjetoSQL = contenedores\nTipo_Obj_SQL = SQL\nTitulo = Contenedores\nTabla = contenedores\nLlave = Salida\n"
    "VerFormPred = -1\nTieneDetalles = -1\nNomCampoPri = Salida\nNomCampoSec = Conte\n"
    "SQL = SELECT Salida, Estado FROM contenedores ORDER BY Salida\n"
    "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
    "Cmp0 = 0 ¬ Salida ¬ Salida ¬ N:1:1-30 ¬ 1500 ¬ Texto ¬ contenedores ¬ Salida ¬ Llave\n"
    "Cmp1 = 1 ¬ Estado ¬ Estado ¬ N:1:35-30 ¬ 1500 ¬ Texto ¬ contenedores ¬ Estado ¬ Index\n"
    "[FINSECCION]\n\n"
    "[SECCION2]\nObjetoSQL = diario\nTipo_Obj_SQL = SQL\nTitulo = Costos\nTabla = diario\nLlave = Asiento\nSepPar = @\n"
    "SQL = SELECT d.Conte, d.Asiento, d.Concepto, d.Tercero AS Nit, ROUND(d.Debito * d.Cambio, 2) AS Debito FROM diario d "
    "JOIN transacciones t ON t.IdTransaccion = d.CodTransaccion WHERE t.TipoComprobante = 'GC' AND d.Cuenta = '620550' "
    "AND d.Conte = @IdRS ORDER BY d.Asiento\n"
    "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ AnchoCmp ¬ Alin ¬ Tipo ¬ Tabla ¬ Campo ¬ Origen\n"
    "Cmp0 = 0 ¬ Conte ¬ Contenedor ¬ 0 ¬ 0 ¬ Texto ¬  ¬  ¬ Relacion\n"
    "Cmp1 = 1 ¬ Asiento ¬ Asiento ¬ 1200 ¬ 0 ¬ Texto ¬ diario ¬ Asiento ¬ Llave\n"
    "Cmp2 = 2 ¬ Concepto ¬ Concepto ¬ 3000 ¬ 0 ¬ Texto ¬  ¬  ¬ Index\n"
    "Cmp3 = 3 ¬ Nit ¬ Nit ¬ 1200 ¬ 0 ¬ Texto ¬  ¬  ¬ Index\n"
    "Cmp4 = 4 ¬ Debito ¬ Debito ¬ 1500 ¬ 1 ¬ Numero ¬  ¬  ¬ Index\n"
    "[FINSECCION]\n");

class CierreContenedor : public TrasladoVentana {
 protected:
  frmMaestroDetalles& AbrirCierre() {
    auto f = zbt::app::LeerDefinicionTexto(QString(kDefinicionCierre).replace("\n", "\r\n"), QStringLiteral("CIE01"));
    EXPECT_TRUE(f);
    f->ValorWhere = QStringLiteral("CC");  // what the launcher's parameter leaves for the closing panel
    Programa().Aplicacion->setFormLoad(f);
    ventana_.reset(qobject_cast<frmMaestroDetalles*>(CrearVentana(QStringLiteral("frmMaestroDetalles"),
                                                                  zbt::test::ContextoLanzador(ed_))));
    EXPECT_TRUE(ventana_ && !ventana_->Cancelado);
    ventana_->show();
    return *ventana_;
  }
  // A GC voucher of the container with one cost line per amount.
  void Costos(const QString& id, std::initializer_list<std::pair<const char*, const char*>> lineas, const char* base = "0") {
    Preparar({QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha, Conte) VALUES "
                             "(%1, 'GC', %1, '2024-03-02', %2)")
                  .arg(Q(id), Q(kConte))});
    int n = 0;
    for (const auto& [concepto, debito] : lineas)
      Preparar({QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Concepto, Tercero, Debito, Base, Conte) "
                               "VALUES (%1, %2, '620550', %3, 'PR', %4, %5, %6)")
                    .arg(Q(id), Q(id + "-" + QString::number(++n)), Q(QString::fromUtf8(concepto)), debito, base, Q(kConte))});
  }
  void Cerrar(frmMaestroDetalles& v) {
    ASSERT_TRUE(v.cmdCompletarGC->isVisible());
    v.cmdCompletarGC->click();
  }
  QStringList Cierre() {
    return sql_->rows("SELECT CONCAT_WS('|', t.IdTransaccion, t.TipoComprobante, t.NumeroComp, t.Concepto, t.Conte, d.Cuenta, "
                      "d.Concepto, d.Tercero, d.Debito, d.Credito, d.Conte) FROM transacciones t JOIN diario d ON "
                      "d.CodTransaccion = t.IdTransaccion WHERE t.TipoComprobante = 'CN' ORDER BY d.Credito, d.Concepto");
  }
};

}  // namespace

// The cost balance decides, in this order: closed already, no costs, an
// earlier closing (before the base warning: a second voucher would post the
// closing twice), costs above the declared base (the user decides).
TEST_F(CierreContenedor, ElSaldoDeCostosDecide) {
  const struct {
    const char* caso;
    std::function<void()> datos;
    std::vector<std::pair<Answer, QString>> respuestas;
  } casos[] = {
      {"sin costos", [&] { Costos("GC-1", {{"flete", "0.5"}}); }, {{Answer::Ok, "Este contenedor no tiene costos causados"}}},
      {"cerrado", [&] {
         Costos("GC-1", {{"flete", "100"}});
         Preparar({QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Conte) VALUES ('CN-0', "
                                  "'CN', '1', %1)").arg(Q(kConte)),
                   QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Credito, Conte) VALUES ('CN-0', 'CN-0-1', "
                                  "'146501', 99.5, %1)").arg(Q(kConte))});
       }, {{Answer::Ok, QString::fromUtf8("Este contenedor ya está cerrado")}}},
      {"cierre previo", [&] {
         Costos("GC-1", {{"flete", "150"}}, "100");
         Preparar({QStringLiteral("INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Conte) VALUES ('CN-0', "
                                  "'CN', '1', %1)").arg(Q(kConte)),
                   QStringLiteral("INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Credito, Conte) VALUES ('CN-0', 'CN-0-1', "
                                  "'146501', 40, %1)").arg(Q(kConte))});
       }, {{Answer::Ok, "Este contenedor tiene un cierre previo"}}},
      {"sobre la base", [&] { Costos("GC-1", {{"flete", "150"}}, "100"); },
       {{Answer::No, "El total de costos es mayor que la base declarada"},
        {Answer::Ok, QString::fromUtf8("Este contenedor no se puede cerrar todavía")}}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ventana_.reset();
    Preparar({"DELETE FROM diario", "DELETE FROM transacciones"});
    c.datos();
    const QStringList sumas = sql_->rows("CHECKSUM TABLE transacciones, diario, comprobantes_consec");
    frmMaestroDetalles& v = AbrirCierre();
    Ir(v, kConte);
    dialogos().answer(Answer::Yes, "Desea Cerrar este Contenedor");
    for (const auto& [r, t] : c.respuestas) dialogos().answer(r, t);
    Cerrar(v);
    EXPECT_EQ(sql_->rows("CHECKSUM TABLE transacciones, diario, comprobantes_consec"), sumas) << "nothing written";
  }
}

// The voucher: header, one 620548 line per cost line above zero, the 146501
// credit equal to their sum to the cent; its id is the counter's number, with
// the document prefix when there is one. Killed before any statement, or with
// a transaction already open, nothing stays and the voucher number is not used.
TEST_F(CierreContenedor, ComprobanteDeCierreTodoONada) {
  Preparar({"UPDATE consecutivos SET Consecutivo = 56 WHERE tabla = 'transacciones'"});
  Costos("GC-1", {{"flete 'maritimo' {X} [X]; --", "33.33"}, {"seguro", "33.33"}, {"cero", "0"}}, "200");
  Costos("GC-2", {{"aduana", "33.34"}}, "200");
  const auto inicio = [&] {
    ventana_.reset();
    Preparar({"DELETE FROM diario WHERE Cuenta <> '620550'", "DELETE FROM transacciones WHERE TipoComprobante = 'CN'",
              "UPDATE comprobantes_consec SET ValorActual = 0 WHERE Comprobante = 'CN'"});
  };
  const auto estado = [&] {
    return sql_->rows("SELECT CONCAT_WS('|', TipoComprobante, NumeroComp, Concepto, Conte, Auto, Sucursal) FROM transacciones "
                      "WHERE TipoComprobante = 'CN'") +
           sql_->rows("SELECT CONCAT_WS('|', Cuenta, Concepto, Tercero, Debito, Credito, Conte) FROM diario WHERE Cuenta <> "
                      "'620550' ORDER BY Credito, Concepto") +
           sql_->rows("SELECT CONCAT('CN ', ValorActual) FROM comprobantes_consec WHERE Comprobante = 'CN'");
  };
  // The kinds of statement of the undisturbed run (their first word): a cut
  // account read is told by the posting routine itself.
  QStringList vistas;
  const int sentencias = zbt::test::TodoONada(*sql_, {.inicio = inicio, .estado = estado, .correr = [&](int k, const zbt::test::Cortar& cortar) {
    frmMaestroDetalles& v = AbrirCierre();
    Ir(v, kConte);
    zbt::ado::ZbtADO& ed = *v.Botones->EntornoDatos();
    cortar(ed);
    QMetaObject::Connection anotar;
    if (k == 0)
      anotar = QObject::connect(&ed, &zbt::ado::ZbtADO::BeforeExecute, [&](const QDateTime&, const QString& tipo) {
        if (ed.TransaccionIniciada() && !tipo.startsWith(QLatin1String("BEGIN"), Qt::CaseInsensitive)) vistas << tipo.toUpper();
      });
    dialogos().answer(Answer::Yes, "Desea Cerrar este Contenedor");
    // The account reads: the reads after the document's and the header's inserts.
    if (k > 0 && vistas.value(k - 1).toUpper() == QLatin1String("SELECT") && vistas.mid(0, k - 1).count("INSERT") >= 2)
      dialogos().answer(Answer::Ok, QString::fromUtf8("Se perdió la conexión"));
    Cerrar(v);
    QObject::disconnect(anotar);
  }});
  EXPECT_GE(sentencias, 5) << "header, four lines and the commit";
  inicio();
  const struct {
    const char* prefijo;
    const char* id;
  } ids[] = {{"", "57"}, {"AB", "AB-57"}};
  for (const auto& k : ids) {
    SCOPED_TRACE(k.prefijo);
    inicio();
    Preparar({"UPDATE consecutivos SET Consecutivo = 56 WHERE tabla = 'transacciones'"});
    SesionActual().PrefijoDocumentos = QString::fromLatin1(k.prefijo);
    frmMaestroDetalles& v = AbrirCierre();
    Ir(v, kConte);
    dialogos().answer(Answer::Yes, "Desea Cerrar este Contenedor");
    Cerrar(v);
    const QString id = QString::fromLatin1(k.id);
    EXPECT_EQ(Cierre(), (QStringList{
                            id + "|CN|1-1|Costos Contenedor K'1;--|K'1;--|620548|aduana Contenedor K'1;--|PR|33.3400|0.0000|K'1;--",
                            id + "|CN|1-1|Costos Contenedor K'1;--|K'1;--|620548|flete 'maritimo' {X} [X]; -- Contenedor K'1;--|PR|33.3300|0.0000|K'1;--",
                            id + "|CN|1-1|Costos Contenedor K'1;--|K'1;--|620548|seguro Contenedor K'1;--|PR|33.3300|0.0000|K'1;--",
                            id + "|CN|1-1|Costos Contenedor K'1;--|K'1;--|146501|Traslado a cuenta de Compras - Contenedor K'1;--|PV|0.0000|100.0000|K'1;--"}))
        << Cierre().join('\n').toStdString();
  }

  // A transaction already open on the window's connection: nothing is written.
  inicio();
  frmMaestroDetalles& v = AbrirCierre();
  Ir(v, kConte);
  ASSERT_TRUE(v.Botones->EntornoDatos()->BEGIN());
  dialogos().answer(Answer::Yes, "Desea Cerrar este Contenedor");
  Cerrar(v);
  v.Botones->EntornoDatos()->ROLLBACK();
  EXPECT_EQ(Cierre(), QStringList{});
}
