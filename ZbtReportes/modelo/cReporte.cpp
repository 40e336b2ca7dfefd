/*
 * Creates the data source and the lists of a report at construction, leaving only the output
 * document empty. The list accessors go through crearSiFalta, so a list emptied by its setter is
 * replaced on the next read.
 */
#include "ZbtReportes/modelo/cReporte.h"

#include "ZbtReportes/modelo/CrearSiFalta.h"

namespace zbt::report {

// Names such as report::Fuentes need the qualifier because the accessors of the same name hide the
// types inside the class.
cReporte::cReporte()
    : origenDatos_(std::make_shared<rptSourceDat>()),
      fuentes_(std::make_shared<report::Fuentes>()),
      encabezadoPag_(std::make_shared<EncPie>()),
      encabezadoRpt_(std::make_shared<EncPie>()),
      secciones_(std::make_shared<report::Secciones>()),
      subTotal_(std::make_shared<report::SubTotal>()),
      piePag_(std::make_shared<EncPie>()),
      pieRpt_(std::make_shared<EncPie>()) {}

std::shared_ptr<Fuentes> cReporte::Fuentes() { return crearSiFalta(fuentes_); }
std::shared_ptr<EncPie> cReporte::EncabezadoPag() { return crearSiFalta(encabezadoPag_); }
std::shared_ptr<EncPie> cReporte::EncabezadoRpt() { return crearSiFalta(encabezadoRpt_); }
std::shared_ptr<Secciones> cReporte::Secciones() { return crearSiFalta(secciones_); }
std::shared_ptr<SubTotal> cReporte::SubTotal() { return crearSiFalta(subTotal_); }
std::shared_ptr<EncPie> cReporte::PiePag() { return crearSiFalta(piePag_); }
std::shared_ptr<EncPie> cReporte::PieRpt() { return crearSiFalta(pieRpt_); }

}  // namespace zbt::report
