#pragma once
// Secondary connections beside the session's data environment: a Jet file
// (read only, through mdbtools) or a MariaDB server named by an ODBC-style
// connection text, which is parsed and opened natively.
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "ZerbatSQL/data/ArchivoJet.h"

#include <QMap>
#include <QString>

#include <memory>

// The driver text of the connection profile, by default.
inline const QString kDriverODBCPredeterminado = QStringLiteral("DRIVER={MySQL ODBC 5.1 Driver}");

class ConexionADO {
 public:
  // A connection that reads through a data environment someone else owns
  // (a window's own): it is never closed from here.
  static std::shared_ptr<ConexionADO> SobreEntorno(zbt::ado::ZbtADO& entorno);

  QString ConnectionString() const { return texto_; }
  int State() const;  // 1 open, 0 closed
  // The rows of a query, read only; nullptr when it fails (see LastError).
  zbt::recordset::RecordsetPtr Execute(const QString& sql);
  // A MariaDB connection's data environment (nullptr for a Jet file).
  zbt::ado::ZbtADO* Entorno() const { return entorno_ ? entorno_.get() : ajeno_; }
  QString LastError() const { return error_; }
  void Close();

 private:
  friend bool AbrirConexionADO(std::shared_ptr<ConexionADO>&, int, const QString&, const QString&, const QString&,
                               const QString&, const QString&);
  bool Abrir();

  QString texto_;
  QString error_;
  std::unique_ptr<ArchivoJet> jet_;
  std::unique_ptr<zbt::ado::ZbtADO> entorno_;
  zbt::ado::ZbtADO* ajeno_ = nullptr;
};

using ConexionADOPtr = std::shared_ptr<ConexionADO>;

// The connection text of a kind: 1 Jet file, 2 MySQL through the 3.51
// driver, 3 MySQL through DriverODBC; "" for any other kind.
QString TextoConexionADO(int TipoBD, const QString& Servidor, const QString& BaseDatos, const QString& Usuario,
                         const QString& Clave, const QString& DriverODBC = kDriverODBCPredeterminado);

// The keys of an ODBC-style text, upper case ("SERVER", "DATABASE", "UID",
// "PWD", "PORT", "DATA SOURCE" ...); values may be written in braces.
QMap<QString, QString> ClavesConexion(const QString& texto);

// Opens a new connection into Conexion (which holds the unopened object on
// failure); False on any failure, without a message. With the debug switch
// on the connection text is shown first, its password masked.
bool AbrirConexionADO(ConexionADOPtr& Conexion, int TipoBD, const QString& Servidor, const QString& BaseDatos,
                      const QString& Usuario, const QString& Clave,
                      const QString& DriverODBC = kDriverODBCPredeterminado);
