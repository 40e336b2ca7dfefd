// The product code of the products forms (any definition with a field
// IdProd): before a save, a code generated into an empty field or offered
// against the typed one, then the minimum length; and the code proposed by
// the rule the first field carries: prefix letter, category and name
// followed by a three-digit consecutive, or a numeric consecutive of three
// to six digits. The consecutive continues the highest code of table
// productos with the same beginning and never runs past its last number
// (the user is told to add digits instead). Failures reach the caller's
// error handling.
#include "ZerbatSQL/inventory/CodigoProductoBarra.h"

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/general/CodigoProducto.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/VbError.h"

using zbt::ui::Answer;
using zbt::ui::Buttons;
using zbt::ui::Icon;

namespace {

const QString kTituloCodigos = QStringLiteral("Generador de codigos");
// Length of the category part, the name part and the consecutive alike. It also enters the LENGTH
// filter of the query, so changing it leaves codes of the former length out of the search.
constexpr int kDigitosNombre = 3;

// The product form's fields as the code generator reads them.
class CamposDeMatriz : public CamposProducto {
 public:
  // Keeps only a reference, so it must not outlive the matrix; CodigoProductoListo makes one for a
  // single call.
  explicit CamposDeMatriz(const MatrizCampos& m) : m_(m) {}
  int Count() const override { return m_.Count(); }
  QString Texto(int i) const override { return m_(i).Texto().toString(); }
  QString Descripcion(int i) const override { return m_(i).Descripcion(); }

 private:
  const MatrizCampos& m_;
};

bool Preguntar(const QString& texto) {
  return zbt::ui::message(texto, Buttons::YesNo, Icon::None, kTituloCodigos) == Answer::Yes;
}

bool Usar(const QString& codigo) {
  return Preguntar(QStringLiteral("Se ha generado el Nuevo Codigo: ") + codigo + QStringLiteral(" ¿Desea utilizarlo?"));
}

}  // namespace

// True lets the save go on. False comes after a message and a change of focus, when the code is
// empty and none could be generated or when it is shorter than the minimum.
bool CodigoProductoListo(BotonesStandard& b) {
  zbt::app::cCampoPtr def;
  MatrizCampos* campos = b.CampoPrin();
  zbt::ado::ZbtADO* ed = b.EntornoDatos();
  // A form without a product code, or without its fields or connection, is not held up.
  if (!b.FrmCfg || !b.FrmCfg->SeccionM().Campos().ExisteCmp(QStringLiteral("IdProd"), def) || !def || !campos || !ed)
    return true;
  Campo& campo = (*campos)(def->Index);
  if (def->FormaGenerar.toUpper() == QLatin1String("CODPROD")) {
    const QString actual = campo.Texto().toString();
    const QString codigo = GenerarCodigoProducto(*ed, CamposDeMatriz(*campos), actual);
    // When the generator gives nothing, a typed code stands and only an empty field stops the
    // save.
    if (codigo.isEmpty()) {
      if (actual.isEmpty()) {
        zbt::ui::message(QStringLiteral("El campo Codigo no puede quedar vacio"));
        (*campos)(0).setFocus();
        return false;
      }
    } else if (actual.isEmpty()) {
      campo.setTexto(codigo);
    } else if (b.EsNuevo()) {
      // In this question and the one for an existing record, Yes keeps the code in the field and
      // any other answer writes the generated one. A new code that differs only in letter case
      // stays as typed.
      if (actual.toUpper() != codigo.toUpper() &&
          !Preguntar(QStringLiteral("Parece que usted Digito el Codigo << ") + actual.toUpper() +
                     QStringLiteral(" >>  El Sistema ha Generado el Codigo el Codigo: ") + codigo +
                     QStringLiteral("\r\n¿Desea utilizar el Codigo que Usted Digitó?")))
        campo.setTexto(codigo);
    } else if (actual.compare(codigo, Qt::CaseInsensitive) == 0) {
      // An existing code that differs at most in letter case is put in capitals without asking:
      // abc001 becomes ABC001.
      campo.setTexto(codigo.toUpper());
    } else if (!Preguntar(QStringLiteral("Los cambios Actuales sugieren cambiar el Codigo Existente ") + actual.toUpper() +
                          QStringLiteral(" por este Nuevo Codigo: ") + codigo +
                          QStringLiteral("\r\nNo se recomienda cambiar este código si ya tiene el Articulo etiquetado"
                                         "\r\n¿Desea Conservar el Codigo Anterior?"))) {
      campo.setTexto(codigo);
    }
  }
  // Measured after the generator's changes, so it judges the code that would be saved. A minimum
  // of 4 refuses AB1; a minimum of 0 refuses nothing.
  if (def->LargoMin > campo.Texto().toString().size()) {
    zbt::ui::message(QStringLiteral("El campo ") + def->Nombre + QStringLiteral(" Requiere mínimo ") +
                         QString::number(def->LargoMin) + QStringLiteral(" caracteres"),
                     Buttons::Ok, Icon::Information);
    (*campos)(def->AnchoCampo > 0 ? def->Index : b.PrimerEnfoque).setFocus();
    return false;
  }
  return true;
}

