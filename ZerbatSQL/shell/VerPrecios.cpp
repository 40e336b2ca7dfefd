// The price lookup of the POS menu: the user gives a keyword and a price list
// and browses the products whose name holds every word, with their prices.
#include <QStringList>

#include "ZerbatSQL/data/SqlVistas.h"
#include "ZerbatSQL/shell/ComandosMenu.h"
#include "ZerbatSQL/contexto/DialogoParametros.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "ZerbatSQL/listas/OrigenFilas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace {

struct Busqueda {
  int lista = 1;
  QString palabra;
};

std::optional<Busqueda> pedirBusqueda() {
  zbt::basic::ZbtParametros p;
  p.Add(QStringLiteral("PalabraClave"), QStringLiteral("Texto"), QStringLiteral("UCASE"));
  p.Add(QStringLiteral("ListaPrecios"), QStringLiteral("Numero"), {}, 1, QStringLiteral("tiposcliente"));
  if (!MostrarDialogoParametros(p, QStringLiteral("Ver Precios"))) return std::nullopt;
  Busqueda b;
  b.palabra = p.Item(QStringLiteral("PalabraClave")).Valor().toString();
  b.lista = static_cast<int>(zbt::vb::CDbl(p.Item(QStringLiteral("ListaPrecios")).Valor()));
  if (b.lista < 1 || b.lista > 5) {
    zbt::ui::message(QStringLiteral("La Lista Digitada no es correcta se usará Lista1"));
    b.lista = 1;
  }
  return b;
}

}  // namespace

void VerPrecios(zbt::ado::ZbtADO& ed) {
  const auto busqueda = pedirBusqueda();
  if (!busqueda) return;
  const QString completa =
      ArmarWhereBusqueda(busqueda->palabra.trimmed(), QStringLiteral("NombreProd"), QStringLiteral("CONTIENE"));
  // The condition goes whole: cut to a length it could end inside a quoted word.
  const QString desnuda = completa.left(5).trimmed() == QLatin1String("WHERE") ? completa.mid(5) : QStringLiteral("-1");
  const QString conWhere = completa.left(5).trimmed() == QLatin1String("WHERE") ? completa : QString();

  const std::shared_ptr<Sesion> sesion = SesionCompartida();
  PeticionVista peticion{QStringLiteral("03ExistenciasGlbVentas"),
                         {QStringLiteral("TC = ") + QString::number(busqueda->lista)},
                         {QStringLiteral("ClausulaSW = ") + desnuda, QStringLiteral("ClausulaCW = ") + conWhere,
                          QStringLiteral("ClausWHERE = ") + conWhere},
                         sesion.get()};
  const auto sql = SqlDeVista(ed, peticion);
  const auto rs = sql ? ed.OpenRS(*sql, 1, 3, false, true) : nullptr;
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudieron cargar datos"));
    return;
  }
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("No hay articulos que coincidan con el criterio de busqueda"), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information, QStringLiteral("Intente con otro codigo"));
    return;
  }
  // The user browses the products and their prices; the row chosen is not used.
  OrigenFilas lista;
  lista.RecibirContexto({sesion, &ed, Programa().Anfitrion});
  lista.AncColS = QStringLiteral("1400;4000;1200;1600");
  lista.ColBus = 2;
  lista.ColDep = 1;
  lista.datOrigen = rs;
  lista.exec();
  if (!lista.Descargado) rs->close();
}
