// The import item dialog's boxes, its product lookup and its search.
#include "ZerbatSQL/items/FrmItemsIMP.h"

#include <QLabel>

#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/CursorEspera.h"
#include "platform/ui/DialogService.h"

namespace {

// FrmItemsMI reuses this table and changes entries by position, the first one and cajas[6] (box
// 7), so their order must hold. Box 7 shows Peso but is written to PesoKg, and box 8 has no column
// to write. Boxes 1, 4, 5 and 6 are the factors of the cubic subtotal: 10 boxes of 0.5 by 0.4 by
// 0.3 give 0.6.
VarianteItems Importacion(const QString& clase) {
  const QString std = QStringLiteral("Standard");
  return {clase,
          QStringLiteral("Insertar Items de Entradas"),
          QStringLiteral("itemsentradas"),
          QStringLiteral("IdEntrada"),
          {
              {1, QStringLiteral("Cant."), 2640, 200, 1455, QStringLiteral("CantCajas"), {}, QStringLiteral("CantCajas"), {}},
              {2, QStringLiteral("Valor Unitario"), 2640, 660, 1455, QStringLiteral("CostoUS"), {}, QStringLiteral("CostoUS"), {}},
              {3, QStringLiteral("Und Empaque"), 2640, 1130, 1455, QStringLiteral("UndEmp"), {}, QStringLiteral("UndEmp"), {}},
              {4, QStringLiteral("Medida1"), 2880, 1575, 1215, QStringLiteral("M1"), std, QStringLiteral("M1"), {}},
              {5, QStringLiteral("Medida2"), 2880, 1995, 1215, QStringLiteral("M2"), std, QStringLiteral("M2"), {}},
              {6, QStringLiteral("Medida3"), 2880, 2470, 1215, QStringLiteral("M3"), std, QStringLiteral("M3"), {}},
              {7, QStringLiteral("Peso Kg"), 2880, 2880, 1215, QStringLiteral("Peso"), std, QStringLiteral("PesoKg"), {}},
              {8, QStringLiteral("SubTotal Cubicaje"), 2280, 3345, 1815, QStringLiteral("CubTotal"), std, {}, {}},
          },
          {1, 4, 5, 6},
          QStringLiteral("1600;6000;1200")};
}

}  // namespace

// The public constructor supplies this dialog's own class name; the protected one lets a derived
// dialog keep the same boxes under another name.
FrmItemsIMP::FrmItemsIMP(QWidget* parent) : FrmItemsIMP(QStringLiteral("FrmItemsIMP"), parent) {}
FrmItemsIMP::FrmItemsIMP(const QString& clase, QWidget* parent) : FrmItemsPedidos(Importacion(clase), parent) {}

// Any product by its code: its name, brand, reference and unit. Browsing
// looks nothing up.
bool FrmItemsIMP::EstaEnLista(const QString& Codigo, const QString&) {
  if (!EnNuevo && !EnEdicion) return true;
  zbt::ui::CursorEspera espera;
  // CONCAT gives NULL as soon as one part is NULL, so IFNULL keeps a product without a unit from
  // losing its whole name; it ends in "[]" instead. The LEFT JOIN keeps such a product in the
  // result.
  const auto rs = ED().OpenRS(
      QStringLiteral("SELECT IdProd, CONCAT(NomProd, ' ', Marca, ' ', ' ', Referencia, ' [', IFNULL(u.Abreviatura, ''), ']') NombreProd "
                     "FROM productos p LEFT JOIN unidadescom u ON p.UndComercial = u.IdUnidad WHERE IdProd = ") +
          zbt::ado::ValorSQL(Codigo),
      1, 3, false, true);
  if (!rs) {
    zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [productos]"));
    return false;
  }
  // An unknown code answers false without a message, and the label still shows the product found
  // before.
  if (rs->recordCount() == 0) return false;
  rs->moveFirst();
  lblProducto->setText(rs->value(u"NombreProd").toString());
  return true;
}

// The inner SELECT is wrapped as lis so that the clause can filter on NombreProd and NomCategoria,
// aliases that a WHERE at the same level could not use. The clause is appended as it stands and
// must bring its own WHERE; an empty one lists every product of origin IMP.
QString FrmItemsIMP::SqlBusqueda(const QString& Clausula) {
  return QStringLiteral(
             "SELECT * FROM (SELECT p.IdProd, CONCAT(NomProd, ' ', Marca, ' ', ' ', Referencia, ' [', IFNULL(u.Abreviatura, ''), ']') NombreProd, "
             "c.Descripcion NomCategoria\r\nFROM (productos p LEFT JOIN categorias c ON p.Categoria = c.IdCategoria) "
             "LEFT JOIN unidadescom u ON p.UndComercial = u.IdUnidad\r\nWHERE p.Origen = 'IMP' )lis ") +
         Clausula + QStringLiteral(" ORDER BY NombreProd");
}

zbt::recordset::RecordsetPtr FrmItemsIMP::AbrirBusqueda(const QString& Clausula) {
  const QString sql = SqlBusqueda(Clausula);
  // Kept before the query runs, so UltimoSQL holds the statement even when the server refuses it.
  UltimoSQL = sql;
  if (auto rs = ED().OpenRS(sql, 1, 3, false, true)) return rs;
  zbt::ui::message(QStringLiteral("Ocurrio un error mientras consultaba la tabla [productos]"));
  return nullptr;
}
