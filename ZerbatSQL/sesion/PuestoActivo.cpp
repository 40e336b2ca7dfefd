/*
 * Turns a workstation number into session state: one joined query gives the workstation with its
 * branch, company and cost centre, and CargarPuestoActivo copies that row and the company's own
 * row into the Sesion. The company comes before the branch, because its initial month can stop the
 * load. The program parameters and the company's index come last, and the index needs
 * ListaEmpresas filled beforehand. Logos and the company name reach the window through two
 * callbacks held in function statics; without them the load still runs.
 */
#include "PuestoActivo.h"

#include <QStringList>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/sesion/CajaSesion.h"
#include "ZerbatSQL/sesion/ParametrosSesion.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtCadenas.h"
#include "platform/settings/UserSettings.h"
#include "platform/ui/DialogService.h"

namespace {

using zbt::recordset::RecordsetPtr;

const QString kSinMesInicial = QStringLiteral("No se hadefinido el Mes Inicial para ésta Empresa");

// The callback is one per process and empty until InstalarPresentadorLogos fills it, so callers
// test it before calling.
PresentadorLogos& Presentador() {
  static PresentadorLogos p;
  return p;
}

std::function<void(const QString&)>& PresentadorEmpresa() {
  static std::function<void(const QString&)> p;
  return p;
}

// The text builds up in the shared cadenas() object: false on the first call starts a new one,
// true adds to it, and the last call returns the whole query.
QString ConsultaPuesto(std::uint8_t id) {
  auto& c = zbt::basic::cadenas();
  c.CadenaLarga(QStringLiteral("SELECT p.IdPuesto, p.Nombre NombrePuesto, s.IdSucursal, s.Nombre NombreSucursal, "
                               "s.Empresa, e.NombreEmpresa, "),
                false);
  // A workstation without a cost centre reads as 0 and INDEFINIDO, so CargarDesdeFila need not
  // test these two columns for null.
  c.CadenaLarga(QStringLiteral("       IF(ISNULL(c.IdCenCos), 0, c.IdCenCos)IdCenCos, IF(isnull(c.Nombre), "
                               "'INDEFINIDO', c.Nombre) NombreCenCos, "),
                true);
  c.CadenaLarga(QStringLiteral("       IF(ISNULL(s.prefijo), '', s.Prefijo)Prefijo, IF(ISNULL(s.Formato), '', "
                               "s.Formato)Formato "),
                true);
  // The LEFT JOINs keep the workstation's row when its branch, company or cost centre is missing;
  // the missing part arrives as null instead of the whole row vanishing.
  c.CadenaLarga(QStringLiteral("FROM ((puestos p LEFT JOIN sucursales s ON p.Sucursal = s.IdSucursal) "), true);
  c.CadenaLarga(QStringLiteral("LEFT JOIN empresas e ON s.Empresa = e.Empresa) "), true);
  c.CadenaLarga(QStringLiteral("LEFT JOIN centroscostos c ON p.CentroCostos = c.IdCenCos "), true);
  return c.CadenaLarga(QStringLiteral("WHERE IdPuesto = ") + QString::number(id) + QLatin1Char(';'), true);
}

bool TieneCampo(const RecordsetPtr& rs, const QString& campo) { return zbt::ado::zbtAdoBL().ExisteCampoRS(rs, campo); }

RecordsetPtr AbrirEmpresa(zbt::ado::ZbtADO& ed, const QString& empresa) {
  return ed.OpenRS(QStringLiteral("SELECT * FROM empresas WHERE Empresa = ") + zbt::ado::ValorSQL(empresa) +
                   QLatin1Char(';'));
}

// The company row (the login's schema repair has added the invoice-logo
// column to older databases); nullptr when the row cannot be read.
RecordsetPtr EmpresaConLogoFact(zbt::ado::ZbtADO& ed, const QString& empresa) {
  RecordsetPtr rs = AbrirEmpresa(ed, empresa);
  // A missing column is only reported. The row is still returned, and Logos tests for the column
  // again before reading it.
  if (rs && !TieneCampo(rs, QStringLiteral("LogoFact")))
    MensajeEstado(QStringLiteral("No fué posible crear el campo [LogoFact] en la tabla [empresas]"));
  return rs;
}

// Accepts two values in any letter case, so "Comun" is stored as COMUN. Anything else, an empty
// field included, is reported and leaves RegimenEmpresa as it was.
void Regimen(Sesion& g, const RecordsetPtr& rs) {
  const QString regimen = rs->value(QStringLiteral("REGIMEN")).toString();
  const QString r = regimen.toUpper();
  if (r == QLatin1String("COMUN") || r == QLatin1String("SIMPLIFICADO")) {
    g.RegimenEmpresa = r;
    return;
  }
  zbt::ui::message(QStringLiteral("Hay un valor errado en campo Regimen [") + regimen +
                   QStringLiteral("] de la Empresa [") + g.NombreEmpresaActiva + QLatin1Char(']'));
}

// The company's initial month; false when neither the company nor the
// general parameters define one.
bool MesInicialEmpresa(Sesion& g, zbt::ado::ZbtADO& ed, RecordsetPtr& rs, const QString& empresa) {
  // The login's schema repair adds the column; an account that may not
  // change the schema leaves it missing.
  if (!TieneCampo(rs, QStringLiteral("MesIni"))) {
    MensajeEstado(QStringLiteral("Debe ingresar ocn la cuenta < root > o < Admin > para Auto Ajustar el Sistema"));
    // A missing column does not stop the load; MesInicial keeps the value it had.
    return true;
  }
  const QString mesIni = rs->value(QStringLiteral("MesIni")).toString();
  // The company's own month wins; the general parameter is consulted only when this one is null or
  // empty.
  if (!mesIni.isEmpty()) {
    g.MesInicial = mesIni;
    return true;
  }
  MensajeEstado(kSinMesInicial);
  const QString general = ed.ObtenerDato(QStringLiteral("parametros"), QStringLiteral("Variable"),
                                         QStringLiteral("MesInicial"), QStringLiteral("Valor"), QStringLiteral("'"),
                                         QString())
                              .toString();
  // An empty answer and the text ERROR both count as no month defined.
  if (general.isEmpty() || general == QLatin1String("ERROR")) {
    zbt::ui::message(kSinMesInicial);
    return false;
  }
  return true;
}

void Logos(Sesion& g, const RecordsetPtr& rs) {
  const QVariant logo = rs->value(QStringLiteral("Logo"));
  // A field without a value leaves the flag as it was and does not call the presenter.
  if (logo.isValid()) g.LogoEmpresaOk = MostrarLogo(LogoSesion::Empresa, logo.toByteArray());
  if (!TieneCampo(rs, QStringLiteral("LogoFact"))) return;
  const QVariant fact = rs->value(QStringLiteral("LogoFact"));
  if (fact.isValid()) g.LogoFacturaOk = MostrarLogo(LogoSesion::Factura, fact.toByteArray());
}

// Copies from the session, so it has to run after CargarDesdeFila. When no workstation row was
// loaded it writes the values the session already held.
void ParametrosDelPuesto(Sesion& g) {
  g.ParametrosPrg.setParametroPrg(QStringLiteral("Puesto"), g.PuestoActivo);
  g.ParametrosPrg.setParametroPrg(QStringLiteral("SUCURSAL"), g.SucursalActiva);
  g.ParametrosPrg.setParametroPrg(QStringLiteral("NombrePuesto"), g.NombrePuestoActivo);
}

// Entry 0 of ListaEmpresas is an empty placeholder, so companies start at 1 and 0 can mean not
// found: with 01 and 02 loaded, "02" gives 2 and "07" gives 0. The isEmpty test keeps first() away
// from the placeholder.
std::uint8_t IndiceDeEmpresa(const Sesion& sesion, const QString& empresa) {
  const auto& lista = sesion.ListaEmpresas;
  for (int i = 0; i < lista.size(); ++i)
    if (!lista[i].isEmpty() && lista[i].first() == empresa) return static_cast<std::uint8_t>(i);
  return 0;
}

// Company, branch and cost centre from the workstation row; false when the
// company's initial month cannot be settled.
bool CargarDesdeFila(Sesion& g, zbt::ado::ZbtADO& ed, const RecordsetPtr& puesto, std::uint8_t IdPuesto) {
  // Number and name are stored before any company check, so they stay in the session even when
  // this function ends false.
  g.PuestoActivo = IdPuesto;
  g.NombrePuestoActivo = puesto->value(QStringLiteral("NombrePuesto")).toString();

  const QVariant empresa = puesto->value(QStringLiteral("Empresa"));
  // Without a branch or company the joined field is null. The user is told, and the branch and
  // cost centre are still filled in below.
  if (!empresa.isValid()) {
    g.NombreEmpresaActiva = QStringLiteral("INDEFINIDA");
    zbt::ui::message(QStringLiteral("Revise Los datos de la Empresa"));
  } else if (RecordsetPtr rs = EmpresaConLogoFact(ed, empresa.toString()); !rs || rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No fué posible cargar parametros de la Empresa Activa"));
    MensajeEstado(QStringLiteral("No se pudo cambiar el logo"));
  } else {
    // rs comes from the condition above and holds at least one row here.
    g.RsEmpresa = rs;
    g.EmpresaActiva = rs->value(QStringLiteral("Empresa")).toString();
    g.NombreEmpresaActiva = rs->value(QStringLiteral("NombreEmpresa")).toString();
    g.EstablecimientoActivo = rs->value(QStringLiteral("NombreEstablecimiento")).toString();
    // Needs NombreEmpresaActiva already set, since its message names the company.
    Regimen(g, rs);
    // Leaving here skips the logos, the name label, the branch, the cost centre and the cash
    // register, which keep their earlier values.
    if (!MesInicialEmpresa(g, ed, rs, g.EmpresaActiva)) return false;
    g.RsEmpresa = rs;
    Logos(g, rs);
  }
  if (PresentadorEmpresa()) PresentadorEmpresa()(g.NombreEmpresaActiva);

  const QVariant sucursal = puesto->value(QStringLiteral("IdSucursal"));
  // A workstation without a branch works as branch 1, "Sucursal01", with empty prefix and format.
  g.SucursalActiva = sucursal.isValid() ? static_cast<std::uint8_t>(sucursal.toUInt()) : 1;
  g.NombreSucursalActiva =
      sucursal.isValid() ? puesto->value(QStringLiteral("NombreSucursal")).toString() : QStringLiteral("Sucursal01");
  g.PrefijoSucursal = sucursal.isValid() ? puesto->value(QStringLiteral("Prefijo")).toString() : QString();
  g.FormatoSucursal = sucursal.isValid() ? puesto->value(QStringLiteral("Formato")).toString() : QString();
  g.CentroCostosActivo = static_cast<std::uint8_t>(puesto->value(QStringLiteral("IdCenCos")).toUInt());
  g.NombreCentroCostosActivo = puesto->value(QStringLiteral("NombreCenCos")).toString();
  // CAJA receives the whole session, so it is called once workstation, branch and cost centre are
  // in place.
  g.CajaActiva = CAJA(g);
  return true;
}

}  // namespace

