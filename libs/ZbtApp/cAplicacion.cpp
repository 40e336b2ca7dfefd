/*
 * Opens form definitions by code and lets the host steer each stage through events whose arguments
 * it may change. AddForm checks the connection, finds the code, takes the definition from
 * cargados_ or has cargar read it, applies the user's rights, offers it to FormPrev and at last
 * makes it the current form. The loaded definitions are shared objects, so a change made to one
 * shows at its next opening until RemoveForm drops it.
 */
#include "libs/ZbtApp/cAplicacion.h"

#include "libs/ZbtApp/FuenteTablasADO.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/LlenarDefinicion.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "platform/ui/DialogService.h"
#include "platform/vb/Numbers.h"

namespace zbt::app {

namespace {

QString columna(const FilaDatos* fila, const char* nombre) {
  return fila ? textoColumna(*fila, QLatin1String(nombre)) : QString();
}

}  // namespace

cAplicacion::cAplicacion(QObject* parent) : QObject(parent) {}

void cAplicacion::setEntornoDatos(ado::ZbtADO* ed) {
  fuente_ = ed ? std::make_shared<FuenteTablasADO>(ed) : nullptr;
  if (ed) cn_ = ed->CN();
}

void cAplicacion::RemoveForm(const QString& CodigoForm) {
  const cFormularioPtr f = cargados_.take(CodigoForm.trimmed().toUpper());
  // The current form is cleared only when it is the very definition removed; a caller still
  // holding the pointer keeps the object alive.
  if (f && formLoad_ == f) formLoad_.reset();
}

cFormularioPtr cAplicacion::DefinicionNueva(const QString& CodigoForm, QString* FormPrg) {
  // Removing first forces a fresh read, and removing again afterwards keeps the result out of
  // cargados_. The local f must be taken in between, because the second removal also clears
  // formLoad_. The item "-1" bypasses the menu, so no launcher rights are applied.
  RemoveForm(CodigoForm);
  QString idItem = QStringLiteral("-1"), prg, codigo = CodigoForm;
  AddForm(idItem, prg, codigo);
  const cFormularioPtr f = formLoad_;
  RemoveForm(codigo);
  if (FormPrg) *FormPrg = prg;
  return f;
}

cFormularioPtr cAplicacion::cargar(const QString& CodigoForm, bool distinguirTE) {
  BuscarConfArgs buscar;
  buscar.CodForm = CodigoForm;
  buscar.DistinguirTipoEmp = distinguirTE;
  emit BuscarConf(buscar);
  if (buscar.Cancel) return nullptr;
  // A file named by the host takes precedence over the tables.
  if (!buscar.FileName.trimmed().isEmpty()) return LeerDefinicionArchivo(buscar.FileName, CodigoForm);
  cFormularioPtr f = fuente_ ? LeerDefinicionTablas(*fuente_, CodigoForm) : nullptr;
  if (!f) ui::message(mensajes::formularioNoDefinido(CodigoForm), ui::Buttons::Ok, ui::Icon::Exclamation);
  return f;
}

// The rights come from the user's launcher row of the form, never from the definition.
void cAplicacion::aplicarDerechos(cFormulario& f) const {
  const FilaDatos* fila = formsRS_ ? formsRS_->actual() : nullptr;
  if (!fila) return;
  auto derecho = [&](const char* nombre, bool& destino) {
    // A right whose column is absent from the row keeps the value it had.
    if (fila->existe(QLatin1String(nombre))) destino = vb::isFlagSet(columna(fila, nombre));
  };
  derecho("PermitirAdd", f.SeccionM().PermitirADD);
  derecho("PermitirEdit", f.SeccionM().PermitirEDIT);
  derecho("PermitirDelete", f.SeccionM().PermitirDELETE);
  derecho("PermitirAddS", f.SeccionD().PermitirADD);
  derecho("PermitirEditS", f.SeccionD().PermitirEDIT);
  derecho("PermitirDeleteS", f.SeccionD().PermitirDELETE);
  if (fila->existe(QStringLiteral("NombreRpt"))) f.NombreRpt = columna(fila, "NombreRpt");
}

bool cAplicacion::AddForm(QString& IdItem, QString& FormPrg, QString& CodigoForm) {
  // Cleared first, so a failed or cancelled call leaves no earlier form as the current one.
  formLoad_.reset();
  VerificarConexionArgs conexion;
  emit VerificarConexion(conexion);
  if (conexion.Cancel) return false;

  bool distinguirTE = false;
  // buscarItem also makes the row current, which the code below and aplicarDerechos rely on.
  const bool deMenu = formsRS_ && IdItem.trimmed() != QLatin1String("-1") && formsRS_->buscarItem(IdItem);
  if (deMenu) {
    const FilaDatos* fila = formsRS_->actual();
    if (CodigoForm.isEmpty()) CodigoForm = columna(fila, "CodForm");
    distinguirTE = vb::isFlagSet(columna(fila, "DistinguirTE"));
  }
  if (CodigoForm.trimmed().isEmpty()) return false;

  const QString clave = CodigoForm.trimmed().toUpper();
  cFormularioPtr f = cargados_.value(clave);
  if (!f) {
    f = cargar(CodigoForm, distinguirTE);
    if (!f) return false;
    f->DistinguirTE = distinguirTE;
    // Kept before FormPrev is asked, so a form the host cancels there is not read again next time.
    cargados_.insert(clave, f);
  }
  if (deMenu) aplicarDerechos(*f);

  FormPrevArgs prev{f, false};
  emit FormPrev(prev);
  if (prev.Cancelar) return false;
  formLoad_ = f;
  if (FormPrg.isEmpty()) FormPrg = f->FormPrg;
  return true;
}

}  // namespace zbt::app
