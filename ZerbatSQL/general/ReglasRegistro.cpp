/*
 * Re-reads a record just before it is changed, to tell whether it may still be changed, and also
 * draws document numbers and inserts a product's companion rows. The lock check picks a rule by
 * mode and tests one column. The document check first finds which marks the table keeps, builds
 * one SELECT from them and turns its row into a Vigencia, for which RazonDocumento has the user's
 * text. The same two flags must reach both the statement and the reading of its row, because the
 * marks are found by position.
 */
#include "ZerbatSQL/general/ReglasRegistro.h"

#include "ZerbatSQL/data/AyudasRecordset.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/contexto/Mensajes.h"
#include "libs/ZbtAdoDB/Comillas.h"
#include "libs/ZbtAdoDB/FilasLeidas.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "platform/ui/DialogService.h"
#include "platform/ui/ErrorStep.h"
#include "platform/vb/Numbers.h"

using zbt::ado::ValorSQL;
using zbt::ado::ZbtADO;

namespace {

// One lock mode: the column that holds its mark, the code handed back and the test of the value.
// codigo is a reference, so it must be bound to something that outlives the table, as the
// constants of the header do.
struct ReglaBloqueo {
  const char* modo;
  const char* columna;
  const QString& codigo;
  bool (*bloquea)(const QVariant&);
};

// Only N, in either letter case, leaves a record open; any other text locks it, the empty one
// included.
bool Sincronizado(const QVariant& v) { return v.toString().toUpper() != QLatin1String("N"); }

const ReglaBloqueo kReglas[] = {
    {"SINCRO", "Sinc", kCodigoSincronizado, Sincronizado},
    {"APROBADO", "Aprobado", kCodigoAprobado, zbt::vb::isFlagSet},
};

// The mode is raised to capitals before comparing, so the names in kReglas must be written in
// capitals. An unknown mode gives null.
const ReglaBloqueo* Regla(const QString& modo) {
  for (const ReglaBloqueo& r : kReglas)
    if (modo.toUpper() == QLatin1String(r.modo)) return &r;
  return nullptr;
}

// Sets the code and answers "locked" in one expression, so both failure exits of
// VerificarSincAprobado agree.
bool NoVerificado(QString& codigo) {
  codigo = kCodigoNoVerificado;
  return true;
}

}  // namespace

bool VerificarSincAprobado(ZbtADO& Conexion, const QString& Modo, const QString& Tabla, const QString& CampoLlave,
                           const QString& ValorLlave, QString& Codigo) {
  const ReglaBloqueo* regla = Regla(Modo);
  if (!regla) return false;
  ZbtADO* sesion = &Conexion;
  ZbtADO* con = &Conexion;
  const QString columna = QLatin1String(regla->columna);
  const bool existe = sesion->ExisteCampo(Tabla, columna);
  // ExisteCampo may also answer false because its query failed, so the error is tested before the
  // answer is used. In the other order a failed look-up would open the record to changes.
  if (sesion->LastErrorNumber() != 0) return NoVerificado(Codigo);
  if (!existe) return false;
  // All four texts go into one arg call, which fills the places in a single pass: a key that
  // itself contains "%1" stays as it is.
  const auto rs = con->OpenRS(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4;")
                                  .arg(columna, zbt::ado::NombreSQL(Tabla), zbt::ado::NombreSQL(CampoLlave),
                                       ValorSQL(ValorLlave)));
  if (!rs) return NoVerificado(Codigo);
  if (rs->recordCount() < 1) return false;
  const QVariant v = rs->value(0);
  // A Null mark must not reach the rule: its text is empty, which Sincronizado counts as
  // synchronised, so rows without a mark would be locked.
  if (!v.isValid() || v.isNull() || !regla->bloquea(v)) return false;
  Codigo = regla->codigo;
  return true;
}

// The key is selected first, so the row proves that the record exists even when no mark is asked
// for. With key K, table T, literal 7 and the three flags set, the text reads SELECT K, Aprobado,
// PreAprobado FROM T WHERE K = 7 FOR UPDATE. LiteralLlave goes in untouched, so the caller must
// have quoted it.
QString SentenciaVigencia(const QString& Tabla, const QString& CampoLlave, const QString& LiteralLlave, bool ConAprobado,
                          bool Bloquear, bool ConPreAprobado) {
  const QString llave = zbt::ado::NombreSQL(CampoLlave);
  return QStringLiteral("SELECT %1%2%3 FROM %4 WHERE %1 = %5%6")
      .arg(llave, ConAprobado ? QStringLiteral(", Aprobado") : QString(),
           ConPreAprobado ? QStringLiteral(", PreAprobado") : QString(), zbt::ado::NombreSQL(Tabla), LiteralLlave,
           Bloquear ? QStringLiteral(" FOR UPDATE") : QString());
}

