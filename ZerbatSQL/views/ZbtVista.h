#pragma once
// One query view as callers hold it: its texts as loaded (with placeholders),
// its typed parameters, the final texts after substitution and the data set
// opened from them. The catalogue (ZbtVistas) creates, fills and keeps it.
#include <QString>
#include <memory>

#include "libs/ZbtApp/cCampos.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/recordset/Recordset.h"

class ZbtVista {
 public:
  QString Tipo;  // where the definition came from: "RES", "RESBD" or "BD"
  zbt::recordset::RecordsetPtr Rs1;
  zbt::recordset::RecordsetPtr rs2;
  bool EstadoRS1 = false;
  bool EstadoRS2 = false;
  QString ParametrosStr;
  QString BeforeOpenBrt;
  QString StrSqlBrt;
  std::shared_ptr<zbt::basic::ZbtParametros> Parametros;  // null when the view declares none
  QString BeforeOpen;
  QString StrSQL;  // the SQL callers run
  QString SepIni;
  QString SepFin;
  QString Comentario;
  bool ForzarMinusculas = true;
  QString Comentarios;
  bool Ok = false;  // the last substitution completed
  std::shared_ptr<zbt::app::cCampos> cmps = std::make_shared<zbt::app::cCampos>();

  const QString& ID() const { return id_; }
  // Only the first assignment counts.
  void setID(const QString& id);

  QString SepVariable() const { return SepIni; }
  // "{", "[" or "" (a blank); anything else is refused with a message.
  void setSepVariable(const QString& sep);

  // "Name = value" sets one parameter and marks it given.
  void setParametro(const QString& DefParam);
  zbt::basic::ZbtParametro* ObtenerParametro(const QString& Nombre) const;
  // The values into BeforeOpen and StrSQL.
  void ReemplazarParametros(bool Errores = false);

  // Rs1 when the view is ready, else nullptr.
  zbt::recordset::RecordsetPtr DataSet1() const { return Ok ? Rs1 : nullptr; }
  void Cerrar();
  void Refress();

 private:
  QString id_;
  bool idAsignado_ = false;
};

using ZbtVistaPtr = std::shared_ptr<ZbtVista>;
