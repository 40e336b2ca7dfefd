// The application object: where definitions come from, what its events let
// the host decide, the cache of loaded definitions and the rights of the menu.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "libs/ZbtApp/BuscarDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/text/Resources.h"
#include "tests/support/ScriptedDialogs.h"

using namespace zbt::app;
using zbt::test::scriptedDialogs;

namespace {

// Search and current row share one cursor: buscarItem moves actual_ to the first row whose IdItem
// matches exactly, and actual() gives the row there, or null while actual_ is -1.
class MenuEnMemoria : public FilasMenu {
 public:
  std::vector<FilaLista> filas;
  int actual_ = -1;
  bool buscarItem(const QString& IdItem) override {
    for (size_t i = 0; i < filas.size(); ++i)
      if (filas[i].valor("IdItem").toString() == IdItem) {
        actual_ = int(i);
        return true;
      }
    // A failed search leaves actual_ alone, so actual() goes on giving the row found before.
    return false;
  }
  // The pointer goes into filas, so adding rows afterwards can leave it dangling.
  const FilaDatos* actual() const override { return actual_ < 0 ? nullptr : &filas[size_t(actual_)]; }
};

struct Aplicacion : ::testing::Test {
  QTemporaryDir dir;
  cAplicacion app;
  int busquedas = 0;
  QString respuesta;
  BuscarConfArgs ultima;

