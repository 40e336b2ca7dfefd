#include "ZerbatSQL/accounting/MaestrosContables.h"

#include "ZerbatSQL/accounting/ReglasMaestro.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/data/AyudasRecordset.h"
#include "ZerbatSQL/forms/Comportamientos.h"
#include "ZerbatSQL/forms/PasoGuardado.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/ChequeosProducto.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/forms/ReferenciasEsquema.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace {

zbt::ado::ZbtADO& ED(frmMaestro& v) { return *v.Contexto().ED; }

QString Codigo(frmMaestro& v) { return v.campo(0).Texto().toString().trimmed(); }

// --- the chart of accounts

bool ChequeoPlan(frmMaestro& v) { return ChequeoCuenta(ED(v), Codigo(v), v.Botones->EsNuevo(), v.EnVentanaNR); }

// The family's summary marks, then the saved account shown again.
void ResumenPlan(frmMaestro& v) {
  if (v.EnVentanaNR) return;
  const QString codigo = Codigo(v);
  MarcarCuentasResumen(ED(v), codigo);
  if (const auto rs = v.Botones->ConjuntoDatos()) {
    rs->requery();
    rs->moveFirst();
    if (!rs->find(QStringLiteral("Codigo = ") + zbt::ado::LiteralCriterio(codigo))) rs->moveFirst();
    v.Botones->Mostrar();
  }
}

// Where a chart-of-accounts field takes its value from: the key is the
// code typed (C), the code of the field whose event runs (T), its first
// six digits (S), or the currency field's text.
enum class Clave { C, T, S, Moneda };
struct Busqueda {
  int campo;
  const char* tabla;
  const char* llave;
  const char* columna;
  Clave clave;
};
constexpr Busqueda kBusquedas[] = {
    {1, "puc", "Codigo", "Descripcion", Clave::C},
    {7, "subcuentas", "IdSubCuenta", "Moneda", Clave::S},
    {8, "monedas", "IdMoneda", "Cambio", Clave::Moneda},
    {9, "subcuentas", "IdSubCuenta", "ManejaAuxiliares", Clave::S},
    {10, "subcuentas", "IdSubCuenta", "ManejaTerceros", Clave::S},
    {11, "subcuentas", "IdSubCuenta", "ManejaSaldosIniciales", Clave::S},
    {12, "puc", "Codigo", "Visible", Clave::T},
};

// While the look-ups fill fields their own change events are not answered.
bool llenando = false;

QString Texto(frmMaestro& v, int n) { return n < v.CantidadCampos() ? v.campo(n).Texto().toString() : QString(); }

// Each value is one look-up of the account tables on the window's data
// environment, in the order given (the exchange rate follows the currency).
void LlenarCuentas(frmMaestro& v, int i, const std::vector<int>& campos) {
  const QString c = Texto(v, 0);
  const QString t = Texto(v, i);
  const QString s = t.left(6);
  llenando = true;
  for (int n : campos) {
    if (n >= v.CantidadCampos()) continue;
    if (n == 2) {
      v.campo(2).setTexto(v.Botones->EsNuevo()
                              ? AbrirConsulta(QStringLiteral("subcuentas"), QStringLiteral("IdSubCuenta"), s,
                                              QStringLiteral("Naturaleza"), QStringLiteral("'"), QString(), ED(v))
                              : AbrirConsulta(QStringLiteral("puc"), QStringLiteral("Codigo"), s,
                                              QStringLiteral("NaturalezaCta"), QStringLiteral("'"), QString(), ED(v)));
      continue;
    }
    for (const Busqueda& b : kBusquedas) {
      if (b.campo != n) continue;
      const QString valor = b.clave == Clave::C ? c : b.clave == Clave::T ? t : b.clave == Clave::S ? s : Texto(v, 7);
      v.campo(n).setTexto(AbrirConsulta(QString::fromLatin1(b.tabla), QString::fromLatin1(b.llave), valor,
                                        QString::fromLatin1(b.columna), QStringLiteral("'"), QString(), ED(v)));
    }
  }
  llenando = false;
}

bool EnMano(frmMaestro& v) { return v.Botones->EsNuevo() || v.Botones->EsEditado(); }

