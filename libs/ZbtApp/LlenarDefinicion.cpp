/*
 * Puts looked-up keys into the form model through a LeerClave function, so the code does not
 * depend on whether the values come from a text or a table row. Section keys go through a table
 * that pairs each name with its setter, while form-wide keys are assigned directly. The link
 * between master and detail is checked separately, once both sections are filled.
 */
#include "libs/ZbtApp/LlenarDefinicion.h"

#include <QHash>

#include "libs/ZbtApp/MensajesApp.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace zbt::app {

namespace {

// Reads a number that must fit in one byte. Anything outside 0 to 255 becomes 0 and is not
// clamped, so "300" and "-1" both give 0; a fraction is cut off, so "3.7" gives 3.
uint8_t octeto(const QString& t) {
  const double v = vb::Val(t);
  return v < 0 || v > 255 ? 0 : uint8_t(v);
}

using Asignar = void (*)(cSeccion&, const QString&);

// Section keys, as the text and the table "formularios" name them.
const QList<QPair<QString, Asignar>>& clavesSeccion() {
  // Built once, on first use. Two setters do more than convert: VerFormPred is stored inverted, so
  // a blank or set flag gives VistaPred 0 and any other value gives 1, and an empty ModoRefresh
  // becomes "Normal". A new section key needs a row here, and also a place in the column lists of
  // the table reader if it is stored in "formularios".
  static const QList<QPair<QString, Asignar>> t{
      {QStringLiteral("ObjetoSQL"), [](cSeccion& s, const QString& v) { s.ObjetoSQL = v; }},
      {QStringLiteral("Modulo"), [](cSeccion& s, const QString& v) { s.Modulo = v; }},
      {QStringLiteral("Tipo_Obj_SQL"), [](cSeccion& s, const QString& v) { s.TipoSQL = v; }},
      {QStringLiteral("Titulo"), [](cSeccion& s, const QString& v) { s.Titulo = v; }},
      {QStringLiteral("Tabla"), [](cSeccion& s, const QString& v) { s.TablaPri = v; }},
      {QStringLiteral("Llave"), [](cSeccion& s, const QString& v) { s.LlaveUnica = v; }},
      {QStringLiteral("PrimerEnfoque"), [](cSeccion& s, const QString& v) { s.PrimerEnfoque = octeto(v); }},
      {QStringLiteral("Llave1"), [](cSeccion& s, const QString& v) { s.Llave1 = v; }},
      {QStringLiteral("Llave2"), [](cSeccion& s, const QString& v) { s.Llave2 = v; }},
      {QStringLiteral("VerFormPred"),
       [](cSeccion& s, const QString& v) { s.VistaPred = v.trimmed().isEmpty() || vb::isFlagSet(v) ? 0 : 1; }},
      {QStringLiteral("TieneDetalles"), [](cSeccion& s, const QString& v) { s.TieneSub = vb::isFlagSet(v); }},
      {QStringLiteral("NomDet"), [](cSeccion& s, const QString& v) { s.NomDet = v; }},
      {QStringLiteral("NomCampoPri"), [](cSeccion& s, const QString& v) { s.ClavePadre = v; }},
      {QStringLiteral("NomCampoSec"), [](cSeccion& s, const QString& v) { s.ClaveHija = v; }},
      {QStringLiteral("SQL"), [](cSeccion& s, const QString& v) { s.SQL = v; }},
      {QStringLiteral("SepPar"), [](cSeccion& s, const QString& v) { s.SepPar = v; }},
      {QStringLiteral("Filtro"), [](cSeccion& s, const QString& v) { s.Filtro = v; }},
      {QStringLiteral("ModoRefresh"),
       [](cSeccion& s, const QString& v) { s.ModoRefresh = v.isEmpty() ? QStringLiteral("Normal") : v; }},
      {QStringLiteral("MostrarHasta"), [](cSeccion& s, const QString& v) { s.MostrarHasta = v; }},
      {QStringLiteral("VistaLst"), [](cSeccion& s, const QString& v) { s.VistaLst = v; }},
      {QStringLiteral("VistaVal"), [](cSeccion& s, const QString& v) { s.VistaVal = v; }},
      {QStringLiteral("VistaEst"), [](cSeccion& s, const QString& v) { s.VistaEst = v; }},
      {QStringLiteral("VistaAux"), [](cSeccion& s, const QString& v) { s.VistaAux = v; }},
      {QStringLiteral("ControlPV"), [](cSeccion& s, const QString& v) { s.ControlPV = vb::isFlagSet(v); }},
      {QStringLiteral("ControlCxC"), [](cSeccion& s, const QString& v) { s.ControlCxC = vb::isFlagSet(v); }},
      {QStringLiteral("ControlExis"), [](cSeccion& s, const QString& v) { s.ControlExis = vb::isFlagSet(v); }},
      {QStringLiteral("PermitirCN"), [](cSeccion& s, const QString& v) { s.PermitirCN = vb::isFlagSet(v); }},
      {QStringLiteral("Parametros"), [](cSeccion& s, const QString& v) { s.Parametros = v; }},
      {QStringLiteral("ContextoAyuda"), [](cSeccion& s, const QString& v) { s.ContextoAyuda = long(vb::Val(v)); }},
      {QStringLiteral("InterfaceItems"), [](cSeccion& s, const QString& v) { s.InterfaceItems = v; }},
      {QStringLiteral("IndexST"), [](cSeccion& s, const QString& v) { s.IndexST = octeto(v); }},
  };
  return t;
}

}  // namespace

