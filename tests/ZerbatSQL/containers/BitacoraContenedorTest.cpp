// The container's process log: its name and first lines, two runs in one
// second, and a code that would lead out of the LOGs folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "PruebaContenedores.h"

namespace {

// Writes a container's log through its whole life (IniciarLog, RegistrarLog, FinalizarLog) and
// then reads the file back from disk. The fixture's two helpers turn a log into lines and give the
// real path of the LOGs folder, so both tests judge the written file and where it lies. Messages
// count only between the start and the end of a log.
class BitacoraContenedor : public PruebaContenedores {
 protected:
  QStringList Lineas(const QString& ruta) {
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
    QString todo = QString::fromUtf8(f.readAll());
    // Drops just the final line break; otherwise split would add an empty last line and both the
    // count of 9 and l.last() would be off.
    if (todo.endsWith('\n')) todo.chop(1);
    return todo.split('\n');
  }
  QString Logs() const { return QDir(carpeta_.filePath("app/LOGs")).canonicalPath(); }
};

TEST_F(BitacoraContenedor, NombreYEncabezado) {
  Contenedor("A-17", "COMPLETO");
  const auto k = Cargar("A-17");
  k->RegistrarLog("antes de iniciar: no se escribe");
  k->IniciarLog();
  ASSERT_TRUE(k->LogOk());
  // One message with a CR LF inside must come out as two lines, l[7] and l[8], with no stray CR.
  k->RegistrarLog("Documento SB 0001\r\nsegunda linea");
  k->FinalizarLog(false);
  k->RegistrarLog("despues de finalizar: no se escribe");
  EXPECT_FALSE(k->LogOk());

  const QFileInfo info(k->RutaLog());
  EXPECT_EQ(info.dir().canonicalPath(), Logs());
  EXPECT_TRUE(QRegularExpression(R"(^SALIDA_A-17_\d{1,2}_\d{1,2}_\d{4}_\d{1,2}_\d{1,2}_\d{1,2}\.txt$)").match(info.fileName()).hasMatch())
      << info.fileName().toStdString();
  const QStringList l = Lineas(k->RutaLog());
  // Seven header lines plus two of the message; a text logged before the start or after the end
  // would raise the count.
  ASSERT_EQ(l.size(), 9);
  EXPECT_EQ(l[0], "");
  EXPECT_EQ(l[1], QString(50, '#'));
  EXPECT_EQ(l[2], "SALIDA: A-17");
  EXPECT_EQ(l[3], "Usuario: Administrador del Servidor");
  EXPECT_TRUE(l[4].startsWith("Fecha: ")) << l[4].toStdString();
  EXPECT_TRUE(l[4].contains(" Hora: ")) << l[4].toStdString();
  EXPECT_EQ(l[5], "Computador: PUESTO1");
  EXPECT_EQ(l[6], QString(50, '#'));
  EXPECT_EQ(l[7], "Documento SB 0001");
  EXPECT_EQ(l[8], "segunda linea");
}

TEST_F(BitacoraContenedor, DosCorridasEnUnSegundoYCodigosConSeparadores) {
  // The repeated A-17 asks for the same name twice within moments, while the first log is still
  // open.
  const QStringList codigos{"A-17", "A-17", "../../x", "a/b\\c", ".."};
  QStringList rutas;
  std::vector<std::unique_ptr<cContenedor>> abiertos;
  for (const QString& codigo : codigos) {
    // IGNORE lets the second A-17 reuse the row of the first.
    Preparar({QStringLiteral("INSERT IGNORE INTO contenedores (Salida, Tipo) VALUES (%1, 'COMPLETO')").arg(Q(codigo))});
    abiertos.push_back(Cargar(codigo));
    abiertos.back()->IniciarLog();
    ASSERT_TRUE(abiertos.back()->LogOk()) << codigo.toStdString();
    // The size before the path is added is the run's index, so file i must end in "corrida i".
    abiertos.back()->RegistrarLog(QStringLiteral("corrida %1").arg(rutas.size()));
    rutas << abiertos.back()->RutaLog();
  }
  for (auto& k : abiertos) k->FinalizarLog(false);
  // Every file in LOGs, each its own; the header keeps the code as typed.
  EXPECT_EQ(QSet<QString>(rutas.begin(), rutas.end()).size(), rutas.size());
  for (int i = 0; i < rutas.size(); ++i) {
    SCOPED_TRACE(codigos[i].toStdString());
    EXPECT_EQ(QFileInfo(rutas[i]).dir().canonicalPath(), Logs()) << rutas[i].toStdString();
    const QStringList l = Lineas(rutas[i]);
    EXPECT_EQ(l.value(2), QStringLiteral("SALIDA: ") + codigos[i]);
    EXPECT_EQ(l.last(), QStringLiteral("corrida %1").arg(i));
  }
  // Two levels above app/LOGs is carpeta_ itself, where "../../x" taken as a path would leave its
  // file.
  EXPECT_EQ(QDir(carpeta_.path()).entryList({"x*"}), QStringList());
}

}  // namespace
