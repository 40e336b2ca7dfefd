// The containers' workbook panels as GERENTE meets them on the demo company,
// both windows opened from the launcher: the commercial containers' panel
// (regenerate refused while editing, costing, the sale-price settlement
// opened for the shown container and then for another, the costing rows
// imported) and the import containers' panel (the costing workbook linked,
// the export written where the save dialog says, a cancelled save writing
// nothing).
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QTest>

#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/forms/frmMaestroDetalles.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/ComandosBarra.h"
#include "tests/ZerbatSQL/demo/ProgramaDemo.h"
#include "tests/ZerbatSQL/demo/PruebaDemo.h"
#include "tests/platform/workbook/PythonFixture.h"
#include "tests/support/VentanaModal.h"

using zbt::ui::Answer;

namespace zbt::test {
namespace {

class LibrosContenedorDemo : public ProgramaDemo {
 protected:
  frmMaestroDetalles* Abrir(const QString& titulo) {
    return AbrirOpcion<frmMaestroDetalles>(*Menu(), [this] { return Hijas(); }, titulo);
  }
  static void Ir(frmMaestroDetalles& v, const QString& salida) {
    v.Botones->cmdBD_Click(ComandoBarra::Primero);
    for (int i = 0; i < 5 && v.Botones->IdRS.toString() != salida; ++i) v.Botones->cmdBD_Click(ComandoBarra::Siguiente);
    ASSERT_EQ(v.Botones->IdRS.toString(), salida);
  }
  static QPushButton* Boton(frmMaestroDetalles& v, int panel, const QString& texto) {
    for (QPushButton* b : v.Opciones[size_t(panel)]->findChildren<QPushButton*>())
      if (b->text() == texto) return b;
    return nullptr;
  }
  static void Clic(frmMaestroDetalles& v, int panel, const QString& texto) {
    QPushButton* b = Boton(v, panel, texto);
    ASSERT_TRUE(b && b->isVisible()) << texto.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QList<frmMaestro*> Liquidaciones() const {
    QList<frmMaestro*> l;
    for (QWidget* h : Hijas())
      if (auto* m = qobject_cast<frmMaestro*>(h); m && h->windowTitle().startsWith(QLatin1String("Liquidar Precio de Venta"))) l << m;
    return l;
  }
  // GERENTE answers the authorisation dialog the command opens.
  static std::unique_ptr<AlMostrarse<dlgAutorizar>> Autorizar() {
    return std::make_unique<AlMostrarse<dlgAutorizar>>([](dlgAutorizar& d) {
      d.txtUserName->setText(QStringLiteral("GERENTE"));
      d.txtPassword->setText(QStringLiteral("gerente"));
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
  }
  void Captura(const char* nombre) {
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty())
      principal_->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QString::fromLatin1(nombre)));
  }
};

TEST_F(LibrosContenedorDemo, PanelComercial) {
  Entrar(QStringLiteral("GERENTE"));
  frmMaestroDetalles* v = Abrir(QStringLiteral("Contenedores Comerciales"));
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  ASSERT_TRUE(v->Opciones[6]->isVisible());
  Ir(*v, QStringLiteral("IMP-2401"));
  Captura("ContenedoresComerciales.png");

  // Editing the record: regenerating waits for the save.
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  ASSERT_TRUE(v->Botones->EsEditado());
  dialogos().answer(Answer::Ok, QStringLiteral("Debe guardar primero"));
  Clic(*v, 6, QStringLiteral("Generar..."));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);

  // Costing runs whatever the record's state and tells how it ended: the
  // demo container has no value per cubic centimetre yet.
  dialogos().answer(Answer::Ok, QStringLiteral("El valor del CM3 no debe ser 0"));
  dialogos().answer(Answer::Ok, QStringLiteral("Ocurrio el Error 0002 :La operacion ha sido Cancelada"));
  {
    const auto autoriza = Autorizar();
    Clic(*v, 6, QStringLiteral("Costear..."));
  }
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();

  // The settlement opens on the shown container; reopened on another it
  // shows that container's title and rows, not the first one's.
  Clic(*v, 6, QStringLiteral("PrecioVenta..."));
  ASSERT_EQ(Liquidaciones().size(), 1) << Textos().join(" | ").toStdString();
  EXPECT_EQ(Liquidaciones()[0]->windowTitle(), QStringLiteral("Liquidar Precio de Venta - Salida: IMP-2401"));
  // Each container's invoicing rows, its goods and its services alike.
  const auto filas = [this](const char* salida) {
    return sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM productos_facturacion WHERE Salida = '%1'").arg(salida))->toLongLong();
  };
  EXPECT_EQ(Liquidaciones()[0]->Botones->ConjuntoDatos()->recordCount(), filas("IMP-2401"));
  Captura("LiquidarPrecioVenta.png");
  Ir(*v, QStringLiteral("IMP-2402"));
  Clic(*v, 6, QStringLiteral("PrecioVenta..."));
  ASSERT_EQ(Liquidaciones().size(), 2);
  EXPECT_EQ(Liquidaciones()[1]->windowTitle(), QStringLiteral("Liquidar Precio de Venta - Salida: IMP-2402"));
  EXPECT_EQ(Liquidaciones()[1]->Botones->ConjuntoDatos()->recordCount(), filas("IMP-2402"));

