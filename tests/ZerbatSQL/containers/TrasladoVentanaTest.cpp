// "Trasladar" of the containers panel of the real master-detail window,
// opened as the launcher opens it on the company's containers definition:
// every exit document of the shown container gets its TR entry at the
// destination with lines that carry their units, a second click keeps every
// line, repairs keep to this container, an entry that may not be
// reprocessed keeps its lines, every document is all or nothing, and a
// second workstation on the same container is held off.
#include "PruebaVentanaContenedores.h"
#include "ZerbatSQL/containers/BloqueoContenedor.h"

#include <QRegularExpression>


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
  // The status bar also carries the fields' hints, which may come after the
  // record counter: the last counter shown is the one that tells.
  const QStringList registros = estado_.filter(QRegularExpression(QStringLiteral("^Registro \\d+ de \\d+$")));
  ASSERT_FALSE(registros.isEmpty()) << estado_.join('\n').toStdString();
  EXPECT_EQ(registros.last(), "Registro 3 de 3");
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

// A line is judged by its product, its packages and its dollar cost: an
// entry whose units are not packages × units per package (written before
// lines carried their units, or by hand) keeps its lines and their keys,
// whatever the units per package; a line whose packages differ is rebuilt.
TEST_F(TrasladoVentana, LasLineasSeComparanPorSusCajas) {
  Doc("SB-U", "SB", 1, {{"U-1", "PA", "3", "12", "1.25"}, {"U-2", kRaro, "2.5", "0.3333", "0.1234567891"}});
  Doc("SB-V", "SB", 2, {{"V-1", "PA", "4", "6", "2"}});
  Entrada("TR-U", "SB-U", 1, {{"U-1", "PA", "3", "12", "1.25"}, {"U-2", kRaro, "2.5", "0.3333", "0.1234567891"}});
  Entrada("TR-V", "SB-V", 1, {{"V-1", "PA", "5", "6", "2"}});
  Preparar({"UPDATE itemsentradas SET Cant = IF(IdSal = 'U-1', CantCajas, 0)",
             "REPLACE INTO consecutivos (tabla, Consecutivo) VALUES ('itemsentradas', 500)"});
  const auto lineas = [&](const char* entrada) {
    return sql_->rows(QStringLiteral("SELECT CONCAT_WS('|', IdEntrada, CantCajas, Cant) FROM itemsentradas WHERE "
                                     "DocRelacionado = '%1' ORDER BY IdSal").arg(QLatin1String(entrada)));
  };
  const QStringList antesU = lineas("TR-U");
  ASSERT_EQ(antesU, (QStringList{"TR-U-1|3.00|3.0000", "TR-U-2|2.50|0.0000"}));
  frmMaestroDetalles& v = Abrir();
  Ir(v, kConte);
  dialogos().answer(Answer::Ok, "Proceso terminado");
  Trasladar(v);
  EXPECT_EQ(lineas("TR-U"), antesU) << "kept";
  EXPECT_EQ(lineas("TR-V"), QStringList{"TR-V-501|4.00|24.0000"}) << "rebuilt";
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
                  // Cut, the container's lock went with the connection: the click ends saying so.
                  dialogos().answer(Answer::Ok, k == 0 ? QStringLiteral("Proceso terminado") : BloqueoContenedor::AvisoPerdido(kConte));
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
