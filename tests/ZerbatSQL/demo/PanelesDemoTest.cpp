// The demo company's count and import orders as its manager works them from
// the launcher's "Movimientos": the open count document consolidated and the
// differences adjusted, then a purchase order generated for the supplier of
// the imported goods; the rows read back with the test's own SQL.
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include "ProgramaDemo.h"
#include "PruebaDemo.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "tests/support/ListaModal.h"

using zbt::test::OpcionLanzador;
using zbt::test::ProgramaDemo;
using zbt::ui::Answer;

namespace {

frmMaestro* AbrirOpcion(FrmMenu& menu, const QList<QWidget*>& antes, const QString& titulo,
                        const std::function<QList<QWidget*>()>& hijas) {
  for (const OpcionLanzador& o : zbt::test::OpcionesDe(menu))
    if (o.titulo == titulo && !o.reporte) {
      menu.ModuloN(o.panel)->EnviarClick(o.indice, o.tab);
      QCoreApplication::processEvents();
      for (QWidget* h : hijas())
        if (!antes.contains(h)) return qobject_cast<frmMaestro*>(h);
    }
  return nullptr;
}

}  // namespace

TEST_F(ProgramaDemo, ElGerenteAjustaElConteoYPideLoImportado) {
  Entrar("GERENTE");
  auto hijas = [this] { return Hijas(); };
  frmMaestro* conteo = AbrirOpcion(*Menu(), Hijas(), QStringLiteral("Conteo Fisico"), hijas);
  ASSERT_TRUE(conteo) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Textos(), QStringList());
  const QString puesto = QString::number(SesionActual().PuestoActivo), mes = SesionActual().MesActivo;
  EXPECT_EQ(conteo->Botones->ConjuntoDatos()->recordCount(),
            sql_->scalar("SELECT COUNT(*) FROM baseconteo WHERE Puesto = " + puesto + " AND Mes = '" + mes + "'")->toLong());
  EXPECT_GT(conteo->Botones->ConjuntoDatos()->recordCount(), 0);

  const auto captura = [&](const char* nombre) {
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
      principal_->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QString::fromLatin1(nombre)));
  };
  dialogos().choose(1, "Puede hacer una de las siguientes tareas").answer(Answer::Yes).answer(Answer::Ok, "consolidados");
  conteo->findChild<QPushButton*>("cmdOpciones")->click();
  EXPECT_EQ(*sql_->scalar("SELECT GROUP_CONCAT(CONCAT(CodProducto, '=', CAST(ConteoFisico AS DOUBLE)) ORDER BY CodProducto) "
                          "FROM baseconteo WHERE ConteoFisico <> 0"),
            "ELE001=95,HER001=42,HER002=18.5");

  // The differences the window shows after the consolidation decide the documents.
  const auto filas = [&](const char* condicion) {
    auto c = conteo->Botones->ConjuntoDatos()->clone();
    c->setFilter(QString::fromLatin1(condicion));
    return c->recordCount();
  };
  const qint64 sobrantes = filas("Diferencia > 0"), faltantes = filas("Diferencia < 0");
  EXPECT_GT(sobrantes, 0);
  EXPECT_GT(faltantes, 0);
  captura("ConteoFisico.png");
  dialogos().answer(Answer::Yes, "Ajustar Faltantes y Sobrantes");
  dialogos().answer(Answer::Ok, "Se creo el Documento Sobrante de Inventario (SI)");
  dialogos().answer(Answer::Ok, "Se creo el Documento Faltante de Inventario (FI)");
  dialogos().answer(Answer::Ok, "han sido cerrados");
  conteo->findChild<QPushButton*>("cmdAjustar")->click();
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(*sql_->scalar("SELECT Estado FROM documentosentrada WHERE IdDocEnt = 'DEMO-CF-0001'"), "CERRADO");
  const auto items = [&](const char* items, const char* docs, const char* llave, const char* tipo) {
    return sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 i JOIN %2 d ON d.%3 = i.DocRelacionado WHERE d.TipoDocumento = '%4' "
                                       "AND d.Puesto = %5 AND d.Mes = '%6'")
                            .arg(QLatin1String(items), QLatin1String(docs), QLatin1String(llave), QLatin1String(tipo), puesto, mes))
        ->toLongLong();
  };
  EXPECT_EQ(items("itemsentradas", "documentosentrada", "IdDocEnt", "SI"), sobrantes);
  EXPECT_EQ(items("itemssalidas", "documentossalida", "IdDocSal", "FI"), faltantes);
  // The bulbs counted against their stock: the difference without its sign.
  EXPECT_EQ(*sql_->scalar("SELECT CAST(Cant AS DOUBLE) FROM (SELECT CodProducto, Cant FROM itemsentradas WHERE IdEntrada NOT LIKE "
                          "'DEMO-CF%' UNION ALL SELECT CodProducto, Cant FROM itemssalidas i JOIN documentossalida d ON "
                          "d.IdDocSal = i.DocRelacionado WHERE d.TipoDocumento = 'FI') a WHERE CodProducto = 'ELE001' "
                          "AND Cant <> 0 AND CodProducto IN (SELECT CodProducto FROM itemsentradas WHERE DocRelacionado = 'DEMO-CF-0001')"),
            sql_->scalar("SELECT CAST(ABS(95 - SUM(EntPAP - SalPAP)) AS DOUBLE) FROM existencias WHERE Puesto = " + puesto +
                         " AND CodProducto = 'ELE001' AND Mes BETWEEN CONCAT(LEFT('" + mes + "', 2), '00') AND '" + mes + "'")
                .value());

  frmMaestro* pedidos = AbrirOpcion(*Menu(), Hijas(), QStringLiteral("Pedidos de Importacion"), hijas);
  ASSERT_TRUE(pedidos);
  captura("PedidosImportacion.png");
  {
    auto lista = zbt::test::ElegirEnLista(0);
    dialogos().answer(Answer::Ok, QString::fromUtf8("El pedido se Generó Correctamente"));
    pedidos->findChild<QPushButton*>("cmdGenerarPP")->click();
    EXPECT_TRUE(lista.vista().mostrada);
  }
  EXPECT_EQ(*sql_->scalar("SELECT GROUP_CONCAT(CONCAT(i.CodProducto, ':', CAST(i.CantCajas AS DOUBLE), ':', CAST(i.CostoUS AS DOUBLE)) "
                          "ORDER BY i.Orden) FROM documentosentrada d JOIN itemsentradas i ON i.DocRelacionado = d.IdDocEnt "
                          "WHERE d.TipoDocumento = 'PP' AND d.CodTercero = '860001001E'"),
            "HER003:2:30.5,HER001:5:8.5");
  EXPECT_EQ(*sql_->scalar("SELECT GROUP_CONCAT(CONCAT(CodProducto, '=', Estado) ORDER BY CodProducto) FROM basepedidos WHERE Estado <> 'NORMAL'"),
            "HER001=PEDIDO,HER003=PEDIDO");
}