// Approval is tested before pre-approval, so a row with both marks answers Aprobado. The flags
// must be those the statement was built with, or the wrong column is read.
Vigencia VigenciaDe(const zbt::ado::FilasLeidas& filas, bool ConAprobado, bool ConPreAprobado) {
  if (filas.Vacia()) return Vigencia::Eliminado;
  if (ConAprobado && zbt::vb::isFlagSet(filas.filas[0].at(1))) return Vigencia::Aprobado;
  // PreAprobado is column 2 when Aprobado comes before it, and column 1 right after the key
  // otherwise.
  if (ConPreAprobado && zbt::vb::isFlagSet(filas.filas[0].at(ConAprobado ? 2 : 1))) return Vigencia::PreAprobado;
  return Vigencia::Vigente;
}

// Bloquear needs a transaction already open on ed; without one the row is released as soon as the
// statement ends.
Vigencia LeerVigencia(ZbtADO& ed, const QString& Tabla, const QString& CampoLlave, const QString& LiteralLlave, bool ConAprobado,
                      bool Bloquear, bool ConPreAprobado) {
  zbt::ado::FilasLeidas f;
  // A failed read has to leave here: VigenciaDe would take the empty rows for a deleted record.
  if (!ed.LeerFilas(SentenciaVigencia(Tabla, CampoLlave, LiteralLlave, ConAprobado, Bloquear, ConPreAprobado), f))
    return Vigencia::SinLeer;
  return VigenciaDe(f, ConAprobado, ConPreAprobado);
}

// Asks the server's catalogue, since selecting a column the table lacks would fail. No rows is a
// valid answer and leaves both marks false.
std::optional<MarcasDocumento> LeerMarcasDocumento(ZbtADO& ed, const QString& Tabla) {
  zbt::ado::FilasLeidas f;
  if (!ed.LeerFilas(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                   "AND TABLE_NAME = %1 AND COLUMN_NAME IN ('Aprobado', 'PreAprobado')")
                        .arg(ValorSQL(Tabla.trimmed())),
                    f))
    return std::nullopt;
  MarcasDocumento m;
  for (const auto& fila : f.filas) {
    const QString columna = fila.at(0).toString();
    // The catalogue gives the name in the letter case the column was created with, so the
    // comparison ignores case.
    if (columna.compare(QLatin1String("Aprobado"), Qt::CaseInsensitive) == 0) m.aprobado = true;
    if (columna.compare(QLatin1String("PreAprobado"), Qt::CaseInsensitive) == 0) m.preAprobado = true;
  }
  return m;
}

// ValorLlave comes in raw and is quoted here, unlike the LiteralLlave of LeerVigencia.
Vigencia VigenciaDocumento(ZbtADO& ed, const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave,
                           bool Bloquear, const MarcasDocumento& Marcas) {
  return LeerVigencia(ed, Tabla, CampoLlave, ValorSQL(ValorLlave), Marcas.aprobado, Bloquear, Marcas.preAprobado);
}

Vigencia VigenciaDocumento(ZbtADO& ed, const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave,
                           bool Bloquear) {
  const auto marcas = LeerMarcasDocumento(ed, Tabla);
  // Without the marks the row is not read at all: taking them as absent would let an approved
  // document pass as Vigente.
  return marcas ? VigenciaDocumento(ed, Tabla, CampoLlave, ValorLlave, Bloquear, *marcas) : Vigencia::SinLeer;
}

// Vigente, Eliminado and SinLeer all give the empty text, so a caller that must tell them apart
// has to look at the Vigencia itself.
QString RazonDocumento(Vigencia v, bool EnEdicion) {
  if (v == Vigencia::Aprobado) return kDocumentoAprobado;
  if (v == Vigencia::PreAprobado && EnEdicion)
    return QStringLiteral("Este Documento fue PREAPROBADO mientras se editaba: esta edición ya no cambia sus ítems. Cierre "
                          "los ítems, Cancele la edición y vuelva a Editarlo, lo que revierte primero su PreAprobación.\r\n"
                          "No se guardó ningún cambio.");
  if (v == Vigencia::PreAprobado)
    return QStringLiteral("Este Documento ya fue PREAPROBADO: sus ítems solo cambian Editándolo, lo que revierte primero "
                          "su PreAprobación.\r\nNo se guardó ningún cambio.");
  return {};
}