// Typing the account code fills its class, group, account and sub-account
// and, from six digits on, what the account tables say of it.
void CampoPlanModificado(frmMaestro& v, int i) {
  if (llenando || !EnMano(v)) return;
  if (i == 0) {
    const QString c = Texto(v, 0);
    llenando = true;
    const int largos[] = {1, 2, 4, 6};
    for (int n = 0; n < 4; ++n)
      if (3 + n < v.CantidadCampos()) v.campo(3 + n).setTexto(c.size() >= largos[n] ? c.left(largos[n]) : QString());
    llenando = false;
    if (c.size() > 5) LlenarCuentas(v, 0, {1, 2, 7, 8, 10, 11, 12});
  } else if (i == 6 && Texto(v, 6).size() >= 6) {
    LlenarCuentas(v, 6, {8, 10, 11, 12});
  }
}

void CampoPlanSalio(frmMaestro& v, int i) {
  if (i != 6 || !EnMano(v)) return;
  if (Texto(v, 6).size() >= 6) LlenarCuentas(v, 6, {8, 9, 10, 11, 12});
}

// --- the third parties

bool ChequeoTercero(frmMaestro& v) {
  return ChequeoMunicipio(ED(v), v.TextoCampo(QStringLiteral("CodMunicipio")), v.TextoCampo(QStringLiteral("Barrio")),
                          v.TextoCampo(QStringLiteral("Comuna")));
}

// The third party's role from its type; a record without one is told.
void AsignarRol(frmMaestro& v) {
  const int tipo = v.Botones->Field(QStringLiteral("TipoTercero"), -1).toInt();
  if (tipo == -1) {
    zbt::ui::message(QString::fromUtf8("No se ha definido un Tipo de Tercero Válido"), zbt::ui::Buttons::Ok);
    return;
  }
  AsignarRolTercero(ED(v), *v.Contexto().sesion, static_cast<std::int16_t>(tipo), v.Botones->IdRS.toString(), true);
}

// In the new-record window the role's error is judged on its own.
void RolGuardado(frmMaestro& v) {
  if (v.EnVentanaNR) PasoDespuesDeGuardar(ED(v), [&] { AsignarRol(v); });
  else AsignarRol(v);
}

// A third party deleted takes its customer, supplier and salesperson rows
// with it: they go into the delete's own batch, after the toolbar's own
// dependency control, so both stand or fall together.
void QuitarRolesAlEliminar(frmMaestro& v) {
  BotonesStandard* b = v.Botones;
  b->SuperarDependencias = [b](ComandoBarra comando, cScriptSQL& lote) {
    if (!b->ControlDependencias(comando, lote)) return false;
    if (comando == ComandoBarra::Eliminar)
      for (const QString& sentencia : SentenciasQuitarRolesTercero(b->IdRS.toString())) lote.Add(sentencia);
    return true;
  };
}

// --- the voucher types

void ConsecutivosComprobante(frmMaestro& v) {
  if (v.EnVentanaNR) return;
  CrearConsecutivosSucursales(ED(v), Codigo(v), zbt::vb::isFlagSet(v.TextoCampo(QStringLiteral("ManejaResoluciones"))));
}

}  // namespace

void RegistrarMaestrosContables() {
  Comportamiento plan;
  plan.maestro.AntesDeGuardar = ChequeoPlan;
  RegistrarComportamiento(Por::Objeto, "06PUC", plan);
  Comportamiento resumen;
  resumen.maestro.TrasGuardar = ResumenPlan;
  for (const char* objeto : {"04_PUC", "06_PUC", "06PUC"}) RegistrarComportamiento(Por::Objeto, objeto, resumen);
  Comportamiento campos;
  campos.maestro.CampoModificado = CampoPlanModificado;
  campos.maestro.CampoSalio = CampoPlanSalio;
  RegistrarComportamiento(Por::Codigo, "C0625", campos);

  Comportamiento municipio;
  municipio.maestro.AntesDeGuardar = ChequeoTercero;
  for (const char* objeto : {"08TERCEROS", "08TERCEROS1", "06_TERCEROS", "06_TERCEROS1"})
    RegistrarComportamiento(Por::Objeto, objeto, municipio);
  Comportamiento roles;
  roles.maestro.AlCargar = QuitarRolesAlEliminar;
  roles.maestro.TrasGuardar = RolGuardado;
  for (const char* objeto : {"08TERCEROS", "06_TERCEROS"}) RegistrarComportamiento(Por::Objeto, objeto, roles);

  // An account with journal lines or balances, and a third party that
  // documents or journal lines name, are not deleted from under them: the
  // company's table of references says what names them.
  RegistrarReferenciasEsquema();

  Comportamiento comprobantes;
  comprobantes.maestro.TrasGuardar = ConsecutivosComprobante;
  RegistrarComportamiento(Por::Objeto, "06COMPROBANTES", comprobantes);
}
