/*
 * Builds report sections from a definition file or from a section's text. Both loaders run the
 * same steps on a LectorClaves: leerClaves fills the plain keys, prepararListas hands the font
 * defaults to the field and subtotal lists, and then numbered lines are read until one is missing.
 * They differ in how column orders are chosen and in when subtotals stop. FontPred and
 * FontSizePred have to be set before a section is added, because they are taken over while it is
 * built.
 */
#include "ZbtReportes/modelo/Secciones.h"

#include <cmath>

#include "ZbtReportes/modelo/Ajustes.h"
#include "ZbtReportes/modelo/Conversion.h"
#include "ZbtReportes/modelo/LectorClaves.h"
#include "ZbtReportes/modelo/Lineas.h"
#include "ZbtReportes/modelo/SeccionArchivo.h"
#include "ZbtReportes/modelo/SeccionTexto.h"

namespace zbt::report {
namespace {

// Default column orders of field and subtotal lines: by column index before
// layout version "3.5", by column name from it on.
const QString kOrdenPorIndice =
    QStringLiteral("IndexC; Titulo; Alin; Ancho; Formato   ; SubTotal; PosX; PosY; Fuente; Tamaño; Formula");
const QString kOrdenCamposPorNombre =
    QStringLiteral("NombreCampo; Titulo; Alin; Ancho; Formato   ; SubTotal; PosX; PosY; Fuente; Tamaño; Formula");
const QString kOrdenSubTotalesPorNombre =
    QStringLiteral("OrigenST   ; Titulo; Alin; Ancho; Formato             ; PosX; PosY; Fuente; Tamaño; Formula");

// Versions compare as text, character by character ("10.0" sorts before "3.5").
bool ordenPorNombre(const QString& version) { return QString::compare(version, QLatin1String("3.5")) >= 0; }

// The section keys both loaders read, in reading order.
void leerClaves(cSeccion& s, const LectorClaves& l, const Secciones& lista) {
  s.Estilo = l.byte(QStringLiteral("Estilo"), 0);
  s.AnchoG = l.milimetros(QStringLiteral("Ancho"));
  s.AltoG = l.milimetros(QStringLiteral("Alto"));
  s.Columnas = l.byte(QStringLiteral("Columnas"), 0);
  s.Filas = l.byte(QStringLiteral("Filas"), 0);
  s.Bordes = l.byte(QStringLiteral("Bordes"), 0);
  s.Encabezado = l.byte(QStringLiteral("Encab"), 0);
  s.Etiquetas = l.byte(QStringLiteral("Etiqetas"), 3);
  s.IdxCantCU = l.byte(QStringLiteral("IdxCampoCant"), 4);
  s.FuenteName = l.texto(QStringLiteral("Fuente"), QStringLiteral("Arial"));
  // "Tamaño" feeds two members: FuenteSize as a decimal with default 0, and Size further down as a
  // whole number with default FontSizePred. A section without the key gets FuenteSize 0 and, with
  // FontSizePred at 10, Size 10.
  s.FuenteSize = l.simple(QStringLiteral("Tamaño"), 0);
  s.NomCG = l.texto(QStringLiteral("AgruparPor"));
  s.PosicionX = l.milimetros(QStringLiteral("PosicionX"));
  s.PosicionY = l.milimetros(QStringLiteral("PosicionY"));
  s.StOculto = l.booleano(QStringLiteral("StOculto"), false);
  s.StEstilo = l.byte(QStringLiteral("StEstilo"), 0);
  s.StEtiquetas = l.booleano(QStringLiteral("StEtiquetas"), false);
  s.StAlto = l.milimetros(QStringLiteral("StAlto"));
  s.StPosX = l.milimetros(QStringLiteral("StPosX"));
  s.StPosY = l.milimetros(QStringLiteral("StPosY"));
  s.EspRows = l.milimetros(QStringLiteral("EspFilas"));
  s.EspCols = l.milimetros(QStringLiteral("EspCols"));
  s.ImprimirResolucion = l.booleano(QStringLiteral("ImprimirResolucion"), false);
  s.Multilinea = l.booleano(QStringLiteral("Multilinea"), true);
  s.MaxLineas = l.byte(QStringLiteral("MaxLineas"), 1);
  s.SaltoPagina = l.booleano(QStringLiteral("SaltoPagina"), false);
  s.IdxMarcador = l.entero(QStringLiteral("IdxMarcador"), -1);
  s.RepetirTP = l.booleano(QStringLiteral("RepetirTP"), false);
  s.Font = lineas::recortar(l.texto(QStringLiteral("Font"), lista.FontPred));
  s.Size = conv::aEntero(l.texto(QStringLiteral("Tamaño"), conv::textoDeValor(double(lista.FontSizePred))));
}

// Fields and subtotals take the collection's defaults, not the section's own.
void prepararListas(cSeccion& s, const Secciones& lista) {
  s.Campos()->FontPred = lista.FontPred;
  s.Campos()->FontSizePred = lista.FontSizePred;
  s.SubTotales()->FontPred = lista.FontPred;
  s.SubTotales()->FontSizePred = lista.FontSizePred;
}

// Reads "Campo" n+1 and adds it; answers whether there was a line. The
// section's width is kept as a whole number of twips after each field.
bool leerCampo(cSeccion& s, const LectorClaves& l, const QString& orden, qint32& ancho) {
  // The number follows from the list's count: with two fields held the next key is "Campo3". A
  // failed read leaves the count alone, so asking again repeats the same key.
  const QString clave = QStringLiteral("Campo%1").arg(s.Campos()->Count() + 1);
  const QString linea = l.texto(clave);
  if (linea.isEmpty()) return false;
  const auto campo = s.Campos()->Add(linea, clave, orden, QString());
  // nearbyint rounds halves to even in the default mode, and each step starts from the rounded
  // total: two fields of 100.5 twips give 100 and then 200, where rounding once at the end would
  // give 201.
  ancho = static_cast<qint32>(std::nearbyint(double(ancho) + double(campo->Ancho)));
  return true;
}

bool leerSubTotal(cSeccion& s, const LectorClaves& l, const QString& orden) {
  const QString clave = QStringLiteral("SubTotal%1").arg(s.SubTotales()->Count() + 1);
  const QString linea = l.texto(clave);
  if (linea.isEmpty()) return false;
  s.SubTotales()->Add(linea, clave, orden);
  return true;
}

}  // namespace

std::shared_ptr<cSeccion> Secciones::Add(const QString& NombreSeccion, const QString& VersionRpt) {
  // Checked before Leer, so an empty name causes no file read.
  if (NombreSeccion.isEmpty()) return nullptr;
  return Add(NombreSeccion, VersionRpt, SeccionArchivo::Leer(RutaIni));
}

std::shared_ptr<cSeccion> Secciones::Add(const QString& NombreSeccion, const QString& VersionRpt,
                                         const std::shared_ptr<const settings::IniSnapshot>& archivo) {
  if (NombreSeccion.isEmpty()) return nullptr;
  const SeccionArchivo l(archivo, NombreSeccion);
  auto s = std::make_shared<cSeccion>();
  leerClaves(*s, l, *this);
  const bool porNombre = ordenPorNombre(VersionRpt);
  // The definition's own "OrdenC" wins over the default for the version; "1.X" sorts before "3.5"
  // and so gets the order by index.
  const QString ordenC = l.texto(QStringLiteral("OrdenC"), porNombre ? kOrdenCamposPorNombre : kOrdenPorIndice).toUpper();
  const QString ordenS =
      l.texto(QStringLiteral("OrdenS"), porNombre ? kOrdenSubTotalesPorNombre : kOrdenPorIndice).toUpper();
  prepararListas(*s, *this);

  // Fields and subtotals are each read up to their own first gap.
  qint32 ancho = 0;
  for (;;) {
    // Both reads run before the test, so the end of one list doesn't stop the other: with one
    // field and three subtotals, passes two and three still add a subtotal and pass four ends the
    // loop.
    const bool hayCampo = leerCampo(*s, l, ordenC, ancho);
    const bool haySubTotal = leerSubTotal(*s, l, ordenS);
    if (!hayCampo && !haySubTotal) break;
  }
  // Ancho is the running sum of the field widths; the section's "Ancho" key went to AnchoG.
  s->Ancho = ancho;
  items_.Add(s, NombreSeccion);
  return s;
}

std::shared_ptr<cSeccion> Secciones::AddSeccion(const QString& StrSeccion) {
  if (StrSeccion.isEmpty()) return nullptr;
  const SeccionTexto l(StrSeccion);
  auto s = std::make_shared<cSeccion>();
  leerClaves(*s, l, *this);
  // This one order serves fields and subtotals alike, and no version takes part in the choice.
  const QString orden = l.texto(QStringLiteral("OrdenC"), kOrdenPorIndice).toUpper();
  prepararListas(*s, *this);

  // A section given as text reads subtotals only alongside its fields (and
  // in the one pass that ends the list).
  qint32 ancho = 0;
  bool hayCampo = true;
  while (hayCampo) {
    hayCampo = leerCampo(*s, l, orden, ancho);
    // Runs even when the field read has just failed, so at most one subtotal more than the fields
    // is read: two fields and five subtotals give three subtotals.
    leerSubTotal(*s, l, orden);
  }
  s->Ancho = ancho;
  items_.Add(s);
  return s;
}

std::shared_ptr<cSeccion> Secciones::Item(int posicion) const {
  return ajustes().ModoDepuracion ? items_.Item(posicion) : items_.Buscar(posicion);
}

std::shared_ptr<cSeccion> Secciones::Item(const QString& clave) const {
  return ajustes().ModoDepuracion ? items_.Item(clave) : items_.Buscar(clave);
}

}  // namespace zbt::report
