/*
 * Checks imported item lines against the rules of the document's own item dialog. The installed
 * hook builds one ReglasItems for the two item tables; its constructor reads the document, its VAT
 * handling and, for counter sales, the customer's list and discount limits. Revisar then judges a
 * row at a time from that state: it writes the product's VAT rate into the row and compares
 * quantity and price with what the dialog accepts. Products are read on first use and kept in a
 * hash, so repeated codes cost no further queries.
 */
#include "ZerbatSQL/items/ReglasItemsImportados.h"

#include <QHash>

#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/documents/DialogoItems.h"
#include "ZerbatSQL/items/ConsultaProducto.h"
#include "ZerbatSQL/items/ReglasLinea.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/cCampos.h"
#include "libs/ZbtApp/cFormulario.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Format.h"
#include "platform/vb/Numbers.h"

using zbt::ado::ValorSQL;
using zbt::vb::Currency;
using zbt::vb::Decimal;

namespace {

QString Moneda(Currency c) { return zbt::vb::Format(QVariant::fromValue(c), QStringLiteral("Currency")); }

// A field's value as the row's statement writes it, as an amount; nothing
// when the section has no such field or it does not read as a number (the
// import refuses that itself).
std::optional<Currency> Monto(const zbt::app::cCampos& campos, const char* nombre) {
  // An amount too large for Currency comes back empty like an unreadable one, so the checks in
  // Revisar pass over it.
  zbt::app::cCampoPtr c;
  if (!campos.ExisteCmp(QString::fromLatin1(nombre), c) || !c) return std::nullopt;
  const auto literal = c->Literal();
  const auto numero = literal ? zbt::vb::Decimal::parse(*literal) : std::nullopt;
  return numero ? numero->toCurrency() : std::nullopt;
}

// What the document's own item dialog keeps of a line's amounts.
enum class Importes { Libres, PrecioMostrador, CantidadYPrecioPositivos };

// A class name not listed here, or the empty one used when no dialog is found, gives Libres: the
// VAT rate is still written but no amount is checked.
Importes ImportesDe(const QString& clase) {
  if (clase.compare(QLatin1String("FrmItemsCT"), Qt::CaseInsensitive) == 0) return Importes::PrecioMostrador;
  if (clase.compare(QLatin1String("FrmItemsTS"), Qt::CaseInsensitive) == 0 ||
      clase.compare(QLatin1String("FrmItemsFV"), Qt::CaseInsensitive) == 0)
    return Importes::CantidadYPrecioPositivos;
  return Importes::Libres;
}

class ReglasItems final : public ReglasFilasImportadas {
 public:
  // importes_ must be settled first, since it decides whether the customer is read at all.
  ReglasItems(zbt::ado::ZbtADO& ed, Sesion* sesion, zbt::app::cFormulario& definicion, const QString& llave)
      : sesion_(sesion) {
    zbt::app::cSeccion& m = definicion.SeccionM();
    importes_ = ImportesDe(DialogoItemsDe(definicion.InterfaceItems, m.ObjetoSQL, 0).value_or(QString()));
    if (const auto items = definicion.SeccionIT()) vistaVal_ = items->VistaVal;
    zbt::ado::FilasLeidas doc;
    leido_ = ed.LeerFilas(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3")
                              .arg(zbt::ado::NombreSQL(m.TablaPri.trimmed()), zbt::ado::NombreSQL(m.LlaveUnica.trimmed()), ValorSQL(llave)),
                          doc);
    // An empty result is not a failed read: leido_ stays true and the member defaults hold, with
    // no VAT, origin "NAL" and list 1.
    if (!leido_ || doc.Vacia()) return;
    zbt::ado::ZbtFuente tipo;
    tipo.setED(&ed);
    tipo.setID(doc.Valor(0, QStringLiteral("TipoDocumento")).toString());
    conIva_ = tipo.ManejaIVA() && !(sesion_ && sesion_->RegimenEmpresa.toUpper() == QLatin1String("SIMPLIFICADO"));
    const QVariant origen = doc.Valor(0, QStringLiteral("OrigenCompra"));
    // A Null or empty origin keeps the default "NAL".
    if (origen.isValid() && !origen.isNull() && !origen.toString().isEmpty()) origenCompra_ = origen.toString();
    // A failed customer read clears leido_ as well, so Revisar refuses the rows instead of judging
    // them by a wrong list.
    if (importes_ == Importes::PrecioMostrador) leido_ = LeerCliente(ed, doc.Valor(0, QStringLiteral("CodTercero")).toString());
  }

