// Transfer of a container's shipment documents into transfer entries at its
// destination: creation, repair of links, workstations and items, documents
// that may not be reprocessed, the orphan list, an unchanged rerun that
// writes nothing, every document all or nothing, and two workstations on one
// container.
#include <QFile>
#include <QRegularExpression>

#include "CorteServidor.h"
#include "ZerbatSQL/containers/BloqueoContenedor.h"
#include "DialogosConAccion.h"
#include "PruebaTraslado.h"
#include "TestDatabase.h"
#include "TodoONada.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using zbt::ui::Answer;

namespace {

class TrasladoContenedor : public PruebaTraslado {
 protected:
  struct ItemSB {
    QString id, producto;
    const char *cant, *und, *costo;
    double lado;
    const char* vrcm = "0";
  };
  void SB(const QString& id, int puesto, int orden, std::initializer_list<ItemSB> items) {
    Preparar({QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, "
                             "Tercero2, Contenedor, Puesto, Orden) VALUES (%1, 'SB', %2, '2024-02-20', 'C1', 'PR', %3, %4, %5)")
                  .arg(Q(id), Q(id.right(4)), Q(kConte))
                  .arg(puesto)
                  .arg(orden)});
    int n = 0;
    for (const ItemSB& i : items)
      Preparar({QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, CodProducto, Cant, UndEmp, CostoUS, "
                               "M1, M2, M3, PesoKg, VrCM, Orden) VALUES (%1, %2, %3, %4, %5, %6, %7, %7, %7, 2.5, %8, %9)")
                    .arg(Q(i.id), Q(id), Q(i.producto), i.cant, i.und, i.costo)
                    .arg(i.lado)
                    .arg(i.vrcm)
                    .arg(++n)});
  }
  // An entry document with its link and items mirroring the given SB items.
  void TR(const QString& id, const QString& sb, int puesto, std::initializer_list<ItemSB> items, int aprobado = 0,
          const QString& transaccion = {}) {
    EntradaEnlazada(id, sb, puesto, aprobado, kConte, transaccion);
    int n = 0;
    for (const ItemSB& i : items)
      Preparar({QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado, IdSal, CodProducto, Cant, UndEmp, "
                               "CostoUS, M1, M2, M3, Orden) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %8, %8, %9)")
                    .arg(Q(id + QStringLiteral("-") + QString::number(++n)), Q(id), Q(i.id), Q(i.producto), i.cant,
                         i.und, i.costo)
                    .arg(i.lado)
                    .arg(n)});
  }

  // One run on an environment (the session's by default); the log's lines.
  QStringList Trasladar(QString tipo, zbt::recordset::RecordsetPtr* huerfanos = nullptr, zbt::ado::ZbtADO* ed = nullptr) {
    auto k = std::make_unique<cContenedor>();
    k->setUsuario(SesionActual().NombreUsuarioActivo);
    k->setSesion(&SesionActual());
    k->ED = ed ? ed : &ed_;
    k->setIdConte(kConte);
    k->IniciarLog();
    bool cancelar = false;
    zbt::recordset::RecordsetPtr rstrh;
    k->Trasladar(tipo, cancelar, rstrh);
    const QString ruta = k->RutaLog();
    k->FinalizarLog(false);
    if (huerfanos) *huerfanos = rstrh;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")));
  }

  // Headers, links and items of the transfer entries, read back by SQL.
  QStringList Entradas() {
    return sql_->rows("SELECT CONCAT_WS('|', DocumentoSal, TipoDocumento, Puesto, Contenedor, CodTercero, Mes, IdPeriodo, "
                      "IF(NumeroDoc = '', '?', 'n')) FROM documentosentrada WHERE TipoDocumento = 'TR' ORDER BY DocumentoSal");
  }
  QStringList ItemsTR() {
    return sql_->rows("SELECT CONCAT_WS('|', d.DocumentoSal, i.IdSal, i.CodProducto, i.Cant, i.UndEmp, i.CostoUS, "
                      "i.ValorUnit, i.CantCajas, i.CostoFL, i.M1, IF(i.IdEntrada = CONCAT(d.IdDocEnt, '-', i.Orden), "
                      "'id', 'ID?')) FROM itemsentradas i JOIN documentosentrada d ON d.IdDocEnt = i.DocRelacionado "
                      "WHERE d.TipoDocumento = 'TR' ORDER BY d.DocumentoSal, i.IdSal");
  }
  static bool Tiene(const QStringList& log, const QString& linea) { return log.contains(linea); }
};

}  // namespace

