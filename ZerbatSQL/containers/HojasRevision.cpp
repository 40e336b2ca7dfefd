// The review sheets: every category, sale unit, customer and subheading the
// costing rows name, once, with its data from the database or "NO EXISTE",
// so the user sees before the import which masters are missing. A sheet of
// an earlier run is emptied first; a new one goes after the last sheet.
#include <QVariant>
#include <functional>

#include "ZerbatSQL/containers/PasoPreparacion.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/workbook/Workbook.h"

using zbt::ado::ValorSQL;

namespace {

const QString kNoExiste = QStringLiteral("NO EXISTE");

struct HojaRevision {
  const char* nombre;
  ColumnasHoja ListasCosteo::*lista;
  QString consulta;  // %1: the code as an SQL value
  std::vector<const char*> campos;  // written from column B on when one record is found
  std::function<void(zbt::workbook::Sheet&, int fila, const QString& codigo)> sinRegistro;
  std::vector<const char*> titulos;
};

const std::vector<HojaRevision>& Hojas() {
  using zbt::workbook::Sheet;
  static const std::vector<HojaRevision> hojas = {
      {"Categorias", &ListasCosteo::CT, QStringLiteral("SELECT * FROM categorias WHERE IdCategoria = %1;"),
       {"Descripcion", "ManejaExistencias"},
       [](Sheet& h, int f, const QString&) {
         h.setValue(f, 2, kNoExiste);
         h.setValue(f, 3, true);
       },
       {"IDCATEGORIA", "DESCRIPCION", "MANEJAEXISTENCIAS"}},
      {"UnidadesCom", &ListasCosteo::UC, QStringLiteral("SELECT * FROM unidadescom WHERE IdUnidad = %1;"),
       {"Abreviatura", "Descripcion", "Piezas"},
       [](Sheet& h, int f, const QString&) {
         h.setValue(f, 2, kNoExiste);
         h.setValue(f, 3, true);
       },
       {"IDUNIDAD", "ABREVIATURA", "DESCRIPCION", "PIEZAS"}},
      {"Terceros", &ListasCosteo::CLT,
       QStringLiteral("SELECT t.IdTercero, t.Nombre, t.Apellido, t.CodMunicipio, t.Direccion, t.Barrio, t.Telefono, "
                      "t.TipoTercero, \r\n       c.IdCliente, c.TipoCliente, c.Vendedor \r\nFROM terceros t LEFT JOIN "
                      "clientes c ON t.IdTercero = c.IdCliente \r\nWHERE IdTercero = %1; "),
       {"Nombre", "Apellido", "CodMunicipio", "Direccion", "Barrio", "Telefono", "TipoTercero", "IdCliente", "TipoCliente",
        "Vendedor"},
       [](Sheet& h, int f, const QString& codigo) {
         h.setValue(f, 2, kNoExiste);
         h.setValue(f, 3, kNoExiste);
         h.setValue(f, 9, QStringLiteral("'") + codigo);
       },
       {"IDTERCERO", "NOMBRE", "APELLIDO", "CODMUNICIPIO", "DIRECCION", "BARRIO", "TELEFONO", "TIPOTERCERO", "IDCLIENTE",
        "TIPOCLIENTE", "VENDEDOR"}},
      {"SubPartidas", &ListasCosteo::SP, QStringLiteral("SELECT * FROM subpartidas WHERE Codigo = %1;"),
       {"Grupo", "Arancel", "Iva"},
       [](Sheet& h, int f, const QString&) {
         h.setValue(f, 2, kNoExiste);
         h.setValue(f, 3, 0.0);
         h.setValue(f, 4, 0.0);
       },
       {"CODIGO", "GRUPO", "ARANCEL", "IVA"}},
  };
  return hojas;
}

// A text read from the database goes in as text, never taken for a number
// or a formula; numbers and flags keep their kind.
QVariant Celda(const QVariant& v) {
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QString) return QStringLiteral("'") + v.toString();
  return v;
}

zbt::workbook::Sheet* HojaVacia(zbt::workbook::Workbook& libro, const QString& nombre) {
  if (zbt::workbook::Sheet* h = libro.findSheet(nombre)) {
    h->deleteAllRows();
    return h;
  }
  return libro.addSheet(zbt::workbook::SheetPosition::Last, nombre);
}

void EscribirItem(PasoPreparacion& p, const HojaRevision& def, zbt::workbook::Sheet& hoja, int fila, const QString& codigo) {
  // Always as text: a subheading keeps its leading zeros and dots.
  hoja.setValue(fila, 1, QStringLiteral("'") + codigo);
  zbt::ado::FilasLeidas r;
  if (!p.ed.LeerFilas(def.consulta.arg(ValorSQL(codigo)), r)) return;
  if (r.filas.size() != 1) {
    def.sinRegistro(hoja, fila, codigo);
    return;
  }
  for (size_t i = 0; i < def.campos.size(); ++i)
    hoja.setValue(fila, int(i) + 2, Celda(r.Valor(0, QString::fromLatin1(def.campos[i]))));
}

}  // namespace

void EscribirHojasRevision(PasoPreparacion& p) {
  for (const HojaRevision& def : Hojas()) {
    const ColumnasHoja& lista = p.listas.*def.lista;
    if (lista.Vacia()) continue;
    zbt::workbook::Sheet* hoja = HojaVacia(*p.libro, QString::fromLatin1(def.nombre));
    if (!hoja) continue;
    int fila = 1;
    for (const QVariant& item : lista.Items()) EscribirItem(p, def, *hoja, ++fila, item.toString());
    for (size_t i = 0; i < def.titulos.size(); ++i) hoja->setValue(1, int(i) + 1, QString::fromLatin1(def.titulos[i]));
  }
}
