// The main loop: every record of the data set passes through the sections in
// order. Section 1 is the outermost level, section N the detail; a section
// prints when its group changes (the last section without a group column
// changes with every record), closing the deeper groups first.
#include <QCoreApplication>
#include <vector>

#include "ZbtReportes/modelo/cReporte.h"
#include "ZbtReportes/salida/cDocumento.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/reports/ZbtImpresora.h"
#include "libs/ZbtAdoBasic/ZbtAdoBL.h"
#include "platform/printing/Surface.h"
#include "platform/ui/DialogService.h"

using zbt::report::cSeccion;

namespace {
const QString kSinGrupo = QStringLiteral("!*!");

QString TextoDe(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

bool ConRejilla(const cSeccion& s) { return s.Bordes == 2 || s.Bordes == 4; }
}  // namespace

// A group whose section breaks the page closes it as the last page of the
// report is closed: the resolution text (which moves the print position
// down), the signature block drawn below it, and the footer; then the next
// page begins for the section NSPagina. The data already stands on the next
// group's first record: the footer speaks of the group it closes, its last
// record the one before.
void ZbtImpresora::CerrarPaginaDeGrupo(int NSResolucion, int NSPagina) {
  paso([&] { mImprimirResolucion(NSResolucion); });
  paso([&] { ImprimirFirmas(); });
  paso([&] {
    const qint64 actual = rsDatos->absolutePosition();
    PiePag(actual > 1 ? actual - 1 : 0);
  });
  paso([&] { InsertarPagina(NSPagina); });
}

void ZbtImpresora::BucleReporte(quint8& PosIni, long) {
  const int N = CantidadSecciones();
  // One entry per section (index 0 unused, one spare for the section after
  // the last), however many sections the definition has.
  std::vector<QString> GrupoAnterior(N + 2, kSinGrupo), GrupoActual(N + 2), EstadoSeccion(N + 2, QStringLiteral("I"));
  ColEtiqueta = 0;
  ContEtiquetas = 0;
  ForzarSalto = false;
  FilaEtiqueta = 1;
  InicioEtiquetas = false;
  SumasGrupo.clear();
  ValoresFormula.clear();
  SecActual = 1;
  ContItems.fill(0);
  const auto& bl = zbt::ado::zbtAdoBL();
  HayNota = bl.ExisteCampoRS(rsDatos, QStringLiteral("Nota"));
  if (HayNota) TextoNota = TextoDe(rsDatos->value(QStringLiteral("Nota")));
  MensajeConfig(QStringLiteral("Iniciando ciclo..."));
  const auto contar = [&](int ns) {
    if (ns >= 0 && ns < static_cast<int>(ContItems.size())) ++ContItems[ns];
  };
  const auto ultimo = [&] { return rsDatos->absolutePosition() == rsDatos->recordCount(); };

  while (!rsDatos->eof()) {
    QCoreApplication::processEvents();
    bool SubtotalesCerrados = false;
    for (int ns = 1; ns <= N; ++ns) {
      cSeccion& S = Seccion(ns);
      paso([&] {
        if (S.IdxCG >= 0) {
          GrupoActual[ns] = TextoDe(rsDatos->value(S.IdxCG));
        } else if (ns == N) {
          GrupoActual[ns] = QString::number(rsDatos->absolutePosition());
        } else {
          GrupoActual[ns] = GrupoAnterior[ns];
        }
      });
      obj().setFontName(S.FuenteName);
      S.ValorCG = GrupoAnterior[ns];
      if (std::lround(S.FuenteSize) > 0) obj().setFontSize(S.FuenteSize);

      if (ns == 1) {
        const bool cambia = GrupoActual[1].compare(GrupoAnterior[1], Qt::CaseInsensitive) != 0 || ContEtiquetas < PosIni;
        if (cambia) {
          contar(1);
          if (N == 1 && rsDatos->absolutePosition() > 1) {
            SecActual = 1;
            if (S.SaltoPagina) CerrarPaginaDeGrupo(1, 1);
          } else if (SecActual != 1) {
            if (ConRejilla(Seccion(SecActual))) paso([&] { ImprimirRejilla(SecActual); });
            for (int k = SecActual; k >= 2; --k) {
              paso([&] { mImprimirST(k); });
              if (Seccion(k).SaltoPagina) CerrarPaginaDeGrupo(1, k);
              SubtotalesCerrados = true;
            }
          }
          if (EstadoSeccion[1] == QLatin1String("I") && N == 1 && S.Estilo == 0) paso([&] { ImprimirTitulos(1); });
          EstadoSeccion[1] = QStringLiteral("M");
        }
        if (EstadoSeccion[1] != QLatin1String("M")) continue;
        S.ValorCG = rsDatos->absolutePosition() == 1 ? GrupoActual[1] : GrupoAnterior[1];
        GrupoAnterior[1] = GrupoActual[1];
        if (N == 1) {
          EstadoSeccion[1] = QStringLiteral("M");
          SecActual = 1;
        } else {
          EstadoSeccion[1] = QStringLiteral("F");
          for (int i = 2; i <= N; ++i) EstadoSeccion[i] = QStringLiteral("I");
        }
        paso([&] { AsegurarEspacio(1, false, {}); });
        yFinReg = yAct + S.AltoG;
        if (S.Estilo == 0 || S.Estilo == 1) {
          paso([&] { ImprimirRegistro(1, EstadoSeccion[1]); });
          if (Cancelar) throw Fin{};
          // With deeper sections the last record's deepest section closes
          // every group, section 1's last: its totals printed here would
          // leave out the lines still to come, and print a second time.
          if (S.Estilo == 0 && N == 1 && ultimo()) paso([&] { mImprimirST(1); });
        } else if (S.Estilo == 2) {
          paso([&] { ImprimirStiquers(1, PosIni); });
        }
        if (ConRejilla(S)) paso([&] { ImprimirRejilla(1); });
        if ((S.Estilo == 0 || S.Estilo == 1) && yFinReg > yAct) yAct = yFinReg;
        continue;
      }

      // Sections 2 to N.
      if (EstadoSeccion[ns] == QLatin1String("I")) {
        paso([&] { AsegurarEspacio(ns, false, {}); });
        if (S.PosicionX > 0) xAct = S.PosicionX;
        if (S.PosicionY > 0) yAct = S.PosicionY;
        if (S.Estilo == 0) paso([&] { ImprimirTitulos(ns); });
      }
      if (GrupoAnterior[ns] == GrupoActual[ns]) continue;
      contar(ns);
      if (SecActual >= ns + 1 && !SubtotalesCerrados) {
        for (int k = SecActual; k >= ns + 1; --k) {
          if (Seccion(SecActual).Bordes == 2) paso([&] { ImprimirRejilla(SecActual); });
          paso([&] { mImprimirST(k); });
        }
        if (Seccion(SecActual).SaltoPagina) CerrarPaginaDeGrupo(ns, ns);
      }
      EstadoSeccion[ns] = QStringLiteral("F");
      EstadoSeccion[ns + 1] = QStringLiteral("I");
      SecActual = ns;
      S.ValorCG = GrupoAnterior[ns];
      GrupoAnterior[ns] = GrupoActual[ns];
      paso([&] { AsegurarEspacio(ns, false, {}); });
      // A key column that cannot be read lets the record print, as a failed
      // test goes on into what it guards.
      bool imprimir = true;
      paso([&] {
        const quint8 llave = Rpt->OrigenDatos()->IdxLlave;
        imprimir = llave == 255 || TextoDe(rsDatos->value(llave)) != Seccion(ns - 1).ValorCG;
      });
      if (imprimir) paso([&] { ImprimirRegistro(ns, EstadoSeccion[ns]); });
      if (Cancelar) throw Fin{};
      if (!ultimo()) continue;
      if (HayNota) TextoNota = TextoDe(rsDatos->value(QStringLiteral("Nota")));
      if (ConRejilla(S)) paso([&] { ImprimirRejilla(ns); });
      if (ns == N) {
        for (int k = N; k >= 1; --k) paso([&] { mImprimirST(k); });
        paso([&] { mImprimirResolucion(ns); });
        paso([&] { ImprimirFirmas(); });
      }
      if (S.StEstilo == 0) yAct += AltoLinea + 28.35;
    }
    if (HayNota) TextoNota = TextoDe(rsDatos->value(QStringLiteral("Nota")));
    // A label record is printed once: its first call consumed the positions
    // before the start.
    rsDatos->moveNext();
    Doc->StatusCarga(static_cast<int>(rsDatos->absolutePosition()), Cancelar, false);
    if (Cancelar) throw Fin{};
  }

  if (AvisoPendiente != kSinGrupo) zbt::ui::dialogs().message({.title = {}, .text = AvisoPendiente});
  paso([&] { PiePag(); });
}
