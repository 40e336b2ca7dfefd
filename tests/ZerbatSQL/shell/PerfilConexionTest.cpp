/*
 * Checks how a connection profile is found or created and then turned into session settings.
 * LeerPerfilConexion picks a section of the INI file, or has the parameter dialog fill a new one,
 * and hands back the section name and whether a user was stored. LeerDatosConexion then reads that
 * section into the shared Programa() record, so the two run in that order. The tests write the INI
 * file and script the dialogs and the list beforehand.
 */
#include <gtest/gtest.h>

#include "ParametrosGuionados.h"

#include <QDate>
#include <QFile>

#include "EntornoShell.h"
#include "Reloj.h"
#include "ZerbatSQL/shell/ConfigRegional.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/shell/PerfilConexion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/text/TextFile.h"
#include "ListaModal.h"

using zbt::ui::Answer;
using zbt::ui::PromptKind;

class PerfilConexion_ : public EntornoShell {
 protected:
  void TearDown() override {
    zbt::test::InstalarParametrosPorEntradas();
    EntornoShell::TearDown();
  }
  // What the first-run dialog was offered: name = proposal.
  QStringList propuestas;
  void capturarDialogo(bool aceptar) {
    InstalarDialogoParametros([this, aceptar](const PeticionParametros& pet) {
      auto& p = *pet.Parametros;
      for (int i = 1; i <= p.Count(); ++i) {
        const auto& x = p.Item(i);
        // An empty value falls back to the parameter's default, so the recorded entry shows the
        // proposal whichever of the two carries it.
        propuestas << x.Nombre + "=" + (x.Valor().toString().isEmpty() ? x.ValorPred() : x.Valor()).toString();
      }
      return aceptar;
    });
  }
  QString seccion;
  bool hayUser = false;
};

TEST_F(PerfilConexion_, AFirstRunMakesTheProfileThroughTheDialog) {
  // The stand-in asks the eight values one by one, then asks to accept.
  for (const char* v : {"Oficina", "192.168.1.5", "3307", " Empresa ", "0000", "/fotos", "mysql50", "DRIVER={X}"})
    dialogos().type(v);
  dialogos().answer(Answer::Yes, "Comentario = Oficina");
  ASSERT_TRUE(LeerPerfilConexion(seccion, hayUser));
  EXPECT_EQ(seccion, "CN1");
  EXPECT_EQ(Programa().RutaINI, ini());
  EXPECT_EQ(leer("CN1", "Comentario"), "Oficina");
  EXPECT_EQ(leer("CN1", "Host"), "192.168.1.5");
  EXPECT_EQ(leer("CN1", "BaseDatos"), "Empresa");
  EXPECT_EQ(leer("CN1", "AÑO"), "0000");
  EXPECT_EQ(leer("CONEXION", "TipoBD"), "mysql50");
  EXPECT_EQ(leer("CONEXION", "Driver"), "DRIVER={X}");
  EXPECT_EQ(leer("MENU", "DEFAULT"), "CN1");  // written " CN1"; reads trimmed
  EXPECT_TRUE(zbt::text::readTextFile(ini()).contains("DEFAULT= CN1") ||
              zbt::text::readTextFile(ini()).contains("DEFAULT = CN1"));
  EXPECT_FALSE(hayUser);
  EXPECT_EQ(Programa().UltimoUsuario, UsuarioSistema());
  EXPECT_EQ(Programa().CarpetaFotos, "/fotos");

  ASSERT_TRUE(LeerDatosConexion(seccion));
  EXPECT_EQ(Programa().TipoConexionBD, 3);
  EXPECT_EQ(Programa().DriverODBC, "DRIVER={X}");
  // The name typed as " Empresa " reaches the session trimmed and in lower case, while the INI
  // file keeps its capital.
  EXPECT_EQ(Programa().NombreBaseDatos, "empresa");
  EXPECT_EQ(Programa().ServidorBD, "192.168.1.5");
  EXPECT_EQ(Programa().PuertoBD, "3307");
}

TEST_F(PerfilConexion_, TheFirstRunProposesFromTheOlderFileOrNothing) {
  capturarDialogo(false);
  EXPECT_FALSE(LeerPerfilConexion(seccion, hayUser));  // declined: the program ends, no message
  const QString fotos = "RutaFotos=" + RutaApp() + "/Imagenes";
  // With neither database nor host known, the comment is just the " - " that joins them; with
  // Zerbat and srv below it becomes "Zerbat - srv".
  EXPECT_EQ(propuestas, (QStringList{"Comentario= - ", "Host=", "Puerto=", "BaseDatos=", "AÑO=", fotos,
                                     "TipoBD=MySQL50", "Driver=DRIVER={MySQL ODBC 5.1 Driver}"}));
  EXPECT_FALSE(QFile::exists(ini()));

  // The recorder appends, so the proposals of the declined run are cleared before the next one.
  propuestas.clear();
  zbt::settings::EscribirINI(ruta("vbZerbat.ini"), "CONEXION", "BaseDatos", "Zerbat");
  zbt::settings::EscribirINI(ruta("vbZerbat.ini"), "CONEXION", "Host", "srv");
  zbt::settings::EscribirINI(ruta("vbZerbat.ini"), "CONEXION", "AÑO", "2010");
  capturarDialogo(true);
  EXPECT_TRUE(LeerPerfilConexion(seccion, hayUser));
  EXPECT_EQ(propuestas.mid(0, 5),
            (QStringList{"Comentario=Zerbat - srv", "Host=srv", "Puerto=3306", "BaseDatos=Zerbat", "AÑO=2010"}));
}

