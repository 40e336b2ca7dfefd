#pragma once
// Session tests: the shared session on a scratch company database (a new
// company's rows), with the logged-in user "root" (level 5) on 15/03/2024
// and the initial month 2400.
#include "SesionEmpresa.h"

class PruebaSesion : public zbt::test::SesionEmpresa {
 protected:
  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    auto& g = SesionActual();
    g.UsuarioActivo = QStringLiteral("root");
    g.NivelUsuario = 5;
    g.FechaPrograma = QDate(2024, 3, 15);
    Programa().AnioBD = Programa().AnioSesion = QStringLiteral("2024");
    Preparar({QStringLiteral("UPDATE parametros SET Valor = '2400' WHERE Variable = 'MesInicial'"),
              QStringLiteral("UPDATE empresas SET MesIni = '2400'")});
  }
};
