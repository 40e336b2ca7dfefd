// A grid row opening the record it stands for in another form: the form is
// looked up among the user's launcher rows (no row, no right to open it),
// its filter keys restrict the window to the records they select (a document
// type or an account picked from a list when the row does not give one), and
// the window opens beside the others with the user's rights on that form.
#include "ZerbatSQL/contexto/AnfitrionVentanas.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/contexto/Conversiones.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/GanchosRejilla.h"
#include "ZerbatSQL/controls/RejillaEsp.h"
#include "ZerbatSQL/listas/ElegirDeLista.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtApp/FilaRecordset.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"

using zbt::ado::ValorSQL;
using zbt::recordset::RecordsetPtr;

namespace {

QVariant Columna(const RecordsetPtr& rs, const char* nombre) {
  const int i = rs->fieldIndex(QString::fromLatin1(nombre));
  return i < 0 ? QVariant() : rs->value(i);
}

QString TextoColumna(const RecordsetPtr& rs, const char* nombre) {
  const QVariant v = Columna(rs, nombre);
  return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// A right is given when both flags are present and both true (-1).
bool Derecho(const RecordsetPtr& rs, const char* a, const char* b) {
  const auto valor = [&](const char* n) -> std::optional<double> {
    const QVariant v = Columna(rs, n);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
  };
  const auto x = valor(a), y = valor(b);
  return x && y && *x + *y == -2;
}

// The user's launcher rows, on a copy of their own so the launcher's
// position does not move.
RecordsetPtr FilasFormularios(const ContextoVentana& contexto) {
  const auto& app = contexto.aplicacion;
  const auto menu = app ? std::dynamic_pointer_cast<zbt::app::MenuRecordset>(app->FormsRS()) : nullptr;
  return menu && menu->recordset() && menu->recordset()->isOpen() ? menu->recordset()->clone() : nullptr;
}

}  // namespace

void RejillaEsp::AbrirFormLink(const QString& CodForm, uint8_t, const QString& ValorInicial, const QString&,
                               const QString& Comprobante) {
  if (CodForm.isEmpty() || !contexto_.sesion) return;
  const RecordsetPtr rs = FilasFormularios(contexto_);
  bool hallado = false;
  if (rs && rs->fieldIndex(u"CodForm") >= 0 && rs->recordCount() > 0) {
    rs->moveFirst();
    while (!rs->eof() && !hallado) {
      hallado = TextoColumna(rs, "CodForm").trimmed().compare(CodForm.trimmed(), Qt::CaseInsensitive) == 0;
      if (!hallado) rs->moveNext();
    }
  }
  if (!hallado) {
    zbt::ui::message(QStringLiteral("Usted no tiene permiso para abrir el Formulario ") + CodForm, zbt::ui::Buttons::Ok,
                     zbt::ui::Icon::Information, QStringLiteral("Acceso Denegado"));
    return;
  }
  QString clase = TextoColumna(rs, "FormPRG");
  const QString idItem = TextoColumna(rs, "IdItem");
  const Sesion& sesion = *contexto_.sesion;
  if (idItem.trimmed() == QLatin1String("-1")) {
    zbt::ui::message(QStringLiteral("No se han definido los parametro correctos para el Usuario: ") + sesion.UsuarioActivo);
    return;
  }
  // The launcher's rows name the option, not its window: its definition,
  // loaded as the launcher loads it, tells the class.
  if (clase.isEmpty() && contexto_.aplicacion) {
    QString item = idItem, codigo = CodForm.trimmed();
    contexto_.aplicacion->AddForm(item, clase, codigo);
  }

  zbt::ado::ZbtADO* ed = ED ? ED : sesion.fmED;
  const QString filtroUF = TextoColumna(rs, "FiltroUF");
  QString filtro, campoWhere, valorWhere, descripcion;
  // A value the user picks from a list; nothing when the list is closed or empty.
  const auto escoger = [&](const QString& sql, const QString& anchos) -> std::optional<QString> {
    OrigenLista origen;
    origen.SQLLista = sql;
    EleccionLista eleccion;
    if (!ed || !ElegirDeLista(*ed, anchos, QString(), 0, origen, eleccion)) return std::nullopt;
    descripcion = eleccion.ValorDes;
    return eleccion.ValorDev;
  };
  // The list a key offers, as the area that owns its business builds it.
  const auto lista = [&](const QString& k) {
    const auto& g = GanchosDeRejilla();
    return g.ListaFiltro ? g.ListaFiltro(k, filtroUF) : QString();
  };
  for (const QString& llave : TextoColumna(rs, "FiltroF").split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    const QString k = llave.trimmed().toUpper();
    QString condicion;
    if (k == QLatin1String("ESCOGERCOMPROBANTE") || k == QLatin1String("ESCOGERTD") || k == QLatin1String("ESCOGERDE") ||
        k == QLatin1String("ESCOGERDS")) {
      std::optional<QString> td = Comprobante;
      if (Comprobante.isEmpty())
        td = escoger(lista(k), QStringLiteral("800; 4000"));
      if (!td) return;
      condicion = QStringLiteral("TipoComprobante = ") + ValorSQL(*td);
      campoWhere = QStringLiteral("TipoComprobante");
      valorWhere = *td;
    } else if (k == QLatin1String("ESCOGERCARTERA") || k == QLatin1String("ESCOGERCUENTA")) {
      const std::optional<QString> cuenta = escoger(lista(k), QStringLiteral("1200; 4000"));
      if (!cuenta) return;
      condicion = QStringLiteral("Cuenta = ") + ValorSQL(*cuenta);
      campoWhere = QStringLiteral("Cuenta");
      valorWhere = *cuenta;
    } else if (k == QLatin1String("AFECTAR") || k == QLatin1String("PUESTO")) {
      condicion = QStringLiteral("Puesto = ") + ValorSQL(QString::number(sesion.PuestoActivo));
    } else if (k == QLatin1String("FECHAPROG")) {
      condicion = QStringLiteral("Fecha = ") + ValorSQL(FechaSQL(sesion.FechaPrograma));
    } else if (k == QLatin1String("MESACT")) {
      condicion = QStringLiteral("Mes = ") + ValorSQL(sesion.MesActivo);
    } else if (k == QLatin1String("MESANT")) {
      condicion = QStringLiteral("Mes = ") + ValorSQL(sesion.MesAnterior);
    }
    if (filtro.size() < 4) filtro = condicion;
    else if (condicion.size() > 3) filtro += QStringLiteral(" AND ") + condicion;
  }
  if (filtro.size() > 3) filtro = QStringLiteral(" WHERE ") + filtro;

  // The form opens as the launcher opens it: on the session's data
  // environment, over the definition loaded last.
  ContextoVentana contexto = contexto_;
  contexto.ED = sesion.fmED;
  contexto.definicion = contexto.aplicacion ? contexto.aplicacion->FormLoad() : nullptr;
  QWidget* ventana = CrearVentana(clase, contexto);
  if (!ventana) {
    zbt::ui::StepError e{91, QStringLiteral("No existe una ventana de la clase << %1 >>").arg(clase), {}, false};
    zbt::ui::runStep([&] { return std::optional<zbt::ui::StepError>(e); });
    return;
  }
  if (ventana->property("EsFormDatos").toBool()) {
    ventana->setProperty("SQLform", TextoColumna(rs, "ObjetoSQL"));
    ventana->setProperty("Formulario", TextoColumna(rs, "CodForm"));
    ventana->setProperty("CampoWhere", campoWhere);
    ventana->setProperty("ValorWhere", valorWhere);
    ventana->setProperty("FiltroWhere", filtro);
    ventana->setProperty("TituloFrm", descripcion.isEmpty() ? TextoColumna(rs, "Titulo") : descripcion);
    ventana->setProperty("IdItem", idItem);
    ventana->setProperty("TipoSQL", TextoColumna(rs, "Tipo_Obj_SQL"));
    ventana->setProperty("VrInicial", ValorInicial);
    ventana->setProperty("ModoApertura", 2);
  }
  ventana->setProperty("PermitirADD", Derecho(rs, "Insertar", "SePuedeAgregar"));
  ventana->setProperty("PermitirEDIT", Derecho(rs, "Editar", "SePuedeModificar"));
  ventana->setProperty("PermitirDELETE", Derecho(rs, "Eliminar", "SePuedeEliminar"));
  if (AnfitrionVentanas* anfitrion = contexto_.anfitrion) anfitrion->MostrarVentana(ventana);
  else ventana->show();
}