TEST_F(PerfilConexion_, ASecondRunReadsTheFileAndOffersTheChoice) {
  perfilUnico("Local");
  escribir("CN2", "Comentario", "Sucursal Norte");
  escribir("CN2", "Host", "norte");
  escribir("CN2", "BaseDatos", "Norte");
  escribir("MENU", "DEFAULT", " CN2");
  escribir("CONEXION", "Usuario", "ana");
  // Rows count from 0, so 1 picks CN2; the -1 further down closes the list without a choice.
  auto lista = zbt::test::ElegirEnLista(1);
  ASSERT_TRUE(LeerPerfilConexion(seccion, hayUser));
  ASSERT_TRUE(lista.vista().mostrada);
  EXPECT_EQ(lista.vista().columnas, (QStringList{"Opcion", "Descripcion"}));
  EXPECT_EQ(lista.vista().filas.value(1), (QStringList{"CN2", "Sucursal Norte"}));
  EXPECT_EQ(lista.vista().filaActual, 1) << "the last profile used is the current row";
  EXPECT_EQ(seccion, "CN2");
  EXPECT_TRUE(hayUser);
  EXPECT_EQ(Programa().UltimoUsuario, "ana");
  ASSERT_TRUE(LeerDatosConexion(seccion));
  EXPECT_EQ(Programa().ServidorBD, "norte");
  // CN2 was written without a port, so this one is the default.
  EXPECT_EQ(Programa().PuertoBD, "3306");
  EXPECT_EQ(Programa().CarpetaFotos, RutaApp() + "/Imagenes");

  // Closing the list ends the program without a message.
  auto cerrada = zbt::test::ElegirEnLista(-1);
  EXPECT_FALSE(LeerPerfilConexion(seccion, hayUser));
}

TEST_F(PerfilConexion_, ProfilesEndAtTheFirstWithoutComment) {
  escribir("CONEXION", "TipoBD", "MYSQL50");
  escribir("CN1", "Comentario", "Uno, con coma");
  // CN2 is left out on purpose: the gap ends the list after CN1 although CN3 has a comment.
  escribir("CN3", "Comentario", "Tres");
  EXPECT_EQ(ListaPerfiles(ini()), QStringList{"CN1, Uno, con coma"});
  ASSERT_TRUE(LeerPerfilConexion(seccion, hayUser));  // one profile: taken without asking
  EXPECT_EQ(seccion, "CN1");

  escribir("CN1", "Comentario", "");
  EXPECT_TRUE(ListaPerfiles(ini()).isEmpty());
  EXPECT_FALSE(LeerPerfilConexion(seccion, hayUser));  // nothing to offer: ends silently
}

TEST_F(PerfilConexion_, KindOfDatabaseAndYearRule) {
  perfilUnico();
  const QString anio = QStringLiteral("este");  // the year the clock reads as the profile is read
  // One row per spelling of TipoBD and value of AÑO. The kind is matched without regard to case:
  // mysql50 gives 3 and MySQL35 gives 2, while "MySQL 5" and "ACCES" stop the reading with a
  // message. For the year, "0000" and 2011 give no database per year, 2010 gives the session year
  // 2010, and an empty value takes the clock's year.
  struct Caso {
    const char* tipo;
    const char* anioRegla;
    bool ok;
    int tipoConexion;
    bool porAnio;
    QString anioSesion;
    const char* mensaje;
  } casos[] = {
      {"mysql50", "0000", true, 3, false, "", nullptr},
      {"MySQL35", "", true, 2, true, anio, nullptr},
      {"MYSQL50", "2010", true, 3, true, "2010", nullptr},
      {"MYSQL50", "2011", true, 3, false, "", nullptr},
      {"MySQL 5", "0000", false, 0, false, "", "Error en la Variable TipoBD"},
      {"ACCES", "0000", false, 0, false, "", "Access"},
  };
  for (const auto& c : casos) {
    // Programa() is shared, so it is reset to keep one case's values out of the next; the INI path
    // goes with the reset and must be set again before the profile is read.
    ReiniciarPrograma();
    Programa().RutaINI = ini();
    escribir("CONEXION", "TipoBD", c.tipo);
    escribir("CN1", "AÑO", c.anioRegla);
    if (c.mensaje) dialogos().answer(Answer::Ok, c.mensaje);
    // The day is taken before the profile is read, so the year comparison below has a reference
    // from before the call if midnight falls in between.
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(LeerDatosConexion("CN1"), c.ok) << c.tipo;
    if (!c.ok) continue;
    EXPECT_EQ(Programa().TipoConexionBD, c.tipoConexion) << c.tipo;
    EXPECT_EQ(Programa().BDPorAnio, c.porAnio) << c.anioRegla;
    if (c.anioSesion == anio)
      EXPECT_TRUE(zbt::test::SegunHoy(Programa().AnioSesion, hoy, [](const QDate& d) { return QString::number(d.year()); }));
    else
      EXPECT_EQ(Programa().AnioSesion, c.anioSesion) << c.anioRegla;
    // The name stays as the profile gives it even in the cases with a database per year; the year
    // is held apart in AnioSesion.
    EXPECT_EQ(Programa().NombreBaseDatos, "demo");
  }
}
