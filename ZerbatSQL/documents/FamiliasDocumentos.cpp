#include "ZerbatSQL/documents/FamiliasDocumentos.h"

#include <array>

namespace {

struct DatosFamilia {
  Familia familia;
  std::array<const char*, 3> objetos;  // the names a definition gives it, upper case
  bool vendedor;
};

// A definition may spell a family's object in more than one way (older
// names with or without "_", or without the module number).
constexpr DatosFamilia kFamilias[] = {
    {Familia::OrdenesSalida, {"01_ORDENESSALIDA", "01ORDENESSALIDA", nullptr}, true},
    {Familia::Cotizaciones, {"03COTIZACIONES", nullptr, nullptr}, true},
    {Familia::FacturasVenta, {"02_FACTURASVENTA", "03FACTURASVENTA", nullptr}, true},
    {Familia::TiquetesVenta, {"02_TIQUETESVENTA", "03TIQUETESVENTA", nullptr}, true},
    {Familia::OtrasSalidas, {"01_DOCSAL", nullptr, nullptr}, false},
    {Familia::TrasladosSalida, {"01_TRASLADOSSALIDA", nullptr, nullptr}, false},
    {Familia::TrasladosEntrada, {"01_TRASLADOSENTRADA", nullptr, nullptr}, false},
    {Familia::OrdenesEntrada, {"01_ORDENESENTRADA", "01ORDENESENTRADA", "ORDENESENTRADA"}, false},
    {Familia::FacturasCompra, {"02_FACTURASCOMPRA", "02FACTURASCOMPRA", "FACTURASCOMPRA"}, false},
    {Familia::OtrasEntradas, {"01_DOCENT", nullptr, nullptr}, false},
    {Familia::EntradasMcia, {"05_ENTRADASMCIA", nullptr, nullptr}, false},
    {Familia::PedidosClientes, {"03PEDIDOSCLT", nullptr, nullptr}, false},
};

const DatosFamilia* Datos(Familia f) {
  for (const DatosFamilia& d : kFamilias)
    if (d.familia == f) return &d;
  return nullptr;
}

}  // namespace

// Exact after the upper-casing: blanks are part of the name.
Familia FamiliaDe(const QString& ObjetoSQL) {
  const QString objeto = ObjetoSQL.toUpper();
  for (const DatosFamilia& d : kFamilias)
    for (const char* nombre : d.objetos)
      if (nombre && objeto == QLatin1String(nombre)) return d.familia;
  return Familia::Ninguna;
}

bool VendeConVendedor(Familia f) {
  const DatosFamilia* d = Datos(f);
  return d && d->vendedor;
}

bool RevisaTraslado(Familia f) { return f == Familia::TrasladosSalida; }

bool AceptaTraslado(Familia f) { return f == Familia::TrasladosEntrada; }
