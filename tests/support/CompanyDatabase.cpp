#include "CompanyDatabase.h"

#include "SqlScript.h"
#include "ZerbatSQL/basedatos/TextosBaseDatos.h"

namespace zbt::test {

using namespace zbt::basedatos;

CompanyDatabase::CompanyDatabase(const ServerConfig& server, const QString& tag, Contenido contenido)
    : scratch_(server, tag) {
  if (!scratch_.ok()) {
    error_ = scratch_.error();
    return;
  }
  QStringList textos{kEsquema, kObjetos};
  if (contenido != Contenido::SoloEsquema) textos << kDatosIniciales;
  if (contenido == Contenido::EmpresaDemo) textos << kEmpresaDemo;
  TestConnection c(server, scratch_.name());
  if (!c.ok()) {
    error_ = c.error();
    return;
  }
  for (const QString& nombre : textos) {
    const QString texto = leerTexto(nombre);
    if (texto.isEmpty()) {
      error_ = QStringLiteral("no resource ") + nombre;
      return;
    }
    if (!load(c, texto)) return;
  }
  ok_ = true;
}

bool CompanyDatabase::load(TestConnection& c, const QString& texto) {
  for (const QString& statement : splitSqlScript(texto)) {
    if (!c.exec(statement)) {
      error_ = c.error() + QStringLiteral("\nin: ") + statement.left(400);
      return false;
    }
  }
  return true;
}

}  // namespace zbt::test
