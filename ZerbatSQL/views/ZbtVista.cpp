#include "ZerbatSQL/views/ZbtVista.h"

#include "ZerbatSQL/scripts/ParametrosSQL.h"
#include "libs/ZbtAdoDB/GuionSQL.h"
#include "platform/recordset/RecordsetError.h"

void ZbtVista::ReemplazarParametros(bool) {
  // A view without parameters is ready as it was loaded; one whose
  // delimiter substitution does not know keeps its earlier texts.
  Ok = false;
  if (Parametros && Parametros->Count() > 0 && !DelimitadorValido(SepIni)) return;
  const auto antes = Sustituir(BeforeOpenBrt);
  const auto sql = Sustituir(StrSqlBrt);
  if (!antes || !sql) return;
  // The before-open statements are cut before the values go in.
  QStringList sentencias;
  for (const QString& pieza : zbt::ado::DividirSentencias(BeforeOpenBrt)) {
    const auto conValores = Sustituir(pieza);
    if (!conValores) return;
    sentencias << *conValores;
  }
  BeforeOpen = *antes;
  StrSQL = *sql;
  SentenciasBeforeOpen = sentencias;
  Ok = true;
}

void ZbtVista::Cerrar() {
  for (auto* rs : {&Rs1, &rs2}) {
    if (*rs) (*rs)->close();
    rs->reset();
  }
  EstadoRS1 = EstadoRS2 = false;
}

void ZbtVista::Refress() {
  for (auto* rs : {&Rs1, &rs2}) {
    if (!*rs) continue;
    try {
      (*rs)->requery();
    } catch (const zbt::recordset::RecordsetError&) {
    }
  }
}
