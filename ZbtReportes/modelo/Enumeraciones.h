#pragma once
// The enumerations the report library publishes, with their published values.
#include <QtGlobal>

namespace zbt::report {

enum class TipoDestino : qint32 { VistaPrevia = 0, DirectoImpresora = 1, ImpresoraForzarVP = 2 };
// Alignment of a field or item in its box; any whole number a line gives is kept.
enum class AlinType : qint32 { Izq = 0, Der = 1, Cen = 2 };
enum class eStyle : qint32 { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
enum class eType : qint32 { TrueType = 0, Type1 = 1 };
enum class EnumTipoVar : qint32 { Sistema = 0, Campo = 1 };
enum class CutType : qint32 { NoCortar = 0, PorLetra = 1, PorSilaba = 2, PorPalabra = 3 };
enum class ObjDestino : qint32 { Pantalla = 0, impresora = 1 };
enum class UnidadMed : qint32 { Milimetros = 0, Centimetros = 1, pulgadas = 2, PuntoPDF = 3 };
enum class Page_Size : qint32 {
  A4_Vertical = 0,
  A4_Horizontal = 1,
  Folio_Vertical = 2,
  Folio_Horizontal = 3,
  Carta_Vertical = 4,
  Carta_Horizontal = 5,
  Tirilla1 = 6,
  UsarAnchoAlto = 7,
};

// Definition files give lengths in millimetres; the model keeps twips, and
// one millimetre counts as exactly this many twips everywhere in the library.
inline constexpr double kTwipsPorMilimetro = 56.7;

}  // namespace zbt::report
