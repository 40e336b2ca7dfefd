#pragma once
// One section of the report body: a band of rows printed from the data
// source, with its fields and subtotals. Lengths in twips, sizes in points.
#include <QString>

#include <memory>

#include "ZbtReportes/modelo/Campos.h"
#include "ZbtReportes/modelo/EncPie.h"

namespace zbt::report {

class cSeccion {
 public:
  float PosicionX = 0;
  float PosicionY = 0;
  quint8 Estilo = 0;       // 0 grid ("Rejilla"), 1 distributed, 2 labels
  quint8 Bordes = 0;       // 0 none, 1 horizontal lines, 2 grid, 3 above and below, 4 outer border
  quint8 Encabezado = 0;   // column titles: 0 every page, 1 first page only, 2 never
  quint8 Etiquetas = 0;
  float AnchoG = 0;        // one block (group block, or one label); 0 leaves it to the generator
  float AltoG = 0;
  quint8 Columnas = 0;     // labels across
  quint8 Filas = 0;        // labels down
  quint8 IdxCantCU = 0;    // column holding how many copies of a label
  float Ancho = 0;         // sum of the fields' widths, computed by the loader
  QString FuenteName;
  float FuenteSize = 0;
  qint32 IdxCG = 0;        // grouping column: working value of the generator
  QString NomCG;           // name of the grouping column
  QString StdCG;
  QString ValorCG;         // current group value: working value of the generator
  quint8 NumeroST = 0;
  bool StOculto = false;   // hide the subtotal row
  quint8 StEstilo = 0;
  bool StEtiquetas = false;
  float StAlto = 0;
  float StPosX = 0;
  float StPosY = 0;
  float EspRows = 0;       // gap between label rows
  float EspCols = 0;       // gap between label columns
  bool ImprimirResolucion = false;
  bool Multilinea = false;
  quint8 MaxLineas = 0;
  bool SaltoPagina = false;
  bool RepetirTP = false;  // print the current row again at the top of a page opened for the next section
  qint16 IdxMarcador = 0;  // column whose value names the bookmarks; -1 none
  QString UltimoMarcador;  // working value of the generator
  QString Font;
  qint16 Size = 0;
  QString OrdenC;

  // Object members: reading one while empty creates an empty list first.
  std::shared_ptr<report::PieSec> PieSec();
  std::shared_ptr<report::EncabezadoSec> EncabezadoSec();
  std::shared_ptr<report::SubTotales> SubTotales();
  std::shared_ptr<report::Campos> Campos();
  void setPieSec(std::shared_ptr<report::PieSec> lista) { pieSec_ = std::move(lista); }
  void setEncabezadoSec(std::shared_ptr<report::EncabezadoSec> lista) { encabezadoSec_ = std::move(lista); }
  void setSubTotales(std::shared_ptr<report::SubTotales> lista) { subTotales_ = std::move(lista); }
  void setCampos(std::shared_ptr<report::Campos> lista) { campos_ = std::move(lista); }

 private:
  std::shared_ptr<report::PieSec> pieSec_;
  std::shared_ptr<report::EncabezadoSec> encabezadoSec_;
  std::shared_ptr<report::SubTotales> subTotales_;
  std::shared_ptr<report::Campos> campos_;
};

}  // namespace zbt::report
