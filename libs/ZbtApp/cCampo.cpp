/*
 * Turns the raw texts of a definition into field settings and follows the field's value while a
 * record is edited. The type has to be set first: the alignment rule reads TipoEnum, which the
 * loader fills after setTipo, and the default rule reads Clase.
 */
#include "libs/ZbtApp/cCampo.h"

#include <QHash>

#include "libs/ZbtApp/LiteralesSQL.h"
#include "libs/ZbtApp/ValoresSesion.h"
#include "libs/ZbtApp/ZbtRutinas.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

namespace zbt::app {

void cCampo::setID(const QString& v) {
  if (idFijo_) return;
  id_ = v;
  idFijo_ = true;
}

void cCampo::setIndexCmp(int16_t v) {
  if (indexCmpFijo_) return;
  indexCmp_ = v;
  indexCmpFijo_ = true;
}

void cCampo::setPosicion(const QString& texto) {
  const QString t = texto.trimmed();
  if (t.isEmpty()) return;
  PosCol = t;
  // "N:1:1-30" gives Ajuste "N", Fila 1, PorcentPosX 1 and PorcentAncho 30. An empty first part,
  // as in ":2", also gives "N".
  const QStringList partes = t.split(QLatin1Char(':'));
  Ajuste = partes[0].trimmed().isEmpty() ? QStringLiteral("N") : partes[0].trimmed();
  if (partes.size() > 1) {
    const double fila = vb::Val(partes[1].trimmed());
    // Checked before the cast, because a double outside the range of uint8_t has no defined result
    // there.
    if (fila < 0 || fila > 255) vb::raiseOverflow();
    Fila = uint8_t(fila);
  }
  if (partes.size() < 3) {
    PorcentPosX = PorcentAncho = -1;
    return;
  }
  const QStringList x = partes[2].trimmed().split(QLatin1Char('-'));
  PorcentPosX = float(vb::Val(x[0]));
  // Without a "-" part the width keeps its earlier value.
  if (x.size() > 1) PorcentAncho = float(vb::Val(x[1]));
}

void cCampo::setTipo(const QString& tipo) {
  vTipo_ = tipo.toUpper();
  Clase = ado::LeerTipoValor(vTipo_);
  SepTD = ado::EsTipoTexto(Clase) || Clase == ado::TipoValor::Fecha ? QStringLiteral("'") : QString();
}

void cCampo::Inicializar() {
  valorAnterior_ = ValorPred;
  fueModificado_ = false;
}

void cCampo::setValorActual(const QVariant& v) {
  valorActual_ = v;
  fueModificado_ = true;
}

std::optional<QString> cCampo::Literal() const { return literalSQL(valorActual_, Clase, fueModificado_); }

void cCampo::cargarValor(const QVariant& v) {
  valorActual_ = v;
  valorAnterior_ = v;
  fueModificado_ = false;
}

void aplicarAlineacion(cCampo& c, int A, bool general) {
  struct Par { int16_t grid, caja; };
  // The general case follows the type: numbers go right, dates and logical values to the centre,
  // the rest left.
  if (general || A == 9) {
    const Par p = c.TipoEnum == tcNumero ? Par{7, 1}
                  : (c.TipoEnum == tcFecha || c.TipoEnum == tcLogico) ? Par{4, 2}
                                                                       : Par{1, 0};
    c.AlineacionGrid = p.grid;
    c.Alineacion = p.caja;
    return;
  }
  // Codes 3 to 8 pass to the grid unchanged and only the box side is derived: 7 gives grid 7 and
  // box 1, 4 gives grid 4 and box 2. Codes not listed, 0 among them, fall to the left.
  Par p{1, 0};
  if (A == 1) p = {7, 1};
  else if (A == 2) p = {4, 2};
  else if (A >= 6 && A <= 8) p = {int16_t(A), 1};
  else if (A >= 3 && A <= 5) p = {int16_t(A), 2};
  c.AlineacionGrid = p.grid;
  c.Alineacion = p.caja;
}

void aplicarValorPred(cCampo& c) {
  // The session is asked only when a default needs it (most fields have none).
  if (c.ValorPred.isEmpty()) {
    if (c.Clase == ado::TipoValor::Numero) {
      c.ValorPred = QStringLiteral("0");
    } else if (c.Clase == ado::TipoValor::Fecha) {
      c.ValorPred = fechaCorta(valoresSesion().FechaPrograma);
      // ValorPred now holds a plain date, so the name is noted to show that it came from the
      // session.
      c.VariableVP = QStringLiteral("@FechaProg");
    } else if (c.Clase == ado::TipoValor::Logico) {
      c.ValorPred = QStringLiteral("Falso");
    }
    return;
  }
  // Ordinary defaults stay as written, and so does an "@" name that matches none of the three
  // below.
  if (!c.ValorPred.startsWith(QLatin1Char('@'))) return;
  const ValoresSesion s = valoresSesion();
  const QString clave = c.ValorPred.toUpper();
  if (clave == QLatin1String("@MES")) {
    c.ValorPred = s.MesActivo;
    c.VariableVP = QStringLiteral("@MES");
  } else if (clave == QLatin1String("@PUESTO")) {
    c.ValorPred = QString::number(s.PuestoActivo);
    c.VariableVP = QStringLiteral("@PUESTO");
  } else if (clave == QLatin1String("@FECHAPROG")) {
    c.ValorPred = fechaCorta(s.FechaPrograma);
    c.VariableVP = QStringLiteral("@FechaProg");
  }
}

}  // namespace zbt::app
