// One record of one section: a tabular row (fields side by side) or a form
// (every field at its own place), with running subtotals, pictures, the
// outline bookmark and the stamp of cancelled documents; the formatting of
// one value; and the horizontal rules of a section.
#include <QDir>
#include <QImage>
#include <cmath>

#include "ZbtReportes/modelo/ErrorReporte.h"
#include "ZbtReportes/modelo/cReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/data/AyudasRecordset.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtBasic/ZbtSistemaArchivos.h"
#include "platform/printing/Surface.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

using zbt::report::cCampo;
using zbt::report::cSeccion;

namespace {
constexpr double kAnchoNumero = 453.6;   // the item number's box, left of the first column
constexpr double kSubirLeyenda = 170.1;  // a picture's caption starts this far above its bottom
// The box of the ANULADO stamp starts this far to the right of xAct.
constexpr double kCorrerAnulado = 1134;

bool EsNumero(const QVariant& v) {
  if (!v.isValid()) return false;
  if (v.typeId() == QMetaType::QString) return zbt::vb::IsNumeric(v);
  if (v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) return false;
  bool ok = false;
  v.toDouble(&ok);
  return ok;
}

// An invalid value or a numeric 0 is not empty text; the type must be a string.
bool EsTextoVacio(const QVariant& v) { return v.typeId() == QMetaType::QString && v.toString().isEmpty(); }

// The column a field prints: by name from layout 3.5 on, by position before.
QString NombreColumna(const zbt::report::cReporte& rpt, const cCampo& campo, const zbt::recordset::Recordset& rs,
                      const QString& anterior) {
  // In older layouts IndexC -2 means a formula and -1 no column, returned as an empty name. An
  // index beyond the record set is reported in the status bar and the previous field's name is
  // used again.
  if (rpt.Version.compare(QLatin1String("3.5")) >= 0) return campo.Nombre;
  if (campo.IndexC == -2) return QStringLiteral("{FORMULA}");
  if (campo.IndexC == -1) return {};
  if (campo.IndexC >= 0 && campo.IndexC < rs.fieldCount()) return rs.fields().at(campo.IndexC).name;
  MensajeEstado(QStringLiteral("El Index para el Campo [%1 - %2] Esta fuera de rango").arg(campo.IndexC).arg(campo.Titulo), 1);
  return anterior;
}
}  // namespace

// Prints the current row of section NS. Cancelar is cleared first and tested after the signal, so
// a handler can skip this row; yAct then stays where it was, and AsegurarEspacio also stops on the
// flag. Only the mark "F" adds a bookmark: the row AsegurarEspacio repeats after a page break
// comes with "M" and gets none.
void ZbtImpresora::ImprimirRegistro(int NS, const QString& MarcaIF) {
  cSeccion& S = Seccion(NS);
  Cancelar = false;
  emit AntesDeEnviarDato(Cancelar);
  if (Cancelar) return;
  if (MarcaIF == QLatin1String("F") && S.IdxMarcador >= 0) AgregarMarcador(S, NS);
  if (S.Estilo == 0) {
    ImprimirTabular(S, NS);
  } else {
    ImprimirForma(S);
  }
}

// Adds an outline entry for the row. The name is the entry count plus one, so after 4 entries it
// is "Marcador5". The caller has checked that IdxMarcador is not negative; an index past the last
// column or an invalid value leaves the text "Marcador ?".
void ZbtImpresora::AgregarMarcador(cSeccion& S, int NS) {
  const QString nombre = QStringLiteral("Marcador%1").arg(Doc->getMarcadores().Count() + 1);
  QString texto = QStringLiteral("Marcador ?");
  if (S.IdxMarcador < rsDatos->fieldCount()) {
    const QVariant v = rsDatos->value(S.IdxMarcador);
    if (v.isValid()) texto = v.toString();
  }
  QString padre;
  // The nearest outer section with a bookmark becomes the parent: section 3 tries 2, then 1. With
  // none found the entry hangs from "0" and its name is kept for inner sections.
  for (int k = NS - 1; k >= 1 && padre.isEmpty(); --k) padre = Seccion(k).UltimoMarcador;
  const long posY = std::lround(yAct);
  if (padre.isEmpty()) S.UltimoMarcador = nombre;
  if (posY > 32767) return;
  Doc->AddOutline(nombre, texto, padre.isEmpty() ? QStringLiteral("0") : padre, nullptr, posY, 0, 0);
}

