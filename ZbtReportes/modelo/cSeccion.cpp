/*
 * crearSiFalta is given the member itself, so the list made on a first read is the one that later
 * reads return.
 */
#include "ZbtReportes/modelo/cSeccion.h"

#include "ZbtReportes/modelo/CrearSiFalta.h"

namespace zbt::report {

std::shared_ptr<PieSec> cSeccion::PieSec() { return crearSiFalta(pieSec_); }
std::shared_ptr<EncabezadoSec> cSeccion::EncabezadoSec() { return crearSiFalta(encabezadoSec_); }
std::shared_ptr<SubTotales> cSeccion::SubTotales() { return crearSiFalta(subTotales_); }
std::shared_ptr<Campos> cSeccion::Campos() { return crearSiFalta(campos_); }

}  // namespace zbt::report