  // An empty verdict lets the row through. The rate is written before the amounts are judged,
  // replacing whatever the workbook brought.
  Veredicto Revisar(zbt::ado::ZbtADO& ed, zbt::app::cCampos& campos) override {
    if (!leido_) return NoLeido(ed, QStringLiteral("el documento"));
    zbt::app::cCampoPtr cmp;
    const QString codigo = campos.ExisteCmp(QStringLiteral("CodProducto"), cmp) && cmp ? cmp->ValorActual().toString().trimmed() : QString();
    // A code the catalogue does not hold is refused by the server itself.
    if (codigo.isEmpty()) return {};
    // A null pointer means the read failed and the row is refused; a product that was looked up
    // and not found has existe false and passes on.
    const Producto* p = LeerProducto(ed, codigo);
    if (!p) return NoLeido(ed, QStringLiteral("el producto << ") + codigo + QStringLiteral(" >>"));
    if (!p->existe) return {};
    if (campos.ExisteCmp(QStringLiteral("Iva"), cmp) && cmp) cmp->setValorActual(conIva_ ? p->iva : QVariant::fromValue(Currency()));
    const auto cantidad = Monto(campos, "Cant");
    const auto valor = Monto(campos, "ValorUnit");
    if (importes_ == Importes::CantidadYPrecioPositivos) {
      // The two limits differ at zero: a quantity of 0 is refused, a price of 0 is accepted. An
      // absent amount is not judged.
      if (cantidad && *cantidad <= Currency())
        return {true, QStringLiteral("<< %1 >>: La cantidad debe ser mayor que <<  0  >>").arg(codigo), QStringLiteral("Cant")};
      if (valor && *valor < Currency())
        return {true, QStringLiteral("<< %1 >>: El precio mínimo es: %2").arg(codigo, Moneda(Currency())), QStringLiteral("ValorUnit")};
    }
    // minimo is empty when the product view gave no row or there is no session; the line then has
    // no price floor.
    if (importes_ != Importes::PrecioMostrador || !valor || !p->minimo) return {};
    // A missing discount counts as 0. A price of 2000 with a discount of 0.25 gives a net of 1500.
    const Currency neto = PrecioNeto(*valor, Monto(campos, "DtoDir").value_or(Currency()));
    // Whole parts are compared, so cents in the minimum never refuse a line: against a minimum of
    // 1500.75, a net of 1500 passes and 1499 is refused.
    if (!(ParteEntera(neto) < ParteEntera(*p->minimo))) return {};
    const QString minimo = Moneda(*p->minimo), intento = Moneda(neto);
    return {true,
            p->remate ? QStringLiteral("El producto << %1 >> está en << REMATE >>: su precio mínimo es: %2 Se está intentando vender en: %3")
                            .arg(codigo, minimo, intento)
                      : QStringLiteral("El precio mínimo de << %1 >> es: %2 Se está intentando vender en: %3").arg(codigo, minimo, intento),
            QStringLiteral("ValorUnit")};
  }

 private:
  // What is kept per product code, including codes found not to exist.
  struct Producto {
    bool existe = false;
    QVariant iva;                    // its rate, a fraction, exact
    std::optional<Currency> minimo;  // the counter-sales dialog's lowest price
    bool remate = false;
  };

  Veredicto NoLeido(zbt::ado::ZbtADO& ed, const QString& que) const {
    return {false, QStringLiteral("No se pudo leer %1: %2").arg(que, ed.LastErrorDesc()), QStringLiteral("CodProducto")};
  }

  // The customer's list and its discount, as the counter-sales dialog
  // takes them: a type the company does not have is the first list,
  // without discount.
  bool LeerCliente(zbt::ado::ZbtADO& ed, const QString& tercero) {
    zbt::ado::FilasLeidas f;
    if (!ed.LeerFilas(QStringLiteral("SELECT IFNULL(NULLIF(TipoCliente, 0), 1) FROM clientes WHERE IdCliente = ") + ValorSQL(tercero), f))
      return false;
    // No customer row gives list 1, as the query itself does for a Null or 0 type.
    tc_ = f.Vacia() ? 1 : f.filas[0][0].toInt();
    if (!ed.LeerFilas(QStringLiteral("SELECT Descuento FROM tiposcliente WHERE IdTipoCliente = ") + QString::number(tc_), f)) return false;
    if (f.Vacia()) {
      tc_ = 1;
    } else if (const QVariant dto = f.filas[0][0]; !dto.isNull()) {
      dtoTipoCliente_ = Decimal::fromCurrency(ConvertirAMoneda(dto.toString()));
      aplicaDtoTipoCliente_ = dtoTipoCliente_ > Decimal();
    }
    // One limit serves both origins unless DISTINGUIR_NAL_IMP is present and true; only then do
    // imported goods take MaxDesImp.
    maxDN_ = maxDI_ = Parametro(QStringLiteral("MaxDesNal"));
    if (sesion_ && sesion_->ParametrosApp.Existe(QStringLiteral("DISTINGUIR_NAL_IMP")) &&
        zbt::vb::CBool(sesion_->ParametrosApp.Item(QStringLiteral("DISTINGUIR_NAL_IMP")).Valor()))
      maxDI_ = Parametro(QStringLiteral("MaxDesImp"));
    return true;
  }