// Prints the fields side by side at one yAct. X is the left edge of the current column and B the
// lowest bottom reached so far, which decides where the next row starts.
void ZbtImpresora::ImprimirTabular(cSeccion& S, int NS) {
  yAct += PasoLinea;
  double X = Rpt->MargenIzq;
  double B = yAct;
  int i = 0;
  for (const auto& campo : *S.Campos()) {
    ++i;
    cCampo& F = *campo;
    double siguienteX = X + F.Ancho;
    // Starts from the last value read, so a step that ends without a new one leaves that value in
    // place.
    QVariant V = valorAnterior_;
    QString T, clave;
    intentar([&] {
      nombreAnterior_ = NombreColumna(*Rpt, F, *rsDatos, nombreAnterior_);
      const QString& nombre = nombreAnterior_;
      if (nombre == QLatin1String("{FORMULA}")) {
        V = EvaluarFormula(F.Formula);
        F.Valor = V.toString();
      } else if (nombre.isEmpty() || rsDatos->fieldIndex(nombre) < 0) {
        // A missing column prints "!". It is not a number, so SUMA and ACUM ignore it, while
        // CUENTA counts it.
        V = QStringLiteral("!");
      } else {
        V = rsDatos->value(nombre);
        // An empty column takes a value by its type: 0, false or empty text. The difference
        // matters below, where empty text is left out of the subtotals but a 0 is counted by
        // CUENTA.
        if (!V.isValid()) {
          const QString tipo = TipoCampoReporte(rsDatos->field(nombre).type());
          V = tipo == QLatin1String("Numero") ? QVariant(0) : tipo == QLatin1String("Logico") ? QVariant(false) : QVariant(QString());
        }
      }
      valorAnterior_ = V;
    });
    // Must run before formatting, because CUENTA and ACUM replace the value to print. For 10, 20
    // and 5 from a zero subtotal, SUMA prints them as they are and holds 35, ACUM prints 10, 30
    // and 35, and CUENTA prints 1, 2 and 3.
    intentar([&] {
      if (EsTextoVacio(V)) return;
      const QString tipo = F.SubTot.toUpper();
      if (tipo == QLatin1String("SUMA")) {
        if (EsNumero(V)) F.VrSubTot += V.toDouble();
      } else if (tipo == QLatin1String("CUENTA")) {
        F.VrSubTot += 1;
        V = F.VrSubTot;
      } else if (tipo == QLatin1String("ACUM") && EsNumero(V)) {
        F.VrSubTot += V.toDouble();
        V = F.VrSubTot;
      }
    });
    int tam = 10;
    const QString formato = F.Formato.trimmed().toUpper();
    T = DarFormato(V, formato, tam).toString();
    bool imagen = false;
    if (formato.startsWith(QLatin1String("IMG"))) {
      intentar([&] {
        QImage foto;
        // For the picture formats T is the file path DarFormato built. If the file is missing or
        // does not load, the column prints its plain value in capitals.
        if (zbt::basic::sistemaArchivos().ExisteArchivo(T, nullptr, nullptr, QStringLiteral("FILE")) && foto.load(T)) {
          imagen = true;
          clave = QStringLiteral("IMG") + V.toString();
          const double alto = F.Alto > 0 ? F.Alto : F.Ancho;
          // The box is in pixels, at least 1 each way: a width of 1500 gives 100. Without a height
          // the box is square, and the picture keeps its proportions inside it.
          const QSize caja(std::max(1L, std::lround(F.Ancho / 15)), std::max(1L, std::lround(alto / 15)));
          Doc->CargarImagen(foto.scaled(caja, Qt::KeepAspectRatio, Qt::SmoothTransformation), clave, false, false, false);
        } else {
          T = V.toString().toUpper();
        }
      });
    }
    xAct = X;
    // A column of width 0 prints nothing, but its formula and subtotal have already been worked
    // out above.
    if (F.Ancho == 0) T.clear();
    if (F.Ancho > 0) {
      intentar([&] {
        if (i == 1 && EnumItems && NS < static_cast<int>(ContItems.size()))
          ImprimirParrafo(xAct - kAnchoNumero, yAct, QString::number(ContItems[NS]), 1, kAnchoNumero, 1, 1, F.Font, 8);
      });
      intentar([&] {
        if (imagen) {
          const double H = F.Alto > 0 ? F.Alto : F.Ancho;
          Doc->ImprimirImagen(clave, xAct, yAct, H, F.Ancho);
          ImprimirParrafo(xAct, yAct + H - kSubirLeyenda, V.toString().toUpper(), 2, F.Ancho, S.MaxLineas, 1, F.Font, 8);
          B = Doc->CurrentY();
        } else {
          ImprimirParrafo(xAct, yAct, T, static_cast<int>(F.Alin), F.Ancho, S.MaxLineas, 1, F.Font, F.Size);
        }
      });
    }
    if (Doc->CurrentY() > B) B = Doc->CurrentY();
    // Moved outside the guarded steps, so a field that fails does not shift the rest. With a
    // margin of 500 and widths 1000 and 2000, the columns start at 500 and 1500.
    X = siguienteX;
  }
  yAct = B + PasoLinea;
  // Position 2 is the rule under a row, which sections with Bordes 3 to 5 do not draw.
  ImprimirLineaBorde(S.Ancho, NS, 1, 0, 2, false);
}

