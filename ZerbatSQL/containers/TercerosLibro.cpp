// The third parties of the sheet "terceros" written through a field table of
// the form-definition model held in memory: each sheet row finds its record
// in terceros and in clientes by their keys, fills the fields whose names
// head the sheet's columns and runs the statements the section generates
// for it. A sheet row is one transaction: after a failed statement the user
// goes on with the row's next one, or ends the run with the row undone.
#include <QDate>
#include <QDateTime>

#include "ZerbatSQL/containers/PasoImportacion.h"
#include "ZerbatSQL/data/Libros.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/ValoresCampo.h"
#include "libs/ZbtAdoDB/ErroresADO.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtApp/MensajesApp.h"
#include "libs/ZbtApp/cSeccion.h"
#include "platform/ui/DialogService.h"
#include "platform/workbook/Sheet.h"

using zbt::app::cSeccion;
using zbt::app::TablaPrmt;

namespace {

const QString kForm = QStringLiteral("TMP0810");

const char* const kEncabezado =
    "IndexC¬NomCampo¬Titulo¬Formato¬ValorPred¬LargoMin¬MensajeBE¬Tabla¬Campo¬Tipo¬Origen¬FormOrigen¬FormaGenerar¬"
    "B_TipoOrigen¬B_SQL¬B_IdCampoDep¬B_IdCampoDev¬B_AnchoColumnas¬B_CantCampos¬B_ForzarLista¬AccionENTER";

// The customers' field table: the third party and its customer record.
const char* const kCampos[] = {
    "0¬CodigoContrib¬NIT¬¬NULL¬0¬Se refiere al Contribuyente o Empresa (Opcional)¬terceros¬CodigoContrib¬Texto¬Index¬P0800¬"
    "Escoger¬SQL¬SELECT NumeroDocu, CONCAT(Nombre, ' ', Nombre2, ' ', Apellido, ' ', Apellido2) NombreEmpresa FROM "
    "contribuyentes¬0¬1¬1000;4000¬2¬¬TABSIG",
    "1¬IdTercero¬Codigo¬UCASE¬¬2¬Es un código interno (Obligatorio) Ej. NITA, NITB, NIT?...¬terceros¬IdTercero¬Texto¬Llave¬"
    "¬¬¬¬¬¬¬¬¬TABSIG",
    "2¬Nombre¬Nombre¬UCASE¬¬3¬Nombre o razón Social¬terceros¬Nombre¬Texto¬Index¬¬¬¬¬¬¬¬¬¬TABSIG",
    "3¬Apellido¬Nombre2¬UCASE¬¬0¬Apellido si no es un contribuyente (Opcional)¬terceros¬Apellido¬Texto¬Index¬¬¬¬¬¬¬¬¬¬TABSIG",
    "4¬CodMunicipio¬Municipio¬¬¬0¬Codigo de Municipio (DIAN)¬terceros¬CodMunicipio¬Texto¬Index¬¬Escoger¬SQL¬SELECT Codigo, "
    "CONCAT(Municipio, ' ', Departamento) Nombre FROM municipios ORDER BY Departamento, Municipio;¬0¬1¬1000; 6000¬2¬-1¬TABSIG",
    "5¬Zona¬Zona¬¬NULL¬0¬Codigo de Zona¬clientes¬Zona¬Texto¬Index¬C0825¬Escoger¬SQL¬SELECT Codigo, NombreZona, Municipio FROM "
    "zonas WHERE Municipio = '{CodMunicipio}';¬0¬1¬1000; 6000¬2¬0¬TABSIG",
    "6¬Direccion¬Dirección¬¬¬0¬Direccion principal (Ver direcciones alternas)¬terceros¬Direccion¬Texto¬Index¬¬¬¬¬¬¬¬¬¬TABSIG",
    "7¬Barrio¬Barrio¬¬¬0¬Puede ser obligatorio o no según el municipio¬terceros¬Barrio¬Texto¬Index¬¬¬¬¬¬¬¬¬¬TABSIG",
    "8¬Telefono¬Telefono¬¬¬0¬Puede especificar varios teléfonos¬terceros¬Telefono¬Texto¬Index¬¬¬¬¬¬¬¬¬¬TABSIG",
    "9¬Email¬Email¬¬¬0¬Correo electronico (Opcional)¬terceros¬Email¬Texto¬Index¬¬¬¬¬¬¬¬¬¬TABSIG",
    "10¬FechaIngreso¬Fecha Ingreso¬¬¬0¬Fecha de Vinculación a la empresa¬terceros¬FechaIngreso¬Fecha¬Index¬¬¬¬¬¬¬¬¬¬TABSIG",
    "11¬Vendedor¬Vendedor¬¬NULL¬0¬¬clientes¬Vendedor¬Texto¬Index¬¬Escoger¬SQL¬¬0¬1¬1000;2200¬2¬-1¬TABSIG",
    "12¬ListaPrecios¬ListaPrecios¬¬1¬0¬¬clientes¬TipoCliente¬Numero¬Index¬¬Escoger¬SQL¬Select IdTipoCliente, TipoCliente From "
    "tiposcliente Order By IdTipoCliente;¬0¬1¬1000;2200¬2¬-1¬TABSIG",
    "13¬TipoTercero¬TipoTercero¬¬1¬0¬¬terceros¬TipoTercero¬Numero¬Index¬¬Escoger¬SQL¬Select IdTipTercero ,Descripcion from "
    "tipostercero ;¬0¬1¬1000;3000¬2¬-1¬TABSIG",
    "14¬IdCliente¬IdCliente¬¬¬0¬¬clientes¬IdCliente¬Texto¬Llave¬¬¬¬¬¬¬¬¬0¬TABSIG",
};

struct Tabla {
  const char* nombre;
  const char* llave;
};
const Tabla kTablas[] = {{"terceros", "IdTercero"}, {"clientes", "IdCliente"}};

enum class Estado { Nuevo, Editado, Ignorado };

// What a table's record is for the row, with its key.
struct Registro {
  TablaPrmt* tabla;
  Estado estado = Estado::Ignorado;
  QString llave;
};

void ConstruirSeccion(cSeccion& s) {
  s.CodForm = kForm;
  auto campos = std::make_shared<zbt::app::cCampos>();
  campos->setIdForm(kForm);
  s.setCampos(campos);
  for (const Tabla& t : kTablas) campos->Tbls().Add(QString::fromLatin1(t.nombre), QString::fromLatin1(t.llave), QStringLiteral("'"));
  for (const char* fila : kCampos) campos->AddCampoRes(QString::fromUtf8(fila), QString::fromUtf8(kEncabezado));
  s.SepLlave = QStringLiteral("'");
}

// The cell as the field's type takes it: a date, a number (a number cell
// exactly, a text as the field reads a typed amount), or the text as written
// (the section's statements quote it).
QVariant ValorCampo(const zbt::workbook::Sheet& hoja, int fila, int columna, zbt::ado::TipoValor tipo) {
  const QVariant v = hoja.value(fila, columna);
  if (tipo == zbt::ado::TipoValor::Numero) {
    if (v.typeId() == QMetaType::Double) return NumeroCeldaSQL(v);
    const QString t = TextoCelda(hoja, fila, columna).trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
  }
  if (tipo != zbt::ado::TipoValor::Fecha) return TextoCelda(hoja, fila, columna);
  if (v.isNull()) return QVariant();
  if (v.typeId() == QMetaType::QDate) return v;
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  const QDate d = QDate::fromString(v.toString().trimmed(), QStringLiteral("yyyy/MM/dd"));
  if (!d.isValid()) throw ErrorCelda(hoja, fila, columna, QStringLiteral("\"%1\" no es una fecha").arg(v.toString()));
  return d;
}

// A new record starts from its fields' defaults, so a column the sheet
// lacks gets the field table's value, not the previous row's.
void ValoresPredeterminados(cSeccion& s, const QString& tabla) {
  for (const auto& c : s.Campos())
    if (c->TablaAct.compare(tabla, Qt::CaseInsensitive) == 0)
      c->cargarValor(c->ValorPred == QLatin1String("NULL") ? QVariant() : QVariant(c->ValorPred));
}

// Finds the row's record in each table; false when a look-up cannot run.
bool BuscarRegistros(PasoImportacion& paso, cSeccion& s, const zbt::workbook::Sheet& hoja, int fila,
                     const ColumnasHoja& columnas, std::vector<Registro>& registros) {
  registros.clear();
  for (int i = 1; i <= s.Campos().Tbls().Count(); ++i) {
    TablaPrmt* t = s.Campos().Tbls().Item(i);
    t->EsNuevo = t->Editado = false;
    Registro r{t};
    r.llave = TextoCelda(hoja, fila, columnas.IndexCol(t->CampoLlave)).trimmed();
    const auto rs = paso.ed.OpenRS(QStringLiteral("SELECT * FROM %1 WHERE %2 = %3;")
                                       .arg(t->Key, t->CampoLlave, zbt::ado::ValorSQL(r.llave)),
                                   1, 3);
    if (!rs) {
      paso.Estado(QStringLiteral("No se puede comprobar si el Registro ya existe"));
      return false;
    }
    if (rs->recordCount() == 0) {
      s.NuevoRegistro(t->Key);
      ValoresPredeterminados(s, t->Key);
      r.estado = Estado::Nuevo;
    } else if (rs->recordCount() == 1) {
      s.EditarRegistro(t->Key, rs);
      r.estado = Estado::Editado;
    } else {
      paso.Estado(QStringLiteral("IGNORANDO REGISTRO PORQUE NO TIENE UNA LLAVE UNICA"));
    }
    registros.push_back(r);
  }
  return true;
}

// The row's statements, table by table, each table's update keyed by its
// own key.
QStringList Sentencias(cSeccion& s, const std::vector<Registro>& registros) {
  QStringList r;
  for (const Registro& actual : registros) {
    for (const Registro& otro : registros) {
      otro.tabla->EsNuevo = &otro == &actual && otro.estado == Estado::Nuevo;
      otro.tabla->Editado = &otro == &actual && otro.estado == Estado::Editado;
    }
    s.setValorLlaveUnica(actual.llave);
    s.SepLlave = QStringLiteral("'");
    s.CodForm = kForm;
    r << s.GenerarScript();
  }
  return r;
}

enum class FinFila { Seguir, Terminar };

// The statements of one row in one transaction. A failure asks; No undoes
// the row and ends the run. A deadlock goes straight to the guard, which
// offers to run the row again.
FinFila EscribirFila(PasoImportacion& paso, const QStringList& sentencias, int fila) {
  bool terminar = false;
  zbt::ado::GuardarTodoOnada(paso.ed, [&] {
    for (const QString& sql : sentencias) {
      if (paso.ed.ExecuteSQL(sql)) continue;
      if (zbt::ado::EsBloqueoMutuo(paso.ed.LastErrorNumber()) || zbt::ado::EsConexionPerdida(paso.ed.LastErrorNumber()))
        return false;
      const QString texto = QStringLiteral("Ocurrio un error insertando la fila [%1]\r\n").arg(fila) + paso.ed.LastErrorDesc() +
                            QStringLiteral("\r\n\r\n¿Desea continuar con el resto del archivo?");
      if (zbt::ui::message(texto, zbt::ui::Buttons::YesNo, zbt::ui::Icon::Question) != zbt::ui::Answer::Yes) {
        terminar = true;
        return false;
      }
    }
    return true;
  });
  if (zbt::ado::EsConexionPerdida(paso.ed.LastErrorNumber())) {
    zbt::ui::message(QStringLiteral("Hoja << terceros >>, fila %1: ").arg(fila) + paso.ed.LastErrorDesc());
    return FinFila::Terminar;
  }
  return terminar ? FinFila::Terminar : FinFila::Seguir;
}

}  // namespace

