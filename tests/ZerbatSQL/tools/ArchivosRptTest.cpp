// The list of report files: the path each entry builds in the program folder,
// and the errors of the collection.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

#include "ZerbatSQL/tools/cArchivosRpt.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"

namespace {

// The entries as a for-each walk gives them.
std::vector<cArchivosRpt::Entrada> recorrido(const cArchivosRpt& lista) {
  std::vector<cArchivosRpt::Entrada> orden;
  for (const auto& e : lista) orden.push_back(e);
  return orden;
}

class ArchivosRpt : public ::testing::Test {
 protected:
  void SetUp() override {
    // The program folder lives in an object that outlasts the fixture, so the old value is read
    // before it is replaced and TearDown puts it back; otherwise later tests would build paths in
    // a temporary folder that is already deleted.
    antes_ = zbt::basic::sistemaArchivos().RutaApp();
    zbt::basic::sistemaArchivos().setRutaApp(carpeta_.path());
  }
  void TearDown() override { zbt::basic::sistemaArchivos().setRutaApp(antes_); }
  QString enCarpeta(const QString& archivo) const { return carpeta_.path() + QLatin1Char('/') + archivo; }
  QTemporaryDir carpeta_;
  QString antes_;
};

TEST_F(ArchivosRpt, ThePathFollowsNameAndExtensionInTheProgramFolder) {
  struct Caso {
    const char* nombre;
    std::function<void(cArchivoRpt&)> pasos;
    QString ruta;  // relative to the program folder; "!" prefix for an absolute one
  };
  // A name alone gives "Balance.ini", and an empty extension still leaves the dot, as in
  // "Ventas.". The order of the steps counts: a path set by hand stays as it is until a later
  // extension rebuilds it from the name, here as "Balance.rpt".
  const Caso casos[] = {
      {"new entry", [](cArchivoRpt&) {}, QStringLiteral("!")},
      {"name only takes the new entry's ini", [](cArchivoRpt& a) { a.setNombreArchivo(QStringLiteral("Balance")); },
       QStringLiteral("Balance.ini")},
      {"name and extension",
       [](cArchivoRpt& a) {
         a.setNombreArchivo(QStringLiteral("Balance"));
         a.setExtension(QStringLiteral("ini"));
       },
       QStringLiteral("Balance.ini")},
      {"extension before the name", [](cArchivoRpt& a) { a.setExtension(QStringLiteral("ini")); },
       QStringLiteral(".ini")},
      {"empty extension", [](cArchivoRpt& a) {
         a.setNombreArchivo(QStringLiteral("Ventas"));
         a.setExtension(QString());
       },
       QStringLiteral("Ventas.")},
      {"path given directly is kept",
       [](cArchivoRpt& a) {
         a.setNombreArchivo(QStringLiteral("Balance"));
         a.setRuta(QStringLiteral("/otra/parte/x.rpt"));
       },
       QStringLiteral("!/otra/parte/x.rpt")},
      {"a later extension replaces the given path",
       [](cArchivoRpt& a) {
         a.setNombreArchivo(QStringLiteral("Balance"));
         a.setRuta(QStringLiteral("/otra/parte/x.rpt"));
         a.setExtension(QStringLiteral("rpt"));
       },
       QStringLiteral("Balance.rpt")},
      {"names holding markers", [](cArchivoRpt& a) { a.setNombreArchivo(QStringLiteral("{X} [X]; -- 'a'")); },
       QStringLiteral("{X} [X]; -- 'a'.ini")},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    cArchivosRpt lista;
    // The entry has no key and is changed through the handle Add returns, then read back with
    // Item(1), so the list must hold the same object and not a copy.
    auto entrada = lista.Add(1, QString());
    caso.pasos(*entrada);
    // "!/otra/parte/x.rpt" is expected as written after the mark, a bare "!" means the empty path
    // of an untouched entry, and "Balance.ini" gets the program folder in front.
    const QString esperado = caso.ruta.startsWith(QLatin1Char('!')) ? caso.ruta.mid(1) : enCarpeta(caso.ruta);
    EXPECT_EQ(lista.Item(1)->Ruta(), esperado);
  }
}

TEST_F(ArchivosRpt, TheFolderIsReadAtEachChange) {
  cArchivosRpt lista;
  auto a = lista.Add(7, QStringLiteral("bal"));
  a->setNombreArchivo(QStringLiteral("Balance"));
  QTemporaryDir otra;
  zbt::basic::sistemaArchivos().setRutaApp(otra.path());
  // Moving the program folder does not touch a path that is already built.
  EXPECT_EQ(a->Ruta(), enCarpeta(QStringLiteral("Balance.ini")));
  // The extension was "ini" already, yet setting it again rebuilds the path, now in the new
  // folder.
  a->setExtension(QStringLiteral("ini"));
  EXPECT_EQ(a->Ruta(), otra.path() + QStringLiteral("/Balance.ini"));
  EXPECT_EQ(a->Key(), 7);
}

TEST_F(ArchivosRpt, CollectionErrorsReachTheCallerAndLeaveTheListAsItWas) {
  cArchivosRpt lista;
  auto uno = lista.Add(1, QStringLiteral("uno"));
  auto anonima = lista.Add(2, QString());
  auto tres = lista.Add(3, QStringLiteral("tres"));
  struct Caso {
    const char* nombre;
    std::function<void()> accion;
    int numero;
  };
  // The numbers are Visual Basic's run-time errors: 457 for a key in use, 9 for a position out of
  // range, 5 for an unknown key. Positions start at 1, so 0 and 4 both miss a list of three. "UNO"
  // collides with "uno" because keys ignore case.
  const Caso casos[] = {
      {"key already held", [&] { lista.Add(4, QStringLiteral("UNO")); }, 457},
      {"item at position 0", [&] { lista.Item(0); }, 9},
      {"item past the end", [&] { lista.Item(4); }, 9},
      {"item under a missing key", [&] { lista.Item(QStringLiteral("dos")); }, 5},
      {"item under the empty key", [&] { lista.Item(QString()); }, 5},
      {"remove past the end", [&] { lista.Remove(4); }, 9},
      {"remove a missing key", [&] { lista.Remove(QStringLiteral("dos")); }, 5},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nombre);
    try {
      caso.accion();
      ADD_FAILURE() << "no error";
    } catch (const zbt::vb::VbError& e) {
      EXPECT_EQ(e.number(), caso.numero);
    }
    EXPECT_EQ(recorrido(lista), (std::vector<cArchivosRpt::Entrada>{uno, anonima, tres}));
  }
  EXPECT_EQ(lista.Item(QStringLiteral("Tres")), tres);
  EXPECT_EQ(lista.Item(2), anonima);
  // Positions close up after a removal: without "uno" the unkeyed entry moves from 2 to 1, so
  // Remove(1) takes it and "tres" is left.
  lista.Remove(QStringLiteral("uno"));
  lista.Remove(1);
  EXPECT_EQ(recorrido(lista), (std::vector<cArchivosRpt::Entrada>{tres}));
}

}  // namespace
