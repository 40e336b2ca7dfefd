#pragma once
// The table copy of the server import: the same engine as the configuration
// download, with the import's ways: its connection opens the local
// transaction, rpts32 is made as MyISAM, no other missing table is made,
// permission rows are added with their own columns, and a duplicate key goes
// to the error prompt.
#include "ZerbatSQL/sync/CopiaTablas.h"

class ZbtSincro : public CopiaTablas {
  Q_OBJECT
 public:
  explicit ZbtSincro(QObject* parent = nullptr) : CopiaTablas(Opciones(), parent) {}

 private:
  static OpcionesCopia Opciones() {
    OpcionesCopia o;
    o.crearDesdeRemoto = false;
    o.motorRpts32 = QStringLiteral("MyISAM");
    o.verEnMenu = false;
    o.conectarAbreTransaccion = true;
    o.especialCompleta = false;
    o.preguntarDuplicados = false;
    return o;
  }
};
