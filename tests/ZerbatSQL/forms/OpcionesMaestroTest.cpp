// The master window's option panels and the view text export, through the
// real window on a scratch company; the exported file is read back through
// iconv from Windows-1252.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/ZerbatSQL/ContextoLanzador.h"
#include "TextosCortados.h"
#include "VentanaMaestro.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/ExportarVista.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "platform/ui/Twips.h"

using zbt::test::CampoDef;
using zbt::ui::Answer;

class OpcionesMaestroTest : public zbt::test::SesionMaestro {
 protected:
  QString etiqueta() const override { return QStringLiteral("mop"); }

  void SetUp() override {
    SesionMaestro::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Preparar({"CREATE TABLE mae_vis (IdVista varchar(40) NOT NULL PRIMARY KEY, Parametros varchar(200), "
              "BeforeOpen text, StrSQL text)",
              "INSERT INTO mae_vis VALUES ('A-1', '', '', 'SELECT 1')"});
  }

  // The views' definition, with the option panel given (none when empty).
  std::unique_ptr<frmMaestro> Abrir(const QString& panel, const QString& codigo = QStringLiteral("MAE07"),
                                    const QString& filtro = QString()) {
    QString t = zbt::test::DefinicionMaestro(codigo, "MAE_VIS", "mae_vis", "IdVista",
                                             "SELECT IdVista, Parametros, BeforeOpen, StrSQL FROM mae_vis",
                                             {{"IdVista", "Texto", "mae_vis", "IdVista", "Llave"},
                                              {"Parametros", "Texto", "mae_vis", "Parametros"},
                                              {"BeforeOpen", "Texto", "mae_vis", "BeforeOpen"},
                                              {"StrSQL", "TextoML", "mae_vis", "StrSQL"}});
    if (!panel.isEmpty()) t.replace("FormPrg = frmMaestro", "FormPrg = frmMaestro\r\nIdComplemento = " + panel);
    auto f = zbt::app::LeerDefinicionTexto(t, codigo);
    EXPECT_TRUE(f);
    f->FiltroWhere = filtro;
    Programa().Aplicacion->setFormLoad(f);
    auto* v = qobject_cast<frmMaestro*>(CrearVentana(QStringLiteral("frmMaestro"), zbt::test::ContextoLanzador(ed_)));
    EXPECT_TRUE(v && !v->Cancelado);
    if (v) v->show();
    return std::unique_ptr<frmMaestro>(v);
  }
};

// Only the panel the definition names shows, at its place and without its
// caption; a later subsystem's command says its window is not installed;
// the refresh button pauses and resumes the timed refresh.
TEST_F(OpcionesMaestroTest, TheNamedPanelShowsAlone) {
  struct Caso {
    QString panel;
    int visible;  // -1 none
  };
  for (const Caso& c : {Caso{"", -1}, Caso{"7", 7}, Caso{"1", 1}, Caso{"14", 14}, Caso{"13", 13}}) {
    SCOPED_TRACE(c.panel.toStdString());
    // Every button of the panels has its command now: a button whose command
    // is withdrawn shows the stand-in.
    const ComandoPanelMaestro propio = ComandoDePanelMaestro(13, QStringLiteral("CmdCalcPV"));
    if (c.visible == 13) RegistrarComandoPanelMaestro(13, QStringLiteral("CmdCalcPV"), {});
    auto v = Abrir(c.panel);
    RegistrarComandoPanelMaestro(13, QStringLiteral("CmdCalcPV"), propio);
    ASSERT_TRUE(v);
    for (int i = 0; i < frmMaestro::kPaneles; ++i) EXPECT_EQ(v->Opciones[size_t(i)]->isVisible(), i == c.visible) << i;
    if (c.visible < 0) continue;
    QGroupBox* o = v->Opciones[size_t(c.visible)];
    EXPECT_EQ(o->title(), "");
    const QRect lugar = zbt::ui::twipsRect(60, 100, 2295, 1185);
    EXPECT_EQ(o->pos(), lugar.topLeft());
    EXPECT_EQ(o->height(), lugar.height());
    EXPECT_EQ(o->width(), v->fraInfDere->width() - zbt::ui::twipsToPixels(300)) << "the panel widens with the window";
    // Each caption whole by the check the launcher's walk runs; so would any
    // caption of any length, fitted as the window fits it.
    for (QPushButton* b : o->findChildren<QPushButton*>()) {
      EXPECT_EQ(zbt::test::TextoCortado(*b, v->windowTitle()), QString());
      if (c.visible != 14) continue;
      const QString propio = b->text();
      for (const QString& texto : zbt::test::TextosDeCadaLargo(QStringLiteral("DesVincular Resol... ")))
        EXPECT_EQ(zbt::test::AjusteCortadoCon(*b, texto, v->windowTitle()), QString());
      zbt::test::AjusteCortadoCon(*b, propio, v->windowTitle());
    }
    if (c.visible == 13) {
      dialogos().answer(Answer::Ok, QString::fromUtf8("La ventana CmdCalcPV no está instalada en este programa."));
      v->findChild<QPushButton*>("CmdCalcPV")->click();
    }
    if (c.visible == 1) {
      v->TMP->start();
      v->cmdOp1_Detener->click();
      EXPECT_FALSE(v->TMP->isActive());
      EXPECT_EQ(v->cmdOp1_Detener->text(), "Continuar");
      v->cmdOp1_Detener->click();
      EXPECT_TRUE(v->TMP->isActive());
      EXPECT_EQ(v->cmdOp1_Detener->toolTip(), "Detener");
    }
    if (const QByteArray carpeta = qgetenv("ZBT_CAPTURAS"); !carpeta.isEmpty() && c.visible == 14)
      v->grab().save(QDir(QString::fromLocal8Bit(carpeta)).filePath(QStringLiteral("frmMaestroOpciones.png")));
  }
}

