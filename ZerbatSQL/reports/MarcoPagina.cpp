// The page frame (where a page ends, new pages, column titles, grid lines,
// the footer and its markers) and the text printer every text goes through.
#include <QDate>
#include <cmath>

#include "ZbtReportes/modelo/cReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "platform/printing/Printer.h"

using zbt::report::cSeccion;

namespace {
constexpr double kAltoExtra = 113.4;  // added to a line's height as a row's default height
constexpr double kMargenCaja = 113.4;  // kept free at the right end of a box when wrapping
constexpr double kSangria = 56.7;
constexpr double kSolape = 28.35;  // a line's top sits this far above the bottom of the one before
constexpr double kEsquina = 2835;  // the page number and print date start this far left of the page's right edge
}  // namespace

void ZbtImpresora::InsertarPagina(int NumSec) {
  Doc->AddPage(&NumPagina);
  yAct = 0;
  // Every page carries the library's page header, so its body starts where
  // the first page's did: a header deeper than the top margin (a company
  // line and a title) would otherwise lie under the column titles. The
  // signature block opens its page for no section: there, without column
  // titles.
  if (NumSec == 0) {
    yAct = InicioCuerpo;
    return;
  }
  const cSeccion& S = Seccion(NumSec);
  yAct = S.PosicionY > 0 ? S.PosicionY : InicioCuerpo;
  if (Rpt->SeccionEnc != 0) ImprimirTitulos(Rpt->SeccionEnc);
}

void ZbtImpresora::AsegurarEspacio(int NumSec, bool ForzarSaltoPagina, const QString& TipoGrp) {
  const cSeccion& S = Seccion(NumSec);
  double alto = 0;
  if (TipoGrp.isEmpty()) {
    alto = S.AltoG != 0 ? S.AltoG : AltoLinea + kAltoExtra;
  } else if (TipoGrp == QLatin1String("SUBTOTAL")) {
    alto = S.StAlto != 0 ? S.StAlto : AltoLinea + kAltoExtra;
  }
  if (!ForzarSaltoPagina && yAct + alto < obj().height() - Rpt->MargenInf) return;
  if (S.Bordes == 2 || S.Bordes == 4) ImprimirRejilla(NumSec);
  PiePag();
  InsertarPagina(NumSec);
  if (NumSec > 1 && Seccion(NumSec - 1).RepetirTP) {
    ImprimirRegistro(NumSec - 1, QStringLiteral("M"));
    if (Cancelar) return;
  }
  ImprimirTitulos(NumSec);
  ySup = std::lround(yAct);
}

void ZbtImpresora::ImprimirTitulos(int NS) {
  cSeccion& S = Seccion(NS);
  ySup = std::lround(yAct);
  if (S.Encabezado == 0 || (S.Encabezado == 1 && NumPagina == 1)) {
    intentar([&] { ImprimirLineaBorde(S.Ancho, NS, 1, 0, 0, false); });
    double borde = std::round(Rpt->MargenIzq);
    for (const auto& campo : *S.Campos()) {
      const double siguiente = std::round(borde + campo->Ancho);
      intentar([&] {
        QString titulo = campo->Titulo.trimmed();
        if (titulo.startsWith(QLatin1Char('@'))) {
          const int i = rsDatos->fieldIndex(titulo.mid(1));
          if (i >= 0) titulo = rsDatos->value(i).toString().trimmed();
        } else if (titulo.startsWith(QLatin1Char('&'))) {
          if (Rpt->Version.compare(QLatin1String("3.5")) >= 0) {
            titulo = campo->Nombre.trimmed();
          } else if (campo->IndexC >= 0 && campo->IndexC < rsDatos->fieldCount()) {
            titulo = rsDatos->fields().at(campo->IndexC).name.trimmed();
          }
        }
        AnchoTexto = std::lround(obj().textWidth(titulo));
        if (campo->Ancho > AnchoTexto) {
          xAct = borde + (campo->Ancho - AnchoTexto) / 2;
          ImprimirParrafo(xAct, yAct, titulo, 0, 0, 1, 0, campo->Font, campo->Size);
        }
      });
      borde = siguiente;
    }
    yAct = Doc->CurrentY() + PasoLinea;
    yInf = std::lround(yAct);
    if (S.Bordes == 2 || S.Bordes == 4) intentar([&] { ImprimirRejilla(NS); });
  }
  ySup = std::lround(yAct);
  intentar([&] { ImprimirLineaBorde(S.Ancho, NS, 1, 0, 1, false); });
}

