// The session's cash register from the user's group, register and workstation.
#include "PruebaSesion.h"
#include "ZerbatSQL/sesion/CajaSesion.h"

// Runs CAJA against a freshly written user row and set of registers, then compares the register it
// returns and the number of message boxes shown. The user's group, level and workstation go both
// into the database and into the shared session before the call. With registers 2 and 3 and a user
// row that names 7, level 3 gets -1 while level 5 gets 2.
TEST_F(PruebaSesion, CajaDelUsuarioSegunGrupoNivelYPuesto) {
  const struct {
    const char* grupo;
    int nivel;
    int puesto;
    const char* cajas;  // registers of the workstation
    const char* cajaUsuario;
    int esperada;
    const char* mensaje;  // a message box that must appear
  } casos[] = {
      {"General", 5, 1, "1", "1", -1, nullptr},
      {"Cajeros", 3, 1, "2,3", "3", 3, nullptr},
      {"cajeros", 3, 1, "2,3", "7", -1, nullptr},
      {"Cajeros", 5, 1, "2,3", "7", 2, nullptr},
      {"VENTAS MOSTRADOR", 3, 1, "1,2", "NULL", 1, "Se asumira la Caja No. 1"},
      {"Cajeros", 3, 1, "12", "NULL", -1, "no tiene Cajas asignadas"},
  };
  for (const auto& c : casos) {
    // Registers of the previous case must go first, or they would still count for this one. The
    // user's register is inserted unquoted, so the text NULL becomes a SQL null.
    Preparar({QStringLiteral("DELETE FROM cajas"),
              QStringLiteral("REPLACE INTO usuarios (IdUsuario, Nombre, Nivel, GrupoUser, Puesto, Caja) VALUES "
                             "('caja', 'Cajero', %1, '%2', %3, %4)")
                  .arg(c.nivel)
                  .arg(QLatin1String(c.grupo))
                  .arg(c.puesto)
                  .arg(QLatin1String(c.cajaUsuario))});
    for (const QString& caja : QString::fromLatin1(c.cajas).split(','))
      Preparar({QStringLiteral("INSERT INTO cajas (IdCaja, Puesto) VALUES (%1, %2)").arg(caja).arg(c.puesto)});
    auto& g = SesionActual();
    g.UsuarioActivo = "caja";
    g.GrupoUsuario = QLatin1String(c.grupo);
    g.NivelUsuario = static_cast<std::uint8_t>(c.nivel);
    g.PuestoActivo = static_cast<std::uint8_t>(c.puesto);
    // Clears the previous case's prompts, so the size check below counts only this call's.
    dialogos().reset();
    if (c.mensaje) dialogos().answer(zbt::ui::Answer::Ok, QLatin1String(c.mensaje));
    EXPECT_EQ(CAJA(SesionActual()), c.esperada) << c.grupo << " " << c.cajaUsuario << " " << c.cajas;
    EXPECT_EQ(dialogos().prompts().size(), c.mensaje ? 1 : 0);
  }
}
