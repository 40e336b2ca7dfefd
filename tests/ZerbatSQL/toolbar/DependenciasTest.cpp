// The dependency control on an entry document and on a transaction of a
// scratch company: each blocking code of the dependency views refuses, asks
// the supervisor (answered through the scripted authorisation prompts),
// reverts the pre-approval or prepares the removal of the posting; and the
// delete that follows runs what was prepared only once the user confirmed.
#include <gtest/gtest.h>

#include "SesionBotones.h"
#include "VentanaPrueba.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "libs/ZbtApp/LectorDefinicion.h"

using zbt::test::ScriptedDialogs;
using zbt::test::VentanaPrueba;
using zbt::ui::Answer;

namespace {

// Builds the text of a one-section form definition. The first entry of campos serves as key, as
// NomCampoPri and as sort order, so callers must put the key column first and the list cannot be
// empty. The three values go into one arg call, which replaces the markers together, so a %n
// inside a value would not be expanded again.
QString Definicion(const QString& tabla, const QStringList& campos) {
  QString texto = QStringLiteral(
                      "[GENERAL]\nIdForm = DEP01\nTitulo = Documentos\n[FINSECCION]\n\n[SECCION1]\nObjetoSQL = %1\n"
                      "Tipo_Obj_SQL = SQL\nTitulo = Documentos\nTabla = %1\nLlave = %2\nVerFormPred = -1\nNomCampoPri = %2\n"
                      "SQL = SELECT %3 FROM %1 ORDER BY %2\n"
                      "DefCmp= IndexC ¬ NomCampo ¬ Titulo ¬ Posicion ¬ AnchoCmp ¬ Tipo ¬ Origen\n")
                      .arg(tabla, campos.first(), campos.join(QStringLiteral(", ")));
  // One Cmp line per field, with the row in the position taken from i + 1. For i = 0 and IdDocEnt
  // the line reads "Cmp0 = 0 ¬ IdDocEnt ¬ IdDocEnt ¬ N:1:1-20 ¬ 1500 ¬ Texto ¬ Llave"; later
  // fields end in Index.
  for (int i = 0; i < campos.size(); ++i)
    texto += QStringLiteral("Cmp%1 = %1 ¬ %2 ¬ %2 ¬ N:%3:1-20 ¬ 1500 ¬ Texto ¬ %4\n")
                 .arg(i)
                 .arg(campos[i])
                 .arg(i + 1)
                 .arg(i == 0 ? QStringLiteral("Llave") : QStringLiteral("Index"));
  texto += QStringLiteral("[FINSECCION]\n");
  // The literals above are written with a bare \n and converted here in one pass. A literal that
  // already held \r\n would end up with a doubled \r.
  return texto.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The supervisor's prompts: user and password, or a cancel.
std::function<void(ScriptedDialogs&)> Supervisor(bool autoriza) {
  // The flag is captured by value because the returned function runs after this call has ended.
  return [autoriza](ScriptedDialogs& d) {
    // On a refusal just the user prompt is scripted. A password answer queued here would stay
    // unasked and fail the pending() check of the tests.
    if (!autoriza) {
      d.type("", "Usuario:");
      return;
    }
    // This password has to match the one SetUp stores for Admin.
    d.type("Admin", "Usuario:").type("clave 1", "Contraseña de Admin");
  };
}

}  // namespace

class DependenciasTest : public zbt::test::SesionBotones {
 protected:
  QString etiqueta() const override { return QStringLiteral("bdp"); }

