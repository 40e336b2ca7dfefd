#pragma once
// One query view as callers hold it: its texts as loaded (with placeholders),
// its typed parameters, the final texts after substitution and the data set
// opened from them. The catalogue (ZbtVistas) creates, fills and keeps it.
#include <QString>
#include <QStringList>
#include <memory>

#include "ZerbatSQL/scripts/TextoConParametros.h"
#include "libs/ZbtApp/cCampos.h"
#include "platform/recordset/Recordset.h"

class ZbtVista : public TextoConParametros {
 public:
  ZbtVista() : TextoConParametros(QStringLiteral("La Vista")) {}

  QString Tipo;  // where the definition came from: "RES", "RESBD" or "BD"
  zbt::recordset::RecordsetPtr Rs1;
  zbt::recordset::RecordsetPtr rs2;
  bool EstadoRS1 = false;
  bool EstadoRS2 = false;
  QString ParametrosStr;
  QString BeforeOpenBrt;
  QString StrSqlBrt;
  QString BeforeOpen;  // as one text, for the screens; what runs is SentenciasBeforeOpen
  // BeforeOpenBrt cut at its ";" before the values went in, each piece with
  // its values (GuionSQL.h: DividirSentencias).
  QStringList SentenciasBeforeOpen;
  QString StrSQL;  // the SQL callers run
  QString Comentario;
  bool ForzarMinusculas = true;
  QString Comentarios;
  bool Ok = false;  // the last substitution completed
  std::shared_ptr<zbt::app::cCampos> cmps = std::make_shared<zbt::app::cCampos>();

  // Parametros stays null when the view declares none.

  // The values into BeforeOpen and StrSQL.
  void ReemplazarParametros(bool Errores = false);

  // Rs1 when the view is ready, else nullptr.
  zbt::recordset::RecordsetPtr DataSet1() const { return Ok ? Rs1 : nullptr; }
  void Cerrar();
  void Refress();
};

using ZbtVistaPtr = std::shared_ptr<ZbtVista>;
