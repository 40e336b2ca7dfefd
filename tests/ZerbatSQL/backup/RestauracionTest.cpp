// The backup folder and its restore: a backup zipped, unzipped and restored
// under a new name gives the same base tables; the levels of the tables come
// out in the order their foreign keys ask and end on cycles; the name typed
// is checked; a connection lost midway is named in the log.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "PruebaRespaldo.h"
#include "ZerbatSQL/backup/ZbtBackUP.h"
#include "ZerbatSQL/backup/ZbtRestore.h"
#include "libs/ZbtBasic/ZbtZip.h"

using zbt::ui::Answer;

namespace {

const QChar kSep(0x00AC);

class Restauracion : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("rest"); }
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    Preparar(ed_, zbt::test::FilasMuestra());
    nueva_ = zbt::test::uniqueName(QStringLiteral("restaurada"));
  }
  void TearDown() override {
    if (sql_)
      for (const QString& base : QStringList{nueva_} + otras_) sql_->exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(base));
    SesionEmpresa::TearDown();
  }
  // The script of a backup folder, read or written whole.
  static QString Script(const QString& carpeta) {
    QFile f(QDir(carpeta).filePath(ZbtBackUP::NombreScript()));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  static void Script(const QString& carpeta, const QString& texto) {
    QFile f(QDir(carpeta).filePath(ZbtBackUP::NombreScript()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
  }
  // The backup folder of the session's database, written under the test's folder.
  QString Respaldar(QStringList* avisos = nullptr) {
    ZbtBackUP bk;
    bk.RutaBackUPs = carpeta_.filePath(QStringLiteral("BackUPs")) + u'/';
    bk.NombreBK = QStringLiteral("copia");
    bk.ED = &ed_;
    if (avisos) QObject::connect(&bk, &ZbtBackUP::MsgStatus, [avisos](const QString& m) { *avisos << m; });
    bk.dbBackup(true, true, true, true, true, true, true);
    EXPECT_TRUE(bk.CodigoError().isEmpty()) << bk.DescripcionError().toStdString();
    return bk.Carpeta();
  }
  // Restores the script of a folder into the name given; the log shown is answered.
  QString Restaurar(const QString& carpeta, QString nombre, ZbtRestore& r) {
    QString ruta = QDir(carpeta).filePath(ZbtBackUP::NombreScript());
    bool xml = false, crear = true, datos = true, si = true, a = si, b = si, c = si, d = si, e = si;
    r.ED = &ed_;
    r.Restore(ruta, xml, nombre, crear, datos, a, b, c, d, e);
    return nombre;
  }
  QString nueva_;
  QStringList otras_;  // more databases a test restores into
};

// Backup, zip (python's zipfile checks it), unzip, restore under a new name:
// the same base tables, and the session's environment still on its database.
TEST_F(Restauracion, CopiaComprimidaYRestauradaEsIgual) {
  QStringList avisos;
  const QString carpeta = Respaldar(&avisos);
  EXPECT_TRUE(avisos.contains(QStringLiteral("#000") + kSep + QStringLiteral("Respaldando TABLAS")));
  EXPECT_TRUE(std::any_of(avisos.begin(), avisos.end(), [](const QString& m) {
    return m.startsWith(QStringLiteral("#002")) && m.endsWith(kSep + QStringLiteral("muestra"));
  }));
  const QString zip = carpeta + QStringLiteral(".zip");
  ASSERT_TRUE(zbt::basic::ZbtZip().Comprimir(carpeta, {}, zip));
  const QString destino = carpeta_.filePath(QStringLiteral("descomprimida"));
  QProcess py;
  py.start(QStringLiteral("python3"),
           {QStringLiteral("-c"), QStringLiteral("import sys, zipfile\nz = zipfile.ZipFile(sys.argv[1])\n"
                                                 "assert z.testzip() is None\nz.extractall(sys.argv[2])"),
            zip, destino});
  ASSERT_TRUE(py.waitForFinished(60000));
  ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();

  ZbtRestore r;
  dialogos().closeText();
  EXPECT_EQ(Restaurar(destino, nueva_, r), nueva_);
  const QStringList tablas = zbt::test::TablasBase(*sql_, db_->name());
  EXPECT_EQ(zbt::test::TablasBase(*sql_, nueva_), tablas);
  EXPECT_EQ(zbt::test::volcadoComparable(*server_, nueva_, tablas), zbt::test::volcadoComparable(*server_, db_->name(), tablas));
  EXPECT_EQ(ed_.BaseDatosActiva(), db_->name());
  EXPECT_EQ(ValorSesion(QStringLiteral("SELECT DATABASE()")), db_->name());
}

// A statement of rows the server refuses is sent again row by row: the log
// names the row refused, also when its text carries the marker the data
// environment lets pass, and every other row goes in whole, across
// statements of several rows of more than half a megabyte each.
TEST_F(Restauracion, FilaRechazadaSeNombraYLasDemasEntran) {
  Preparar(ed_, {QStringLiteral("CREATE TABLE grande (id int NOT NULL, clave int NOT NULL, texto longtext, datos longblob, "
                                "PRIMARY KEY (id)) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4"),
                 QStringLiteral("INSERT INTO grande SELECT seq, IF(seq = 9, 3, seq), CONCAT(IF(seq = 9, '/*IGNOREERROR*/ ', ''), "
                                "REPEAT(CONCAT('ñ\\''\"', seq, '\r\n漢;--{X}[X]\r'), 15000)), "
                                "REPEAT(UNHEX('00FF275C0D0A1A'), 20000 + seq) FROM seq_1_to_12")});
  const QString carpeta = Respaldar();
  // In the restored definition the key is a column whose values repeat in row 9.
  QFile script(QDir(carpeta).filePath(ZbtBackUP::NombreScript()));
  ASSERT_TRUE(script.open(QIODevice::ReadOnly));
  QString texto = QString::fromUtf8(script.readAll());
  script.close();
  const qsizetype desde = texto.indexOf(QStringLiteral("CREATE TABLE `grande`"));
  const qsizetype llave = texto.indexOf(QStringLiteral("PRIMARY KEY (`id`)"), desde);
  ASSERT_GT(desde, 0);
  ASSERT_GT(llave, desde);
  texto.replace(llave, 18, QStringLiteral("PRIMARY KEY (`clave`)"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
  script.write(texto.toUtf8());
  script.close();

  ZbtRestore r;
  dialogos().closeText(QStringLiteral("# Registro: 9 de 12"));
  Restaurar(carpeta, nueva_, r);
  EXPECT_TRUE(r.Log().contains(QStringLiteral("Entrada duplicada '3'"))) << r.Log().left(3000).toStdString();
  const QString filas = QStringLiteral("SELECT id, MD5(texto), MD5(datos), LENGTH(texto) FROM `%1`.grande %2 ORDER BY id");
  const QStringList esperadas = sql_->rows(filas.arg(db_->name(), QStringLiteral("WHERE id <> 9")));
  EXPECT_EQ(sql_->rows(filas.arg(nueva_, QString())), esperadas);
  const QStringList tablas = {QStringLiteral("muestra")};
  EXPECT_EQ(zbt::test::volcadoComparable(*server_, nueva_, tablas), zbt::test::volcadoComparable(*server_, db_->name(), tablas));
}

// The name typed goes into CREATE DATABASE and USE only when it is a plain
// name; an existing database asks for another, and the same name in other
// letters is refused.
TEST_F(Restauracion, ElNombreSeRevisa) {
  const QString carpeta = Respaldar();
  struct Caso {
    QString nombre;
    std::function<void()> respuestas;
  };
  const Caso casos[] = {
      {QStringLiteral("x`; DROP DATABASE mysql; --"),
       [&] { dialogos().answer(Answer::Ok, QStringLiteral("El nombre digitado no es válido")); }},
      {db_->name(),
       [&] {
         dialogos().answer(Answer::Yes, QStringLiteral("Ya existe una Base de Datos con el nombre "));
         dialogos().type(db_->name().toUpper(), QStringLiteral("Digite un nombre para la Base de Datos"));
         dialogos().answer(Answer::Ok, QStringLiteral("El nombre digitado no es válido"));
       }},
      {db_->name(), [&] { dialogos().answer(Answer::No, QStringLiteral("¿Desea digitar un Nombre nuevo?")); }},
  };
  // The databases these names could touch (other suites make and drop their
  // own scratch databases on the same server meanwhile).
  const QString listar = QStringLiteral("SHOW DATABASES WHERE `Database` = 'mysql' OR `Database` LIKE 'x%' OR "
                                        "`Database` LIKE '%1%'")
                             .arg(db_->name());
  const QString bases = sql_->rows(listar).join(u',');
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre.toStdString());
    c.respuestas();
    ZbtRestore r;
    Restaurar(carpeta, c.nombre, r);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(sql_->rows(listar).join(u','), bases);
  }
  // Empty: the name of the backup is proposed; a new one typed is used.
  dialogos().type(nueva_, QStringLiteral("Es necesario un nombre para la Base de Datos"));
  dialogos().closeText();
  ZbtRestore r;
  EXPECT_EQ(Restaurar(carpeta, QString(), r), nueva_);
  EXPECT_EQ(dialogos().prompts().at(dialogos().prompts().size() - 2).defaultValue, db_->name());
  EXPECT_EQ(sql_->scalar(QStringLiteral("SELECT nombre FROM `%1`.muestra WHERE id = 1").arg(nueva_)),
            QStringLiteral("ñandú 漢字 テスト"));
}

// A server that keeps letter case in table names is refused, naming the
// setting, before the restore makes anything there (its name typed in
// capitals would there be another database than the one the program reads).
TEST_F(Restauracion, UnServidorQueDistingueMayusculasSeRechazaSinCrearNada) {
  ZBT_REQUIRE_SERVIDOR_MAYUSCULAS(mayusculas);
  const QString carpeta = Respaldar();
  zbt::ado::ZbtADO otro;
  ASSERT_TRUE(zbt::test::Conectar(otro, mayusculas, QString())) << otro.LastErrorDesc().toStdString();
  zbt::test::TestConnection raiz(mayusculas);
  ASSERT_TRUE(raiz.ok()) << raiz.error().toStdString();
  const QString nombre = nueva_.toUpper();
  ZbtRestore r;
  r.ED = &otro;
  QString ruta = QDir(carpeta).filePath(ZbtBackUP::NombreScript()), pedido = nombre;
  bool xml = false, crear = true, datos = true, a = true, b = true, c = true, d = true, e = true;
  dialogos().answer(Answer::Ok, QStringLiteral("(lower_case_table_names = 0)"));
  r.Restore(ruta, xml, pedido, crear, datos, a, b, c, d, e);
  EXPECT_FALSE(dialogos().pending());
  EXPECT_EQ(raiz.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE LOWER(SCHEMA_NAME) = LOWER('%1')")
                            .arg(nombre)),
            QStringLiteral("0"));
  raiz.exec(QStringLiteral("DROP DATABASE IF EXISTS `%1`").arg(nombre));
}

// The marks the restore reads a backup's script by, held in a table's
// comments and default value (in any letter case, beside quotes and line
// breaks): the table and its rows come back exactly as they were, and so do
// the tables after it. A backup written by an older program, which kept the
// marks as they were, is read the same; a table whose definition cannot be
// found is named in the log, never passed over.
TEST_F(Restauracion, MarcasDelFormatoEnComentariosNoSeConfunden) {
  Preparar(ed_, {QStringLiteral("CREATE TABLE aa_marcas (id int NOT NULL COMMENT '[FINSECCION] #FILE = muestra.DAT', "
                                "nota varchar(120) DEFAULT '[finseccion]\r\n#  DEFINICION DE TABLAS TEMPORALES' "
                                "COMMENT 'CREATE TABLE `muestra` (x int); -- it''s \\ [X] {X}', PRIMARY KEY (id)) "
                                "ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COMMENT='#FILE = aa_marcas.DAT\r\n[FINSECCION]'"),
                 QStringLiteral("INSERT INTO aa_marcas VALUES (1, 'uno [FINSECCION]\r\n#FILE = aa_marcas.DAT'), (2, DEFAULT)")});
  const QString carpeta = Respaldar();
  const QStringList tablas = {QStringLiteral("aa_marcas"), QStringLiteral("muestra")};
  const QByteArray original = zbt::test::volcadoComparable(*server_, db_->name(), tablas);
  const QString escrito = Script(carpeta);
  QString antiguo = escrito;
  for (const char* marca : {"[FINSECCION]", "[finseccion]", "#FILE = ", "#  DEFINICION DE TABLAS", "CREATE TABLE `"}) {
    QString m = QLatin1String(marca);
    antiguo.replace(m.left(m.size() - 1) + u'\\' + m.right(1), m);
  }
  ASSERT_NE(antiguo, escrito) << "the marks inside the definition are written escaped";
  QString incompleto = antiguo;
  incompleto.remove(QStringLiteral("#FILE = aa_marcas.DAT\r\n"));
  const struct {
    QString script;
    QString aviso;  // what the log must say; empty: the log tells of no table left out
  } casos[] = {
      {escrito, {}},
      {antiguo, {}},
      {incompleto, QStringLiteral("# Tablas del índice sin su definición en el respaldo, no restauradas: aa_marcas")},
  };
  for (const auto& c : casos) {
    const QString base = zbt::test::uniqueName(QStringLiteral("marcas"));
    otras_ << base;
    Script(carpeta, c.script);
    ZbtRestore r;
    dialogos().closeText();
    Restaurar(carpeta, base, r);
    SCOPED_TRACE(r.Log().toStdString());
    EXPECT_FALSE(r.Log().contains(QStringLiteral("# Ocurrió un error")));
    if (c.aviso.isEmpty()) {
      EXPECT_FALSE(r.Log().contains(QStringLiteral("sin su definición")));
      EXPECT_EQ(zbt::test::volcadoComparable(*server_, base, tablas), original);
    } else {
      EXPECT_TRUE(r.Log().contains(c.aviso));
      EXPECT_EQ(zbt::test::volcadoComparable(*server_, base, {QStringLiteral("muestra")}),
                zbt::test::volcadoComparable(*server_, db_->name(), {QStringLiteral("muestra")}));
    }
  }
}

// A mark in a name cannot be escaped: the backup stops before writing its
// script and says which table holds it.
TEST_F(Restauracion, UnaMarcaEnUnNombreDetieneElRespaldo) {
  Preparar(ed_, {QStringLiteral("CREATE TABLE raro (`[FinSeccion]` int)")});
  ZbtBackUP bk;
  bk.RutaBackUPs = carpeta_.filePath(QStringLiteral("BackUPs")) + u'/';
  bk.NombreBK = QStringLiteral("copia");
  bk.ED = &ed_;
  bk.dbBackup(true, true, true, true, true, true, true);
  EXPECT_EQ(bk.CodigoError(), QStringLiteral("ERROR"));
  EXPECT_TRUE(bk.DescripcionError().contains(QStringLiteral("raro"))) << bk.DescripcionError().toStdString();
  EXPECT_TRUE(bk.DescripcionError().contains(QStringLiteral("[FINSECCION]"))) << bk.DescripcionError().toStdString();
  EXPECT_FALSE(QFileInfo::exists(QDir(bk.Carpeta()).filePath(ZbtBackUP::NombreScript())));
}

// C,B,A and A,B,C with B referring to C and A to B; a cycle; a table
// referring to itself; one referring to a table the backup lacks.
TEST(NivelesRestauracion, OrdenesCiclosYAutorreferencias) {
  struct Caso {
    QStringList orden;
    QMultiHash<QString, QString> referencias;
    QString niveles;  // name:level, in index order
    QStringList enCiclo;
    QStringList avisos;  // the stage and count messages, in order
  };
  const QMultiHash<QString, QString> cadena = {{"b", "c"}, {"a", "b"}};
  const Caso casos[] = {
      {{"c", "b", "a"}, cadena, "c:1 b:2 a:2", {},
       {"#000¬Clasificando Nivel 1", "#001¬3", "#000¬Clasificando Nivel 2", "#001¬2"}},
      {{"a", "b", "c"}, cadena, "a:3 b:2 c:1", {},
       {"#000¬Clasificando Nivel 1", "#001¬3", "#000¬Clasificando Nivel 2", "#001¬2", "#000¬Clasificando Nivel 3",
        "#001¬1"}},
      {{"x", "y", "z"}, {{"x", "y"}, {"y", "x"}, {"z", "x"}}, "x:3 y:3 z:3", {"x", "y", "z"},
       {"#000¬Clasificando Nivel 1", "#001¬3", "#000¬Clasificando Nivel 2", "#001¬3"}},
      {{"s", "h"}, {{"s", "s"}, {"h", "fuera"}}, "s:2 h:2", {},
       {"#000¬Clasificando Nivel 1", "#001¬2", "#000¬Clasificando Nivel 2", "#001¬2"}},
      {{"p", "q"}, {}, "p:1 q:1", {}, {"#000¬Clasificando Nivel 1", "#001¬2", "#000¬Clasificando Nivel 2", "#001¬0"}},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.orden.join(u',').toStdString());
    std::vector<TablaPtr> lista;
    Tablas conRefs;
    for (const QString& n : c.orden) {
      QString def = QStringLiteral("CREATE TABLE `%1` (\n  `id` int(11) NOT NULL,\n  `ref` int(11) DEFAULT NULL,\n"
                                   "  PRIMARY KEY (`id`)").arg(n);
      for (const QString& a : c.referencias.values(n))
        def += QStringLiteral(",\n  CONSTRAINT `fk_%1_%2` FOREIGN KEY (`ref`) REFERENCES `%2` (`id`)").arg(n, a);
      def += QStringLiteral("\n) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
      TablaPtr t = conRefs.Add(n, def);
      ASSERT_TRUE(t);
      lista.push_back(t);
    }
    QStringList avisos;
    const Clasificacion r = ClasificarNiveles(lista, [&](const QString& m) {
      if (!m.startsWith(QStringLiteral("#002"))) avisos << m;
    });
    QStringList niveles;
    for (const TablaPtr& t : lista) niveles << QStringLiteral("%1:%2").arg(t->Nombre()).arg(t->NIVEL);
    EXPECT_EQ(niveles.join(u' '), c.niveles);
    EXPECT_EQ(r.EnCiclo, c.enCiclo);
    EXPECT_EQ(avisos, c.avisos);
  }
}

// A connection lost in the middle of the rows stops the restore; the log
// names the failure and the database left incomplete.
TEST_F(Restauracion, ConexionPerdidaSeNombraEnElLog) {
  const QString carpeta = Respaldar();
  ZbtRestore r;
  bool matado = false, creando = false;
  QObject::connect(&r, &ZbtRestore::MsgStatus, [&](const QString& m) {
    creando = creando || m == QStringLiteral("#000") + kSep + QStringLiteral("Restaurando Tablas");
    if (matado || !creando || !m.startsWith(QStringLiteral("#002")) || !m.endsWith(QStringLiteral(" - muestra"))) return;
    const auto id = sql_->scalar(QStringLiteral("SELECT ID FROM information_schema.PROCESSLIST WHERE DB = '%1'").arg(nueva_));
    ASSERT_TRUE(id);
    matado = sql_->exec(QStringLiteral("KILL %1").arg(*id));
  });
  dialogos().closeText(QStringLiteral("# La restauración se detuvo"));
  Restaurar(carpeta, nueva_, r);
  EXPECT_TRUE(matado);
  EXPECT_TRUE(r.Log().contains(QStringLiteral("# Ocurrió un error creando la tabla: muestra"))) << r.Log().toStdString();
  EXPECT_TRUE(r.Log().contains(QStringLiteral("# La Base de Datos %1 quedó incompleta").arg(nueva_))) << r.Log().toStdString();
  EXPECT_EQ(ed_.BaseDatosActiva(), db_->name());
}

}  // namespace
