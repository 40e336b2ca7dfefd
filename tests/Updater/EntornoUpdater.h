#pragma once
// The updater's tests: HOME, the settings and the updater's own folder in a
// temporary folder, the load checker of the build, and packages of the
// test's own.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

#include "QtPrinters.h"
#include "ScriptedDialogs.h"
#include "Updater/PaqueteInstalacion.h"
#include "Updater/RegistrarLibrerias.h"
#include "platform/settings/UserSettings.h"

namespace zbt::test {

inline QByteArray Sha256(const QString& ruta) {
  QFile f(ruta);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash h(QCryptographicHash::Sha256);
  h.addData(&f);
  return h.result().toHex();
}

inline QByteArray Contenido(const QString& ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void Escribir(const QString& ruta, const QByteArray& datos) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
  f.write(datos);
}

// An executable stand-in for the program: a script that runs the build's
// sustitutos/ProgramaCarpeta, which writes into carpeta.txt of the folder it
// was started in that folder and the program folder it takes, as the program
// takes it.
inline QByteArray ProgramaMarcador() {
  return "#!/bin/sh\nexec '" ZBT_PROGRAMA_CARPETA "'\n";
}

class EntornoUpdater : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(raiz_.isValid());
    homeAntes_ = qgetenv("HOME");
    qputenv("HOME", raiz_.path().toUtf8());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, raiz_.filePath(".config"));
    ASSERT_TRUE(QDir().mkpath(actualizador()));
    FijarComprobadorCarga(QStringLiteral(ZBT_COMPROBADOR));
  }
  void TearDown() override { qputenv("HOME", homeAntes_); }

  QString ruta(const QString& relativa) const { return raiz_.filePath(relativa); }
  QString actualizador() const { return raiz_.filePath("actualizador"); }
  void FijarRutaPrograma(const QString& valor) {
    settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("Opciones"), QStringLiteral("Ruta"), valor);
  }

  // A package holding the given entries, plus the build's program and
  // libraries unless the test gives its own.
  QString ArmarPaquete(const QList<EntradaPaquete>& entradas, const QString& nombre = "paquete.zip") {
    const QString destino = raiz_.filePath(nombre);
    QString error;
    EXPECT_TRUE(PaqueteInstalacion::Escribir(destino, entradas, error)) << error.toStdString();
    return destino;
  }

  QTemporaryDir raiz_;
  QByteArray homeAntes_;
};

inline constexpr auto kEjecutable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                   QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;

// A small package: a small program of the build stands in for ZerbatSQL (a
// real program the loader lays out), the given library for the report library.
inline QList<EntradaPaquete> EntradasSustitutas(const QString& biblioteca) {
  const auto ejecutable = kEjecutable;
  return {
      {"BINARIOS", "EJECUTABLE", QStringLiteral(ZBT_COMPROBADOR), {}, ejecutable},
      {"binarios", "ZbtReport355", biblioteca, {}, ejecutable},
      {"TXT", "TIPOFDAY", {}, "Primera sugerencia\r\nSegunda con [X], {X}; -- 'comillas' \"dobles\"\r\n"},
      {"VERSION", "NOTASVERSION", {}, "<p>Notas</p>"},
  };
}

}  // namespace zbt::test
