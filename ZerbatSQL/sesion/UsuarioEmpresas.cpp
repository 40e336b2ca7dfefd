/*
 * Fills the session in a fixed order: branch count, period, user, companies, workstation. The
 * user's row comes before the workstation because it supplies its number, and the companies come
 * before it because CargarPuestoActivo looks the active one up in ListaEmpresas. A failed read of
 * the user stops the load, while an unknown user only makes the final result false. The table
 * kColumnas sets the layout that ListaEmpresas and RsDatosEmpresas share.
 */
#include "UsuarioEmpresas.h"

#include <QCoreApplication>

#include "ZerbatSQL/sesion/FechaSesion.h"
#include "ZerbatSQL/sesion/ParametrosSesion.h"
#include "ZerbatSQL/sesion/PuestoActivo.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace {

using zbt::recordset::RecordsetPtr;

// The columns of an entry of ListaEmpresas, with the field of RsDatosEmpresas
// each one fills and its size.
struct ColumnaEmpresa {
  const char* columna;
  const char* campo;
  int largo;
};
// The order is a contract: entries are read by position, and setValue uses the same index. The
// names cross over: the table's NombreEmpresa fills the report field Empresa, while the table's
// Empresa fills Codigo.
const ColumnaEmpresa kColumnas[] = {
    {"Empresa", "Codigo", 2},          {"Nit", "Nit", 50},
    {"NombreEmpresa", "Empresa", 100}, {"NombreEstablecimiento", "Establecimiento", 200},
    {"RepresentanteLegal", "RepLegal", 200}, {"Direccion", "Direccion", 255},
    {"Ciudad", "Ciudad", 100},         {"Pais", "Pais", 100},
    {"Telefono1", "Tel1", 50},         {"Telefono2", "Tel2", 50},
    {"Fax", "Fax", 50},                {"Email", "Email", 100},
    {"REGIMEN", "Regimen", 50},
};
// These positions must follow any change in kColumnas. kRegimen has to stay last, because the
// copying loop stops just before it and the checked value is appended afterwards.
constexpr int kEmail = 11;
constexpr int kRegimen = 12;

// A count that cannot be read is reported and taken as 1. MultiSucursal is only switched on here,
// so a single branch leaves it as it was.
void ContarSucursales(Sesion& g, zbt::ado::ZbtADO& ed) {
  const QVariant r = ed.ObtenerDato(QStringLiteral("SELECT COUNT(IdSucursal)CantSuc FROM sucursales"), {}, {},
                                    QStringLiteral("CantSuc"), QStringLiteral("'"), QString());
  int cantidad = 1;
  if (r.toString().toUpper() == QLatin1String("ERROR") || !zbt::vb::IsNumeric(r))
    zbt::ui::message(QStringLiteral("Ocurrió un error consultando el maestro de sucursales"));
  else
    cantidad = r.toInt();
  Programa().CantidadSucursales = static_cast<std::int16_t>(cantidad);
  if (cantidad > 1) g.MultiSucursal = true;
}

RecordsetPtr AbrirUsuario(const Sesion& g, zbt::ado::ZbtADO& ed) {
  // The columns by name: the level accounts may not read the password digest.
  return ed.OpenRS(QStringLiteral("SELECT Nivel, Nombre, GrupoUser, Puesto FROM usuarios WHERE IdUsuario = ") +
                   zbt::ado::ValorSQL(g.UsuarioActivo) + QLatin1Char(';'));
}

enum class Usuario { Encontrado, NoExiste, Fallo };

// Hands the workstation number back through puesto, which is 0 for an unknown user and untouched
// on failure.
Usuario CargarUsuario(Sesion& g, zbt::ado::ZbtADO& ed, std::uint8_t& puesto) {
  RecordsetPtr rs = AbrirUsuario(g, ed);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [usuarios]"));
    return Usuario::Fallo;
  }
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("El Usuario ") + g.UsuarioActivo + QStringLiteral(" No Existe en el Sistema"));
    puesto = 0;
    return Usuario::NoExiste;
  }
  const QVariant nivel = rs->value(QStringLiteral("NIVEL")), nombre = rs->value(QStringLiteral("Nombre")),
                 grupo = rs->value(QStringLiteral("GrupoUser")), pto = rs->value(QStringLiteral("Puesto"));
  // All four fields are checked before the first is stored, so a null in one leaves no half-loaded
  // user in the session.
  if (!nivel.isValid() || !nombre.isValid() || !grupo.isValid() || !pto.isValid()) {
    zbt::ui::message(MensajeErrorCarga());
    return Usuario::Fallo;
  }
  g.NivelUsuario = static_cast<std::uint8_t>(nivel.toUInt());
  g.NombreUsuarioActivo = nombre.toString();
  g.GrupoUsuario = grupo.toString();
  puesto = static_cast<std::uint8_t>(pto.toUInt());
  g.ParametrosPrg.setParametroPrg(QStringLiteral("Puesto"), puesto);
  FijarParametroApp(g, QStringLiteral("NombreUsuario"), g.NombreUsuarioActivo);
  return Usuario::Encontrado;
}

