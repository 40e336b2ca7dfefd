// The backup window, offscreen through the scripted dialogs: its pages,
// the progress protocol on its labels, the generate command's name, its
// questions and its archive, and the restore page end to end.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "PruebaRespaldo.h"
#include "ZerbatSQL/backup/FrmBackUP.h"
#include "ZerbatSQL/backup/RegistroBackup.h"
#include "ZerbatSQL/backup/ZbtBackUP.h"

using zbt::ui::Answer;

namespace {

// Fixture for the window tests: a company session whose database gets the sample rows, with the
// backup windows registered so that Abrir can create them by class name. Tests script the dialog
// answers first, then click, because a click runs the whole backup or restore before it returns.
class VentanaBackUP : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("frmbk"); }
  // A fatal assertion in the base SetUp only leaves that function, so the outcome is checked here;
  // without the check, Preparar would run on a session that was never set up.
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Preparar(ed_, zbt::test::FilasMuestra());
    RegistrarVentanasBackup();
    // Backing up and restoring the whole company is for the highest level.
    SesionActual().NivelUsuario = 5;
  }
  // The caller owns the window, which is destroyed with the returned pointer. The action and paths
  // are passed as Qt properties, since the window is created from its class name alone.
  std::unique_ptr<FrmBackUP> Abrir(const QString& clase, const QString& accion) {
    auto* w = qobject_cast<FrmBackUP*>(CrearVentana(clase, ContextoDeSesion()));
    EXPECT_TRUE(w);
    w->setProperty("FileNameBD", QStringLiteral("empresa"));
    w->setProperty("Accion", accion);
    w->setProperty("RutaAppAT", carpeta_.filePath(QStringLiteral("app")));
    // The clock is frozen because the proposed archive name is built from it; the generate test
    // compares that name exactly.
    w->Ahora = [] { return QDateTime(QDate(2017, 3, 1), QTime(9, 5, 7)); };
    return std::unique_ptr<FrmBackUP>(w);
  }
  QString Ruta(const QString& n) const { return carpeta_.filePath(n); }
};

TEST_F(VentanaBackUP, RestoreMuestraSoloSuPagina) {
  using Caso = std::pair<QString, bool>;
  // The match on the action is case-sensitive: only the upper-case word opens the restore page,
  // while the lower-case one and an empty action both give the backup page.
  for (const auto& [accion, restaurar] : {Caso{QStringLiteral("RESTAURAR"), true}, Caso{QStringLiteral("restaurar"), false},
                                          Caso{QString(), false}}) {
    auto w = Abrir(QStringLiteral("FrmBackUP"), accion);
    EXPECT_EQ(w->Fichas->isTabVisible(0), !restaurar) << accion.toStdString();
    EXPECT_EQ(w->Fichas->isTabVisible(1), restaurar) << accion.toStdString();
  }
}

TEST(ProgresoBackUP, ElProtocoloEnLasEtiquetas) {
  QLabel etapa, objeto(QStringLiteral("..")), status;
  QProgressBar barra;
  const ProgresoPagina p{&etapa, &objeto, &barra, &status};
  struct Paso {
    QString msg;
    QString etapa, objeto, status;
    int maximo, valor;
  };
  // The rows are cumulative: the widgets are never reset, so each row states everything showing
  // after its message, including what earlier ones left. After #001¬25 sets the maximum, #002¬7
  // reads "7 de 25" and, carrying no name, keeps "clientes". A bare #001 counts as one. #001¬0
  // shows "0 de 0" but holds the maximum at 1, as a QProgressBar with a range of 0 to 0 turns into
  // a busy indicator. Text without a code goes to the status label alone, whatever punctuation it
  // holds.
  const Paso pasos[] = {
      {QStringLiteral("#000¬Restaurando Tablas"), "Restaurando Tablas", "..", "", 100, 0},
      {QStringLiteral("#001¬25"), "Restaurando Tablas", "..", "1 de 25", 25, 1},
      {QStringLiteral("#002¬3¬clientes"), "Restaurando Tablas", "clientes", "3 de 25", 25, 3},
      {QStringLiteral("#002¬7"), "Restaurando Tablas", "clientes", "7 de 25", 25, 7},
      {QStringLiteral("#001"), "Restaurando Tablas", "clientes", "1 de 1", 1, 1},
      {QStringLiteral("#001¬0"), "Restaurando Tablas", "clientes", "0 de 0", 1, 0},
      {QStringLiteral("Insertando; {X} [X] -- 'x'"), "Restaurando Tablas", "clientes", "Insertando; {X} [X] -- 'x'", 1, 0},
  };
  for (const Paso& s : pasos) {
    SCOPED_TRACE(s.msg.toStdString());
    MostrarProgreso(s.msg, p);
    EXPECT_EQ(etapa.text(), s.etapa);
    EXPECT_EQ(objeto.text(), s.objeto);
    EXPECT_EQ(status.text(), s.status);
    EXPECT_EQ(barra.maximum(), s.maximo);
    EXPECT_EQ(barra.value(), s.valor);
  }
}