// Prints each field at its own offset from the left margin and yAct. yAct stays fixed until the
// last field and the stamp are done, since they are all placed from it.
void ZbtImpresora::ImprimirForma(cSeccion& S) {
  double L = 0;
  xAct = Rpt->MargenIzq;
  // Kept outside the loop so that a field without a column name can repeat the text before it.
  QString U;
  int i = 0;
  for (const auto& campo : *S.Campos()) {
    ++i;
    cCampo& F = *campo;
    QString etiqueta;
    intentar([&] {
      const QString titulo = F.Titulo.trimmed();
      switch (S.Etiquetas) {
        case 1:
          etiqueta = rsDatos->fields().at(i).name + QStringLiteral(": ");
          break;
        case 2:
          etiqueta = titulo + QStringLiteral(" ");
          break;
        case 3:
          // An empty title gives a blank instead of a lone colon.
          etiqueta = titulo + (titulo.isEmpty() ? QStringLiteral(" ") : QStringLiteral(": "));
          break;
        default:
          break;
      }
    });
    intentar([&] {
      nombreAnterior_ = NombreColumna(*Rpt, F, *rsDatos, nombreAnterior_);
      const QString& nombre = nombreAnterior_;
      if (nombre == QLatin1String("{FORMULA}")) {
        F.Valor = QString::number(EvaluarFormula(F.Formula));
        U = F.Valor;
      } else if (nombre.isEmpty()) {
        // keeps the previous field's text
      } else if (rsDatos->fieldIndex(nombre) < 0) {
        U = QStringLiteral("!!!");
      } else {
        const QVariant v = rsDatos->value(nombre);
        U = v.isValid() ? v.toString() : QString();
      }
    });
    int tam = 10;
    const QString texto = etiqueta + DarFormato(U, F.Formato.trimmed().toUpper(), tam).toString();
    if (F.Ancho > 0)
      intentar([&] {
        ImprimirParrafo(Rpt->MargenIzq + F.PosX, yAct + F.Posy, texto, static_cast<int>(F.Alin), F.Ancho, S.MaxLineas,
                        0, F.Font, F.Size);
      });
    if (S.FuenteSize == 0) S.FuenteSize = 10;
    // Parrafo uses the surface's font size for a field whose Size is 0, so this sets the size for
    // the next such field.
    obj().setFontSize(S.FuenteSize);
    obj().setFontBold(false);
    // L keeps the top of the lowest field, whatever their order. With yAct 2000 and offsets 0, 300
    // and 150 it ends at 2300, and the next record starts one AltoLinea plus PasoLinea below that.
    if (F.Posy + yAct > L) L = F.Posy + yAct;
  }
  // Drawn before yAct moves, so the stamp lies over the record itself. A null ANULADO counts as
  // not cancelled.
  if (ManejaAnulados && S.NomCG.toUpper() == QLatin1String("IDTRANSACCION")) {
    const QVariant anulado = rsDatos->value(QStringLiteral("ANULADO"));
    if (anulado.isValid() && anulado.toBool())
      ImprimirParrafo(xAct + kCorrerAnulado, yAct, QStringLiteral("ANULADO"), 2, S.AnchoG, 0, 0, QStringLiteral("F1"), 72);
  }
  yAct = L + AltoLinea + PasoLinea;
  // ImprimirRejilla draws its vertical lines from ySup, so a later grid starts below this form.
  ySup = std::lround(yAct);
}