// Builds the recordset in memory, without a query; the fields are appended before open() and in
// the order of kColumnas.
RecordsetPtr NuevoRsDatosEmpresas() {
  auto rs = std::make_shared<zbt::recordset::Recordset>();
  for (const ColumnaEmpresa& c : kColumnas) rs->appendField(QLatin1String(c.campo), zbt::recordset::adVarChar, c.largo);
  rs->open();
  return rs;
}

// A null value opens a dialog, an unknown one only writes to the status line, and both give an
// empty text. A valid value is returned as stored: "Comun" passes the test and stays "Comun".
QString Regimen(const RecordsetPtr& rs, const QString& nombreEmpresa) {
  const QVariant regimen = rs->value(QStringLiteral("REGIMEN"));
  const QString aviso = QStringLiteral("La empresa << ") + nombreEmpresa +
                        QStringLiteral(" >> No tiene Régimen Configurado, puede arreglar esto por: ");
  if (!regimen.isValid()) {
    zbt::ui::message(aviso + QStringLiteral("\r\nSISTEMA / CONFIGURACION / Datos de Empresa"));
    return {};
  }
  const QString r = regimen.toString().trimmed().toUpper();
  if (r == QLatin1String("COMUN") || r == QLatin1String("SIMPLIFICADO")) return regimen.toString();
  MensajeEstado(aviso + QStringLiteral("SISTEMA / CONFIGURACION / Datos de Empresa"));
  return {};
}

enum class Empresas { Cargadas, SinEmpresas };

Empresas CargarEmpresas(Sesion& g, zbt::ado::ZbtADO& ed) {
  RecordsetPtr rs = ed.OpenRS(QStringLiteral("select * from empresas order by empresa;"), 2);
  // Set before the null test, so after a failed query the session holds no company recordset.
  g.RsEmpresa = rs;
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un Error Consultando la tabla Empresas"));
    return Empresas::SinEmpresas;
  }
  if (rs->recordCount() == 0) return Empresas::SinEmpresas;
  const bool conEmail = zbt::ado::zbtAdoBL().ExisteCampoRS(rs, QStringLiteral("email"));

  // Starts with an empty entry so that the first company has index 1 and 0 can stand for none.
  QList<QStringList> lista{QStringList()};
  RecordsetPtr datos = NuevoRsDatosEmpresas();
  for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
    const QVariant logo = rs->value(QStringLiteral("Logo"));
    if (logo.isValid()) g.LogoEmpresaOk = MostrarLogo(LogoSesion::Empresa, logo.toByteArray());
    QStringList entrada;
    // Covers positions 0 to 11. Where the email column is missing, an empty text keeps the later
    // positions aligned.
    for (int i = 0; i < kRegimen; ++i)
      entrada << (i == kEmail && !conEmail ? QString() : rs->value(QString::fromLatin1(kColumnas[i].columna)).toString());
    // entrada[2] is the company name, already copied by the loop above.
    entrada << Regimen(rs, entrada[2]);
    lista << entrada;
    datos->addNew();
    for (int i = 0; i < entrada.size(); ++i) datos->setValue(i, entrada[i]);
    datos->update();
  }
  // Adding rows moved the cursor, so readers are put back on the first company.
  datos->moveFirst();
  // The session receives both only when complete; the early returns leave its earlier lists alone.
  g.ListaEmpresas = lista;
  g.RsDatosEmpresas = datos;
  return Empresas::Cargadas;
}

}  // namespace

QString MensajeErrorCarga() {
  return QStringLiteral("Hubo un error al cargar parametros generales, Intente de nuevo o consulte a Soporte Tecnico");
}

bool CargarUsuarioYEmpresas(zbt::ado::ZbtADO& ed, Sesion& sesion) {
  ContarSucursales(sesion, ed);
  sesion.PeriodoActivo = BuscarPeriodoActivo(sesion);
  std::uint8_t puesto = 0;
  const Usuario u = CargarUsuario(sesion, ed, puesto);
  if (u == Usuario::Fallo) return false;
  const bool resultado = u == Usuario::Encontrado;
  // An unknown user gets here too, with workstation 0. What CargarPuestoActivo returns does not
  // alter the result.
  if (CargarEmpresas(sesion, ed) == Empresas::Cargadas) CargarPuestoActivo(sesion, puesto);
  MensajeEstado(QStringLiteral("Se han cargado parametros generales satisfactoriamente"));
  return resultado;
}