// Only a missing connection or a false from CargarDesdeFila ends the load. A failed query or an
// unknown workstation shows a message and goes on to the parameters and the index.
bool CargarPuestoActivo(Sesion& g, std::uint8_t IdPuesto) {
  zbt::ado::ZbtADO* ed = g.fmED;
  if (!ed) return false;
  RecordsetPtr puesto = ed->OpenRS(ConsultaPuesto(IdPuesto));
  if (!puesto) {
    zbt::ui::message(QStringLiteral(
        "Ocurrio un error inesperado obteniendo informacion de Puestos, Centros de Costo y Sucursales"));
    // Only the name is taken from company 01; EmpresaActiva is not touched.
    g.NombreEmpresaActiva = ed->ObtenerDato(QStringLiteral("empresas"), QStringLiteral("Empresa"), QStringLiteral("01"),
                                            QStringLiteral("NombreEmpresa"), QStringLiteral("'"),
                                            QStringLiteral("Indefinda"))
                                .toString();
  } else if (puesto->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("Es necesario configurar Puestos, Centros de Costos y Sucursales"));
  } else if (!CargarDesdeFila(g, *ed, puesto, IdPuesto)) {
    return false;
  }
  ParametrosDelPuesto(g);
  g.IndiceEmpresa = IndiceDeEmpresa(g, g.EmpresaActiva);
  return true;
}