// Turns a value into what is printed. Null becomes empty text, named formats are tried first, and
// any other goes to Format as a pattern. TamFuente changes only for TITULO, so the caller must
// give it a starting value.
QVariant ZbtImpresora::DarFormato(QVariant DatoRpt, QString StrFormato, int& TamFuente) {
  if (!DatoRpt.isValid() || DatoRpt.isNull()) DatoRpt = QString();
  StrFormato = StrFormato.toUpper();
  const auto formatear = [&]() -> QVariant {
    const QString texto = DatoRpt.toString();
    if (StrFormato.isEmpty()) {
      return DatoRpt.typeId() == QMetaType::QString ? texto : zbt::vb::Format(DatoRpt);
    }
    if (StrFormato == QLatin1String("LCASE")) return texto.toLower();
    if (StrFormato == QLatin1String("UCASE")) return texto.toUpper();
    if (StrFormato == QLatin1String("TCASE")) return zbt::vb::StrConv(texto, zbt::vb::vbProperCase);
    if (StrFormato == QLatin1String("TITULO")) {
      TamFuente = 16;
      return texto;
    }
    if (StrFormato == QLatin1String("NULO") || StrFormato == QLatin1String("NULL")) return QString();
    if (StrFormato == QLatin1String("C39")) return QStringLiteral("*") + texto + QStringLiteral("*");
    if (StrFormato == QLatin1String("C128")) {
      AvisoPendiente = QStringLiteral("No se ha definido el Formato << C128 >>");
      return texto;
    }
    if (StrFormato == QLatin1String("LETRAS")) {
      // Text that is not a number prints nothing. Amounts are rounded to four decimals before
      // being spelled, so 1234.56789 becomes 1234.5679.
      if (!EsNumero(DatoRpt)) return QString();
      return NumeroEnLetras(std::round(DatoRpt.toDouble() * 10000) / 10000) + QStringLiteral(" PESOS");
    }
    if (StrFormato == QLatin1String("IMG") || StrFormato == QLatin1String("IMG-1") ||
        StrFormato == QLatin1String("IMG-1.JPG")) {
      // What follows "IMG" is a suffix and an optional extension. For the value 25, IMG gives
      // 25.JPG, and both IMG-1 and IMG-1.JPG give 25-1.JPG, in the photo folder.
      const QString resto = QString(StrFormato).remove(QLatin1String("IMG"));
      const QStringList piezas = resto.split(QLatin1Char('.'));
      const QString sufijo = resto.isEmpty() ? QString() : piezas.value(0);
      const QString extension = piezas.size() >= 2 ? piezas[1] : QStringLiteral("JPG");
      return QDir(Programa().CarpetaFotos).filePath(texto + sufijo + QLatin1Char('.') + extension);
    }
    return zbt::vb::Format(DatoRpt, StrFormato);
  };
  // While debugging, errors reach the caller; otherwise a value that cannot be formatted is
  // returned as it came.
  if (depurando()) return formatear();
  try {
    return formatear();
  } catch (...) {
    return DatoRpt;
  }
}