// The whole road over a container with every kind of document: new ones,
// a link naming nothing, an entry elsewhere with changed, deleted and added
// items, an approved entry, a receivable with payments, and an entry no
// link names.
TEST_F(TrasladoContenedor, CreaReparaYRespetaLoQueNoSePuedeTocar) {
  SB("SB-'A", 0, 1, {{"A-1", "PA", "3", "12", "1.25", 10}, {"A-2", kRaro, "1", "1", "0.5", 20}});
  SB("SB-B", 0, 2, {{"B-1", "PB", "2", "6", "4", 10}});
  Preparar({"INSERT INTO traslados (IdDocEnt, IdDocSal, IdPuestoEnt, IdPuestoSal) VALUES ('GONE', 'SB-B', 1, 0)"});
  SB("SB-C", 0, 3, {{"C-1", "PA", "5", "1", "2", 10}, {"C-3", "PC", "7", "1", "3", 10}});
  TR("TR-C", "SB-C", 2, {{"C-1", "PA", "4", "1", "2", 10}, {"C-2", "PB", "9", "1", "1", 10}});
  SB("SB-D", 0, 4, {{"D-1", "PA", "8", "1", "1", 10}});
  TR("TR-D", "SB-D", 1, {{"D-1", "PA", "1", "1", "1", 10}}, -1);
  SB("SB-E", 0, 5, {{"E-1", "PA", "6", "1", "1", 10}});
  TR("TR-E", "SB-E", 1, {{"E-1", "PA", "2", "1", "1", 10}}, 0, "TX-E");
  Preparar({"INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Fecha) VALUES ('TX-E', 'CC', '77', "
            "'2024-03-02'), ('TX-P', 'RC', '12', '2024-03-03')",
            "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito, Tercero) VALUES ('TX-E', 'AS-E', '13050501', "
            "500, 'C1')",
            "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Credito, CruzarCon) VALUES ('TX-P', 'AS-P', '13050501', "
            "200, 'AS-E')",
            QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, CodTercero, Contenedor, "
                           "Puesto) VALUES ('TR-X', 'TR', 'X1', 'C2', %1, 1)")
                .arg(Q(kConte)),
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant) VALUES ('TR-X-1', 'TR-X', 'PA', 4)"});

  dialogos()
      .answer(Answer::Yes, "EL traslado de Entrada esta en el Puesto: ALMACEN NORTE\r¿Desea moverlo para BODEGA?")
      .answer(Answer::No, "Ya existe la Cuenta de Cobro No. 77")
      .answer(Answer::Yes, "Ademas esta Cuenta de Cobro ya ha tenido Movimientos")
      .answer(Answer::Ok, "Proceso terminado");
  zbt::recordset::RecordsetPtr huerfanos;
  const QStringList log = Trasladar("tr", &huerfanos);

  // New headers at the destination for A and for B (its link named nothing);
  // C moved there; the approved and the refused ones as they were.
  EXPECT_EQ(Entradas(), (QStringList{"|TR|1|K'1;--|C2|||n", "SB-'A|TR|1|K'1;--|C1|2403|2024|n", "SB-B|TR|1|K'1;--|C1|2403|2024|n",
                                     "SB-C|TR|1|K'1;--|C1|||n", "SB-D|TR|1|K'1;--|C1|||n",
                                     "SB-E|TR|1|K'1;--|C1|||n"}))
      << Entradas().join('\n').toStdString();
  EXPECT_EQ(Enlaces(), (QStringList{"SB-'A|SB-'A|0|1", "SB-B|SB-B|0|1", "SB-C|SB-C|0|1", "SB-D|SB-D|0|1", "SB-E|SB-E|0|1"}))
      << Enlaces().join('\n').toStdString();
  EXPECT_EQ(ItemsTR(), (QStringList{
                           "||PA|4.0000|1.0000|0.0000|0.00|0.0000000|0.00|ID?",
                           "SB-'A|A-1|PA|3.0000|12.0000|1.2500000000|0.0000|0.00|0.0000000|10.00|id",
                           "SB-'A|A-2|P'{X}[X];--|1.0000|1.0000|0.5000000000|0.0000|0.00|0.0000000|20.00|id",
                           "SB-B|B-1|PB|2.0000|6.0000|4.0000000000|0.0000|0.00|0.0000000|10.00|id",
                           "SB-C|C-1|PA|5.0000|1.0000|2.0000000000|0.0000|0.00|0.0000000|10.00|id",
                           "SB-C|C-3|PC|7.0000|1.0000|3.0000000000|0.0000|0.00|0.0000000|10.00|id",
                           "SB-D|D-1|PA|1.0000|1.0000|1.0000000000|0.0000|0.00|0.0000000|10.00|id",
                           "SB-E|E-1|PA|2.0000|1.0000|1.0000000000|0.0000|0.00|0.0000000|10.00|id",
                       }))
      << ItemsTR().join('\n').toStdString();
  for (const char* linea : {"Creando documento de Entrada...", "Creando Items de Entradas",
                            "Este documento se reproceso satisfactoriamente", "Actualizando Items de Entradas",
                            "La Bodega Destino esta errada en Eocumentos de Entrada, Se aarglo este inconveniente",
                            "El documento TR: R-D Ya esta Aprobado Si desea Reprocesarlo primero tendra que Desaprobarlo",
                            "Ya existe una Cuenta de Cobro Por Valor de $ 500.00 a nombre de Cliente Uno",
                            "Los siguientes documentos << TR >> Estan duplicados y deben Eliminarse:",
                            "TR: X1    CD2  Blts: 4"})
    EXPECT_TRUE(Tiene(log, QString::fromUtf8(linea))) << linea << "\n" << log.join('\n').toStdString();
  ASSERT_TRUE(huerfanos);
  EXPECT_EQ(huerfanos->recordCount(), 1);

  // Unchanged: the same questions of the refused document, nothing written.
  const QStringList sumas = Sumas();
  dialogos()
      .answer(Answer::No, "Ya existe la Cuenta de Cobro No. 77")
      .answer(Answer::Yes, "Ademas esta Cuenta de Cobro")
      .answer(Answer::Ok, "Proceso terminado");
  const QStringList otra = Trasladar("TR");
  EXPECT_EQ(Sumas(), sumas);
  EXPECT_EQ(otra.count("Este Documento esta correcto"), 3) << otra.join('\n').toStdString();
}