  void SetUp() override {
    SesionBotones::SetUp();
    // A skip or a fatal failure in the base SetUp returns from that function alone, so it must be
    // checked before the session and the database are used here.
    if (IsSkipped() || HasFatalFailure()) return;
    Sesion& s = SesionActual();
    s.FechaPrograma = ed_.FechaServer();
    s.NivelUsuario = 1;
    // The session belongs to VENDEDOR while Admin merely authorises. The delete test relies on the
    // difference: it expects VENDEDOR in EliminadoPor.
    s.UsuarioActivo = QStringLiteral("VENDEDOR");
    s.SucursalActiva = 1;
    Preparar({"UPDATE usuarios SET Password = PASSWORD('clave 1') WHERE IdUsuario = 'Admin'"});
  }
  // The entry document E1 (EN-100) with its registry row, and no other document.
  void Reiniciar() {
    // Deletes run from the rows that refer to others (diario to transacciones, transacciones to
    // the document) down to the registry, and the inserts go the other way. PreAprobado is not
    // given, so it takes the column's default, which the cases read back as 0.
    Preparar({"DELETE FROM diario", "DELETE FROM transacciones", "DELETE FROM documentossalida",
              "DELETE FROM documentosentrada", "DELETE FROM documentos",
              "INSERT INTO documentos (IdDocumento, TipoComp, Numero, Tabla) VALUES ('E1', 'EN', '100', 'documentosentrada')",
              "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Mes, Puesto, CodTercero, Nota) "
              "VALUES ('E1', 'EN', '100', '2403', 1, 'T', 'nota')"});
  }
  // Opens the window on one of the two tables. The definition sorts by key, so in the transaction
  // cases that also hold T2, T1 comes first.
  void Abrir(VentanaPrueba& v, bool transacciones) {
    const QString texto = transacciones
                              ? Definicion("transacciones", {"IdTransaccion", "TipoComprobante", "NumeroComp", "Documento"})
                              : Definicion("documentosentrada", {"IdDocEnt", "TipoDocumento", "NumeroDoc", "Nota"});
    auto f = zbt::app::LeerDefinicionTexto(texto, QStringLiteral("DEP01"));
    ASSERT_TRUE(f);
    v.Abrir(Contexto(), f);
    ASSERT_FALSE(v.Botones->ErrorRS) << ed_.LastErrorDesc().toStdString();
  }
  // A query without a value gives "<ninguna>", which equals none of the expected results, so a
  // missing row cannot pass for a 0.
  std::string Valor(const char* sql) { return sql_->scalar(sql).value_or("<ninguna>").toStdString(); }
};

// One table of cases over the codes of the four views: what the user is
// asked and answered, what the control answers, what it left in the
// database and in the command's batch.
TEST_F(DependenciasTest, EachCodeRefusesAuthorisesRevertsOrPreparesTheRemoval) {
  // T1 is the posting of E1, tied to it through Documento.
  const QString t1 = "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Documento, Sucursal, Mes) "
                     "VALUES ('T1', 'CE', '5', 'E1', 1, '2403')";
  // T2 names no document. What makes it a payment is the diario line each case adds, whose
  // CruzarCon holds E1 for the entry document or T1 for the transaction.
  const QString abono = "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Sucursal, Mes) VALUES "
                        "('T2', 'RC', '9', 1, '2403')";
  const QString lineaT1 = "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito) VALUES ('T1', 'T1-1', '1105', 10)";
  // The lambda keeps the bare pointer, which is enough because the callers pass string literals.
  auto mensaje = [](const char* texto, Answer a = Answer::Ok) {
    return [texto, a](ScriptedDialogs& d) { d.answer(a, QString::fromUtf8(texto)); };
  };
  using Responder = std::function<void(ScriptedDialogs&)>;
  using C = ComandoBarra;
  struct Caso {
    const char* nombre;
    QStringList preparar;
    // True opens the window on transacciones, false on documentosentrada.
    bool transacciones;
    ComandoBarra boton;
    // In the order the control asks: the supervisor first, then the question or notice that
    // follows.
    std::vector<Responder> respuestas;
    // True when the command may go on, false when the control stops it.
    bool resultado;
    const char* consulta;  // read back afterwards
    const char* esperado;
    const char* enLote;    // "" when the batch stays empty
  };
  // Flags are stored as -1 for yes and 0 for no. Editing a pre-approved document turns -1 into 0
  // at once, while deleting it leaves -1 in the table and puts an UPDATE in the batch.
  const char* preDoc = "SELECT PreAprobado FROM documentosentrada WHERE IdDocEnt = 'E1'";
  const char* preT1 = "SELECT PreAprobado FROM transacciones WHERE IdTransaccion = 'T1'";
  const Caso casos[] = {
      {"aprobado, editar", {"UPDATE documentosentrada SET Aprobado = -1"}, false, C::Editar, {}, true, preDoc, "0", ""},
      {"aprobado, eliminar", {"UPDATE documentosentrada SET Aprobado = -1"}, false, C::Eliminar,
       {mensaje("Codigo de Bloqueo 0002: El documento ya fue APROBADO")}, false, preDoc, "0", ""},
      {"derivado",
       {"INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Mes, CodTercero, DocumentoOrigen) VALUES "
        "('S1', 'SA', '7', '2403', 'T', 'E1')"},
       false, C::Editar, {mensaje("Codigo de Bloqueo 0003: El documento EN-100 dio origen a SA-7")}, false, preDoc, "0", ""},
      {"preaprobado, editar", {"UPDATE documentosentrada SET PreAprobado = -1"}, false, C::Editar,
       {mensaje("Se ha Revertido PreAprobado correctamente en este Documento E1")}, true, preDoc, "0", ""},
      {"preaprobado, eliminar", {"UPDATE documentosentrada SET PreAprobado = -1"}, false, C::Eliminar, {}, true, preDoc, "-1",
       "UPDATE documentosentrada e"},
      {"contabilizado, editar", {t1}, false, C::Editar, {}, true, preT1, "0", ""},
      {"contabilizado, eliminar", {t1}, false, C::Eliminar,
       {Supervisor(true), mensaje("¿Está seguro que desea eliminar el interface contable?", Answer::Yes)}, true, preT1, "0",
       "DELETE FROM diario WHERE CodTransaccion = 'T1'"},
      {"contabilizado, sin permiso", {t1}, false, C::Eliminar,
       {Supervisor(false), mensaje("No tiene permisos para Eleminar o Modificar documentos que ya han sido Contabilizados")},
       false, preT1, "0", ""},
      {"contabilizado, no confirma", {t1}, false, C::Eliminar,
       {Supervisor(true), mensaje("¿Está seguro que desea eliminar el interface contable?", Answer::No)}, false, preT1, "0",
       ""},
      {"abonos a proveedores",
       {t1, abono,
        "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Credito, CruzarCon) VALUES ('T2', 'T2-1', '2205', 5, 'E1')"},
       false, C::Editar, {Supervisor(true)}, true, preT1, "0", ""},
      {"abonos, sin autorizacion",
       {t1, abono,
        "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Credito, CruzarCon) VALUES ('T2', 'T2-1', '2205', 5, 'E1')"},
       false, C::Editar, {Supervisor(false), mensaje("Codigo de Bloqueo 0007")}, false, preT1, "0", ""},
      {"contabilizacion preaprobada", {t1, "UPDATE transacciones SET PreAprobado = -1, Ok = -1"}, false, C::Editar,
       {mensaje("Se ha Revertido PreAprobado correctamente el Documento E1")}, true, preT1, "0", ""},
      {"comprobante aprobado", {t1, "UPDATE transacciones SET Aprobado = -1"}, true, C::Editar,
       {mensaje("Codigo de Bloqueo 0602")}, false, preT1, "0", ""},
      {"partidas cruzadas", {t1, lineaT1, "UPDATE diario SET Cruzado = -1"}, true, C::Editar, {mensaje("Codigo de Bloqueo 0603")},
       false, preT1, "0", ""},
      {"comprobante preaprobado", {t1, "UPDATE transacciones SET PreAprobado = -1, Ok = -1"}, true, C::Editar,
       {mensaje("Se ha Revertido PreAprobado correctamente el Documento T1")}, true, preT1, "0", ""},
      {"comprobante preaprobado, eliminar", {t1, "UPDATE transacciones SET PreAprobado = -1, Ok = -1"}, true, C::Eliminar, {}, true,
       preT1, "-1", "UPDATE transacciones t"},
      {"comprobante con abonos",
       {t1, abono, "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Credito, CruzarCon) VALUES ('T2', 'T2-1', '1305', 5, 'T1')"},
       true, C::Eliminar, {Supervisor(true)}, true, preT1, "0", ""},
      {"comprobante con abonos, sin autorizacion",
       {t1, abono, "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Credito, CruzarCon) VALUES ('T2', 'T2-1', '1305', 5, 'T1')"},
       true, C::Eliminar, {Supervisor(false), mensaje("Codigo de Bloqueo 0605")}, false, preT1, "0", ""},
      {"comprobante automatico", {t1, "UPDATE transacciones SET TipoComprobante = 'dc', Aprobado = -1"}, true, C::Eliminar, {}, true,
       preT1, "0", ""},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    // The reset comes first because the cases insert the same ids, T1 and T2, again.
    Reiniciar();
    Preparar(c.preparar);
    VentanaPrueba v;
    Abrir(v, c.transacciones);
    // The prompts come up inside ControlDependencias, so their answers must be queued before the
    // call.
    for (const auto& r : c.respuestas) r(dialogos());
    cScriptSQL lote;
    EXPECT_EQ(v.Botones->ControlDependencias(c.boton, lote), c.resultado);
    EXPECT_FALSE(dialogos().pending()) << "prompts left unasked";
    // Drops answers left over from a failed case, so that they do not reply to the prompts of the
    // next one.
    dialogos().reset();
    EXPECT_EQ(Valor(c.consulta), c.esperado);
    QStringList textos;
    for (const auto& s : lote) textos << s.sentencia->Sentencia;
    // enLote is a fragment to be found in the joined statements, not the whole batch. An empty one
    // demands that nothing was prepared.
    if (*c.enLote) EXPECT_TRUE(textos.join("\n").contains(QString::fromUtf8(c.enLote))) << textos.join("\n").toStdString();
    else EXPECT_TRUE(textos.isEmpty()) << textos.join("\n").toStdString();
  }
}

// The delete command runs what the control prepared inside its own
// transaction, after the user's Yes: No keeps the pre-approval and the
// posting; Yes removes the document, its posting (the transaction "0012",
// never the "12x" a numeric comparison would also take) and stamps the
// registry; a failing statement leaves all of it in place.
TEST_F(DependenciasTest, DeleteRunsThePreparedWorkOnlyWhenConfirmed) {
  // As numbers, '0012' and '12x' both convert to 12 in MySQL. Only 0012 carries E1 in Documento,
  // so 12x and its line A2 must survive each case.
  const QStringList base = {
      "UPDATE documentosentrada SET PreAprobado = -1",
      "INSERT INTO transacciones (IdTransaccion, TipoComprobante, NumeroComp, Documento, Sucursal, Mes) VALUES "
      "('0012', 'CE', '5', 'E1', 1, '2403'), ('12x', 'CE', '6', '', 1, '2403')",
      "INSERT INTO diario (CodTransaccion, Asiento, Cuenta, Debito) VALUES ('0012', 'A1', '1105', 10), ('12x', 'A2', '1105', 7)"};
  // CONCAT_WS leaves out NULL arguments, which would shift the parts, hence the '-' from IFNULL.
  // After a delete, MAX over the empty table is NULL, and the state reads "0|-|12x|A2|VENDEDOR".
  // The last subquery needs documentos to hold a single row, as Reiniciar leaves it.
  const char* estado =
      "SELECT CONCAT_WS('|', (SELECT COUNT(*) FROM documentosentrada), (SELECT IFNULL(MAX(PreAprobado), '-') FROM "
      "documentosentrada), (SELECT GROUP_CONCAT(IdTransaccion ORDER BY IdTransaccion) FROM transacciones), (SELECT "
      "GROUP_CONCAT(Asiento ORDER BY Asiento) FROM diario), (SELECT IFNULL(EliminadoPor, '-') FROM documentos))";
  struct Caso {
    const char* nombre;
    // The answer to the final question about the record; the question about the posting gets Yes
    // in each case.
    Answer confirma;
    bool falla;
    const char* esperado;
  };
  const Caso casos[] = {
      {"no", Answer::No, false, "1|-1|0012,12x|A1,A2|-"},
      {"falla", Answer::Yes, true, "1|-1|0012,12x|A1,A2|-"},
      {"si", Answer::Yes, false, "0|-|12x|A2|VENDEDOR"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.nombre);
    Reiniciar();
    Preparar(base);
    // The trigger refuses the update that stamps the registry. Reiniciar and base do not update
    // documentos, so they are not affected, and whatever the delete had already run must be rolled
    // back to give the same state as "no".
    if (c.falla)
      Preparar({"CREATE TRIGGER prb_documentos_falla BEFORE UPDATE ON documentos FOR EACH ROW "
                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'registro cerrado'"});
    VentanaPrueba v;
    Abrir(v, false);
    // Queued in the order of the prompts: authorisation, removal of the posting, then the delete
    // itself.
    Supervisor(true)(dialogos());
    dialogos().answer(Answer::Yes, QString::fromUtf8("¿Está seguro que desea eliminar el interface contable?"));
    dialogos().answer(c.confirma, "Esta seguro que desea eliminar el Registro");
    // A delete the server refuses is told with its reason.
    if (c.falla) dialogos().answer(Answer::Ok, "La operacion fué cancelada\r\n\r\nregistro cerrado");
    v.Botones->cmdBD_Click(ComandoBarra::Eliminar);
    EXPECT_FALSE(dialogos().pending());
    EXPECT_EQ(Valor(estado), c.esperado);
    // Checked after all three outcomes: refusal, failure and success must each leave no
    // transaction open.
    EXPECT_TRUE(SinTransaccionAbierta(*sql_, ed_));
    // Without this the trigger would also make the next case, "si", fail.
    if (c.falla) Preparar({"DROP TRIGGER prb_documentos_falla"});
    // Comparing the two conditions checks both directions: the status text must appear after a No
    // or a failure, and must not appear after a successful delete.
    EXPECT_EQ(estado_ == QString::fromUtf8("1:El registro no se Eliminó"), c.confirma == Answer::No || c.falla);
  }
}