  // The costing rows of a linked workbook imported from the panel.
  const QString libro = carpeta_.filePath(QStringLiteral("costeo IMP-2402.xlsx"));
  runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook()\nr = wb.active; r.title = 'Resumen'\n"
                           "r['B1'] = 'IMP-2402'; r['B2'] = 3980\nc = wb.create_sheet('Costeo')\n"
                           "for k, t in enumerate(['IDITEM', 'CODIGO', 'CATEGORIA', 'UNDCOMER', 'IDSB']): c.cell(row=1, column=19 + k, value=t)\n"
                           "for k, v in {1: '8205.20', 2: 'UND', 6: \"Martillo 'demo'\", 7: 'STANLEY', 8: 6, 9: 8.5, 15: '36.900,50', 17: 0.19, "
                           "19: 'IMP-2402-0002', 20: 'HER001', 21: 'HER', 22: 1}.items(): c.cell(row=2, column=k, value=v)\n"
                           "wb.save(sys.argv[1])\n"),
            {libro});
  // The container's services are already there: the import asks before it goes on.
  dialogos().openPath(libro).answer(Answer::Yes, QStringLiteral("¿Desea reprocesarla?"));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  Clic(*v, 6, QStringLiteral("Importar..."));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  EXPECT_EQ(sql_->scalar("SELECT CONCAT(Salida, '|', NomProd, '|', PrecioVenta, '|', IdCategoria) FROM productos_facturacion "
                         "WHERE IDITEM = 'IMP-2402-0002'").value_or(""),
            QStringLiteral("IMP-2402|Martillo 'demo'|36900.5000|HER"));
}

TEST_F(LibrosContenedorDemo, PanelImportacion) {
  Entrar(QStringLiteral("GERENTE"));
  frmMaestroDetalles* v = Abrir(QStringLiteral("Contenedores SIA"));
  ASSERT_TRUE(v) << Textos().join(" | ").toStdString();
  ASSERT_TRUE(v->Opciones[1]->isVisible());
  Ir(*v, QStringLiteral("IMP-2402"));
  dialogos().answer(Answer::Ok, QStringLiteral("<< PROCESO >>"));
  Clic(*v, 1, QStringLiteral("Vincular Excel ..."));
  Ir(*v, QStringLiteral("IMP-2401"));
  Captura("ContenedoresSIA.png");

  const QString costeo = carpeta_.filePath(QStringLiteral("costeo.xlsx"));
  runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook()\nc = wb.active; c.title = 'COSTEO'\n"
                           "for k in range(1, 19): c.cell(row=1, column=k, value='C%d' % k)\n"
                           "for k, v in {3: '800100200E', 4: '51-163', 6: 'MARTILLO UNA 16 OZ', 7: 'STANLEY'}.items(): c.cell(row=3, column=k, value=v)\n"
                           "wb.save(sys.argv[1])\n"),
            {costeo});
  dialogos().openPath(costeo).openWith();
  Clic(*v, 1, QStringLiteral("Vincular Excel ..."));
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  const QJsonObject c = dumpWithOpenpyxl(costeo)[QStringLiteral("COSTEO")][QStringLiteral("cells")].toObject();
  EXPECT_EQ(c[QStringLiteral("S3")].toArray().at(1).toString(), QStringLiteral("IMP-2401-0003"));
  EXPECT_EQ(c[QStringLiteral("T3")].toArray().at(1).toString(), QStringLiteral("HER001"));

  // The export asks for its authorisation, then where to write; a cancelled
  // save leaves no file.
  const QString salida = QDir(RutaApp()).filePath(QStringLiteral("Excel/Salida IMP-2401.xlsx"));
  const auto exportar = [&] {
    const auto autoriza = Autorizar();
    Clic(*v, 1, QStringLiteral("Exportar"));
    EXPECT_TRUE(autoriza->mostrada());
  };
  dialogos().cancelFile(zbt::ui::PromptKind::SaveFile);
  exportar();
  EXPECT_FALSE(QFileInfo::exists(salida));
  dialogos().savePath(salida).openWith();
  exportar();
  EXPECT_FALSE(dialogos().pending()) << Textos().join(" | ").toStdString();
  ASSERT_TRUE(QFileInfo::exists(salida));
  const QJsonObject exportado = dumpWithOpenpyxl(salida);
  EXPECT_EQ(exportado["_order"].toVariant().toStringList(), QStringList({"FACTURA", "Relacion de Mcia", "Informacion Gral"}));
  const QJsonObject factura = exportado[QStringLiteral("FACTURA")][QStringLiteral("cells")].toObject();
  EXPECT_EQ(factura[QStringLiteral("B3")].toArray().at(1).toString(),
            sql_->scalar("SELECT DATE_FORMAT(Fecha, '%d/%m/%Y') FROM contenedores WHERE Salida = 'IMP-2401'").value_or(""))
      << "the date as the window shows it";
  EXPECT_EQ(factura[QStringLiteral("E20")].toArray().at(1).toString(), QStringLiteral("MARTILLO UNA 16 OZ"));
  EXPECT_EQ(dialogos().openedWithProgram().last(), salida);
}

}  // namespace
}  // namespace zbt::test
