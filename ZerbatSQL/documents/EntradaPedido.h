#pragma once
// The entry document made from a supplier order or from what a purchase
// still has pending: a header in 'PROCESO' and one line per order line (or
// pending purchase line), all in one transaction of its own. The new
// document's key is registered and its voucher number drawn inside that
// transaction, so a rollback leaves neither a key nor a gap in the
// numbering; the line numbers come from the shared counter, which commits
// at once and may therefore skip numbers.
//
// Questions come first (the parameter dialog, the warehouse checked, the
// voucher type prepared); once the transaction has begun nothing is asked,
// and every failure rolls back the whole entry before it is told.
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class Sesion;
namespace zbt::ado {
class ZbtADO;
}

// One line of the new entry, with the values as the source row holds them
// (Null stays Null).
struct LineaEntradaPedido {
  QVariant CodProducto, CantCajas, UndEmp, CostoUS, M1, M2, M3, PesoKg, IdSal, IdItem;
};

struct EntradaPedido {
  QString TipoDocumento;
  int Bodega = 0;    // the workstation the goods enter
  int Sucursal = 0;  // its branch, which numbers the entry
  QString Tercero;
  // Imported goods from a purchase balance: the purchase, the container and
  // the imported-goods columns; with ConItem (company type 2) also Cant
  // (boxes times units) and the line's item reference.
  bool Importada = false;
  bool ConItem = false;
  QString DocumentoOrigen, Contenedor;
  std::vector<LineaEntradaPedido> Lineas;
};

// Why an entry was not made; Linea is the 1-based line that failed.
enum class FallaEntrada { Ninguna, Transaccion, Documento, Numero, Encabezado, Consecutivo, Linea, Confirmar };

struct ResultadoEntrada {
  FallaEntrada Falla = FallaEntrada::Ninguna;
  int Linea = 0;
  QString IdDocEnt, NumeroDoc;
  QString Detalle;  // the environment's or the numbering's reason
};

// The type, warehouse (and container) asked in the parameter dialog, the
// warehouse checked as a workstation of table puestos and its branch read.
// None when the user cancelled or a value was refused (told).
struct ParametrosEntrada {
  QString TipoDocumento;
  int Bodega = 0, Sucursal = 0;
  QString Contenedor;
};
std::optional<ParametrosEntrada> PedirParametrosEntrada(zbt::ado::ZbtADO& ed, Sesion& s, const QString& tipoInicial,
                                                        bool conContenedor, QWidget* dueno);

// Writes the entry. Progreso (may be empty) hears each line before it is
// written (position from 1, count). Nothing of the entry stays unless the
// result has no failure.
ResultadoEntrada GrabarEntradaPedido(zbt::ado::ZbtADO& ed, const Sesion& s, const EntradaPedido& e,
                                     const std::function<void(int, int)>& Progreso = {});

// The messages both commands share for the failures of their own kind.
QString TextoFallaComun(const ResultadoEntrada& r, const QString& tipo);