bool ImportarTerceros(PasoImportacion& paso) {
  zbt::workbook::Sheet* hoja = nullptr;
  RangoCeldas rango;
  if (!ExisteHoja(paso.libro, QStringLiteral("terceros"), hoja) || hoja->isEmpty() || !RangoUsado(hoja, rango)) return true;
  const ColumnasHoja columnas = MapaColumnas(*hoja, rango);
  cSeccion seccion;
  ConstruirSeccion(seccion);
  std::vector<Registro> registros;
  for (int fila = rango.FilaIni + 1; fila <= rango.FilaFin; ++fila) {
    if (!BuscarRegistros(paso, seccion, *hoja, fila, columnas, registros)) return false;
    for (const auto& campo : seccion.Campos()) {
      std::int16_t columna = 0;
      if (!columnas.ExisteClave(campo->Nombre, columna)) continue;
      campo->setValorActual(ValorCampo(*hoja, fila, columna, campo->Clase));
      // A cell its field cannot take ends the run, as a date that is no date does.
      if (!campo->Literal())
        throw ErrorCelda(*hoja, fila, columna,
                         QStringLiteral("\"%1\" %2").arg(TextoCelda(*hoja, fila, columna), zbt::app::mensajes::noEsDelTipo(campo->Clase)));
    }
    const QStringList sentencias = Sentencias(seccion, registros);
    if (!sentencias.isEmpty() && EscribirFila(paso, sentencias, fila) == FinFila::Terminar) return false;
    paso.EntreFilas();
  }
  return true;
}