// The argument only moves IndiceEmpresa; the cost centre returned is the session's own, whatever
// company is asked for.
std::uint8_t LeerCentroCostos(Sesion& sesion, const QString& Empresa) {
  sesion.IndiceEmpresa = IndiceDeEmpresa(sesion, Empresa);
  return sesion.CentroCostosActivo;
}

// The second argument plays no part. No connection, a failed query and an empty table all give an
// empty string.
QString LeerBDSincro(const Sesion& sesion, const QString&) {
  zbt::ado::ZbtADO* ed = sesion.fmED;
  if (!ed) return {};
  auto rs = ed->OpenRS(QStringLiteral("select empresas.empresa, empresas.rutabd, empresas.bdsincro from empresas;"));
  if (!rs || rs->recordCount() == 0) return {};
  return rs->value(QStringLiteral("bdsincro")).toString();
}

QString TipoEmpre(const Sesion& sesion) { return sesion.TipoEmpresaTexto; }

void setTipoEmpre(Sesion& g, const QString& tipo) {
  // The position in this list is the code that is saved and sent to the server, so the order must
  // not change.
  static const QStringList kTipos{QStringLiteral("COMERCIAL"), QStringLiteral("CONSOLIDADORCARGA"),
                                  QStringLiteral("SIA"), QStringLiteral("MULTINIVEL")};
  g.TipoEmpresaTexto = tipo.trimmed().toUpper();
  // " sia " becomes SIA and gives 2. An empty type gives 0, the same as COMERCIAL. An unknown one
  // gives -1, which the next test rejects, so the previous code is saved and sent again.
  const int codigo = g.TipoEmpresaTexto.isEmpty() ? 0 : kTipos.indexOf(g.TipoEmpresaTexto);
  if (codigo >= 0) g.CodTipoEmpresa = static_cast<std::uint8_t>(codigo);
  zbt::settings::SaveSetting(QStringLiteral("ZerbatSQL"), QStringLiteral("Opciones"), QStringLiteral("TipoEmpresa"),
                             QString::number(g.CodTipoEmpresa));
  // Without a connection the type still changes in the session and the settings.
  if (zbt::ado::ZbtADO* ed = g.fmED)
    ed->ExecuteSQL(QStringLiteral("SET @TipEmp = ") + QString::number(g.CodTipoEmpresa) + QLatin1Char(';'));
}

// Installing replaces the earlier callback, and an empty one turns the display off.
void InstalarPresentadorLogos(PresentadorLogos presentador) { Presentador() = std::move(presentador); }

void InstalarPresentadorEmpresa(std::function<void(const QString&)> presentador) {
  PresentadorEmpresa() = std::move(presentador);
}

// Bytes that cannot be decoded, empty ones included, still reach the presenter, with a null image
// and false, so that the window can react.
bool MostrarLogo(LogoSesion cual, const QByteArray& datos) {
  QImage imagen;
  const bool ok = imagen.loadFromData(datos);
  if (Presentador()) Presentador()(cual, imagen, ok);
  return ok;
}
