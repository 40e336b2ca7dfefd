// The posting run of a day on a scratch company with the seed chart and
// rules: every document the day's view lists is posted under one log, an
// empty day and a "No" post nothing, a stopped posting class ends the run and
// still offers the summary, a view that cannot open is told.
#include "PruebaDia.h"

namespace {

using zbt::ui::Answer;
using zbt::ui::PromptKind;

using ContabilizacionDia = zbt::test::PruebaDia;

TEST_F(ContabilizacionDia, CadaCorridaContabilizaLoListadoYOfreceElResumen) {
  const struct {
    const char* caso;
    GrupoDocumentos grupo;
    Answer resumen;
    QStringList vouchers;
  } casos[] = {
      {"exits, summary seen", GrupoDocumentos::Salidas, Answer::Yes,
       {"V1|FV|101|0.0000000000", "V2|FV|102|0.0000000000", "V9|-|-|-"}},
      {"entries, summary not seen", GrupoDocumentos::Entradas, Answer::No,
       {"E1|FC|201|0.0000000000", "E2|FC|202|0.0000000000", "E9|-|-|-"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    dialogos().reset();
    const QStringList antes = Logs();
    dialogos().answer(Answer::Yes, "Desea Contabilizar Estos Documentos");
    dialogos().answer(c.resumen, "Proceso Terminado. ¿Desea ver un resumen del procedimiento?");
    if (c.resumen == Answer::Yes) dialogos().openWith();
    Correr(c.grupo);
    EXPECT_EQ(Vouchers(c.grupo), c.vouchers);
    const QList<zbt::test::Prompt>& p = dialogos().prompts();
    ASSERT_GE(p.size(), 2);
    EXPECT_EQ(p[0].title, "Interface Contable");
    EXPECT_EQ(p[1].title, "Registro de eventos");
    // One new log, naming each document of the day.
    QStringList nuevos = Logs();
    for (const QString& l : antes) nuevos.removeAll(l);
    ASSERT_EQ(nuevos.size(), 1);
    const QString ruta = carpeta_.filePath("LOGs/" + nuevos.first());
    const QString log = LeerLog(ruta);
    for (const QString& v : c.vouchers)
      EXPECT_EQ(log.contains("No. " + v.section('|', 2, 2) + " ****"), v.section('|', 1, 1) != "-") << v.toStdString();
    EXPECT_EQ(dialogos().openedWithProgram(), c.resumen == Answer::Yes ? QStringList{ruta} : QStringList());
  }
}

TEST_F(ContabilizacionDia, UnDiaVacioYUnNoNoContabilizanNada) {
  const QStringList antes = Estado();
  SesionActual().FechaPrograma = QDate(2024, 3, 17);
  dialogos().answer(Answer::Ok);
  Correr(GrupoDocumentos::Salidas);
  EXPECT_EQ(Textos(), QStringList{"No hay documentos para Contabilizar el dia 17/mar/2024"});

  SesionActual().FechaPrograma = QDate(2024, 3, 15);
  dialogos().reset();
  dialogos().answer(Answer::No, "Desea Contabilizar Estos Documentos");
  Correr(GrupoDocumentos::Salidas);
  EXPECT_EQ(Estado(), antes);
  EXPECT_EQ(Logs(), QStringList());
}

// The split-payment table is missing and cannot be made: the posting class
// stops at the first document, and the run with it.
TEST_F(ContabilizacionDia, UnaClaseDetenidaTerminaLaCorridaYOfreceElResumen) {
  Preparar({"DROP TABLE documentossal_fp",
            "ALTER TABLE documentossalida MODIFY IdDocSal VARCHAR(15) CHARACTER SET latin1 NOT NULL DEFAULT ''"});
  // The ledger and the links; the split-payment table is not there to read.
  const auto libros = [this] {
    return sql_->rows("SELECT COUNT(*) FROM transacciones") + sql_->rows("SELECT COUNT(*) FROM diario") +
           Vouchers(GrupoDocumentos::Salidas);
  };
  const QStringList antes = libros();
  dialogos().answer(Answer::Yes, "Desea Contabilizar Estos Documentos");
  dialogos().answer(Answer::Ok, "Ocurrio un error creando la tabla << documentossal_fp >>");
  dialogos().answer(Answer::No, "Proceso Terminado. ¿Desea ver un resumen del procedimiento?");
  Correr(GrupoDocumentos::Salidas);
  EXPECT_EQ(libros(), antes);
  ASSERT_EQ(Logs().size(), 1);
  const QString log = LeerLog(carpeta_.filePath("LOGs/" + Logs().first()));
  EXPECT_TRUE(log.contains("NO SE PUDO ACTUALIZAR EL PROGRAMA PARA SOPORTAR MEDIO DE PAGO MULTIPLE")) << log.toStdString();
  EXPECT_FALSE(log.contains("No. 102")) << "the second document is not tried";
}

// The catalogue served the exits view to another workstation's environment
// on another company last: the run still lists and posts the session's day.
TEST_F(ContabilizacionDia, AmbasCorridasListanEnElEntornoDeLaSesion) {
  zbt::test::CompanyDatabase otra(*server_, "cont2");
  ASSERT_TRUE(otra.ok()) << otra.error().toStdString();
  zbt::ado::ZbtADO edOtra;
  ASSERT_TRUE(zbt::test::Conectar(edOtra, *server_, otra.name()));
  zbt::test::Preparar(edOtra, {"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto) "
                               "VALUES ('X1', 'FV', '900', '2024-03-15 09:00:00', '2403', 0)",
                               "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, Mes, Puesto) "
                               "VALUES ('X2', 'FC', '901', '2024-03-15 09:00:00', '2403', 0)"});
  ZbtVistas& catalogo = SesionActual().Cache<ZbtVistas>();
  for (const auto& [grupo, vista, esperados] :
       {std::tuple{GrupoDocumentos::Salidas, "06ContabDS", QStringList{"V1", "V2"}},
        std::tuple{GrupoDocumentos::Entradas, "06ContabDE", QStringList{"E1", "E2"}}}) {
    SCOPED_TRACE(vista);
    auto v = catalogo.IdSql(edOtra, vista);
    ASSERT_TRUE(v);
    v->setParametro("FechaProg = 2024/03/15");
    if (v->ObtenerParametro("INCLUIR")) v->setParametro("INCLUIR = NORMAL");
    ASSERT_TRUE(catalogo.ABRIR(edOtra, v));
    ASSERT_EQ(v->DataSet1()->recordCount(), 1);

    const auto docs = DocumentosDelDia(SesionActual(), grupo);
    ASSERT_TRUE(docs);
    QStringList listados;
    for (int i = 1; i <= docs->recordCount(); ++i) {
      docs->setAbsolutePosition(i);
      listados << docs->value(0).toString();
    }
    EXPECT_EQ(listados, esperados);
  }
}

TEST_F(ContabilizacionDia, UnaVistaQueNoAbreLoDice) {
  Quitar("formaspago");
  for (const auto& [grupo, texto] :
       {std::pair{GrupoDocumentos::Entradas, QString("Ocurrio un Error con la Vista [06ContabDE] No se pudo crear el DataSet")},
        std::pair{GrupoDocumentos::Salidas, QString("Ocurrio un Error con la Vista [06ContabDS] No se pudo crear el DataSet\r\n")}}) {
    dialogos().reset();
    dialogos().answer(Answer::Ok);
    EXPECT_FALSE(DocumentosDelDia(SesionActual(), grupo));
    ASSERT_EQ(Textos().size(), 1);
    if (grupo == GrupoDocumentos::Entradas) {
      EXPECT_EQ(Textos().first(), texto);
    } else {
      // The exits add the server's reason.
      EXPECT_TRUE(Textos().first().startsWith(texto) && Textos().first().contains("formaspago")) << Textos().first().toStdString();
    }
  }
}

}  // namespace
