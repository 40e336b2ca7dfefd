#include "ZerbatSQL/toolbar/ReferenciasMaestro.h"

#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/cFormulario.h"
#include "platform/ui/DialogService.h"

using zbt::ado::NombreSQL;
using zbt::ado::ValorSQL;

namespace {

const QString kTitulo = QStringLiteral("Control de Dependencias");

// The read of one row of d's table that names the key.
QString SentenciaDependiente(const Dependiente& d, const QString& llave) {
  QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2 = %3")
                    .arg(NombreSQL(QString::fromLatin1(d.tabla)), NombreSQL(QString::fromLatin1(d.columna)), ValorSQL(llave));
  if (d.condicion) sql += QStringLiteral(" AND (%1)").arg(QString::fromLatin1(d.condicion));
  return sql + QStringLiteral(" LIMIT 1");
}

// The text of a field control as the user left it; "" when the form has no such field.
QString TextoCampo(BotonesStandard& b, const QString& nombre) {
  zbt::app::cCampoPtr def;
  if (!b.FrmCfg || !b.FrmCfg->SeccionM().Campos().ExisteCmp(nombre, def) || !def) return {};
  MatrizCampos* campos = b.CampoPrin();
  return campos && def->Index >= 0 && def->Index < campos->Count() ? (*campos)(def->Index).Texto().toString().trimmed() : QString();
}

// The value of the shown record that d's rows would hold: its key, or the
// field d names.
QString ValorNombrado(BotonesStandard& b, const Dependiente& d) {
  return d.campo ? TextoCampo(b, QString::fromLatin1(d.campo)) : b.IdRS.toString();
}

// The first table whose rows depend on the record; "" when none does,
// nullopt when one could not be read.
std::optional<QString> PrimerDependiente(BotonesStandard& b, zbt::ado::ZbtADO& ed, const std::vector<Dependiente>& dependientes) {
  for (const Dependiente& d : dependientes) {
    const QString valor = ValorNombrado(b, d);
    if (valor.isEmpty()) continue;
    zbt::ado::FilasLeidas f;
    if (!ed.LeerFilas(SentenciaDependiente(d, valor), f)) return std::nullopt;
    if (!f.Vacia()) return QString::fromLatin1(d.tabla);
  }
  return QString();
}

}  // namespace

std::function<bool(BotonesStandard&, ComandoBarra, cScriptSQL&)> SinDependientes(std::vector<Dependiente> dependientes) {
  return [dependientes = std::move(dependientes)](BotonesStandard& b, ComandoBarra comando, cScriptSQL& lote) {
    zbt::ado::ZbtADO* ed = b.EntornoDatos();
    if (comando != ComandoBarra::Eliminar || !ed || b.IdRS.toString().isEmpty()) return true;
    const std::optional<QString> tabla = PrimerDependiente(b, *ed, dependientes);
    if (!tabla || !tabla->isEmpty()) {
      zbt::ui::message(tabla ? zbt::ado::TextoDependientes(*tabla)
                             : QStringLiteral("No se pudieron validar las dependencias de este registro; no se eliminó.\r\n") +
                                   ed->LastErrorDesc(),
                       zbt::ui::Buttons::Ok, zbt::ui::Icon::Information, kTitulo);
      return false;
    }
    // Read again inside the delete's transaction, locking what it reads:
    // a row another workstation wrote while the question was up is seen, and
    // one it writes now waits for the delete and then meets no master.
    for (const Dependiente& d : dependientes) {
      const QString valor = ValorNombrado(b, d);
      if (valor.isEmpty()) continue;
      auto guarda = lote.Add(SentenciaDependiente(d, valor) + QStringLiteral(" LOCK IN SHARE MODE"));
      const QString razon = zbt::ado::TextoDependientes(QString::fromLatin1(d.tabla));
      guarda->Revisar = [razon](const zbt::ado::FilasLeidas& filas) { return filas.Vacia() ? QString() : razon; };
    }
    return true;
  };
}

std::function<void(BotonesStandard&, cScriptSQL&)> ReferenciasVigentes(std::vector<Referencia> referencias) {
  return [referencias = std::move(referencias)](BotonesStandard& b, cScriptSQL& lote) {
    for (const Referencia& r : referencias) {
      const QString valor = TextoCampo(b, QString::fromLatin1(r.campo));
      if (valor.isEmpty() || (r.ninguno && valor == QLatin1String(r.ninguno))) continue;
      const QString llave = NombreSQL(QString::fromLatin1(r.llave));
      auto guarda = lote.Add(QStringLiteral("SELECT %1 FROM %2 WHERE %1 = %3 LOCK IN SHARE MODE")
                                 .arg(llave, NombreSQL(QString::fromLatin1(r.tabla)), ValorSQL(valor)));
      const QString razon = QString::fromUtf8(r.nombre) + QStringLiteral(" << ") + valor +
                            QStringLiteral(" >> ya no existe: otro puesto lo eliminó.");
      guarda->Revisar = [razon](const zbt::ado::FilasLeidas& filas) { return filas.Vacia() ? razon : QString(); };
    }
  };
}
