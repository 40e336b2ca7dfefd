#include "TeclasAtajo.h"

#include "ZerbatSQL/contexto/Programa.h"

namespace {

// One character per index; a blank is "no key".
constexpr char kTeclas[] = "PASUNEDGYB I    ";
constexpr char kTeclasCtrl[] = "PASUNEDG Y B    ";

void llenar(std::array<int, 16>& tabla, const char* letras) {
  for (std::size_t i = 0; i < tabla.size(); ++i) tabla[i] = letras[i] == ' ' ? 0 : letras[i];
}

}  // namespace

void CargarTeclasAtajo() {
  llenar(Programa().TeclasAtajo, kTeclas);
  llenar(Programa().TeclasAtajoCtrl, kTeclasCtrl);
}