// The article groups' definition opens its own statement without the
// opener's filter, which every other definition keeps.
TEST_F(OpcionesMaestroTest, ArticleGroupsOpenTheirOwnStatementUnfiltered) {
  for (const QString& codigo : {QStringLiteral("MAE07"), QStringLiteral("05_GRUPOSEM")}) {
    SCOPED_TRACE(codigo.toStdString());
    auto v = Abrir("", codigo, "WHERE IdVista = 'NINGUNA'");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Botones->ConjuntoDatos()->recordCount(), codigo == "05_GRUPOSEM" ? 1 : 0);
  }
}

// A view id names its file and nothing else.
TEST(ExportarVista, RefusesIdsThatAreNoFileName) {
  QTemporaryDir carpeta;
  for (const QString id : {"", " ", "..", "../fuera", "a/b", "a\\b", "c:x", "a*b", "v\nw"}) {
    SCOPED_TRACE(id.toStdString());
    QString error;
    VistaExportada v;
    v.IdVista = id;
    EXPECT_EQ(ExportarVista(carpeta.path(), v, error), "");
    EXPECT_TRUE(error.contains("no puede ser el nombre de un archivo"));
  }
  EXPECT_FALSE(QDir(carpeta.filePath("..")).exists("fuera.txt"));
}

// "Exportar..." writes the view on its first use, folder and all, in
// Windows-1252 with CR LF; a second export replaces the first; the file is
// opened with its program.
TEST_F(OpcionesMaestroTest, ViewExportWritesAWindows1252File) {
  auto v = Abrir("10");
  ASSERT_TRUE(v);
  SesionActual().NombreEmpresaActiva = QString::fromUtf8("Compañía 'Uno' [S.A.]");
  const QString carpeta = QDir(RutaApp()).filePath("Vistas");
  QDir(carpeta).removeRecursively();
  QPushButton* exportar = v->findChild<QPushButton*>("CmdExportarVista");
  ASSERT_TRUE(exportar && exportar->isVisible());
  v->Botones->cmdBD_Click(ComandoBarra::Editar);
  const QString textos[] = {"Ventas_ñ", "{Mes};[Año]", "", QString::fromUtf8("SELECT * -- 'ñ'\r\nFROM t WHERE x = '{X}';")};
  for (int i = 0; i < 4; ++i) v->campo(i).setTexto(textos[i]);
  for (int vez = 0; vez < 2; ++vez) {
    dialogos().openWith();
    exportar->click();
  }
  const QString ruta = QDir(carpeta).filePath("Ventas_ñ.txt");
  ASSERT_TRUE(QFile::exists(ruta));
  QProcess iconv;
  iconv.start("iconv", {"-f", "WINDOWS-1252", "-t", "UTF-8", ruta});
  ASSERT_TRUE(iconv.waitForFinished());
  const QString leido = QString::fromUtf8(iconv.readAllStandardOutput());
  EXPECT_TRUE(leido.startsWith("[IDVISTA]\r\nVentas_ñ\r\n[FINSECCION]\r\n\r\n[PARAMETROS]\r\n{Mes};[Año]\r\n[FINSECCION]\r\n"
                               "\r\n[BEFOREOPEN]\r\n\r\n[FINSECCION]\r\n\r\n[STRSQL]\r\nSELECT * -- 'ñ'\r\nFROM t WHERE x = "
                               "'{X}';\r\n[FINSECCION]\r\n\r\n\r\n[COMENTARIOS]\r\nExportado de: Compañía 'Uno' [S.A.]\r\n"))
      << leido.toStdString();
  EXPECT_EQ(leido.count("[IDVISTA]"), 1) << "the second export replaced the first";
  EXPECT_TRUE(leido.endsWith("[FINSECCION]\r\n"));
  QFile bruto(ruta);
  ASSERT_TRUE(bruto.open(QIODevice::ReadOnly));
  EXPECT_TRUE(bruto.readAll().contains("Ventas_\xf1")) << "one byte per character";
  v->Botones->cmdBD_Click(ComandoBarra::Cancelar);
}
