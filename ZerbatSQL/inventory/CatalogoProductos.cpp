#include "ZerbatSQL/inventory/CatalogoProductos.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/controls/Fotos.h"
#include "ZerbatSQL/forms/PasoGuardado.h"
#include "ZerbatSQL/forms/frmMaestro.h"
#include "ZerbatSQL/general/ReglasRegistro.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/Twips.h"
#include "platform/vb/VbError.h"

namespace {

constexpr int kAnchoAmpliada = 5400;
constexpr std::uint8_t kCubrir = 0, kAmpliar = 1, kDevolver = 4;

// What a catalogue window keeps: the photos' places (so an enlarged one can
// go back) and the commercial units that convert into pieces, as "{id}".
class EstadoCatalogo : public QObject {
 public:
  explicit EstadoCatalogo(QObject* ventana) : QObject(ventana) { setObjectName(QStringLiteral("EstadoCatalogo")); }
  PosicionFotos posiciones{};
  QString unidadesConPiezas;
};

EstadoCatalogo& Estado(frmMaestro& v) {
  auto* e = static_cast<EstadoCatalogo*>(v.findChild<QObject*>(QStringLiteral("EstadoCatalogo"), Qt::FindDirectChildrenOnly));
  return e ? *e : *new EstadoCatalogo(&v);
}

// The frame takes the right of the window and every place is kept; then the
// units that convert into pieces.
void Preparar(frmMaestro& v) {
  EstadoCatalogo& e = Estado(v);
  v.fraFotos->show();
  e.posiciones = frmMaestro::LugaresFotos();
  const int izquierda = zbt::ui::pixelsToTwips(v.width()) - e.posiciones[19] - 200;
  e.posiciones[9] = izquierda;
  v.fraFotos->move(zbt::ui::twipsToPixels(izquierda), v.fraFotos->y());
  e.unidadesConPiezas.clear();
  long filas = 0;
  zbt::ado::ZbtADO* ed = v.Contexto().ED;
  const auto rs = ed ? ed->ExecuteRS(QStringLiteral("SELECT GROUP_CONCAT(CONCAT('{',IdUnidad, '}')) Unidades FROM unidadescom "
                                                    "WHERE IdUnidad > 1 AND Piezas > 1;"),
                                     filas)
                     : nullptr;
  if (!rs) {
    if (v.cmdConvertirUnd) v.cmdConvertirUnd->setEnabled(false);
    return;
  }
  if (rs->recordCount() > 0) {
    rs->moveFirst();
    e.unidadesConPiezas = rs->value(QStringLiteral("Unidades")).toString();
  }
}

// The photos and the conversion button follow the product shown.
void SeMovio(frmMaestro& v) {
  const auto rs = v.Botones->ConjuntoDatos();
  if (!rs || rs->recordCount() == 0) return;
  if (rs->absolutePosition() > 0) {
    const QVariant id = rs->value(QStringLiteral("IdProd"));
    // A photo file that is no picture leaves that photo as it was.
    try {
      if (id.isValid() && !id.isNull()) CargarFoto(id.toString(), v, Programa().CarpetaFotos);
    } catch (const zbt::vb::VbError&) {
    }
  }
  if (!v.cmdConvertirUnd) return;
  const QString unidad = v.TextoCampo(QStringLiteral("UndComercial"));
  zbt::app::cCampoPtr def;
  if (v.Definicion()->SeccionM().Campos().ExisteCmp(QStringLiteral("UndComercial"), def) && def)
    v.cmdConvertirUnd->setEnabled(Estado(v).unidadesConPiezas.contains(QLatin1Char('{') + unidad + QLatin1Char('}')));
}

// The frame keeps to the right of the window.
void Redimensionado(frmMaestro& v) {
  if (!v.fraFotos->isVisibleTo(&v)) return;
  EstadoCatalogo& e = Estado(v);
  e.posiciones[9] = zbt::ui::pixelsToTwips(v.width()) - e.posiciones[19] - 200;
  v.fraFotos->move(zbt::ui::twipsToPixels(e.posiciones[9]), v.fraFotos->y());
}

// A click enlarges a photo inside its frame, or puts an enlarged one back;
// a double click lets it cover the field frame until the next clicks.
bool ClicFoto(frmMaestro& v, QObject* objeto, QEvent* evento) {
  const auto t = evento->type();
  if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick) return false;
  for (size_t i = 0; i < v.ImgProd.size(); ++i) {
    if (objeto != v.ImgProd[i]) continue;
    std::uint8_t modo = kCubrir;
    if (t == QEvent::MouseButtonPress)
      modo = v.ImgProd[i]->width() == zbt::ui::twipsToPixels(kAnchoAmpliada) ? kDevolver : kAmpliar;
    UbicarFotos(modo, int(i), *v.Marco, Estado(v).posiciones);
    return true;
  }
  return false;
}

// The product's rows after every save, new or edited: rows already there
// stay. In the new-record window each step's error is judged on its own and
// an abort stops the rest of the follow-up.
bool RegistrosProducto(frmMaestro& v) {
  zbt::ado::ZbtADO& ed = v.EntornoGuardar ? *v.EntornoGuardar : *v.Contexto().ED;
  const QString id = v.Botones->Field(QStringLiteral("IdProd"), QVariant()).toString();
  if (!v.EnVentanaNR) {
    CrearRegistrosProducto(ed, id);
    return true;
  }
  return PasoDespuesDeGuardar(ed, [&] { CrearRegistrosProducto(ed, id); });
}

}  // namespace

Comportamiento ComportamientoCatalogo() {
  Comportamiento c;
  c.maestro.AlCargar = Preparar;
  c.maestro.SeMovio = SeMovio;
  c.maestro.Evento = ClicFoto;
  c.maestro.Redimensionado = Redimensionado;
  c.maestro.DespuesDeGuardar = RegistrosProducto;
  return c;
}