namespace {

constexpr long kTipoNoCoincide = 13;

// Whether the type needs a billing resolution; nullopt when that cannot be
// read (the type does not exist or the query failed).
std::optional<bool> ManejaResoluciones(ZbtADO& ed, const QString& tipo) {
  const QString v = AbrirConsulta(QStringLiteral("comprobantes"), QStringLiteral("IdComprobante"), tipo,
                                             QStringLiteral("ManejaResoluciones"), {}, {}, ed);
  // A text that is no number is kept apart from a 0, which is a real "no".
  if (!zbt::vb::IsNumeric(v)) return std::nullopt;
  return zbt::vb::CDbl(v) != 0;
}

}  // namespace

QString SentenciaNuevoIdTD(const QString& TipoDoc, int Caja) {
  return QStringLiteral("SELECT fnnuevoidtd(%1, %2)").arg(ValorSQL(TipoDoc)).arg(Caja);
}

QString NuevoIdTD(ZbtADO& ED, const Sesion& sesion, const QString& TipoDoc) {
  if (TipoDoc.isEmpty()) return QStringLiteral("0");
  const int caja = sesion.CajaActiva;
  // Whether the type needs a resolution matters only without a cash register, so other sessions
  // skip this query.
  if (caja == -1) {
    std::optional<bool> maneja;
    // The step leaves its answer in maneja and reports an error while there is none. Reading
    // *maneja below relies on Done meaning that the step ended without an error.
    const auto paso = [&]() -> std::optional<zbt::ui::StepError> {
      maneja = ManejaResoluciones(ED, TipoDoc);
      if (maneja) return std::nullopt;
      return zbt::ui::StepError{kTipoNoCoincide, QStringLiteral("No coinciden los tipos"), {}};
    };
    if (zbt::ui::runStep(paso) != zbt::ui::StepResult::Done) return {};
    if (*maneja) {
      zbt::ui::message(QStringLiteral("Su cuenta de Usuario no tiene una Caja Asignada o la Caja no pertenece a este Puesto"));
      return QStringLiteral("ERROR");
    }
  }
  const QString sql = SentenciaNuevoIdTD(TipoDoc, caja);
  if (Programa().EnDepuracion) MostrarTexto(sql, {});
  const auto rs = ED.OpenRS(sql, 1, 3, false, true);
  if (!rs) {
    zbt::ui::message(QStringLiteral("No se pudo generar un nuevo consecutivo"));
    return {};
  }
  if (rs->recordCount() < 1) return {};
  const QVariant v = rs->value(0);
  rs->close();
  // A Null from the function starts the numbering at 1.
  return v.isValid() && !v.isNull() ? v.toString() : QStringLiteral("1");
}

void CrearRegistrosProducto(ZbtADO& ED, const Sesion& sesion, const QString& CodProducto) {
  ZbtADO* ed = &ED;
  const auto puestos = ed->OpenRS(QStringLiteral("SELECT * FROM puestos"), 1, 3);
  // With no workstation registered nothing is written. A failed read of puestos is different: the
  // three product rows are still tried and only existencias is left out.
  if (puestos && puestos->recordCount() < 1) return;
  const QString cod = ValorSQL(CodProducto);
  const QStringList sentencias = {
      QStringLiteral("INSERT INTO costos (CodProducto) VALUES(%1)/*IGNOREERROR*/;").arg(cod),
      QStringLiteral("INSERT INTO preciob (CodProducto, PrecioVenta01) VALUES(%1,0)/*IGNOREERROR*/;").arg(cod),
      QStringLiteral("INSERT INTO basepedidos (CodProducto, Estado )  VALUES(%1,'NORMAL')/*IGNOREERROR*/;").arg(cod),
  };
  // The INSERTs are tried without looking for the row first, and their results are not read here.
  for (const QString& sql : sentencias) ed->ExecuteSQL(sql);
  if (!puestos) return;
  const QString mes = sesion.MesActivo;
  for (puestos->moveFirst(); !puestos->eof(); puestos->moveNext()) {
    const QString puesto = puestos->value(QStringLiteral("IdPuesto")).toString();
    // Llave joins workstation, month and product: workstation 2, month text 05 and product A10
    // give 2-05-A10.
    const QString sql =
        QStringLiteral("INSERT INTO existencias (CodProducto, Puesto, Mes, Llave) VALUES(%1, %2, %3, %4)/*IGNOREERROR*/;")
            .arg(cod, zbt::ado::NumeroSQL(puesto), ValorSQL(mes), ValorSQL(puesto + u'-' + mes + u'-' + CodProducto));
    ed->ExecuteSQL(sql);
  }
}
