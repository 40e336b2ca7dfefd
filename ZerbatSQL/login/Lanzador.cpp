// The module launcher of the login window: a bar with one button per module
// and one panel per module listing, in tabs, the forms and reports the user
// may open. The rows are the user's rows of view "12RsMenu" (privileges joined
// with the offered forms of the company type); the same recordset is the
// application object's FormsRS, where the rights on a form are read later.
#include <QDir>
#include <QFileInfo>
#include <QVBoxLayout>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/login/FrmMenu.h"
#include "ZerbatSQL/shell/CarpetaPrograma.h"
#include "ZerbatSQL/shell/Logo.h"
#include "ZerbatSQL/views/ModulosCfg.h"
#include "ZerbatSQL/views/ZbtVistas.h"
#include "libs/ZbtAdoDB/Criterios.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtModulo/cModulo.h"
#include "platform/recordset/Recordset.h"
#include "platform/ui/DialogService.h"

namespace {

using zbt::recordset::RecordsetPtr;

const QString kErrorMenu = QStringLiteral("hay un error en la configuracion del Menu principal");

// The icon of an option: its form code with ".ico", else ".png", in the icon
// folder, in any letter case; "DEFAULT" when there is none.
QString Icono(const QString& carpeta, const QString& codForm) {
  const QDir dir(carpeta);
  for (const char* ext : {".ico", ".png"}) {
    const QString buscado = codForm + QLatin1String(ext);
    // Comparing against the listing gives back the name as spelt on disk: code "FrmX" finds
    // "frmx.ICO" and returns that spelling, which also opens on a case-sensitive file system.
    for (const QString& archivo : dir.entryList(QDir::Files))
      if (archivo.compare(buscado, Qt::CaseInsensitive) == 0) return archivo;
  }
  return QStringLiteral("DEFAULT");
}

QString CarpetaIconos() { return QDir(RutaApp()).filePath(QStringLiteral("Iconos")); }

}  // namespace

// Takes the launcher back to one empty panel. The first panel is never deleted, because CrearMenu
// reuses it for the first module shown, so ModuloN_ must hold at least one here. CountM goes back
// to 0 with them, since CrearMenu numbers the panels from it.
void FrmMenu::LimpiarLanzador() {
  while (ModuloN_.size() > 1) delete ModuloN_.takeLast();
  ModuloN_.first()->Descargar();
  ModuloN_.first()->setVisible(true);
  Barra_->Descargar();
  Barra_->ActivarTAB(2);
  CountM = 0;
}

