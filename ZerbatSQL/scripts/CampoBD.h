#pragma once
// One column of a table of the model. The definition side (type, separator,
// lengths, allowed values, nulls, default) comes from the column's line of the
// server's table definition; the value side (old and new value, change flag,
// lock) is what a row being inserted or updated holds for the column.
//
// Values are QVariants; an invalid QVariant (what recordsets give for SQL NULL)
// or a null one is the null value, the empty QString is the empty text.
#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>

// The program's names for column types.
namespace tipos {
inline const QString kTextoSL = QStringLiteral("TEXTOSL");
inline const QString kTextoML = QStringLiteral("TEXTOML");
inline const QString kNumero = QStringLiteral("NUMERO");
inline const QString kLogico = QStringLiteral("LOGICO");
inline const QString kFecha = QStringLiteral("FECHA");
inline const QString kBlob = QStringLiteral("BLOB");
inline const QString kEnum = QStringLiteral("ENUM");
inline const QString kSet = QStringLiteral("SET");
}  // namespace tipos

class CampoBD {
 public:
  // --- definition side ---------------------------------------------------
  QString Key;
  QString Nombre;
  QString Tabla;
  QString TipoZbt;
  QString Sep;
  // Lengths are 32-bit: a varchar(40000) is an ordinary column.
  int32_t LargoMax = 0;
  int32_t LargoEnteros = 0;
  int32_t LargoDecimales = 0;
  QString ListaEnum;
  int32_t InxAux = 0;  // free for the caller

  const QString& Tipo() const { return tipo_; }
  // Derives TipoZbt, Sep, the lengths and ListaEnum from the type text
  // (members the type does not set keep their values). A length figure beyond
  // 32 bits raises VbError 6.
  void setTipo(const QString& tipo);
  const QString& Opciones() const { return opciones_; }
  // Derives PermiteNulos and the default; give Tipo first.
  void setOpciones(const QString& opciones);
  bool PermiteNulos() const { return permiteNulos_; }
  const QVariant& ValorPred() const { return valorPred_; }
  void setValorPred(const QVariant& v) { valorPred_ = v; }
  // The base type in capitals ("DECIMAL", "DATETIME" ...), as the type text gave it.
  const QString& TipoBase() const { return tipoBase_; }
  // A DOUBLE without a fixed scale: its values keep every digit a double
  // holds (LiteralesSQL.h, ValorReal), never rounded to the zero decimals
  // its lengths give it.
  bool EsReal() const { return real_; }

  // --- value side --------------------------------------------------------
  const QVariant& ValorOld() const { return valorOld_; }
  // Also sets ValorNew and clears Change; a flag column keeps -1 or 0.
  void setValorOld(const QVariant& v);
  const QVariant& ValorNew() const { return valorNew_; }
  // The value the row is to have, converted by the column's type (see the
  // source). A locked column refuses it with a status message. A text that is
  // no truth value raises VbError 13 for a flag column; a number beyond what
  // a DOUBLE holds raises VbError 6 and leaves the value as it was.
  void setValorNew(const QVariant& v);
  bool Change() const { return change_; }
  bool Locked = true;
  // A value exactly as another row stored it (a copy for the backup and the
  // restore): no conversion by the column's type, no default or session
  // value in place of an empty text, always written. Recordset::storedValue
  // gives it. setValorOld and setValorNew end it.
  void setValorGuardado(const QVariant& v);
  bool EsValorGuardado() const { return guardado_; }

  // Whether the new value is to be written: changed, and different from the
  // old value (a null differs from any value).
  bool DebeEscribirse() const;

 private:
  QVariant valorNuevoPorTipo(const QVariant& v) const;
  QVariant valorVacio() const;
  bool nuloPermitido() const;

  QString tipo_;
  QString tipoBase_;
  bool real_ = false;
  QString opciones_;
  bool permiteNulos_ = true;
  QVariant valorPred_ = QString();
  QVariant valorOld_;
  QVariant valorNew_;
  bool change_ = false;
  bool guardado_ = false;
};

using CampoBDPtr = std::shared_ptr<CampoBD>;
