#include "CompanyDatabase.h"

#include "ZerbatSQL/basedatos/BaseDatosEmpresa.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

namespace zbt::test {

CompanyDatabase::CompanyDatabase(const ServerConfig& server, const QString& tag, Contenido contenido, int anio)
    : server_(server), name_(uniqueName(tag)) {
  ado::ZbtADO ed;
  ado::ConexionPtr cn;
  if (!ed.AbrirCN(cn, ado::kMySQL50, server.host, QString(), server.user, server.password, QString::number(server.port))) {
    error_ = ed.LastErrorDesc();
    return;
  }
  ::OpcionesEmpresa opciones;
  opciones.anio = anio;
  opciones.demo = contenido == Contenido::EmpresaDemo;
  ok_ = ::CrearBaseDatosEmpresa(ed, name_, opciones, error_);
}

CompanyDatabase::~CompanyDatabase() { dropScratchDatabase(server_, name_); }

}  // namespace zbt::test