  // Puts the TMP001 resource into a temporary file, byte for byte, and plays the host that answers
  // BuscarConf with its path. The file is closed when f goes out of scope, before a test body
  // reads it.
  void SetUp() override {
    QByteArray bytes;
    ASSERT_TRUE(zbt::text::readResourceBytes("FORMS01", "TMP001", bytes));
    QFile f(dir.filePath("TMP001.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    respuesta = f.fileName();
    QObject::connect(&app, &cAplicacion::BuscarConf, [this](BuscarConfArgs& a) {
      ++busquedas;
      // The arguments are copied before FileName is filled in, so ultima holds what the
      // application asked, not the answer.
      ultima = a;
      // A null name is how the handler says that it found nothing for the code.
      a.FileName = a.CodForm == "TMP001" ? respuesta : QString();
    });
  }
  void TearDown() override { EXPECT_FALSE(scriptedDialogs().pending()); }
};

TEST_F(Aplicacion, LoadsOnceUntilRemoved) {
  QString item = "-1", prg, codigo = "TMP001";
  ASSERT_TRUE(app.AddForm(item, prg, codigo));
  ASSERT_TRUE(app.FormLoad());
  EXPECT_EQ(app.FormLoad()->CodForm, "TMP001");
  EXPECT_EQ(app.FormLoad()->Origen, 0);
  // Holding this pointer keeps the first definition alive after RemoveForm, so a new one cannot
  // land on the same address and the later EXPECT_NE means something.
  cFormularioPtr primero = app.FormLoad();
  ASSERT_TRUE(app.AddForm(item, prg, codigo));
  EXPECT_EQ(app.FormLoad(), primero);
  EXPECT_EQ(busquedas, 1);
  // The lower case code must remove the entry stored as TMP001.
  app.RemoveForm("tmp001");
  EXPECT_FALSE(app.FormLoad());
  ASSERT_TRUE(app.AddForm(item, prg, codigo));
  EXPECT_NE(app.FormLoad(), primero);
  EXPECT_EQ(busquedas, 2);
}

TEST_F(Aplicacion, TheHostCanRefuseOrFindNothing) {
  QString item = "-1", prg, codigo = "ZZ99";
  // The answer has to be queued before AddForm runs, because the message is raised inside that
  // call.
  scriptedDialogs().answer(zbt::ui::Answer::Ok, "El formulario << ZZ99 >> No esta definido");
  EXPECT_FALSE(app.AddForm(item, prg, codigo));
  EXPECT_FALSE(app.FormLoad());

  codigo = "TMP001";
  auto prev = QObject::connect(&app, &cAplicacion::FormPrev, [](FormPrevArgs& a) { a.Cancelar = true; });
  EXPECT_FALSE(app.AddForm(item, prg, codigo));
  EXPECT_FALSE(app.FormLoad());
  // Without this, the last refusal could come from FormPrev instead of the connection check.
  QObject::disconnect(prev);

  QObject::connect(&app, &cAplicacion::VerificarConexion, [](VerificarConexionArgs& a) { a.Cancel = true; });
  // The count is taken before the last try and compared afterwards, so lookups made by the earlier
  // steps do not matter.
  const int antes = busquedas;
  app.RemoveForm("TMP001");
  EXPECT_FALSE(app.AddForm(item, prg, codigo));
  EXPECT_EQ(busquedas, antes) << "nothing is looked for without a connection";
}

TEST_F(Aplicacion, MenuItemsGiveTheCodeTheTypeSwitchAndTheRights) {
  auto menu = std::make_shared<MenuEnMemoria>();
  menu->filas.push_back(FilaLista(QList<QPair<QString, QVariant>>{
      {"IdItem", "01.1.01"}, {"CodForm", "TMP001"}, {"DistinguirTE", 0}, {"PermitirAdd", 0},
      {"PermitirEdit", -1}, {"PermitirDelete", 0}, {"PermitirAddS", -1}, {"FiltroUF", "*"}}));
  app.setFormsRS(menu);
  // codigo starts empty and is filled in through the reference: AddForm finds row 01.1.01 in the
  // menu and takes its CodForm.
  QString item = "01.1.01", prg = "", codigo;
  ASSERT_TRUE(app.AddForm(item, prg, codigo));
  EXPECT_EQ(codigo, "TMP001");
  EXPECT_FALSE(ultima.DistinguirTipoEmp);
  cFormularioPtr f = app.FormLoad();
  // In the row 0 means no and -1 means yes. The plain Permitir columns go to the master section,
  // while PermitirAddS reaches the detail section.
  EXPECT_FALSE(f->SeccionM().PermitirADD);
  EXPECT_TRUE(f->SeccionM().PermitirEDIT);
  EXPECT_FALSE(f->SeccionM().PermitirDELETE);
  EXPECT_TRUE(f->SeccionD().PermitirADD);
  EXPECT_EQ(menu->actual()->valor("FiltroUF").toString(), "*") << "FormPrev handlers read the item's row";
}

TEST(BuscarDefinicion, SearchesFolderResourceTableThenNothing) {
  QTemporaryDir dir;
  LugaresDefinicion l;
  l.rutaApp = dir.path();
  QStringList pedidas;
  // Each name asked of the table is recorded, so the test can tell which searches got as far as
  // this last place.
  l.textoTabla = [&](const QString& nombre) {
    pedidas << nombre;
    return nombre == "C1215-2" ? QString::fromUtf8("[GENERAL]\r\nTitulo = Año\r\n[FINSECCION]") : QString();
  };
  // A ROOT user takes the folder Forms first; others never do.
  ASSERT_TRUE(QDir().mkpath(dir.filePath("Forms/12")));
  // An empty file is enough here, since what is checked is the path returned and not the content.
  QFile propio(dir.filePath("Forms/12/C1215.txt"));
  ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
  propio.close();
  l.usuario = "root";
  EXPECT_EQ(BuscarDefinicion("C1215", false, l), propio.fileName());
  l.usuario = "ANA";
  // Forms/12/C1215.txt is still there, yet this user gets the resource, copied to tmp under the
  // application folder.
  const QString recurso = BuscarDefinicion("C1215", false, l);
  EXPECT_EQ(recurso, dir.filePath("tmp/C1215.txt"));
  QFile copia(recurso);
  ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
  QByteArray original;
  ASSERT_TRUE(zbt::text::readResourceBytes("FORMS12", "C1215", original));
  EXPECT_EQ(copia.readAll(), original);
  EXPECT_TRUE(pedidas.isEmpty());
  // Per company type: no such resource, the definitions table has it.
  l.tipoEmpresa = 2;
  // With the type switch on, the name becomes the code, a dash and tipoEmpresa: C1215 and 2 give
  // C1215-2.
  const QString tabla = BuscarDefinicion("C1215", true, l);
  EXPECT_EQ(tabla, dir.filePath("tmp/C1215-2.txt"));
  QFile t(tabla);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  // The letter ñ is the single byte F1 in Windows-1252; in UTF-8 it would be the two bytes C3 B1
  // and this search would fail.
  EXPECT_TRUE(t.readAll().contains("A\xF1o")) << "written in Windows-1252";
  EXPECT_EQ(BuscarDefinicion("X0101", false, l), "");
  // C1215 is missing from the list because folder and resource had already answered for it.
  EXPECT_EQ(pedidas, QStringList({"C1215-2", "X0101"}));
}

}  // namespace