  // A missing session or parameter gives 0, that is, no discount from that limit.
  Decimal Parametro(const QString& nombre) const {
    if (!sesion_ || !sesion_->ParametrosApp.Existe(nombre)) return {};
    return FraccionExacta(sesion_->ParametrosApp.Item(nombre).Valor());
  }

  // Read once per product; nothing when it could not be read.
  const Producto* LeerProducto(zbt::ado::ZbtADO& ed, const QString& codigo) {
    // The key is upper-cased so that a code typed in different cases shares one entry.
    const auto ya = productos_.constFind(codigo.toUpper());
    // The pointer leads into the hash and the next insert may invalidate it, so a caller must
    // finish with it before asking for another product.
    if (ya != productos_.constEnd()) return &*ya;
    zbt::ado::FilasLeidas f;
    // The left join keeps a product without a tariff, with rate 0; an empty result therefore means
    // that the code itself does not exist.
    if (!ed.LeerFilas(QStringLiteral("SELECT IFNULL(t.PorIVA, 0) FROM productos p LEFT JOIN tarifas t ON t.IdTar = p.IVA WHERE p.IdProd = ") +
                          ValorSQL(codigo),
                      f))
      return nullptr;
    Producto p;
    p.existe = !f.Vacia();
    if (p.existe) p.iva = f.filas[0][0];
    // The product view the dialog reads, for the customer's list.
    if (p.existe && importes_ == Importes::PrecioMostrador && sesion_) {
      // Returning here, before the insert, leaves a failed read out of the hash, so the next row
      // with this code tries again.
      const ConsultaVista vista = LeerVistaProducto(VistasApp(*sesion_), ed, vistaVal_, codigo, tc_);
      if (!vista.abierta) return nullptr;
      if (vista.fila) {
        const FilaProducto& v = *vista.fila;
        p.remate = v.Remate.value_or(false);
        const Currency lista = PrecioLista(v.PrecioVenta, origenCompra_);
        // With a list price, clearance goods may not go below it and others may go down by the
        // discount factor. Without one, the floor is 0 on clearance and the cost otherwise: at a
        // cost of 800.50 a net of 800 passes and 799 does not.
        p.minimo = lista > Currency()
                       ? (p.remate ? lista
                                   : PrecioMinimo(lista, FactorDescuento(aplicaDtoTipoCliente_, dtoTipoCliente_, v.Origen, maxDN_, maxDI_)))
                       : (p.remate ? Currency() : v.CostoVal);
      }
    }
    return &*productos_.insert(codigo.toUpper(), p);
  }

  // Not owned, and may be null: each use tests it first.
  Sesion* sesion_;
  Importes importes_ = Importes::Libres;
  QString vistaVal_;
  // False once the document or its customer could not be read; it is never set back, so every
  // later row is refused.
  bool leido_ = true;
  bool conIva_ = false;
  QString origenCompra_ = QStringLiteral("NAL");
  int tc_ = 1;
  bool aplicaDtoTipoCliente_ = false;
  Decimal dtoTipoCliente_, maxDN_, maxDI_;
  QHash<QString, Producto> productos_;
};

}  // namespace

void InstalarReglasItemsImportados() {
  GanchosRejilla g;
  g.ReglasImportacion = [](zbt::ado::ZbtADO& ed, Sesion* sesion, zbt::app::cFormulario& definicion, const QString& tablaDetalle,
                           const QString& llave) -> std::unique_ptr<ReglasFilasImportadas> {
    // Names are trimmed and lower-cased because the definition may write them in another case.
    const QString detalle = tablaDetalle.trimmed().toLower(), maestra = definicion.SeccionM().TablaPri.trimmed().toLower();
    const bool items = (detalle == QLatin1String("itemssalidas") && maestra == QLatin1String("documentossalida")) ||
                       (detalle == QLatin1String("itemsentradas") && maestra == QLatin1String("documentosentrada"));
    // Both tables must match as a pair; for other grids the null result means no item rules.
    if (!items) return nullptr;
    return std::make_unique<ReglasItems>(ed, sesion, definicion, llave);
  };
  InstalarGanchosRejilla(g);
}
