#pragma once
// One report definition as the loader reads it. Lengths in twips, sizes in
// points. The library creates and owns every report; the host holds
// references only.
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/Campos.h"
#include "ZbtReportes/modelo/EncPie.h"
#include "ZbtReportes/modelo/Fuentes.h"
#include "ZbtReportes/modelo/Secciones.h"
#include "ZbtReportes/modelo/rptSourceDat.h"

namespace zbt::report {

class cDocumento;  // the output document, built on top of the model

class cReporte {
 public:
  cReporte();

  QString Version;               // layout version; selects the column orders of field lines
  bool ImprimirCopyRight = false;
  quint8 EstiloEncabezado = 0;   // style of the page heading (the generator may write it)
  quint8 SeccionEnc = 0;         // section whose column titles start every new page; 0 none
  quint8 TipoInforme = 0;
  QString Titulo;
  QString SubTitulo;             // with the working date already put in
  qint16 Papel = 0;              // paper code as written in the file
  float AnchoP = 0;
  float AltoP = 0;
  QString Orientacion;
  bool Numeracion = false;
  bool FechaImpresion = false;
  bool HoraImpresion = false;
  quint8 CantSecciones = 0;
  float MargenIzq = 0;
  float MargenDer = 0;
  float MargenSup = 0;
  float MargenInf = 0;
  QString Filtro;
  QString FuenteName;
  float FuenteSize = 0;
  bool VerEncab = false;
  bool VerPie = false;
  quint8 NumeroST = 0;
  quint8 EstiloST = 0;
  quint8 EstiloFirmas = 0;
  QString Font;                  // the report's default font identifier in Fuentes

  // The data source; present from construction on.
  const std::shared_ptr<rptSourceDat>& OrigenDatos() const { return origenDatos_; }
  void setOrigenDatos(std::shared_ptr<rptSourceDat> origen) { origenDatos_ = std::move(origen); }

  // The output document; empty until the control gives the report one.
  const std::shared_ptr<report::cDocumento>& cDocumento() const { return documento_; }
  void setcDocumento(std::shared_ptr<report::cDocumento> documento) { documento_ = std::move(documento); }

  // Object members: reading one while empty creates an empty list first.
  std::shared_ptr<report::Fuentes> Fuentes();
  std::shared_ptr<EncPie> EncabezadoPag();
  std::shared_ptr<EncPie> EncabezadoRpt();
  std::shared_ptr<report::Secciones> Secciones();
  std::shared_ptr<report::SubTotal> SubTotal();
  std::shared_ptr<EncPie> PiePag();
  std::shared_ptr<EncPie> PieRpt();
  void setFuentes(std::shared_ptr<report::Fuentes> lista) { fuentes_ = std::move(lista); }
  void setEncabezadoPag(std::shared_ptr<EncPie> lista) { encabezadoPag_ = std::move(lista); }
  void setEncabezadoRpt(std::shared_ptr<EncPie> lista) { encabezadoRpt_ = std::move(lista); }
  void setSecciones(std::shared_ptr<report::Secciones> lista) { secciones_ = std::move(lista); }
  void setSubTotal(std::shared_ptr<report::SubTotal> lista) { subTotal_ = std::move(lista); }
  void setPiePag(std::shared_ptr<EncPie> lista) { piePag_ = std::move(lista); }
  void setPieRpt(std::shared_ptr<EncPie> lista) { pieRpt_ = std::move(lista); }

 private:
  std::shared_ptr<rptSourceDat> origenDatos_;
  std::shared_ptr<report::Fuentes> fuentes_;
  std::shared_ptr<EncPie> encabezadoPag_;
  std::shared_ptr<EncPie> encabezadoRpt_;
  std::shared_ptr<report::Secciones> secciones_;
  std::shared_ptr<report::SubTotal> subTotal_;
  std::shared_ptr<EncPie> piePag_;
  std::shared_ptr<EncPie> pieRpt_;
  std::shared_ptr<report::cDocumento> documento_;
};

}  // namespace zbt::report
