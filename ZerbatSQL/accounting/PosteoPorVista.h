#pragma once
// The posting of one document through its posting view: the view opened on
// the caller's data environment for the document (IdDoc, Incluir = NORMAL),
// and, when it gives rows and the caller agrees, its first row posted by
// cContabilidad under the data group. The documents window after a save and
// the accounting repair of a document share it; each tells the outcome in
// its own words.
#include <QString>
#include <functional>
#include <memory>

class Sesion;
namespace zbt::ado {
class ZbtADO;
}

enum class ResultadoPosteo { SinVista, NoAbrio, SinFilas, Declinado, Contabilizado, NoContabilizado };

struct PosteoPorVista {
  ResultadoPosteo resultado = ResultadoPosteo::SinVista;
  int errorNum = 0;  // cContabilidad's error, above 0 when one occurred
  QString errorDes;
};

// confirmar is asked once the view has rows (nullptr: post without asking).
PosteoPorVista ContabilizarPorVista(zbt::ado::ZbtADO& ed, const std::shared_ptr<Sesion>& sesion, const QString& vista,
                                    const QString& idDoc, const QString& grupo, bool mudo,
                                    const std::function<bool()>& confirmar = nullptr);
