// Scripts of the data environment: a text cut into statements (GuionSQL.h)
// and run one by one, optionally all or nothing.
#include "libs/ZbtAdoDB/GuionSQL.h"
#include "libs/ZbtAdoDB/ZbtADO.h"

#include "platform/text/TextFile.h"
#include "platform/vb/Strings.h"

namespace zbt::ado {
namespace {

using zbt::vb::kCrLf;
const QString kPuntoGuardado = QStringLiteral("zbt_guion");

QString EntradaFalla(const SentenciaGuion& s) {
  const QString etiqueta = s.rutina ? QStringLiteral("Error [#RUTINA] en linea: ") : QStringLiteral("Error en linea: ");
  return kCrLf + QStringLiteral("/****  ") + etiqueta + QString::number(s.linea) + QStringLiteral("    *****/") + kCrLf +
         s.texto;
}

}  // namespace

QString ZbtADO::ExecuteScript(const QString& FileName, const QString& StrScript, bool& FinalizadoOk, bool TodoOnada,
                              const QString& AddScript, bool /*pasoApaso*/, bool Desglosar,
                              const recordset::RecordsetPtr& /*RsScript*/, const QString& TablaTemporal,
                              const QString& /*Resultado*/) {
  FinalizadoOk = false;
  LimpiarError();
  QString texto = StrScript.isEmpty() && !FileName.isEmpty() ? text::readTextFile(FileName) : StrScript;
  if (!AddScript.trimmed().isEmpty()) texto += kCrLf + AddScript.trimmed();
  if (!TablaTemporal.trimmed().isEmpty()) {
    texto = GuionATemporal(texto, TablaTemporal.trimmed());
    ExecuteSQL(BorrarCopiaTemporal(TablaTemporal.trimmed()));
  }
  return EjecutarSentencias(DividirGuion(texto), FinalizadoOk, TodoOnada, Desglosar);
}

QString ZbtADO::EjecutarSentencias(const std::vector<SentenciaGuion>& sentencias, bool& FinalizadoOk, bool TodoOnada,
                                   bool Desglosar) {
  FinalizadoOk = false;
  LimpiarError();
  if (!ExigirConexion({})) return QStringLiteral("Error en Transaccion (No se afecto ningun Registro): ") + kCrLf;

  // All or nothing: our own transaction, or a savepoint inside the caller's.
  const bool propia = TodoOnada && !transaccion_;
  const bool conPunto = TodoOnada && transaccion_;
  if (propia && !BEGIN()) return QStringLiteral("Error en Transaccion (No se afecto ningun Registro): ") + kCrLf;
  if (conPunto && !ExecuteSQL(QStringLiteral("SAVEPOINT ") + kPuntoGuardado))
    return QStringLiteral("Error en Transaccion (No se afecto ningun Registro): ") + kCrLf;
  // Counted as a guard while it runs: a transaction lost under it stays its own.
  struct Guarda {
    int* guardas;
    ~Guarda() {
      if (guardas) --*guardas;
    }
  } guarda{TodoOnada ? &guardas_ : nullptr};
  if (TodoOnada) ++guardas_;

  QString informe, desglose;
  int ejecutadas = 0;
  int confirmadasHasta = -1;  // last line a DDL statement committed
  for (size_t i = 0; i < sentencias.size(); ++i) {
    const SentenciaGuion& s = sentencias[i];
    emit ProgresoTarea(QStringLiteral("Ejecutando sentencia %1 de %2").arg(i + 1).arg(sentencias.size()));
    const bool abierta = transaccion_;
    long filas = 0;
    const bool ok = ExecuteSQL(s.texto, filas);
    // A connection lost mid-run took the transaction with it: that is no
    // commit of the server's own, and nothing may begin behind it.
    if (TodoOnada && abierta && !transaccion_ && !cortadaEnTransaccion_ && cn_->Abierta()) {
      // The server committed on its own (DDL): what ran so far stays; the
      // rest goes on in a new transaction.
      confirmadasHasta = s.linea;
      transaccion_ = true;
      Correr(*cn_, QStringLiteral("BEGIN;"), {}, {}, nullptr, false);
    }
    if (ok) {
      ++ejecutadas;
      if (Desglosar) desglose += kCrLf + QStringLiteral("/* %1 filas */ ").arg(filas) + s.texto;
      continue;
    }
    informe += EntradaFalla(s);
    if (!TodoOnada) continue;
    const long numero = errorNumero_;
    const QString desc = errorDesc_, sql = errorSQL_;
    if (conPunto && confirmadasHasta < 0) {
      Correr(*cn_, QStringLiteral("ROLLBACK TO SAVEPOINT ") + kPuntoGuardado, {}, {}, nullptr, false);
    } else {
      ROLLBACK();
    }
    FijarError(numero, desc, sql);
    const QString cabeza =
        confirmadasHasta < 0
            ? QStringLiteral("Error Ejecutando Script (No se afecto ningun Registro): ")
            : QStringLiteral("Error Ejecutando Script (Quedaron confirmadas por una sentencia DDL las sentencias "
                             "hasta la linea %1): ")
                  .arg(confirmadasHasta);
    return cabeza + kCrLf + informe;
  }
  if (propia && !COMMIT()) {
    const long numero = errorNumero_;
    const QString desc = errorDesc_, sql = errorSQL_;
    ROLLBACK();
    FijarError(numero, desc, sql);
    return QStringLiteral("Error en Transaccion (No se afecto ningun Registro): ") + kCrLf + informe;
  }
  if (conPunto && confirmadasHasta < 0) Correr(*cn_, QStringLiteral("RELEASE SAVEPOINT ") + kPuntoGuardado, {}, {}, nullptr, false);
  FinalizadoOk = true;
  QString resultado = QStringLiteral("Sentencias Ejecutadas: %1").arg(ejecutadas) + kCrLf + informe;
  if (confirmadasHasta >= 0)
    resultado += kCrLf + QStringLiteral("Sentencias DDL confirmaron el trabajo hasta la linea %1").arg(confirmadasHasta);
  return resultado + desglose;
}

}  // namespace zbt::ado
