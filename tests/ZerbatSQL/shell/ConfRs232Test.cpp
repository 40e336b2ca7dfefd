/*
 * Checks how the serial port settings stored per user are turned into a port number and a
 * configuration string such as "9600,n,8,1". LeerConfRs232 lists the settings it could not use,
 * while CargarConfRs232 tells the user about them and fills the scale options in Programa().
 * Whatever is missing or unusable falls back to its default.
 */
#include <gtest/gtest.h>

#include "EntornoShell.h"
#include "ZerbatSQL/shell/ConfRs232.h"
#include "platform/settings/UserSettings.h"

using ConfRs232_ = EntornoShell;

namespace {
void guardar(const char* clave, const char* valor) { zbt::settings::SaveSetting("ZerbatSQL", "COM", clave, valor); }
}  // namespace

TEST_F(ConfRs232_, WithoutStoredSettingsThePortIsCOM1At9600) {
  QStringList malas;
  const ConfRs232 c = LeerConfRs232(&malas);
  EXPECT_TRUE(malas.isEmpty());
  EXPECT_EQ(c.NumeroPuerto(), 1);
  EXPECT_EQ(c.Configuracion(), "9600,n,8,1");
  EXPECT_FALSE(c.UsarScannerSerrial);
  EXPECT_FALSE(c.UsarBasculaSerrial);
  EXPECT_EQ(c.UndMedBascula, "Gr");
}

TEST_F(ConfRs232_, StoredSettingsAndTheirReading) {
  struct Caso {
    const char* clave;
    const char* valor;
    QString configuracion;
    int puerto;
  } casos[] = {
      {"Puerto", "COM12", "9600,n,8,1", 12},     {"Paridad", "Ninguna", "9600,n,8,1", 1},
      {"Paridad", "Par", "9600,e,8,1", 1},       {"Paridad", "Espacio", "9600,s,8,1", 1},
      {"Baudios", "19200", "19200,n,8,1", 1},    {"Bits", "7", "9600,n,7,1", 1},
      {"Parada", "1.5", "9600,n,8,1.5", 1},      {"Parada", "2", "9600,n,8,2", 1},
  };
  for (const auto& c : casos) {
    // Each case stores a single key and expects defaults for the rest. Without the deletion, COM12
    // from the first row would still give port 12 in the second.
    zbt::settings::DeleteSetting("ZerbatSQL", "COM");
    guardar(c.clave, c.valor);
    QStringList malas;
    const ConfRs232 r = LeerConfRs232(&malas);
    EXPECT_TRUE(malas.isEmpty()) << c.clave << "=" << c.valor;
    EXPECT_EQ(r.Configuracion(), c.configuracion) << c.clave << "=" << c.valor;
    EXPECT_EQ(r.NumeroPuerto(), c.puerto);
  }
}

TEST_F(ConfRs232_, BadSettingsDoNotStopTheLoadTheyFallBackAndAreReported) {
  guardar("Puerto", "CO");
  guardar("Baudios", "rapido");
  guardar("Paridad", "Rara");
  guardar("Bits", "9");
  guardar("UsarBasculaSerrial", "True");
  guardar("PedirPeso", "W");
  guardar("UndMedBascula", "KG");
  // The names come in a fixed order, not the one they were stored in: Bits stands before Paridad
  // here.
  dialogos().answer(zbt::ui::Answer::Ok, "Puerto, Baudios, Bits, Paridad");
  const ConfRs232 c = CargarConfRs232();
  EXPECT_EQ(c.Configuracion(), "9600,n,8,1");
  EXPECT_EQ(c.NumeroPuerto(), 1);
  EXPECT_TRUE(Programa().CfgUsarBascula);
  EXPECT_EQ(Programa().CfgPedirPeso, "W");
  EXPECT_EQ(Programa().CfgUndMedBascula, "KG");
}