// A "CO" run values the goods with the container's rate and expense share,
// exactly; a changed package count is repaired with the volume share; a
// container without rate refuses its documents, one not costed asks first.
TEST_F(TrasladoContenedor, ValoresDeUnaEntradaCO) {
  SB("SB-F", 0, 1, {{"F-1", "PA", "3", "12", "1.25", 10, "0.0004"}, {"F-2", "PB", "1", "4", "0.1", 10, "NULL"}});
  dialogos().answer(Answer::Ok, "EL Articulo PB No tiene Gasto").answer(Answer::Ok, "Proceso terminado");
  Trasladar("co");
  // 1000 cm3 × 0.0004 / 12 × 1.15; no expense share gives 0.
  EXPECT_EQ(ItemsTR(), (QStringList{"SB-F|F-1|PA|36.0000|12.0000|1.2500000000|3750.0000|3.00|0.0383333|10.00|id",
                                    "SB-F|F-2|PB|4.0000|4.0000|0.1000000000|300.0000|1.00|0.0000000|10.00|id"}))
      << ItemsTR().join('\n').toStdString();

  // Repaired: 1000 cm3 / 12 × 0.0005 (the container's value per cm3).
  Preparar({"UPDATE itemssalidas SET Cant = 4 WHERE IdSalida = 'F-1'"});
  dialogos().answer(Answer::Ok, "Proceso terminado");
  const QStringList log = Trasladar("CO");
  EXPECT_TRUE(Tiene(log, "Actualizando Items de Entradas"));
  EXPECT_EQ(ItemsTR().first(), "SB-F|F-1|PA|48.0000|12.0000|1.2500000000|3750.0000|4.00|0.0416667|10.00|id");

  const QStringList sumas = Sumas();
  Preparar({"UPDATE itemssalidas SET Cant = 5 WHERE IdSalida = 'F-1'",
            QStringLiteral("UPDATE contenedores SET TasaCambio = NULL WHERE Salida = %1").arg(Q(kConte))});
  dialogos().answer(Answer::Ok, "Proceso terminado");
  EXPECT_TRUE(Tiene(Trasladar("CO"), "El contenedor no tiene Tasa de Cambio: el documento SB: SB-F no se trasladó"));
  EXPECT_EQ(ItemsTR().first(), "SB-F|F-1|PA|48.0000|12.0000|1.2500000000|3750.0000|4.00|0.0416667|10.00|id");

  // Not costed: both questions, a No to either ends the run.
  Preparar({QStringLiteral("UPDATE contenedores SET TasaCambio = 3000, VrCmCub = 0 WHERE Salida = %1").arg(Q(kConte))});
  dialogos().answer(Answer::No, "Parece que todavia NO ha Conteado este contenedor");
  Trasladar("CO");
  dialogos().answer(Answer::Yes).answer(Answer::No, "Ha decidido continuar a pesar de no haber Costeado");
  Trasladar("CO");
  EXPECT_EQ(ItemsTR().first(), "SB-F|F-1|PA|48.0000|12.0000|1.2500000000|3750.0000|4.00|0.0416667|10.00|id");
}

