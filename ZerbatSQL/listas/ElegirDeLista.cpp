#include "ZerbatSQL/listas/ElegirDeLista.h"

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/data/CrearRsLista.h"
#include "ZerbatSQL/data/cRsTmp.h"
#include "ZerbatSQL/listas/DisposicionLista.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/AdoTypes.h"
#include "platform/vb/VbError.h"

namespace rs = zbt::recordset;

namespace {

// Keeps the rows whose field at that position begins with the text. The
// text is written into the criterion with its quotes doubled, so a quote in
// it matches a quote.
void Estrechar(rs::Recordset& r, int campo, const QString& ParteIni) {
  if (ParteIni.isEmpty() || campo < 0 || campo >= r.fieldCount()) return;
  const rs::FieldInfo& f = r.fields().at(campo);
  if (!EstrechaPorInicio(f.type)) return;
  r.setFilter(QLatin1Char('[') + f.name + QStringLiteral("] LIKE ") + zbt::ado::LiteralCriterio(ParteIni + QLatin1Char('%')));
}

bool Elegir(zbt::ado::ZbtADO* ed, const QString& AncColS, const QString& ParteIni, long ColDep, int campoFiltro,
            const OrigenLista& origen, EleccionLista& eleccion) {
  // A failing step is skipped, unless the debug switch lets it reach the caller.
  auto paso = [](const std::function<void()>& f) {
    try {
      f();
    } catch (const zbt::vb::VbError&) {
      if (Programa().EnDepuracion) throw;
    }
  };
  rs::RecordsetPtr filas;
  const bool fija = origen.ModoOrigen == QLatin1String("UBOUND");
  if (fija) {
    paso([&] { filas = CrearRsLista(origen.TextoCampos, origen.TextoFilas); });
  } else if (origen.RsLista) {
    filas = origen.RsLista;
  } else {
    if (origen.SQLLista.isEmpty() || !ed) return false;
    filas = ed->OpenRS(origen.SQLLista, 1, 3, false, true);
  }
  if (!filas || !filas->isOpen()) {
    eleccion.NumFilas = 0;
    eleccion.ValorDev.clear();
    return false;
  }
  if (!fija) paso([&] { Estrechar(*filas, campoFiltro, ParteIni); });
  if (filas->recordCount() == 0) {
    eleccion.NumFilas = 0;
    eleccion.ValorDev.clear();
    return false;
  }
  eleccion.NumFilas = long(filas->recordCount());

  OrigenFilas w;
  // The list reads only the data environment its caller names, never the
  // session's, and opens no window of its own in the host.
  w.RecibirContexto({nullptr, ed, nullptr});
  w.AncColS = AncColS;
  w.ParteIni = ParteIni;
  w.ColDep = int(ColDep & 0xFF);
  w.ValorDev.clear();
  w.DevolvioDato = false;
  w.datOrigen = filas;
  // The window the list was opened from takes the keys again once it
  // closes, with its focus where it was: the user goes on typing there.
  const QPointer<QWidget> llamante = QApplication::activeWindow();
  w.exec();
  if (llamante) llamante->activateWindow();

  const bool elegida = w.DevolvioDato;
  if (elegida) {
    eleccion.ValorDev = w.ValorDev;
    eleccion.RegOF = w.RegOF;
    paso([&] {
      cRsTmp copia;
      eleccion.RsFila = copia.CloneFieldStructure(filas, true);
      if (eleccion.RsFila && eleccion.RsFila->recordCount() > 0) eleccion.RsFila->moveFirst();
    });
    paso([&] { eleccion.ValorDes = filas->fieldCount() >= 2 ? TextoCelda(filas->value(1)) : QString(); });
  } else {
    eleccion.ValorDev.clear();
  }
  if (!w.Descargado) paso([&] { filas->close(); });
  return elegida;
}

}  // namespace

bool EstrechaPorInicio(int tipo) {
  switch (tipo) {
    case rs::adChar:
    case rs::adWChar:
    case rs::adVarChar:
    case rs::adVarWChar:
    case rs::adLongVarChar:
    case rs::adLongVarWChar:
    case rs::adDate:
    case rs::adDBDate:
    case rs::adDBTime:
    case rs::adDBTimeStamp:
      return true;
    default:
      return false;
  }
}

bool ElegirDeLista(zbt::ado::ZbtADO& ED, const QString& AncColS, const QString& ParteIni, long ColDep,
                   const OrigenLista& Origen, EleccionLista& Eleccion) {
  return Elegir(&ED, AncColS, ParteIni, ColDep, int(ColDep), Origen, Eleccion);
}

bool ElegirDeLista(const QString& AncColS, const QString& ParteIni, long ColDep, const OrigenLista& Origen,
                   EleccionLista& Eleccion) {
  return Elegir(nullptr, AncColS, ParteIni, ColDep, int(ColDep), Origen, Eleccion);
}

std::optional<EleccionFila> ElegirDeRecordset(const rs::RecordsetPtr& rs, const QString& AncColS, int ColDep,
                                             const QString& ParteIni, int ColBus) {
  if (!rs) return std::nullopt;
  OrigenLista origen;
  origen.RsLista = rs;
  EleccionLista eleccion;
  const int campoFiltro = (ColBus > 0 ? ColBus : std::max(ColDep, 1)) - 1;
  if (!Elegir(nullptr, AncColS, ParteIni, ColDep, campoFiltro, origen, eleccion)) return std::nullopt;
  return EleccionFila{eleccion.ValorDev, eleccion.RegOF};
}

QString ArmarWhereBusqueda(const QString& TextoBuscado, const QString& CampoBuscado, const QString& ModoBusqueda) {
  const QString texto = TextoBuscado.trimmed() + QLatin1Char('*');
  if (texto.size() < 2) return {};
  static const QRegularExpression kSeparadores(QStringLiteral("[ *]+"));
  QStringList palabras = texto.split(kSeparadores, Qt::SkipEmptyParts);
  if (palabras.isEmpty()) palabras << QString();  // blanks and asterisks only: the first word is empty
  QStringList condiciones;
  for (qsizetype i = 0; i < palabras.size(); ++i) {
    const bool alInicio = i == 0 && ModoBusqueda != QLatin1String("CONTIENE");
    condiciones << QLatin1Char('(') +
                       zbt::ado::CondicionLike(CampoBuscado, palabras[i], alInicio ? QString() : QStringLiteral("%"),
                                               QStringLiteral("%")) +
                       QLatin1Char(')');
  }
  return QStringLiteral("WHERE ") + condiciones.join(QStringLiteral(" and "));
}

// A word holds no blank, so " and " only ever stands between two conditions.
QString CondicionesHasta(const QString& ClausulaWhere, int Maximo) {
  if (!ClausulaWhere.trimmed().startsWith(QLatin1String("WHERE"))) return QStringLiteral("-1");
  QString hasta;
  for (const QString& c : ClausulaWhere.mid(5).split(QStringLiteral(" and "))) {
    const QString mas = hasta.isEmpty() ? c : hasta + QStringLiteral(" and ") + c;
    if (mas.size() > Maximo) break;
    hasta = mas;
  }
  return hasta.isEmpty() ? QStringLiteral("-1") : hasta;
}