// The name proposed, a file already there asked again, "Comprimir" off
// keeping the loose files, the archive with the folder beside it as the
// window opens and without it when "Borrar Archivos" is ticked, and an
// archive the folder cannot take.
TEST_F(VentanaBackUP, GenerarNombraPreguntaYComprime) {
  auto w = Abrir(QStringLiteral("DialogoBackUP"), QString());
  ASSERT_TRUE(w->Fichas->isTabVisible(0));
  const QString existente = Ruta(QStringLiteral("existente.zip"));
  {
    // The inner block closes the file, so its contents are on disk before the window looks at it.
    QFile f(existente);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no tocar");
  }
  // Answers are queued in the order the window asks: a taken name, the refusal, then a free name.
  dialogos().savePath(existente);
  dialogos().answer(Answer::Ok, QStringLiteral("Ya existe otro archivo con el mismo nombre, por favor elija otro nombre."));
  dialogos().savePath(Ruta(QStringLiteral("suelta.zip")));
  w->ChkComprimir->setChecked(false);
  w->CmdGenerar->click();
  // The date parts carry no leading zeros: 1 March 2017 at 09:05:07 becomes _1_3_2017_9_5_7. The
  // folder comes from RutaAppAT and FileNameBD as set in Abrir.
  const QString propuesto = QDir(carpeta_.filePath(QStringLiteral("app/BackUPs/empresa")))
                                .filePath(db_->name() + QStringLiteral("_1_3_2017_9_5_7.zip"));
  // Fatal, because the lines below index the first three prompts.
  ASSERT_GE(dialogos().prompts().size(), 3);
  EXPECT_EQ(dialogos().prompts()[0].defaultValue, propuesto);
  EXPECT_EQ(dialogos().prompts()[1].title, QStringLiteral("Ya existe el archivo"));
  // After a refusal the window proposes its own name again, not the one just rejected.
  EXPECT_EQ(dialogos().prompts()[2].defaultValue, propuesto);
  QFile f(existente);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("no tocar"));
  // The loose files go in a folder named after the chosen archive without its extension, so
  // suelta.zip gives suelta/.
  for (const QString& n : {ZbtBackUP::NombreScript(), ZbtBackUP::NombreIndice(), QStringLiteral("muestra.DAT")})
    EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("suelta/") + n))) << n.toStdString();
  EXPECT_FALSE(QFile::exists(Ruta(QStringLiteral("suelta.zip"))));
  EXPECT_TRUE(w->Progreso1.Status->text().startsWith(QStringLiteral("Tiempo transcurrido haciendo BackUP: ")));

  // As the window opens: the archive, and the folder the restore reads beside it.
  w->ChkComprimir->setChecked(true);
  EXPECT_FALSE(w->ChkBorrarArchivos->isChecked());
  dialogos().savePath(Ruta(QStringLiteral("completa.zip")));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  w->CmdGenerar->click();
  EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("completa.zip"))));
  EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("completa/") + ZbtBackUP::NombreScript())));
  // With no deletion to follow, compressing remains the last stage shown.
  EXPECT_EQ(w->Progreso1.Etapa->text(), QStringLiteral("Comprimiendo..."));

  // "Borrar Archivos" ticked leaves the archive alone.
  QTest::mouseClick(w->ChkBorrarArchivos, Qt::LeftButton, {}, QPoint(5, w->ChkBorrarArchivos->height() / 2));
  // The click lands near the left edge, on the box itself. The check is fatal because the rest of
  // the test depends on the option being on.
  ASSERT_TRUE(w->ChkBorrarArchivos->isChecked());
  dialogos().savePath(Ruta(QStringLiteral("sola.zip")));
  dialogos().answer(Answer::Ok, QStringLiteral("Proceso terminado"));
  w->CmdGenerar->click();
  EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("sola.zip"))));
  EXPECT_FALSE(QFileInfo::exists(Ruta(QStringLiteral("sola"))));
  EXPECT_EQ(w->Progreso1.Etapa->text(), QStringLiteral("Borrando Archivos..."));
  EXPECT_TRUE(w->Progreso1.Status->text().startsWith(QStringLiteral("Tiempo transcurrido compactando...: ")));

  // A folder stands where the archive would go.
  ASSERT_TRUE(QDir().mkpath(Ruta(QStringLiteral("bloqueada.zip"))));
  // Only one path is scripted, so a folder with that name does not raise the question about an
  // existing file; the failure comes later, when compressing.
  dialogos().savePath(Ruta(QStringLiteral("bloqueada.zip")));
  dialogos().answer(Answer::Ok, QStringLiteral("Ocurrio un intentando Comprimir el BackUP"));
  w->CmdGenerar->click();
  // "Borrar Archivos" is still ticked here, yet the loose files survive: when the archive fails
  // they are the only copy of the backup.
  EXPECT_TRUE(QFile::exists(Ruta(QStringLiteral("bloqueada/muestra.DAT"))));

  // Screenshots are saved only when the variable names a folder; ordinary runs skip this.
  if (const QByteArray capturas = qgetenv("ZBT_CAPTURAS"); !capturas.isEmpty())
    w->grab().save(QDir(QString::fromLocal8Bit(capturas)).filePath(QStringLiteral("backup_generar.png")));
}