// Each document is one write: the connection killed before any statement of
// its transaction, COMMIT included, leaves the document as it was (no
// header without link or items, its number not used) or wholly done; a
// rerun completes it. Creation and repair alike.
TEST_F(TrasladoContenedor, CadaDocumentoTodoONada) {
  const struct Caso {
    const char* nombre;
    std::function<void()> inicio;
  } casos[] = {
      {"nuevo", [&] { SB("SB-N", 0, 1, {{"N-1", "PA", "3", "12", "1.25", 10}, {"N-2", kRaro, "2", "1", "1", 20}}); }},
      {"reparado", [&] {
         SB("SB-N", 0, 1, {{"N-1", "PA", "3", "12", "1.25", 10}, {"N-2", kRaro, "2", "1", "1", 20}});
         TR("TR-N", "SB-N", 2, {{"N-1", "PA", "1", "12", "1.25", 10}, {"N-9", "PB", "2", "1", "1", 20}});
       }},
  };
  const auto estado = [&] {
    return Entradas() + Enlaces() + ItemsTR() +
           sql_->rows("SELECT CONCAT('TR ', ValorActual) FROM comprobantes_consec WHERE Comprobante = 'TR'");
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    QStringList todo;
    zbt::test::TodoONada(
        *sql_, {.inicio = [&] {
                  Preparar({"DELETE FROM itemsentradas", "DELETE FROM documentosentrada", "DELETE FROM traslados",
                            "DELETE FROM itemssalidas", "DELETE FROM documentossalida",
                            "UPDATE comprobantes_consec SET ValorActual = 0 WHERE Comprobante = 'TR'"});
                  c.inicio();
                },
                .estado = estado,
                .correr = [&](int k, const zbt::test::Cortar& cortar) {
                  ValorSesion("CONNECTION_ID()");  // a read reconnects after the kill before
                  cortar(ed_);
                  if (k == 0) {
                    if (QString(c.nombre) == "reparado") dialogos().answer(Answer::Yes, "¿Desea moverlo para BODEGA?");
                    dialogos().answer(Answer::Ok, "Proceso terminado");
                  } else if (QString(c.nombre) == "reparado") {
                    dialogos().answer(Answer::Yes, "¿Desea moverlo para BODEGA?");
                  }
                  // Cut before the number is drawn: the numbering says so too.
                  if (k == 5 && QString(c.nombre) == "nuevo")
                    dialogos().answer(Answer::Ok, "No se pudo generar un nuevo consecutivo");
                  // The container's lock went with the connection: the run ends saying so.
                  if (k != 0) dialogos().answer(Answer::Ok, BloqueoContenedor::AvisoPerdido(kConte));
                  Trasladar("TR");
                  if (k == 0) todo = estado();
                }});
    // After the last cut (before COMMIT) the rerun completes the document.
    ValorSesion("CONNECTION_ID()");
    if (QString(c.nombre) == "reparado") dialogos().answer(Answer::Yes, "¿Desea moverlo para BODEGA?");
    dialogos().answer(Answer::Ok, "Proceso terminado");
    Trasladar("TR");
    EXPECT_EQ(estado(), todo);
  }
}

