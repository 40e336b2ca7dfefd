/*
 * Flattens a form definition into "member=value" lines. describirFormulario writes the form's own
 * members and its subtotals, then calls describirSeccion for SeccionM and SeccionD, which in turn
 * calls describirCampo for each field. Prefixes build up on the way, so a line reads like
 * "M.Cant.Tipo=NUMERO". The members come in a fixed order, so two lists can be compared position
 * by position.
 */
#include "ModeloComoTexto.h"

namespace zbt::app::test {

namespace {
// Takes whole numbers and flags through double as well: true gives "1". The default format keeps
// six significant digits, so 1500 gives "1500" but 1234567 gives "1.23457e+06".
QString n(double v) { return QString::number(v); }
}  // namespace

QStringList describirCampo(const cCampo& c) {
  return {
      "ID=" + c.ID(), "Index=" + n(c.Index), "IndexCmp=" + n(c.IndexCmp()), "Nombre=" + c.Nombre,
      "Titulo=" + c.Titulo, "MensajeBE=" + c.MensajeBE, "PosCol=" + c.PosCol, "Ajuste=" + c.Ajuste,
      "Fila=" + n(c.Fila), "PorcentPosX=" + n(c.PorcentPosX), "PorcentAncho=" + n(c.PorcentAncho),
      "AnchoCampo=" + n(c.AnchoCampo), "AnchoTitulo=" + n(c.AnchoTitulo), "AnchoDesc=" + n(c.AnchoDesc),
      "Alto=" + n(c.Alto), "Formato=" + c.Formato, "Alineacion=" + n(c.Alineacion),
      "AlineacionGrid=" + n(c.AlineacionGrid), "Estilo=" + c.Estilo, "Formula=" + c.Formula,
      "LargoMin=" + n(c.LargoMin), "ValorPred=" + c.ValorPred, "VariableVP=" + c.VariableVP,
      "FormOrigen=" + c.FormOrigen, "TablaAct=" + c.TablaAct, "CampoAct=" + c.CampoAct, "Tipo=" + c.Tipo(),
      "SepTD=" + c.SepTD, "TipoEnum=" + n(c.TipoEnum), "Origen=" + c.Origen, "FormaGenerar=" + c.FormaGenerar,
      "TipoOri=" + c.TipoOri, "SqlEL=" + c.SqlEL, "SqlColDep=" + n(c.SqlColDep), "SqlColRet=" + n(c.SqlColRet),
      "AnchoCols=" + c.AnchoCols, "CantCampos=" + n(c.CantCampos), "Forzarlista=" + n(c.Forzarlista),
      "AccionENTER=" + c.AccionENTER};
}

QStringList describirSeccion(const cSeccion& s, const QString& p) {
  QStringList r{p + "ObjetoSQL=" + s.ObjetoSQL, p + "TipoSQL=" + s.TipoSQL, p + "SQL=" + s.SQL,
                p + "SepPar=" + s.SepPar, p + "ModoRefresh=" + s.ModoRefresh, p + "TablaPri=" + s.TablaPri,
                p + "LlaveUnica=" + s.LlaveUnica, p + "IdxLlaveUnica=" + n(s.IdxLlaveUnica),
                p + "SepLlave=" + s.SepLlave, p + "Llave1=" + s.Llave1, p + "Llave2=" + s.Llave2,
                p + "Titulo=" + s.Titulo, p + "TieneSub=" + n(s.TieneSub), p + "NomDet=" + s.NomDet,
                p + "ClavePadre=" + s.ClavePadre, p + "ClaveHija=" + s.ClaveHija,
                p + "PrimerEnfoque=" + n(s.PrimerEnfoque), p + "VistaPred=" + n(s.VistaPred),
                p + "Modulo=" + s.Modulo, p + "Campos=" + n(s.Campos().Count())};
  // The "Campos=" count comes before the fields, so a missing field shows up there before the
  // later lines shift.
  for (const cCampoPtr& c : s.Campos())
    for (const QString& linea : describirCampo(*c)) r << p + c->Nombre + "." + linea;
  return r;
}

QStringList describirFormulario(cFormulario& f) {
  QStringList r{"CodForm=" + f.CodForm, "Titulo=" + f.Titulo, "FormPrg=" + f.FormPrg,
                "IdComplemento=" + n(f.IdComplemento), "Filtro=" + f.Filtro, "ContextoAyuda=" + n(f.ContextoAyuda),
                "QueryST=" + f.QueryST, "TieneST=" + n(f.TieneST), "SubTotales=" + n(f.ClnRsST.size())};
  // A subtotal takes one line with its seven values in order, so a difference here names the
  // subtotal and not the member.
  for (const SubTotalDef& st : f.ClnRsST)
    r << QStringLiteral("ST %1 %2 %3 %4 %5 %6 %7")
             .arg(st.IdxST).arg(st.IndexC).arg(st.EtiquetaST).arg(st.AnchoTitST).arg(st.AnchoST)
             .arg(st.OperacionST).arg(st.FormatoST);
  // TablasTest filters lines by the starts "M.SQL=" and "D.SQL=", so these prefixes must change
  // together with it.
  r << describirSeccion(f.SeccionM(), "M.") << describirSeccion(f.SeccionD(), "D.");
  return r;
}

}  // namespace zbt::app::test
