// The inventory of the values read from company tables that steer a session
// (basedatos/ValoresQueGobiernan.h) against the views the program ships: a
// parameter declared SQL, whose value goes into the statement as text, has
// its source in the inventory; and every entry says where it is read and
// what keeps it from a shared account.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "ZerbatSQL/basedatos/ClasesTablas.h"
#include "ZerbatSQL/basedatos/ValoresQueGobiernan.h"
#include "ZerbatSQL/scripts/ParametrosSQL.h"

namespace {

// Every "Parametros = ..." declaration of the shipped texts: the views'
// folder and the base schema's texts, in each case the parameters declared SQL.
QStringList ParametrosSQL(int& declaraciones) {
  static const QRegularExpression linea(QStringLiteral("^\\s*Parametros\\s*=(.*)$"),
                                        QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
  QStringList encontrados;
  for (const char* carpeta : {":/VISTAS", ":/BASEDATOS"}) {
    QDirIterator it(QLatin1String(carpeta), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString ruta = it.next();
      QFile f(ruta);
      if (!f.open(QIODevice::ReadOnly)) continue;
      const QString texto = QString::fromUtf8(f.readAll()).remove(u'\r');
      for (auto m = linea.globalMatch(texto); m.hasNext();) {
        ++declaraciones;
        for (const DeclaracionParametro& d : LeerDeclaraciones(m.next().captured(1).trimmed()))
          if (d.tipo == QLatin1String("SQL")) encontrados << ruta + QStringLiteral(": ") + d.nombre;
      }
    }
  }
  return encontrados;
}

TEST(ValoresQueGobiernan, CadaParametroSQLDeLasVistasTieneSuOrigen) {
  QSet<QString> inventario;
  for (const ValorQueGobierna& v : ValoresQueGobiernan())
    if (*v.parametro) inventario.insert(QString::fromLatin1(v.parametro).toUpper());
  int declaraciones = 0;
  const QStringList parametros = ParametrosSQL(declaraciones);
  ASSERT_GT(declaraciones, 50) << "the shipped views were read";
  ASSERT_FALSE(parametros.isEmpty());
  QStringList sinOrigen;
  for (const QString& p : parametros)
    if (!inventario.contains(p.section(QStringLiteral(": "), -1).toUpper())) sinOrigen << p;
  EXPECT_TRUE(sinOrigen.isEmpty()) << sinOrigen.join(u'\n').toStdString();
  // The price-code formula is among them, from its module option.
  EXPECT_TRUE(parametros.contains(QStringLiteral(":/VISTAS/03Visor01: ClaveCif"))) << parametros.join(u'\n').toStdString();
}

TEST(ValoresQueGobiernan, CadaValorDiceDondeSeLeeYQueLoResguarda) {
  QSet<QString> vistos;
  for (const ValorQueGobierna& v : ValoresQueGobiernan()) {
    const QString clave = QStringLiteral("%1.%2.%3").arg(QLatin1String(v.tabla), QLatin1String(v.columna), QLatin1String(v.parametro));
    SCOPED_TRACE(clave.toStdString());
    EXPECT_FALSE(vistos.contains(clave)) << "listed twice";
    vistos.insert(clave);
    // A value of a company table names its column; one the code builds fills a view parameter.
    EXPECT_TRUE(*v.tabla ? *v.columna != 0 : *v.parametro != 0);
    EXPECT_NE(*v.lector, 0);
    EXPECT_NE(*v.resguardo, 0);
  }
}

// A value of a company table in the inventory is written only by accounts
// with their own password: its table is a steering one in the table of who
// writes what, never the levels' business data. The posting's view of each
// document type and the amount each posting rule takes are among them.
TEST(ValoresQueGobiernan, CadaTablaDelInventarioEsDeGobierno) {
  QSet<QString> columnas;
  for (const ValorQueGobierna& v : ValoresQueGobiernan()) {
    if (!*v.tabla) continue;
    columnas.insert(QStringLiteral("%1.%2").arg(QLatin1String(v.tabla), QLatin1String(v.columna)));
    const auto clase = ClaseDeTabla(QLatin1String(v.tabla));
    ASSERT_TRUE(clase.has_value()) << v.tabla;
    EXPECT_NE(clase->escritura, EscrituraTabla::Niveles) << v.tabla;
  }
  for (const char* c : {"comprobantes.VistaContab", "interface.Campo"}) EXPECT_TRUE(columnas.contains(QLatin1String(c))) << c;
}

}  // namespace