// A statement refused by the server inside a document (a trigger) leaves
// nothing of that document and its number unused; the run goes on with
// the next one.
TEST_F(TrasladoContenedor, SentenciaRechazadaNoDejaNadaDelDocumento) {
  SB("SB-P", 0, 1, {{"P-1", "PA", "3", "12", "1.25", 10}});
  SB("SB-Q", 0, 2, {{"Q-1", "PA", "1", "1", "1", 10}});
  Preparar({"CREATE TRIGGER falla BEFORE INSERT ON traslados FOR EACH ROW IF NEW.IdDocSal = 'SB-P' THEN SIGNAL SQLSTATE "
            "'45000' SET MESSAGE_TEXT = 'rechazada'; END IF"});
  dialogos().answer(Answer::Ok, "No se pudo trasladar el documento SB: SB-P; no se modificó nada de él.").answer(Answer::Ok, "Proceso terminado");
  const QStringList log = Trasladar("TR");
  EXPECT_EQ(Entradas(), QStringList{"SB-Q|TR|1|K'1;--|C1|2403|2024|n"});
  EXPECT_EQ(Enlaces(), QStringList{"SB-Q|SB-Q|0|1"});
  // The one document made took number 1: the refused one gave its number back.
  EXPECT_EQ(Uno("SELECT NumeroDoc FROM documentosentrada WHERE TipoDocumento = 'TR'"), "1");
  Preparar({"DROP TRIGGER falla"});
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Trasladar("TR");
  EXPECT_EQ(Uno("SELECT GROUP_CONCAT(NumeroDoc ORDER BY NumeroDoc) FROM documentosentrada WHERE TipoDocumento = 'TR'"), "1,2");
}