// The restore page: a missing file refused at each door, then a backup
// chosen and restored under the name typed.
TEST_F(VentanaBackUP, RestaurarDesdeLaPagina) {
  // The backup to restore is made directly with ZbtBackUP, so this test does not depend on the
  // generate page.
  ZbtBackUP bk;
  bk.RutaBackUPs = Ruta(QStringLiteral("bk/"));
  bk.NombreBK = QStringLiteral("c");
  bk.ED = &ed_;
  bk.dbBackup(true, true, true, true, true, true, true);
  // dbBackup reports failure through its error code, and without a script there would be nothing
  // to restore.
  ASSERT_TRUE(bk.CodigoError().isEmpty()) << bk.DescripcionError().toStdString();
  const QString script = QDir(bk.Carpeta()).filePath(ZbtBackUP::NombreScript());

  auto w = Abrir(QStringLiteral("FrmBackUP"), QStringLiteral("RESTAURAR"));
  // The two refusals are worded differently, which shows which check answered: this one guards a
  // path already in the box when restoring, the next a path picked with the open button.
  w->TxtFileName->setText(Ruta(QStringLiteral("no/Script.sql")));
  dialogos().answer(Answer::Ok, QStringLiteral("El archivo ha sido movido o borrado"));
  w->ChameleonBtn2->click();
  dialogos().openPath(Ruta(QStringLiteral("no/hay.sql")));
  dialogos().answer(Answer::Ok, QStringLiteral("El archivo ha sido borrado o movido"));
  w->cmdAbrir->click();
  dialogos().openPath(script);
  w->cmdAbrir->click();
  EXPECT_EQ(w->TxtFileName->text(), script);

  // The restore creates a real database on the server, so its name must not collide with an
  // existing one.
  const QString nueva = zbt::test::uniqueName(QStringLiteral("desdeventana"));
  dialogos().type(nueva, QStringLiteral("Es necesario un nombre para la Base de Datos"));
  dialogos().closeText();
  w->ChameleonBtn2->click();
  // The count is read from the server under the qualified name, so it proves the rows arrived
  // whatever the window displays.
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT COUNT(*) FROM `%1`.muestra").arg(nueva)), QStringLiteral("5"));
  EXPECT_EQ(w->Progreso2.Etapa->text(), QStringLiteral("Restaurando Tablas"));
  if (const QByteArray capturas = qgetenv("ZBT_CAPTURAS"); !capturas.isEmpty())
    w->grab().save(QDir(QString::fromLocal8Bit(capturas)).filePath(QStringLiteral("backup_restaurar.png")));
  // This test drops its own database. The checks after the restore are non-fatal, so a failed one
  // still lets execution reach this line.
  sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nueva));
}

}  // namespace
