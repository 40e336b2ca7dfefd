#include "ZerbatSQL/login/VerificadorVersion.h"

#include "ZerbatSQL/contexto/Programa.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtDividirSeccion.h"
#include "platform/ui/DialogService.h"

namespace {

// The version of one line of the block ("3.5.5 ¬ 0 ¬ comment").
QString Version(const QString& linea) { return linea.section(zbt::basic::kSeparadorCampos, 0, 0).trimmed(); }

std::unique_ptr<VerificadorVersion>& Instalado() {
  static std::unique_ptr<VerificadorVersion> v = std::make_unique<VerificadorVersionBloque>();
  return v;
}

}  // namespace

bool VerificadorVersionBloque::Verificar(zbt::ado::ZbtADO& ed) {
  const auto& g = Programa();
  const struct {
    const char* tipo;
    QString version;
  } esperadas[] = {{"EJECUTABLE", Version(g.VersionEjecutable)},
                   {"BASEDATOS", Version(g.VersionBaseDatos)},
                   {"FORMULARIOS", Version(g.VersionFormularios)},
                   {"REPORTES", Version(g.VersionReportes)}};
  zbt::ado::FilasLeidas filas;
  if (!ed.LeerFilas(QStringLiteral("SELECT Tipo, Version FROM controlversion"), filas)) {
    zbt::ui::message(QStringLiteral("No se pudo leer la version de la Base de Datos: ") + ed.LastErrorDesc(),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QStringLiteral("Error de Version"));
    return false;
  }
  for (const auto& e : esperadas) {
    QString registrada;
    for (size_t i = 0; i < filas.filas.size(); ++i)
      if (filas.Valor(i, QStringLiteral("Tipo")).toString().compare(QLatin1String(e.tipo), Qt::CaseInsensitive) == 0)
        registrada = filas.Valor(i, QStringLiteral("Version")).toString().trimmed();
    if (registrada == e.version) continue;
    zbt::ui::message(QStringLiteral("La Base de Datos registra la version << %1 >> de %2 y este programa es de la version "
                                    "<< %3 >>. Consulte a Soporte Tecnico")
                         .arg(registrada, QLatin1String(e.tipo), e.version),
                     zbt::ui::Buttons::Ok, zbt::ui::Icon::Critical, QStringLiteral("Error de Version"));
    return false;
  }
  return true;
}

VerificadorVersion& VerificadorInstalado() { return *Instalado(); }

void InstalarVerificadorVersion(std::unique_ptr<VerificadorVersion> verificador) {
  if (verificador) Instalado() = std::move(verificador);
}