void ZbtImpresora::ImprimirRejilla(int NS) {
  if (yInf < ySup) return;
  cSeccion& S = Seccion(NS);
  // A printed page starts the frame at the first column's right line.
  if (!obj().isPrinter()) Doc->ImprimirLinea(Rpt->MargenIzq, ySup, Rpt->MargenIzq, yInf, 1, 0, 0, 1, 0);
  double x = Rpt->MargenIzq;
  for (const auto& campo : *S.Campos()) {
    x += campo->Ancho;
    Doc->ImprimirLinea(x, ySup, x, yInf, 1, 0, 0, 1, 0);
  }
  ySup = std::lround(Doc->CurrentY());
}

void ZbtImpresora::PiePag(qint64 registro) {
  if (!Rpt->VerPie) return;
  zbt::printing::Surface& s = obj();
  s.setFontName(Rpt->FuenteName);
  s.setFontSize(Rpt->FuenteSize);
  yAct = Rpt->TipoInforme == 1 ? s.height() - Rpt->MargenInf : yAct + kAltoExtra;
  double bajo = 0;
  const auto pie = Rpt->PiePag();
  for (int i = 1; i <= pie->Count(); ++i) {
    const auto item = pie->LineaTexto(i);
    if (!item || item->Texto.trimmed().isEmpty()) continue;
    const double ancho = item->Ancho != 0 ? item->Ancho : s.width() - Rpt->MargenIzq - Rpt->MargenDer;
    const double y = item->Posy != 0 ? item->Posy : yAct;
    if (item->Texto.trimmed().toUpper() == QLatin1String("@LINEA")) {
      Doc->ImprimirLinea(Rpt->MargenIzq, y, Rpt->MargenIzq + ancho, y, 1, 0, 0, 1, 0);
      yAct += kSangria;
      continue;
    }
    ImprimirParrafo(Rpt->MargenIzq + item->PosX, y, SustituirMarcas(item->Texto, NumPagina, registro), item->Alin, ancho, 0, 1,
                    {}, 0);
    bajo = std::max(bajo, Doc->CurrentY());
    yAct = bajo + 85.05;
  }
}

QString ZbtImpresora::SustituirMarcas(const QString& Texto, int Pag, qint64 registro) const {
  QString texto = Texto;
  if (rsDatos->recordCount() > 0 && texto.contains(QLatin1Char('{'))) {
    texto.replace(QLatin1String("{Pag}"), QString::number(Pag));
    const qint64 fila = registro > 0                            ? registro - 1
                        : !rsDatos->eof() && !rsDatos->bof() ? rsDatos->absolutePosition() - 1
                                                              : -1;
    if (fila >= 0 && fila < rsDatos->recordCount()) {
      const auto& campos = rsDatos->fields();
      for (int i = 0; i < campos.size(); ++i) {
        const QVariant v = rsDatos->valueAt(fila, i);
        if (v.isValid()) texto.replace(QLatin1Char('{') + campos[i].name + QLatin1Char('}'), v.toString());
      }
    }
  }
  return texto.trimmed();
}

void ZbtImpresora::EnumerarPag(int Pag) {
  if (!Rpt->Numeracion) return;
  zbt::printing::Surface& s = obj();
  s.currentX = s.width() - kEsquina;
  Doc->setCurrentY(56.7);
  s.print(QStringLiteral("Pag. %1").arg(Pag));
}