// Two workstations on one container: while another connection holds the
// container, a run waits for it, is told and writes nothing; once free, two
// workstations one after the other leave one entry document per exit
// document, the second finding everything done.
TEST_F(TrasladoContenedor, DosPuestosUnSoloDocumentoPorSalida) {
  SB("SB-R", 0, 1, {{"R-1", "PA", "3", "12", "1.25", 10}});
  SB("SB-S", 0, 2, {{"S-1", "PA", "1", "1", "1", 10}});
  const QString bloqueo = QStringLiteral("CONCAT('zbt.conte.', MD5(CONCAT(DATABASE(), '/', %1)))").arg(Q(kConte));
  ASSERT_EQ(sql_->scalar(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(bloqueo)), "1");
  const QStringList sumas = Sumas();
  dialogos().answer(Answer::Ok, "Otro puesto está trasladando el contenedor K'1;--. Intente de nuevo cuando termine.");
  EXPECT_TRUE(Tiene(Trasladar("TR"), "El contenedor está en uso por otro puesto; no se trasladó nada"));
  EXPECT_EQ(Sumas(), sumas);
  ASSERT_TRUE(sql_->exec(QStringLiteral("DO RELEASE_LOCK(%1)").arg(bloqueo)));

  auto otro = OtroEntorno();
  dialogos().answer(Answer::Ok, "Proceso terminado").answer(Answer::Ok, "Proceso terminado");
  Trasladar("TR");
  EXPECT_EQ(Trasladar("TR", nullptr, otro.get()).count("Este Documento esta correcto"), 2);
  EXPECT_EQ(sql_->rows("SELECT CONCAT(DocumentoSal, ' ', COUNT(*)) FROM documentosentrada GROUP BY DocumentoSal"),
            (QStringList{"SB-R 1", "SB-S 1"}));
  // The lock was given back: the other connection can take it at once.
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT GET_LOCK(%1, 0)").arg(bloqueo)), "1");
}

// The server goes away and comes back while this workstation's question is
// up (the container not yet valued): its lock went with its connection, and
// another workstation transfers the container meanwhile. This one's answers
// then write nothing, the step that failed and then why are told, no
// "Proceso terminado", and each exit document has one entry.
TEST_F(TrasladoContenedor, UnCerrojoPerdidoMientrasPreguntaNoEscribeYSeDice) {
  SB("SB-T", 0, 1, {{"T-1", "PA", "3", "12", "1.25", 10}});
  Preparar({QStringLiteral("UPDATE contenedores SET VrCmCub = 0 WHERE Salida = %1").arg(Q(kConte))});
  zbt::test::CorteServidor corte(server_->host, server_->port);
  ASSERT_NE(corte.Puerto(), 0u);
  const auto a = EntornoPorRelevo(corte.Puerto());
  const auto b = OtroEntorno();
  const QString conteado = "Parece que todavia NO ha Conteado este contenedor";
  zbt::test::DialogosConAccion conAccion;
  bool otroTraslado = false;
  conAccion.durante = [&](const zbt::ui::MessageRequest& r) {
    if (otroTraslado || !r.text.startsWith(conteado)) return;
    otroTraslado = true;
    corte.Cortar();
    corte.Reanudar();
    Trasladar("CO", nullptr, b.get());
  };
  // The other workstation's run is answered first, inside this one's question.
  dialogos()
      .answer(Answer::Yes, conteado)
      .answer(Answer::Yes, "Ha decidido continuar")
      .answer(Answer::Ok, "Proceso terminado")
      .answer(Answer::Yes, conteado)
      .answer(Answer::Yes, "Ha decidido continuar")
      .answer(Answer::Ok, "Ocurrio un error mientras Buscaba Lista de Documentos SB")
      .answer(Answer::Ok, BloqueoContenedor::AvisoPerdido(kConte));
  EXPECT_TRUE(Tiene(Trasladar("CO", nullptr, a.get()), BloqueoContenedor::AvisoPerdido(kConte))) << "the run's log says why";
  EXPECT_TRUE(otroTraslado);
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->rows("SELECT CONCAT(DocumentoSal, ' ', COUNT(*)) FROM documentosentrada GROUP BY DocumentoSal"),
            QStringList{"SB-T 1"});
  EXPECT_EQ(sql_->scalar("SELECT COUNT(*) FROM traslados"), "1");
}
