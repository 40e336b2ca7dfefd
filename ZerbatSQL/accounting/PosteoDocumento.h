#pragma once
// The posting of one document, the inside of cContabilidad::ContabDoc:
// preparation, the existing voucher, the header, the lines and the
// completion, pass by pass (see cContabilidad.h for the transactions).
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "ZerbatSQL/accounting/ReglasContables.h"
#include "libs/ZbtAdoDB/TransaccionADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "platform/recordset/Recordset.h"

class cContabilidad;
class Sesion;

// Aprobado -1 on the row of that table; nothing when it could not be read.
std::optional<bool> LeerAprobado(zbt::ado::ZbtADO& ed, const QString& tabla, const QString& campoLlave,
                                 const QString& valorLlave);

// The support address the posting's messages name.
QString DireccionSoporte();

class PosteoDocumento {
 public:
  PosteoDocumento(cContabilidad& clase, zbt::recordset::Recordset& documento, const QString& grupo, bool& ok,
                  bool mudo);
  void Ejecutar();

 private:
  enum class Sigue { Si, Fin, Reiniciar };

  // Once per call.
  void LeerIdentidad();
  bool TrasladoSeContabiliza();
  bool PrepararTablaPagos();
  bool AbrirReglas();
  void SinReglas();
  // One pass.
  Sigue Pase();
  void LeerMontos();
  Sigue ComprobanteExistente();
  Sigue Encabezado();
  bool Lineas();
  bool Regla(zbt::recordset::Recordset& regla);
  // leerCaja false resolves only what needs no reading (the workstation's cash account stays unresolved).
  bool ResolverCuenta(zbt::recordset::Recordset& regla, std::optional<QString>& cuenta, bool& escribir,
                      bool leerCaja = true);
  // What a line takes from the chart of accounts.
  struct DatosCuenta {
    int moneda = 1;
    zbt::vb::Currency cambio;
    bool saldosIniciales = false;
  };
  // False when the chart could not be read; datos null when the account is not in it.
  bool LeerCuenta(const QString& cuenta, const DatosCuenta*& datos);
  bool LeerCuentas(const QStringList& codigos, const QString& clave);
  bool CajaPuesto(std::optional<QString>& cuenta, bool& escribir);
  void Completar();

  // The steps' plumbing.
  bool Paso(const std::function<void()>& paso);
  bool Ejecutar(const QString& sql, long* filas = nullptr);
  Sigue Confirmada();
  void Deshacer();
  void Log(const QString& texto);
  void Aviso(const QString& texto, const QString& titulo = {}, int icono = 0);
  bool Pregunta(const QString& titulo, const QString& texto);
  QString Texto(zbt::recordset::Recordset& rs, const QString& campo) const;
  bool Tiene(const QString& campo) const;
  QString IdDeOrden(const QVariant& orden) const;
  // The number of a new journal line (0 when the counter fails).
  long NuevoOrdenLinea();
  QString DocumentoNo() const;
  // The concept of the receivable groups (the voucher's and its lines'); nothing for the others.
  std::optional<QString> ConceptoCobro(const QString& grupo) const;

  cContabilidad& c_;
  zbt::ado::ZbtADO& ed_;
  const Sesion& s_;
  zbt::recordset::Recordset& rs_;
  QString grupo_;
  bool& ok_;
  bool mudo_;

  QString tipoDoc_, tipoComp_, idDoc_, numeroDoc_, contenedor_, numeroRef_, transaccion_, variableFP_;
  bool multiple_ = false;
  zbt::ado::ZbtFuente fuente_;
  zbt::recordset::RecordsetPtr reglas_;

  MontosDocumento m_;
  QVariant fecha_;
  int plazo_ = 0;
  QString origen_;
  QString idTransaccion_, modo_, numeroComp_;
  QVariant ordenEncontrado_;
  long filasEncabezado_ = 0;
  zbt::vb::Currency debitos_, creditos_;
  std::optional<std::optional<QString>> cajaPuesto_;  // the workstation's cash account, read once a pass
  QStringList cuentasPase_;                           // the accounts the rules name
  QHash<QString, DatosCuenta> cuentas_;               // the chart's rows read this pass
  bool cuentasLeidas_ = false;
  std::unique_ptr<zbt::ado::TransaccionADO> t_;
};
