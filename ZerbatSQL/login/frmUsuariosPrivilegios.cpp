// The form privileges of the selected user: the forms of a module granted
// and still available, moved between the two lists (each move one statement
// inside the window's open transaction) and edited in "Asignar permiso...".
#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>

#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/general/ProcedimientosComunes.h"
#include "ZerbatSQL/login/AyudasUsuarios.h"
#include "ZerbatSQL/login/ListaArrastre.h"
#include "ZerbatSQL/login/dlgPermiso.h"
#include "ZerbatSQL/login/frmUsuarios.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Strings.h"

using zbt::ado::ValorSQL;

namespace {

using zbt::vb::kCrLf;

// The sub-items of a granted form that the editor's boxes 0-6 stand for.
const int kColumnaDeCasilla[] = {2, 3, 4, 5, 7, 8, 9};

// Moves the recordset to the row of that form; false when there is none.
bool Ubicar(const zbt::recordset::RecordsetPtr& rs, const QString& codigo) {
  // On success the recordset stays on the matching row, and callers read the form's fields
  // straight from it. A null or empty recordset answers false before any move.
  if (!rs || rs->recordCount() < 1) return false;
  for (rs->moveFirst(); !rs->eof(); rs->moveNext())
    if (rs->value(u"CodForm").toString().compare(codigo, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Finds the row by the code in column 0, ignoring case; nullptr when the form is not listed, which
// both callers allow for.
QTreeWidgetItem* ItemDe(QTreeWidget& lista, const QString& codigo) {
  for (int i = 0; i < lista.topLevelItemCount(); ++i)
    if (lista.topLevelItem(i)->text(0).compare(codigo, Qt::CaseInsensitive) == 0) return lista.topLevelItem(i);
  return nullptr;
}

// Interface reads these texts back from the list as the state of its boxes, so the list itself
// holds the rights being edited.
QString SiNo(bool v) { return v ? QStringLiteral("Si") : QStringLiteral("No"); }

}  // namespace

// Fills both lists for the clicked module and the user picked in the list, then leaves in rsPriv_
// the module's forms with what each one can grant. AsignarPermiso and Interface look their form up
// there, so they work only on forms of the module last loaded.
void frmUsuarios::LstModulos_ItemClick(QTreeWidgetItem* item) {
  if (!item || !rsModulos_ || rsModulos_->recordCount() == 0) return;
  rsModulos_->moveFirst();
  while (!rsModulos_->eof() && rsModulos_->value(u"Titulo").toString() != item->text(0)) rsModulos_->moveNext();
  if (rsModulos_->eof()) return;
  const QString usuario = UsuarioDeLista();
  if (usuario.isEmpty()) {
    zbt::ui::message(QStringLiteral("Primero debe seleccionar usuario"));
    return;
  }
  const QString modulo = QString::number(rsModulos_->value(u"IdMod").toLongLong());
  // Available means in the module and not yet granted to this user; the subquery looks at his
  // grants in every module.
  const auto disponibles = entorno_->OpenRS(
      QStringLiteral("SELECT CodForm, Titulo FROM privdisp WHERE Modulo = %1 AND CodForm NOT IN ").arg(modulo) + kCrLf +
      QStringLiteral("(SELECT CodForm FROM privilegios WHERE CodUser = %1) ").arg(ValorSQL(usuario)));
  if (disponibles) LlenarListView(*LstprivDisp_, disponibles, QStringLiteral("CodForm"), {}, QStringLiteral("Form"), QStringLiteral("Form"), {});
  // The column order is a contract with Interface: 2 is Ver, 3 to 5 the Pri rights, 6 the filter,
  // 7 to 9 the Sec rights. VerEnMenu overrides the user's own Ver when it is 0 or 1: with
  // VerEnMenu 1 and Ver 0 the list gets -1.
  const auto asignados = entorno_->OpenRS(
      QStringLiteral("SELECT uf.CodForm, f.Titulo, IF(f.VerEnMenu = 0, 0, IF(f.VerEnMenu = 1, -1, uf.Ver))Ver, PriInsertar, "
                     "PriEditar, PriEliminar, IF(ISNULL(uf.Filtro), '', uf.Filtro) Filtro, ") + kCrLf +
      QStringLiteral("SecInsertar, SecEditar, SecEliminar ") + kCrLf +
      QStringLiteral("FROM privilegios uf JOIN privdisp f ON uf.CodForm = f.CodForm ") + kCrLf +
      QStringLiteral("WHERE f.Modulo = %1 AND CodUser = %2 ").arg(modulo, ValorSQL(usuario)));
  if (asignados) LlenarListView(*LstPrivAsig_, asignados, QStringLiteral("CodForm"), {}, QStringLiteral("Form"), QStringLiteral("Form"), {});
  rsPriv_ = entorno_->OpenRS(QStringLiteral("SELECT f.CodForm, f.Titulo, f.VerEnMenu, PriAdd, PriEdit, PriDelete, ") + kCrLf +
                             QStringLiteral("       SecAdd, SecEdit, SecDelete, f.Filtro ") + kCrLf +
                             QStringLiteral("FROM privdisp f WHERE f.Modulo = %1 ").arg(modulo));
}

void frmUsuarios::AsignarPermiso(const QString& CodForm) {
  // Besides refusing a form outside the loaded module, this places rsPriv_ on the row whose title
  // and rights are read below.
  if (!Ubicar(rsPriv_, CodForm)) return;
  // The list shows a new grant as offered in the launcher; the row says so too.
  if (!entorno_->ExecuteSQL(QStringLiteral("INSERT INTO privilegios (CodUser, Codform, Ver) VALUES (%1, %2, -1)")
                                .arg(ValorSQL(usuarioSeleccionado_), ValorSQL(CodForm))))
    return;
  QTreeWidgetItem* disponible = ItemDe(*LstprivDisp_, CodForm);
  // The icon is copied first because deleting the item also takes it out of its list.
  const QIcon icono = disponible ? disponible->icon(0) : QIcon();
  delete disponible;
  auto* item = new QTreeWidgetItem(LstPrivAsig_);
  item->setText(0, CodForm);
  item->setData(0, Qt::UserRole, CodForm);
  item->setIcon(0, icono);
  item->setText(1, rsPriv_->value(u"Titulo").toString());
  item->setText(2, SiNo(true));
  // Column 6 is skipped: it holds the filter text, which a new grant leaves empty.
  for (int c : {3, 4, 5, 7, 8, 9}) item->setText(c, SiNo(false));
  // The editor opens at once only when the form has a filter or at least one right to grant;
  // otherwise the grant stands as inserted.
  bool tieneAlgo = !rsPriv_->value(u"Filtro").toString().isEmpty();
  for (const char* f : kDerechosForma) tieneAlgo = tieneAlgo || isFlagSet(rsPriv_->value(QString::fromLatin1(f)));
  if (tieneAlgo) Interface(item);
}

// Deletes the grant first and moves the row only if the server accepted it. Title and icon come
// from the granted row, not from rsPriv_; without that row the available item shows just its code.
void frmUsuarios::QuitarPermiso(const QString& CodForm) {
  if (!entorno_->ExecuteSQL(QStringLiteral("DELETE FROM privilegios WHERE Coduser = %1 AND CodForm = %2")
                                .arg(ValorSQL(usuarioSeleccionado_), ValorSQL(CodForm))))
    return;
  QTreeWidgetItem* asignado = ItemDe(*LstPrivAsig_, CodForm);
  auto* item = new QTreeWidgetItem(LstprivDisp_);
  item->setText(0, CodForm);
  item->setData(0, Qt::UserRole, CodForm);
  if (asignado) {
    item->setIcon(0, asignado->icon(0));
    item->setText(1, asignado->text(1));
    delete asignado;
  }
}

void frmUsuarios::Interface(QTreeWidgetItem* ItemAct) {
  if (!ItemAct || !Ubicar(rsPriv_, ItemAct->text(0))) return;
  // The QPointer turns null if the dialog is destroyed while it runs, hence the second test after
  // exec.
  QPointer<dlgPermiso> dlg = qobject_cast<dlgPermiso*>(CrearVentana(QStringLiteral("dlgPermiso"), contexto_, this));
  if (!dlg) return;
  dlg->setFrmPadre(this);
  dlg->txtCampo(0)->setText(ItemAct->text(0));
  dlg->txtCampo(1)->setText(ItemAct->text(1));
  dlg->setFiltro(ItemAct->text(6));
  const QVariant tipoFiltro = rsPriv_->value(u"Filtro");
  if (!tipoFiltro.isNull()) dlg->setTipoFiltro(tipoFiltro.toString());
  // With 0 or 1 the form itself fixes the visibility, so the box is locked at that value; with
  // another value the user's own setting is loaded and can be changed.
  const int verEnMenu = rsPriv_->value(u"VerEnMenu").toInt();
  QCheckBox* ver = dlg->ChkP(0);
  if (verEnMenu == 0 || verEnMenu == 1) {
    ver->setEnabled(false);
    ver->setChecked(verEnMenu == 1);
  } else {
    ver->setChecked(ItemAct->text(2).toUpper() == QLatin1String("SI"));
  }
  // Box 4 reads column 7, not 6, because the filter sits between the two groups of rights.
  for (int i = 1; i < 7; ++i) dlg->ChkP(i)->setChecked(ItemAct->text(kColumnaDeCasilla[i]).toUpper() == QLatin1String("SI"));
  dlg->exec();
  if (dlg && dlg->Ok && entorno_->ExecuteSQL(dlg->GenerarSQL(usuarioSeleccionado_))) {
    // The row changes only after the statement succeeded, so a cancelled or refused edit leaves
    // the list as it was.
    for (int i = 0; i < 7; ++i) ItemAct->setText(kColumnaDeCasilla[i], SiNo(dlg->ChkP(i)->isChecked()));
    ItemAct->setText(6, dlg->Filtro());
  }
  delete dlg;
}