// Rebuilds the launcher: the view gives the SQL, the opened rows are kept for the session, the old
// panels are cleared, and one pass over the modules adds buttons and panels together. When the
// view, its SQL or the recordset fails, it returns before LimpiarLanzador, so the launcher already
// on screen stays as it was.
void FrmMenu::CrearMenu() {
  auto& g = SesionActual();
  zbt::ado::ZbtADO& ed = *fmED_;
  ZbtVistas& vistas = VistasApp(g);
  ZbtVistaPtr vista = vistas.IdSql(ed, QStringLiteral("12RsMenu"), QStringLiteral("VISTA"));
  if (vista) {
    vista->setParametro(QStringLiteral("Usuario = ") + g.UsuarioActivo);
    vista->setParametro(QStringLiteral("TipoEmpresa = ") + QString::number(g.CodTipoEmpresa));
  }
  if (!vista || !vistas.GenerarSQL(ed, vista)) {
    zbt::ui::message(kErrorMenu, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("ZerbatSQL"));
    return;
  }
  RecordsetPtr rs = ed.OpenRS(vista->StrSQL, 3, 2, false, true);
  if (!rs) {
    zbt::ui::message(kErrorMenu, zbt::ui::Buttons::Ok, zbt::ui::Icon::None, QStringLiteral("ZerbatSQL"));
    return;
  }
  RsMenuUsuario_ = rs;
  rs->setFilter(QString());
  if (rs->recordCount() > 0) {
    rs->moveFirst();
    if (Programa().Aplicacion) Programa().Aplicacion->setFormsRS(rs);
  }
  LimpiarLanzador();
  if (rs->recordCount() == 0) {
    zbt::ui::message(QStringLiteral("Este usuario no tiene ningún privilegio asignado"), zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::None, QStringLiteral("ZerbatSQL"));
    MostrarCaraSesion();
    return;
  }
  // ROUND turns the two-character code into a number, "01" into 1, and the rows of the user are
  // filtered by that value below.
  RecordsetPtr modulos = ed.OpenRS(
      QStringLiteral("SELECT ROUND(LEFT(r.IdItem, 2)) Modulo, r.Titulo FROM menu r WHERE LENGTH(IdItem) = 2 ORDER BY IdItem"), 1, 3);
  if (!modulos || modulos->recordCount() == 0) return;
  // The "TAB" rows name the tabs of each module ("01.1" is module 1's tab 1).
  RecordsetPtr pestanas = ed.OpenRS(
      QStringLiteral("SELECT ROUND(LEFT(IdItem, 2)) Modulo, ROUND(MID(IdItem, 4, 1)) Pestana, Titulo FROM menu "
                     "WHERE Tipo = 'TAB' AND LENGTH(IdItem) = 4 ORDER BY IdItem"),
      1, 3);

  const QString iconos = CarpetaIconos();
  auto* capa = static_cast<QVBoxLayout*>(Fondo_->layout());
  for (modulos->moveFirst(); !modulos->eof(); modulos->moveNext()) {
    const QString modulo = modulos->value(u"Modulo").toString();
    const QString titulo = modulos->value(u"Titulo").toString();
    // Filters and moves are made on clones, because rs itself is shared with the application
    // object and must keep its own filter and position.
    RecordsetPtr visibles = rs->clone();
    visibles->setFilter(QStringLiteral("Modulo = %1 AND Ver = -1 ").arg(zbt::ado::LiteralCriterio(modulo)));
    if (visibles->recordCount() == 0) continue;
    RecordsetPtr propias = visibles->clone();
    // A module with no visible row of Replica = 0 gets neither button nor panel. One such row is
    // enough to show it, and then its other visible rows are listed too, because the loop below
    // walks visibles and not propias.
    propias->setFilter(QStringLiteral("Modulo = %1 AND Ver = -1 AND Replica = 0").arg(zbt::ado::LiteralCriterio(modulo)));
    if (propias->recordCount() == 0) continue;
    // Counts the modules shown and is not the module number: if only modules 1 and 3 have rows,
    // module 3 gets CountM 2 and the panel ModuloN(2). Skipped modules must not advance it, or
    // buttons and panels would no longer match by position.
    ++CountM;
    zbt::modulo::cModulo* panel = ModuloN_.first();
    if (CountM > 1) {
      panel = NuevoPanel(Fondo_);
      panel->setObjectName(QStringLiteral("ModuloN(%1)").arg(CountM));
      capa->addWidget(panel, 1);
      ModuloN_ << panel;
    }
    panel->setTipo(QStringLiteral("MODULO"));
    panel->setImageDefault(LogoPrograma(48));
    panel->setFolderImg(iconos);
    panel->setVisible(true);
    panel->ActivarTAB(2);
    Barra_->Add(titulo, QString(), modulo);
    panel->setTitulo(titulo);
    if (pestanas && pestanas->recordCount() > 0)
      for (pestanas->moveFirst(); !pestanas->eof(); pestanas->moveNext())
        if (pestanas->value(u"Modulo").toString() == modulo)
          panel->TituloTAB(pestanas->value(u"Pestana").toInt(), pestanas->value(u"Titulo").toString());
    for (visibles->moveFirst(); !visibles->eof(); visibles->moveNext()) {
      const QVariant caption = visibles->value(u"Titulo");
      if (caption.isNull() || !caption.isValid()) continue;
      const QString sub = visibles->value(u"SubModulo").toString();
      // SubModulo chooses the tab only when it is one character long: "3" gives tab 3, while an
      // empty value or "12" falls back to tab 2.
      panel->Add(caption.toString(), visibles->value(u"Informacion").toString(), visibles->value(u"IdItem").toString(),
                 Icono(iconos, visibles->value(u"CodForm").toString()), QPixmap(), sub.size() == 1 ? sub.toInt() : 2,
                 visibles->value(u"Tipo").toString() == QLatin1String("RPT") ? 1 : 0,
                 visibles->value(u"NombreRpt").toString());
    }
  }
  Barra_->Mostrar();
  Barra_->EnviarClick(1);
  Barra_->raise();
  MostrarCaraSesion();
}

// IndexOP is the 1-based position of the button, which is also the panel's position in ModuloN_,
// so panel k is element k - 1. The chosen panel is shown and the others are hidden.
void FrmMenu::Barra_Click(int IndexOP, const zbt::modulo::cOpcion& Opcion) {
  zbt::modulo::cModulo* panel = ModuloN(IndexOP);
  if (!panel) return;
  panel->Mostrar();
  // The key is the module number padded to two digits followed by the caption: ID "3" with caption
  // "Ventas" gives "03Ventas".
  ConfigModulos(SesionActual()).CfgMod(*fmED_, QStringLiteral("%1%2").arg(Opcion.ID.toInt(), 2, 10, QLatin1Char('0')).arg(Opcion.Caption));
  for (int k = 1; k <= ModuloN_.size(); ++k) ModuloN_[k - 1]->setVisible(k == IndexOP);
  panel->raise();
}
