// The company logo of the login window's session face: a level-5 user puts a
// new one with a double click (the file picker) or by dropping a picture file
// on it. The picture goes into the company's row of empresas; a file that
// does not load as a picture is refused, told, and nothing is written (the
// screen would keep the old logo while the company's row lost it).
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <stdexcept>

#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/data/cAdoUtil.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DebugMode.h"
#include "platform/ui/DialogService.h"

namespace {

// Why the file cannot be the logo; "" when it loads as a picture.
QString NoEsImagen(const QString& archivo) {
  if (!QImage(archivo).isNull()) return {};
  return QStringLiteral("El archivo << %1 >> no es una imagen: el logo de la empresa no se cambió")
      .arg(QFileInfo(archivo).fileName());
}

bool GuardarLogo(zbt::ado::ZbtADO& ed, const zbt::recordset::RecordsetPtr& rs, const QString& archivo) {
  cAdoUtil(ed).PutImageInField(rs->field(u"Logo"), archivo);
  if (rs->editMode() != zbt::recordset::adEditNone) rs->update();
  if (rs->lockType() == zbt::recordset::adLockBatchOptimistic) rs->updateBatch(zbt::recordset::adAffectAll);
  return true;
}

}  // namespace

void FrmMenu::MostrarLogo(const QString& archivo) {
  const QPixmap imagen(archivo);
  if (!imagen.isNull()) ImgLogo_->setPixmap(imagen.scaledToWidth(std::min(imagen.width(), ImgLogo_->parentWidget()->width()),
                                                               Qt::SmoothTransformation));
}

void FrmMenu::ImgLogo_DblClick() {
  auto& g = SesionActual();
  if (g.NivelUsuario < 5) return;
  try {
    const auto r = zbt::ui::dialogs().openFile({QStringLiteral("Logo de la Empresa"),
                                                QStringLiteral("Imagenes (*.bmp *.gif *.jpg *.jpeg *.png)"), QString(), QString()});
    if (r.cancelled() || r.path.isEmpty()) return;
    if (const QString razon = NoEsImagen(r.path); !razon.isEmpty()) {
      zbt::ui::message(razon, zbt::ui::Buttons::Ok, zbt::ui::Icon::Exclamation);
      return;
    }
    MostrarLogo(r.path);
    if (!g.RsEmpresa || g.RsEmpresa->eof() || g.RsEmpresa->bof()) return;
    GuardarLogo(*fmED_, g.RsEmpresa, r.path);
  } catch (const std::exception&) {
    if (zbt::ui::debugMode()) throw;
  }
}

void FrmMenu::ImgLogo_Drop(const QStringList& archivos) {
  auto& g = SesionActual();
  try {
    if (g.NivelUsuario < 5) {
      zbt::ui::message(QStringLiteral("ERROR: "));
      return;
    }
    if (archivos.isEmpty()) return;
    const QString archivo = archivos.first();
    if (!QStringLiteral(".bmp.gif.jpg").contains(archivo.right(4).toLower())) return;
    if (const QString razon = NoEsImagen(archivo); !razon.isEmpty()) throw std::runtime_error(razon.toStdString());
    auto rs = fmED_->OpenRS(QStringLiteral("SELECT * FROM empresas ORDER BY Empresa"), 2, 2, false, true);
    if (!rs) throw std::runtime_error(fmED_->LastErrorDesc().toStdString());
    g.RsEmpresa = rs;
    if (rs->recordCount() == 0) return;
    rs->moveFirst();
    if (!rs->find(QStringLiteral("Empresa = ") + zbt::ado::LiteralCriterio(g.EmpresaActiva))) {
      zbt::ui::message(QStringLiteral("No existe la empresa <<") + g.EmpresaActiva + QStringLiteral(">>"));
      return;
    }
    MostrarLogo(archivo);
    GuardarLogo(*fmED_, rs, archivo);
  } catch (const std::exception& e) {
    zbt::ui::message(QStringLiteral("ERROR: ") + QString::fromUtf8(e.what()));
  }
}