void llenarSeccion(cSeccion& s, const LeerClave& valor) {
  // Every setter runs, even for a missing key, which arrives as empty text. Values already in the
  // section are therefore overwritten, not kept.
  for (const auto& [clave, asignar] : clavesSeccion()) asignar(s, valor(clave));
}

void llenarGeneral(cFormulario& f, const LeerClave& valor) {
  f.FormPrg = valor(QStringLiteral("FormPrg"));
  const QString idc = valor(QStringLiteral("IdComplemento")).trimmed();
  // Blank means 255, which differs from a written 0. An out-of-range number such as "300" goes
  // through octeto and ends as 0, not 255.
  f.IdComplemento = idc.isEmpty() ? 255 : octeto(idc);
  const QString filtro = valor(QStringLiteral("Filtro")).trimmed();
  // A lone "0" stands for no filter; it is compared after trimming, so " 0 " counts as well.
  f.Filtro = filtro == QLatin1String("0") ? QString() : filtro;
  f.ContextoAyuda = long(vb::Val(valor(QStringLiteral("ContextoAyuda"))));
  // Not final: the text reader may replace it from [SUBTOTALES], and the table reader clears it
  // when the form has no subtotals.
  f.QueryST = valor(QStringLiteral("QueryST"));
  f.StrParametros = valor(QStringLiteral("Parametros"));
  f.Titulo = valor(QStringLiteral("Titulo"));
  f.Nota = valor(QStringLiteral("Nota"));
}

bool validarSubFormulario(const cSeccion& maestro, const cSeccion& detalle) {
  QString problema;
  // Only the first problem found is shown. Both link keys are looked up in the master section; the
  // detail is examined only for having fields.
  if (detalle.Campos().Count() == 0) problema = mensajes::kErrorSubFormulario;
  else if (maestro.ClavePadre.trimmed().isEmpty()) problema = mensajes::kSinClavePadre;
  else if (maestro.ClaveHija.trimmed().isEmpty()) problema = mensajes::kSinClaveHija;
  if (problema.isEmpty()) return true;
  // The user is told here, so the readers just return null when this gives false.
  ui::message(problema, ui::Buttons::Ok, ui::Icon::Exclamation);
  return false;
}

}  // namespace zbt::app