// Draws a horizontal rule at yAct and moves yAct one PasoLinea down. Bordes 1 and 2 draw at every
// position; 3 to 5 only at 0 and 1, which ImprimirTitulos uses above and below the column titles.
// When nothing is drawn, yAct does not move.
void ZbtImpresora::ImprimirLineaBorde(double Ancho, int NS, int Grosor, int EstiloLinea, int Posicion,
                                      bool SegunSubtotales) {
  // Its own prompt, armed whatever the debug switch: Abort leaves, Retry
  // repeats the step, Ignore goes on with the next.
  const auto pasoBorde = [](const std::function<void()>& f) {
    for (;;) {
      int numero = 0;
      QString descripcion;
      try {
        f();
        return true;
      } catch (const zbt::report::ErrorReporte& e) {
        numero = e.Number();
        descripcion = e.Description();
      } catch (const zbt::vb::VbError& e) {
        numero = e.number();
        descripcion = e.description();
      }
      const auto r = zbt::ui::dialogs().message({.title = QStringLiteral("Error inesperado"),
                                                 .text = QStringLiteral("Ocueerio el error %1: %2").arg(numero).arg(descripcion),
                                                 .buttons = zbt::ui::Buttons::AbortRetryIgnore});
      if (r == zbt::ui::Answer::Retry) continue;
      return r != zbt::ui::Answer::Abort;
    }
  };
  cSeccion* S = nullptr;
  if (!pasoBorde([&] { S = &Seccion(NS); })) return;
  // Ignore after a failed lookup also returns true, with S still null.
  if (!S) return;
  const int bordes = S->Bordes;
  const bool dibuja = bordes == 1 || bordes == 2 || ((bordes >= 3 && bordes <= 5) && Posicion <= 1);
  if (!dibuja) return;
  double izquierda = Rpt->MargenIzq, derecha = Rpt->MargenIzq + Ancho;
  if (SegunSubtotales) {
    // With a common start the rule runs from StPosX to the widest subtotal: 1000 with widths 800
    // and 1200 gives 1000 to 2200. Otherwise it spans from the leftmost start to the rightmost
    // end.
    if (S->StPosX > 0) {
      izquierda = S->StPosX;
      derecha = 0;
      for (const auto& st : *S->SubTotales())
        if (st->PosX >= 0) derecha = std::max(derecha, static_cast<double>(S->StPosX + st->Ancho));
    } else {
      izquierda = 100000000;
      derecha = 0;
      for (const auto& st : *S->SubTotales()) {
        izquierda = std::min(izquierda, static_cast<double>(st->PosX));
        derecha = std::max(derecha, static_cast<double>(st->PosX + st->Ancho));
      }
    }
    if (izquierda <= 0) izquierda = Rpt->MargenIzq;
  }
  if (!pasoBorde([&] { Doc->ImprimirLinea(izquierda, yAct, derecha, yAct, Grosor, EstiloLinea, 0, 1, 0); })) return;
  // Taken before yAct advances, so the grid's vertical lines end exactly on this rule.
  yInf = std::lrint(yAct);
  yAct += PasoLinea;
}