void ZbtImpresora::ImprimirFecha(int) {
  if (!Rpt->FechaImpresion) return;
  zbt::printing::Surface& s = obj();
  s.currentX = s.width() - kEsquina;
  Doc->setCurrentY(283.5);
  s.print(QStringLiteral("Fecha de Impresion ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void ZbtImpresora::ImprimirParrafo(double x, double Y, QString Texto, int Alin, double Ancho, int MaxLineas,
                                   int Recortar, QString IdFuente, int Tamano) {
  Parrafo(x, Y, Texto, Alin, Ancho, MaxLineas, Recortar, IdFuente, Tamano, nullptr);
}

void ZbtImpresora::ImprimirParrafoColor(double x, double Y, QString Texto, int Alin, double Ancho, int MaxLineas,
                                        int Recortar, QString IdFuente, int Tamano, const QColor& Color) {
  Parrafo(x, Y, Texto, Alin, Ancho, MaxLineas, Recortar, IdFuente, Tamano, &Color);
}

void ZbtImpresora::Parrafo(double x, double Y, QString Texto, int Alin, double Ancho, int MaxLineas, int Recortar,
                           QString IdFuente, int Tamano, const QColor* Color) {
  Texto = Texto.trimmed();
  if (IdFuente.size() < 2) IdFuente = QStringLiteral("F1");
  const auto& fuente = *Rpt->Fuentes()->Item(IdFuente);
  zbt::printing::Printer& medida = *Impresora;
  medida.setFontName(fuente.Nombre);
  medida.setFontBold(fuente.FontBold);
  medida.setFontItalic(fuente.FontItalic);
  if (Color) medida.foreColor = *Color;
  if (Tamano > 0) medida.setFontSize(Tamano);
  const double tamano = Tamano > 0 ? Tamano : obj().fontSize();

  // The colour variant takes the text as one line and stops at MaxLineas
  // pieces; the plain one splits at line breaks and counts as it always has.
  const bool partido = !Color && Texto.contains(QLatin1String("\r\n"));
  const QStringList lineas = partido ? Texto.split(QStringLiteral("\r\n")) : QStringList{Texto};
  int contador = partido ? 1 : 0;
  const auto ultima = [&] { return Color ? contador >= std::max(MaxLineas, 1) : contador > MaxLineas; };
  double arriba = Y;
  for (const QString& linea : lineas) {
    const int largo = static_cast<int>(linea.size());
    int p = 0;
    bool hecha = false;
    while (!hecha) {
      QString pieza;
      double posX = x;
      if (Ancho > 0) {
        double w = 0;
        // A line that fits with a whole character to spare is taken at once:
        // measuring it character by character is what a long report spends
        // its time on, and it would end at the same piece.
        if (p == 0) {
          qsizetype blancos = 0;
          while (blancos < largo && linea.at(blancos) == QLatin1Char(' ')) ++blancos;
          const QString entera = linea.mid(blancos);
          const double ancho = medida.textWidth(entera);
          if (!entera.isEmpty() && ancho + medida.maxCharWidth() < Ancho - kMargenCaja) {
            pieza = entera;
            w = ancho;
            p = largo;
          }
        }
        while (p < largo) {
          pieza += linea.at(p);
          ++p;
          while (!pieza.isEmpty() && pieza.at(0) == QLatin1Char(' ')) pieza.remove(0, 1);
          w = medida.textWidth(pieza);
          const double n = p < largo ? medida.textWidth(linea.at(p)) : 0;
          if (w >= (Ancho - kMargenCaja) - n) break;
        }
        // A piece that ends inside a word ends at the blank before it, so
        // words print whole; a word wider than the box is still cut.
        if (p < largo && linea.at(p) != QLatin1Char(' ')) {
          const qsizetype blanco = pieza.lastIndexOf(QLatin1Char(' '));
          if (blanco > 0) {
            p -= int(pieza.size() - blanco - 1);
            pieza.truncate(blanco + 1);
            w = medida.textWidth(pieza.trimmed());
          }
        }
        hecha = p >= largo;
        if (MaxLineas == 1) {
          if (Recortar == 0) pieza = linea;
          hecha = true;
        }
        switch (Alin) {
          case 0: posX = x + kSangria; break;
          case 1: posX = x + Ancho - w - kSangria; break;
          case 2: posX = x + (Ancho - w) / 2; break;
          default: break;
        }
      } else {
        pieza = linea;
        hecha = true;
      }
      Doc->ImprimirTexto(pieza.trimmed(), posX, arriba, IdFuente, tamano);
      ++contador;
      if (ultima()) return;
      arriba = Doc->CurrentY() - kSolape;
    }
    if (!partido) break;
  }
}
