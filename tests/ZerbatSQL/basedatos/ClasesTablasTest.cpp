// The program's table of who writes what: every table of the schema text,
// and every table a new company has, is classed exactly once; the tables
// holding SQL and the steering tables the levels write in part are guarded,
// their guards generated from one body into the objects text.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

#include "CompanyDatabase.h"
#include "TestDatabase.h"
#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/ObjetosBaseDatos.h"
#include "ZerbatSQL/basedatos/RevisionEmpresa.h"
#include "ZerbatSQL/basedatos/TextosBaseDatos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

using namespace zbt::test;

TEST(ClasesTablas, CadaTablaDelEsquemaTieneUnaClaseYSoloUna) {
  static const QRegularExpression crear(QStringLiteral("CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?`?(\\w+)`?"),
                                        QRegularExpression::CaseInsensitiveOption);
  QSet<QString> esquema;
  for (auto m = crear.globalMatch(leerTexto(kEsquema)); m.hasNext();) esquema.insert(m.next().captured(1).toLower());
  ASSERT_GT(esquema.size(), 100);
  QSet<QString> clasificadas;
  for (const ClaseTabla& c : ClasesTablas()) {
    const QString t = QLatin1String(c.tabla);
    EXPECT_FALSE(clasificadas.contains(t)) << "twice: " << c.tabla;
    clasificadas.insert(t);
    EXPECT_EQ(t, t.toLower()) << c.tabla;
    // A line that lets the levels write some rows names them; a column
    // hidden from them is a column of its table.
    EXPECT_EQ(c.escritura == EscrituraTabla::Filas, c.filas != nullptr) << c.tabla;
    if (c.columnaOculta)
      EXPECT_TRUE(SentenciaTablaEsquema(t).contains(QStringLiteral("`%1`").arg(QLatin1String(c.columnaOculta)))) << c.tabla;
    // The tables holding SQL are written only with an own password.
    if (c.sentencias) EXPECT_EQ(c.escritura, EscrituraTabla::Propia) << c.tabla;
  }
  for (const QString& t : esquema) EXPECT_TRUE(clasificadas.contains(t)) << "no class: " << t.toStdString();
}

// Every guarded table gets its three guards in the objects text, from the
// one body, and no other text of the program makes them again.
TEST(ClasesTablas, LasGuardiasSalenDeLaTablaDeClases) {
  QMap<QString, int> guardias;
  for (const ObjetoDelTexto& o : ObjetosDelPrograma()) {
    if (o.clase == QLatin1String("TRIGGER")) ++guardias[o.nombre];
    // The hand-written guard of usuarios reads the same shared accounts.
    if (o.nombre == QLatin1String("tri_usuarios_bu"))
      EXPECT_TRUE(o.texto.contains(CondicionCuentaCompartida())) << o.texto.toStdString();
  }
  const QStringList guardadas = TablasGuardadas();
  ASSERT_FALSE(guardadas.isEmpty());
  for (const QString& t : TablasConSentencias()) EXPECT_TRUE(guardadas.contains(t)) << t.toStdString();
  for (const QString& t : guardadas)
    for (const char* s : {"bi", "bu", "bd"})
      EXPECT_EQ(guardias.value(QStringLiteral("tri_%1_%2").arg(t, QLatin1String(s))), 1) << t.toStdString() << " " << s;
  EXPECT_TRUE(leerTexto(kObjetos).contains(QStringLiteral("'Nivel0', 'Nivel1', 'Nivel2', 'Nivel3', 'Invitado'")));
}

// A company as the program makes it (every text run): each of its tables has
// a class; its views are read by the levels and need none.
TEST(ClasesTablas, CadaTablaDeUnaEmpresaNuevaTieneClase) {
  ZBT_REQUIRE_COMPANY(db, QStringLiteral("cla"));
  TestConnection c(db.server(), db.name());
  const QStringList tablas =
      c.rows("SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE() AND TABLE_TYPE = 'BASE TABLE'");
  ASSERT_GT(tablas.size(), 100);
  for (const QString& t : tablas) EXPECT_TRUE(ClaseDeTabla(t).has_value()) << "no class: " << t.toStdString();
}

// An administrator's check of the steering tables' foreign keys that cannot
// read the catalogue (the connection gone) says it checked nothing, in
// place of saying nothing as if all were in order.
TEST(ClasesTablas, LaRevisionQueNoLeeLasClavesForaneasLoDice) {
  zbt::ado::ZbtADO sinConexion;
  const QStringList avisos = QuitarClavesAjenasDeTablasDeGobierno(sinConexion, QStringLiteral("zerbatdemo"));
  ASSERT_EQ(avisos.size(), 1);
  EXPECT_TRUE(avisos.first().contains(QString::fromUtf8("No se pudieron leer las claves foráneas"))) << avisos.first().toStdString();
  EXPECT_TRUE(avisos.first().contains(QStringLiteral("[zerbatdemo]"))) << avisos.first().toStdString();
}
