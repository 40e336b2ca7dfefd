#pragma once
// The sales options the documents window takes from the module
// configuration "03VENTAS" when it loads and keeps for its life: whether
// each client is bound to one seller, whether a new sale asks for its
// seller, whether quotations become sales only in the active warehouse, and
// the warehouses in which they may.
#include <QString>
#include <QStringList>
#include <cstdint>

namespace zbt::basic {
class ZbtDividirSeccion;
}

struct OpcionesVentas {
  bool ClientesVendedores = false;
  bool SolicitarVendedor = false;
  bool GenerarEnBodegaActiva = true;
  // The entries stay texts: "P" and "PA" name the active workstation where
  // a quotation's stock is checked.
  QStringList BodegasFacturacion;
  uint8_t IdxUltimaBodega = 0;
};

// The options of the block ("Valor" of each row); a missing row takes its
// default, and without warehouses the active workstation is the only one.
OpcionesVentas LeerOpcionesVentas(const zbt::basic::ZbtDividirSeccion& cfg, uint8_t PuestoActivo);
