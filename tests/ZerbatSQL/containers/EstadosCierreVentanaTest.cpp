// "Opciones..." of the containers panel (the states of a container) and
// "Cerrar..." of the closing panel of the real master-detail window: states
// only go forward and a state is recorded once; the closing by cost transfer
// writes one balanced voucher or nothing; a consolidator posts its profit or
// loss and closes on Yes.
#include <QTest>

#include "PruebaVentanaContenedores.h"

namespace {

class EstadosVentana : public TrasladoVentana {};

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
TEST_F(EstadosVentana, EstadosSoloAvanzan) {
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
// a transaction already open (which is told), nothing stays and the voucher
// number is not used.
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

  // A transaction already open on the window's connection: nothing is
  // written, and the user is told the container was not closed.
  inicio();
  frmMaestroDetalles& v = AbrirCierre();
  Ir(v, kConte);
  ASSERT_TRUE(v.Botones->EntornoDatos()->BEGIN());
  dialogos().answer(Answer::Yes, "Desea Cerrar este Contenedor");
  dialogos().answer(Answer::Ok, QString::fromUtf8("el contenedor no se cerró"));
  Cerrar(v);
  EXPECT_FALSE(dialogos().pending());
  v.Botones->EntornoDatos()->ROLLBACK();
  EXPECT_EQ(Cierre(), QStringList{});
}

TEST_F(CierreContenedor, ConsolidadorContabilizaYCierraAlConfirmar) {
  SesionActual().CodTipoEmpresa = 1;
  Costos("GC-1", {{"flete", "150"}});
  Preparar({QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, Contenedor) "
                           "VALUES ('CC-1', 'CC', '1', '2024-03-10', 'C1', %1)")
                .arg(Q(kConte)),
            "INSERT INTO itemsentradas (IdEntrada, DocRelacionado, CodProducto, Cant, ValorUnit, DtoDir, Orden) VALUES "
            "('CC-1-1', 'CC-1', 'PA', 6, 33.33, 0, 1)"});
  const QString definitiva = QString::fromUtf8("¿Desea cerrarlo de manera definitiva?");
  const auto cierre = [&] {
    return sql_->rows("SELECT CONCAT_WS('|', t.TipoComprobante, d.Cuenta, d.Debito, d.Credito, d.Concepto) FROM transacciones t "
                      "JOIN diario d ON d.CodTransaccion = t.IdTransaccion WHERE t.TipoComprobante = 'UC' ORDER BY d.Cuenta") +
           sql_->rows("SELECT CONCAT_WS('|', Estado, Aprobado, Transaccion IS NOT NULL) FROM contenedores WHERE Salida = " + Q(kConte));
  };
  const QStringList utilidad = {"UC|146501|49.9800|0.0000|Utilidad / Perdida Salida: " + kConte,
                                "UC|620548|0.0000|49.9800|Utilidad / Perdida Salida: " + kConte};

  // No at the last question: posted, still open.
  frmMaestroDetalles& v = AbrirCierre();
  Ir(v, kConte);
  dialogos().answer(Answer::Yes, "Desea Cerrar este Contenedor").answer(Answer::No, definitiva);
  Cerrar(v);
  EXPECT_EQ(cierre(), utilidad + QStringList{"|0|1"});

  // The voucher approved meanwhile: told, and Yes still leads to the closing.
  Preparar({"UPDATE transacciones SET Aprobado = -1 WHERE TipoComprobante = 'UC'"});
  dialogos()
      .answer(Answer::Yes, "Desea Cerrar este Contenedor")
      .answer(Answer::Ok, QString::fromUtf8("Esta transacción ya fué abrobada"))
      .answer(Answer::Yes, kAprobado)
      .answer(Answer::Yes, definitiva)
      .answer(Answer::Ok, "Este contenedor ha sido cerrado, de manera que ya no es posible causarle mas gastos");
  Cerrar(v);
  EXPECT_EQ(cierre(), utilidad + QStringList{"CERRADO|-1|1"}) << cierre().join("\n").toStdString();

  for (const char* estado : {"CERRADO", "cerrado"}) {
    Preparar({QStringLiteral("UPDATE contenedores SET Estado = '%1' WHERE Salida = %2").arg(estado, Q(kConte))});
    v.Botones->Refrescar();
    dialogos().answer(Answer::Ok, QString::fromUtf8("Este contenedor ya está cerrado, si tiene saldo deberá cambiar el Estado"));
    Cerrar(v);
    EXPECT_FALSE(dialogos().pending());
  }
}