// Field 0 carries the rule and receives the code. Any rule outside the two families leaves it
// untouched, CODPROD included, which CodigoProductoListo handles.
void ResagosGenerarCodigo(BotonesStandard& b) {
  MatrizCampos* campos = b.CampoPrin();
  zbt::ado::ZbtADO* ed = b.EntornoDatos();
  if (!campos || !ed) return;
  Campo& campo = (*campos)(0);
  const QString regla = campo.FormaGenerar.toUpper();
  const bool conNombre = regla == QLatin1String("PCATNOMCON") || regla == QLatin1String("CATNOMCON");
  const bool numerica = regla == QLatin1String("CON") || regla == QLatin1String("CONS") ||
                        regla == QLatin1String("CONSE") || regla == QLatin1String("CONSEC");
  if (!conNombre && !numerica) return;
  const QString actual = campo.Texto().toString();
  QString codigo;
  if (conNombre) {
    // The code as stored in the row, not as typed; a new record has none.
    const QString existente = b.EsNuevo() ? QString() : b.ConjuntoDatos()->value(QStringLiteral("IdProd")).toString();
    QString letra;
    if (regla == QLatin1String("PCATNOMCON")) {
      const QString prefijo = b.Contexto().sesion ? b.Contexto().sesion->PrefijoDocumentos.trimmed() : QString();
      // The first letter of a stored code wins over the session's prefix, so a product keeps its
      // letter when edited under another prefix.
      letra = (existente.trimmed().isEmpty() ? prefijo : existente.trimmed()).left(1);
    }
    // Fields are taken by position: a form using this rule must have the category at 5 and the
    // name at 1.
    const QString categoria = (*campos)(5).Descripcion();
    if (categoria.size() < kDigitosNombre)
      zbt::ui::message(QStringLiteral("La descripcion de Categoria es indispensable para Construir un Codigo"));
    // Prefix Z, category Bebidas and name Agua give ZBEBAGU.
    const QString base =
        (letra + categoria.left(kDigitosNombre) + (*campos)(1).Texto().toString().left(kDigitosNombre)).toUpper();
    // MAX compares text, so only codes of one length are compared, where text order and number
    // order agree for the final digits. For the base ZBEBAGU that length is 7 + 3 = 10.
    const QString sentencia = QStringLiteral("SELECT MAX(IdProd) AS ConsAct FROM productos WHERE %1 AND LENGTH(IdProd) = %2")
                                  .arg(zbt::ado::CondicionLike(QStringLiteral("IdProd"), base, {}, QStringLiteral("%")))
                                  .arg(base.size() + kDigitosNombre);
    codigo = base + SiguienteCodigo(*ed, sentencia, kDigitosNombre);
    if (!actual.isEmpty()) {
      // A stored code that already begins with the base is kept, so saving ZBEBAGU003 again does
      // not use up a new number. Only a changed beginning leads to the question.
      if (!b.EsNuevo() && existente.left(base.size()).toUpper() == base) return;
      if (!Usar(codigo)) return;
    }
  } else {
    // The length of the rule's own name is the number of digits: CON asks for three and CONSEC for
    // six.
    const int n = int(regla.size());
    const QString sentencia =
        QStringLiteral("SELECT MAX(IdProd) AS ConsAct FROM productos WHERE LENGTH(IdProd) = %1").arg(n);
    // The highest code is read here first, because a code of letters could not be continued;
    // SiguienteCodigo gets the same statement only after that test.
    auto rs = ed->OpenRS(sentencia, 1, 3, false, true);
    if (!rs) throw zbt::vb::VbError(int(ed->LastErrorNumber()), ed->LastErrorDesc());
    const QVariant mayor = rs->recordCount() > 0 ? rs->value(0) : QVariant();
    // No code of this length yet starts the consecutive at 1.
    if (!mayor.isNull() && mayor.isValid() && !zbt::vb::IsNumeric(mayor)) {
      zbt::ui::message(QStringLiteral("Hay por lo menos un Codigo de 6 digitos que no es Numerico << ") +
                       mayor.toString() + QStringLiteral(" >>"));
    } else {
      codigo = SiguienteCodigo(*ed, sentencia, n);
    }
    if (!actual.isEmpty()) {
      // A typed number of the right length stays without a question: under CONS, 0012 is kept
      // while 12 leads to the offer.
      if (zbt::vb::IsNumeric(actual.trimmed()) && actual.trimmed().size() == n) return;
      if (!Usar(codigo)) return;
    }
  }
  // Reached only when the field was empty or the user accepted the offered code.
  campo.setTexto(codigo);
}
