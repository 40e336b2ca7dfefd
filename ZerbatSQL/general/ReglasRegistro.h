#pragma once
// Rules every definition-driven window applies to its records: whether a
// record may still be changed (synchronised or approved), the next number of
// a document type, and the companion rows a new product needs.
#include <QString>
#include <optional>

namespace zbt::ado {
class ZbtADO;
struct FilasLeidas;
}
class Sesion;

// Codes of VerificarSincAprobado.
inline const QString kCodigoSincronizado = QStringLiteral("0001");
inline const QString kCodigoAprobado = QStringLiteral("0002");
// The check could not be made (the query failed): the record stays locked
// rather than being opened to changes nobody could vouch for.
inline const QString kCodigoNoVerificado = QStringLiteral("0003");

// Modo "SINCRO" or "APROBADO" (any case). True when the record of Tabla whose
// CampoLlave equals ValorLlave may not be changed; Codigo then tells why.
// False (Codigo unchanged) when the table has no such column, the row does
// not exist or is neither synchronised nor approved. The column's existence
// and the row are both read on Conexion.
bool VerificarSincAprobado(zbt::ado::ZbtADO& Conexion, const QString& Modo, const QString& Tabla, const QString& CampoLlave,
                           const QString& ValorLlave, QString& Codigo);

// What a record is when read again by its key just before a change of it
// (or of its lines) is written: another workstation may have removed or
// approved it since it was shown.
enum class Vigencia { Vigente, Eliminado, Aprobado, PreAprobado, SinLeer };

// The read: the key column of the row (and its approval mark when
// ConAprobado: the table has the column Aprobado; its pre-approval mark when
// ConPreAprobado), LiteralLlave being the key already written as an SQL
// literal. Bloquear takes the row until the reader's transaction ends (FOR
// UPDATE): nobody approves or removes it before the change is committed, and
// one who did so first is seen, since a locking read sees what was committed
// last.
QString SentenciaVigencia(const QString& Tabla, const QString& CampoLlave, const QString& LiteralLlave, bool ConAprobado,
                          bool Bloquear, bool ConPreAprobado = false);
// What the rows of that read say.
Vigencia VigenciaDe(const zbt::ado::FilasLeidas& filas, bool ConAprobado, bool ConPreAprobado = false);
// Both on ed; SinLeer when the read failed (the reason left in ed).
Vigencia LeerVigencia(zbt::ado::ZbtADO& ed, const QString& Tabla, const QString& CampoLlave, const QString& LiteralLlave,
                      bool ConAprobado, bool Bloquear, bool ConPreAprobado = false);

// The edit's refusal of an approved document.
inline const QString kDocumentoAprobado = QStringLiteral("Este Documento Ya Fue APROBADO no se puede Modoficar");
// A document's lines and amounts change only as its edit would let them:
// an approved document takes no change, and a pre-approved one only through
// its edit, which reverts the pre-approval first (the day's figures count
// its lines as they were). The marks its table keeps are looked up on ed,
// then its row is read as above; SinLeer when either read failed.
Vigencia VigenciaDocumento(zbt::ado::ZbtADO& ed, const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave,
                           bool Bloquear);
// The marks a document's table keeps, read in one look-up; nothing when it
// failed (the reason left in ed). A caller that reads the document again and
// again reads them once and hands them to the read of its row.
struct MarcasDocumento {
  bool aprobado = false;
  bool preAprobado = false;
};
std::optional<MarcasDocumento> LeerMarcasDocumento(zbt::ado::ZbtADO& ed, const QString& Tabla);
Vigencia VigenciaDocumento(zbt::ado::ZbtADO& ed, const QString& Tabla, const QString& CampoLlave, const QString& ValorLlave,
                           bool Bloquear, const MarcasDocumento& Marcas);
// Why a document read so takes no change of its lines; "" when it takes one.
// EnEdicion: the document is being edited already (the edit that began
// before the pre-approval reverted nothing), so the user is told to end
// that edit and begin another.
QString RazonDocumento(Vigencia v, bool EnEdicion = false);

// The next number of a document type from the server function fnnuevoidtd,
// for the session's cash register (-1 none): "0" for an empty type, "ERROR"
// when the type needs a billing resolution and the session has no cash
// register, "" when no number could be drawn (the user is told).
QString NuevoIdTD(zbt::ado::ZbtADO& ED, const Sesion& sesion, const QString& TipoDoc);
// The statement NuevoIdTD runs for that type and cash register.
QString SentenciaNuevoIdTD(const QString& TipoDoc, int Caja);

// The rows a new product needs in costos, preciob, basepedidos and, for every
// workstation, existencias of the session's month. Rows already there stay.
void CrearRegistrosProducto(zbt::ado::ZbtADO& ED, const Sesion& sesion, const QString& CodProducto);
