// The documents window's save on a scratch company: the batch handed to
// GuardarScript numbered inside its transaction (the branch's prefix and
// format, a resolution, two numbered documents in one batch, an edit), its
// failures writing nothing and giving the number back, the credit's writes
// inside the same transaction, and a transfer's entry numbered for the
// branch of the workstation it goes to. Texts hold quotes, braces,
// brackets, ";" and "--"; the database is read back with the test's own
// connection. Eight workstations saving one type at once share no number
// and lose none.
#include <gtest/gtest.h>

#include <QSet>
#include <QTest>
#include <atomic>
#include <mutex>
#include <thread>

#include "SesionDocumentos.h"
#include "SesionEmpresa.h"
#include "ZerbatSQL/RegistroAreas.h"
#include "ZerbatSQL/contexto/Programa.h"
#include "ZerbatSQL/contexto/Sesion.h"
#include "ZerbatSQL/controls/Campo.h"
#include "ZerbatSQL/documents/ControlCredito.h"
#include "ZerbatSQL/documents/frmDocumentosES.h"
#include "ZerbatSQL/scripts/cScriptSQL.h"
#include "ZerbatSQL/toolbar/BotonesStandard.h"
#include "ZerbatSQL/toolbar/EventosBotones.h"
#include "ZerbatSQL/toolbar/LoteGuardar.h"
#include "ZerbatSQL/toolbar/MatrizCampos.h"
#include "libs/ZbtAdoDB/ZbtADO.h"
#include "libs/ZbtAdoDB/ZbtFuente.h"
#include "libs/ZbtApp/LectorDefinicion.h"
#include "libs/ZbtApp/cAplicacion.h"
#include "libs/ZbtBasic/ZbtParametros.h"
#include "platform/text/Resources.h"
#include "platform/ui/DialogService.h"
#include "tests/ZerbatSQL/ContextoLanzador.h"

using zbt::ui::Answer;

namespace {

struct Sentencia {
  QString sql;
  QString parametros;
};

class GuardarDocumentoTest : public zbt::test::SesionEmpresa {
 protected:
  QString etiqueta() const override { return QStringLiteral("gdo"); }

  void SetUp() override {
    SesionEmpresa::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    zbt::test::SesionDeGerente(SesionActual(), ed_, 1);
    Preparar({"UPDATE sucursales SET Prefijo = 'A', Formato = '0000' WHERE IdSucursal = 1",
              "UPDATE comprobantes_consec SET ValorActual = 56 WHERE Comprobante IN ('FV', 'TE') AND Sucursal = 1",
              "INSERT INTO sucursales (IdSucursal, Nombre, Prefijo, Formato, Empresa) VALUES (2, 'Norte', 'B', '000', '01'), "
              "(3, 'Sur', '', '', '01'), (4, 'Nueva', 'N', '', '01')",
              "INSERT INTO puestos (IdPuesto, Nombre, Sucursal, CentroCostos) VALUES (2, 'NORTE', 2, 10), (3, 'SUR', 3, 10), "
              "(4, 'SIN CONTADOR', 4, 10)",
              "INSERT INTO comprobantes_consec (Comprobante, Sucursal, ValorInicial, ValorActual) VALUES ('TE', 2, 1, 5), "
              "('TE', 3, 1, 8)",
              "INSERT INTO terceros (IdTercero, Nombre) VALUES ('800100200E', 'FERRETERIA ''EL {X}''')",
              "INSERT INTO clientes (IdCliente, Plazo) VALUES ('800100200E', 30)"});
    RegistrarAreas();
    Programa().Aplicacion = std::make_shared<zbt::app::cAplicacion>();
  }

  std::unique_ptr<frmDocumentosES> Abrir() { return zbt::test::AbrirFactura(ed_, {}, false); }
  static cScriptSQL Lote(const QList<Sentencia>& sentencias) {
    cScriptSQL lote;
    for (const Sentencia& s : sentencias) {
      auto x = lote.Add(s.sql);
      if (!s.parametros.isEmpty()) x->setParametros(s.parametros);
    }
    return lote;
  }
  // The batch saved as the toolbar hands it: true when it was.
  bool Guardar(frmDocumentosES& v, cScriptSQL& lote, bool nuevo = true) {
    ArgsGuardarScript a;
    a.vSQL = &lote;
    a.EsNuevo = nuevo;
    a.PuestoDestino = -1;
    v.GuardarScript(a);
    return !a.Cancel;
  }
  QStringList Filas(const QString& sql) { return sql_->rows(sql); }
  QString Uno(const QString& sql) { return sql_->scalar(sql).value_or(QStringLiteral("<ninguna>")); }
  QString Consecutivo(const char* tipo = "FV", int sucursal = 1) {
    return Uno(QStringLiteral("SELECT ValorActual FROM comprobantes_consec WHERE Comprobante = '%1' AND Sucursal = %2")
                   .arg(QString::fromLatin1(tipo))
                   .arg(sucursal));
  }
};

const QString kEncabezado =
    QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Nota) VALUES ('%1', 'FV', "
                   "{NUMDOC}, '800100200E', 'nota ''{NUMDOC}''; -- [X]')");

TEST_F(GuardarDocumentoTest, CadaDocumentoNuevoTomaSuNumeroDentroDelGuardado) {
  Preparar({"INSERT INTO resoluciones (ID, Sucursal, TipDoc, Prefijo, ConsecutivoIni, ConsecutivoFin, Consecutivo, Activa) "
            "VALUES (7, 1, 'TV', 'R', 1, 500, 99, -1)",
            "INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (1, 7, 'TV')",
            "UPDATE comprobantes SET ManejaResoluciones = -1 WHERE IdComprobante = 'TV'"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  const struct {
    const char* nombre;
    const char* tipo;
    QList<Sentencia> lote;
    QStringList esperado;  // IdDocSal|NumeroDoc|Nota of every header, then the registry rows
  } casos[] = {
      {"prefijo y formato de la sucursal", "FV", {{kEncabezado.arg("D1"), "NUMDOC|1"}}, {"D1|A-0057|nota '{NUMDOC}'; -- [X]"}},
      {"resolucion de la caja: numero sin prefijo ni formato", "TV", {{kEncabezado.arg("D2"), "NUMDOC|1"}},
       {"D2|100|nota '{NUMDOC}'; -- [X]"}},
      {"dos documentos numerados; NUMERO toma el ultimo",
       "FV",
       {{QStringLiteral("INSERT INTO documentos (IdDocumento, Tabla, Numero) VALUES ('D3', 'documentossalida', {NUMERO})"),
         "NUMERO| 2"},
        {kEncabezado.arg("D3"), "NUMDOC|2"},
        {kEncabezado.arg("D4"), "NUMDOC|2"},
        {QStringLiteral("INSERT INTO documentos (IdDocumento, Tabla, Numero) VALUES ('D4', 'documentossalida', {NUMERO})"),
         "NUMERO| 2"}},
       {"D3|A-0058|nota '{NUMDOC}'; -- [X]", "D4|A-0059|nota '{NUMDOC}'; -- [X]", "D3|", "D4|A-0059"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    v->FUENTE->setID(QString::fromLatin1(c.tipo));
    cScriptSQL lote = Lote(c.lote);
    EXPECT_TRUE(Guardar(*v, lote));
    QStringList filas = Filas("SELECT CONCAT_WS('|', IdDocSal, NumeroDoc, Nota) FROM documentossalida WHERE IdDocSal IN ('D1', "
                              "'D2', 'D3', 'D4') ORDER BY IdDocSal");
    filas += Filas("SELECT CONCAT_WS('|', IdDocumento, Numero) FROM documentos WHERE IdDocumento IN ('D3', 'D4') ORDER BY 1");
    for (const QString& e : c.esperado) EXPECT_TRUE(filas.contains(e)) << e.toStdString() << " in " << filas.join(" / ").toStdString();
  }
  // An edit runs its statements as written and draws no number.
  v->FUENTE->setID(QStringLiteral("FV"));
  cScriptSQL edicion = Lote({{"UPDATE documentossalida SET Nota = 'editada {NUMDOC}' WHERE IdDocSal = 'D1'", "NUMDOC|1"}});
  EXPECT_TRUE(Guardar(*v, edicion, false));
  EXPECT_EQ(Uno("SELECT CONCAT_WS('|', NumeroDoc, Nota) FROM documentossalida WHERE IdDocSal = 'D1'"), "A-0057|editada {NUMDOC}");
  EXPECT_EQ(Consecutivo(), "59");
}

TEST_F(GuardarDocumentoTest, UnGuardadoQueFallaNoDejaNadaYDevuelveElNumero) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  const auto estado = [&] {
    return Filas("SELECT IdDocSal FROM documentossalida") + Filas("SELECT IdDocumento FROM documentos") +
           QStringList{Consecutivo()};
  };
  const QStringList antes = estado();
  // The server refuses the second of three statements.
  Preparar({"CREATE TRIGGER niega BEFORE INSERT ON documentos FOR EACH ROW "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'negado {X}; --'"});
  cScriptSQL lote = Lote({{kEncabezado.arg("F1"), "NUMDOC|1"},
                          {"INSERT INTO documentos (IdDocumento, Tabla, Numero) VALUES ('F1', 'documentossalida', {NUMERO})",
                           "NUMERO| 1"},
                          {"UPDATE documentossalida SET Nota = 'tercera' WHERE IdDocSal = 'F1'", ""}});
  dialogos().choose(0, "negado {X}; --");
  EXPECT_FALSE(Guardar(*v, lote));
  EXPECT_EQ(dialogos().prompts().last().title, "Error Guardando Regsitro");
  EXPECT_TRUE(dialogos().prompts().last().sql.contains("'F1', 'documentossalida', 'A-0057'")) << "the statement as it ran";
  EXPECT_EQ(estado(), antes);
  Preparar({"DROP TRIGGER niega"});

  // The type has no counter for the branch: told before anything is written.
  Preparar({"DELETE FROM comprobantes_consec WHERE Comprobante = 'FV'"});
  dialogos().answer(Answer::Ok, "No se ha configurado el consecutivo del comprobante [FV] para la sucursal 1");
  cScriptSQL otro = Lote({{kEncabezado.arg("F2"), "NUMDOC|1"}});
  EXPECT_FALSE(Guardar(*v, otro));
  EXPECT_EQ(dialogos().prompts().last().title, "Configuración de Comprobantes");
  // A resolution used up between the check and the number: the number cannot be drawn.
  Preparar({"INSERT INTO resoluciones (ID, Sucursal, TipDoc, ConsecutivoIni, ConsecutivoFin, Consecutivo, Activa) "
            "VALUES (8, 1, 'FV', 1, 10, 10, -1)",
            "INSERT INTO cajas_res (CodCaja, CodRes, TipDoc) VALUES (1, 8, 'FV')",
            "UPDATE comprobantes SET ManejaResoluciones = -1 WHERE IdComprobante = 'FV'"});
  v->FUENTE->setID(QStringLiteral("FV"));
  dialogos().choose(0, "No hay una resolucion activa con numeros disponibles");
  EXPECT_FALSE(Guardar(*v, otro));
  EXPECT_EQ(Filas("SELECT IdDocSal FROM documentossalida"), QStringList());
  EXPECT_EQ(Uno("SELECT Consecutivo FROM resoluciones WHERE ID = 8"), "10");
}

TEST_F(GuardarDocumentoTest, LaEntradaDeUnTrasladoSeNumeraEnLaSucursalDeDestino) {
  auto v = Abrir();
  ASSERT_TRUE(v);
  const QString entrada = QStringLiteral(
      "INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Nota) VALUES ('%1', 'TE', {NUMDOC}, 'de ''{X}''; --')");
  const struct {
    const char* nombre;
    int puesto;
    const char* texto;    // Texto afterwards ("" when refused)
    const char* mensaje;  // the refusal ("" when saved)
  } casos[] = {
      {"este puesto", -1, "NUMDOC = A-0057", ""},
      {"otro puesto, otra sucursal", 2, "NUMDOC = B-006", ""},
      {"sucursal sin prefijo ni formato", 3, "NUMDOC = 9", ""},
      {"puesto que no existe", 9, "", "Hay un error en la Cofiguracion del usuario"},
      {"sucursal sin contador del tipo", 4, "", "Hay un error en la Cofiguracion del usuario"},
  };
  int n = 0;
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nombre);
    const QString id = QStringLiteral("E%1").arg(++n);
    if (*c.mensaje) dialogos().answer(Answer::Ok, QString::fromUtf8(c.mensaje));
    cScriptSQL lote = Lote({{entrada.arg(id), "NUMDOC|1"},
                            {"REPLACE INTO traslados (IdDocSal, IdDocEnt) VALUES ('S1', '" + id + "')", ""}});
    bool cancel = false;
    int puesto = c.puesto;
    QString texto;
    v->SiguienteConsecutivo(lote, "S1", id, cancel, "TE", puesto, texto);
    EXPECT_EQ(cancel, *c.mensaje != 0);
    EXPECT_EQ(texto, QString::fromUtf8(c.texto));
    if (c.puesto == -1) EXPECT_EQ(puesto, 0) << "this workstation";
    EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentosentrada WHERE IdDocEnt = '" + id + "'"), *c.mensaje ? "0" : "1");
  }
  EXPECT_EQ(Consecutivo("TE", 2), "6");
  // The destination's branch cannot be read.
  Preparar({"RENAME TABLE puestos TO puestos_fuera"});
  dialogos().answer(Answer::Ok, "No se pudo Obtener Informacion de la Sucursal Destino");
  bool cancel = false;
  int puesto = 2;
  QString texto;
  cScriptSQL lote = Lote({{entrada.arg("E9"), "NUMDOC|1"}});
  v->SiguienteConsecutivo(lote, "S1", "E9", cancel, "TE", puesto, texto);
  EXPECT_TRUE(cancel);
  Preparar({"RENAME TABLE puestos_fuera TO puestos"});
  EXPECT_EQ(Consecutivo("TE", 2), "6");
}

// The credit of a sale on credit is settled before the transaction; what it
// writes (the document's capped term, the authorisation row) goes inside it,
// after the document's statements.
TEST_F(GuardarDocumentoTest, ElCreditoEscribeDentroDelGuardado) {
  Preparar({"INSERT INTO usuarios (IdUsuario, Nombre, Nivel) VALUES ('JEFE', 'Jefe', 5)",
            "UPDATE clientes SET CodPlan = 'P02', Cartera = -1, Cupo = 1000 WHERE IdCliente = '800100200E'",
            "INSERT INTO terceros (IdTercero, Nombre) VALUES ('SINCUPO', 'Sin cupo')",
            "INSERT INTO clientes (IdCliente, CodPlan, Cartera, Cupo, Plazo) VALUES ('SINCUPO', 'P02', -1, 0, 30)",
            "UPDATE comprobantes SET FormEspecifico = -1 WHERE IdComprobante = 'FV'"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  QStringList pedidos;
  v->Cartera().Autorizar = [&](const QString& codigo, zbt::basic::ZbtParametros& p, QString& usuario) {
    pedidos << codigo;
    p.Item(QStringLiteral("Comentario")).setValor(QStringLiteral("ok 'jefe'; -- {X}"));
    usuario = QStringLiteral("JEFE");
    return true;
  };
  const auto cabecera = [&](const QString& cliente) {
    for (int i = 0; i < v->Campos().Count(); ++i) {
      const QString n = v->campo(i).NombreCampo.toLower();
      if (n == "codtercero") v->campo(i).setTexto(cliente);
      if (n == "formapago") v->campo(i).setTexto("2");
      if (n == "plazo") v->campo(i).setTexto("90");
    }
  };
  const QString documento = QStringLiteral(
      "INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, FormaPago, Plazo) VALUES ('%1', 'FV', "
      "{NUMDOC}, '800100200E', 2, 0)");
  const auto estado = [&] {
    return Filas("SELECT CONCAT_WS('|', IdDocSal, NumeroDoc, Plazo) FROM documentossalida") +
           Filas("SELECT CONCAT_WS('|', IdDoc, ValorAut, Usuario, Comentario) FROM documentossal_aut") +
           QStringList{Consecutivo()};
  };

  // A failed save leaves no authorisation and gives the number back.
  cabecera("800100200E");
  v->Botones->IdRS = QStringLiteral("C1");
  const QStringList antes = estado();
  Preparar({"CREATE TRIGGER niega BEFORE INSERT ON documentos FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'no'"});
  cScriptSQL fallido =
      Lote({{documento.arg("C1"), "NUMDOC|1"},
            {"INSERT INTO documentos (IdDocumento, Tabla, Numero) VALUES ('C1', 'documentossalida', {NUMERO})", "NUMERO| 1"}});
  dialogos().choose(0, "no");
  EXPECT_FALSE(Guardar(*v, fallido));
  EXPECT_EQ(estado(), antes);
  Preparar({"DROP TRIGGER niega"});

  // Saved: the new document takes the client's term (the 90 typed is longer)
  // and its authorisation, in the same transaction.
  cScriptSQL lote =
      Lote({{documento.arg("C1"), "NUMDOC|1"},
            {"INSERT INTO documentos (IdDocumento, Tabla, Numero) VALUES ('C1', 'documentossalida', {NUMERO})", "NUMERO| 1"}});
  EXPECT_TRUE(Guardar(*v, lote));
  EXPECT_EQ(pedidos, QStringList({"03_100", "03_100"}));
  EXPECT_EQ(Filas("SELECT CONCAT_WS('|', IdDocSal, NumeroDoc, Plazo) FROM documentossalida"), QStringList{"C1|A-0057|30"});
  EXPECT_EQ(Filas("SELECT CONCAT_WS('|', IdDoc, FormaPago, Usuario, Comentario) FROM documentossal_aut"),
            QStringList{"C1|2|JEFE|ok 'jefe'; -- {X}"});

  // A client without a limit is refused before anything is written.
  cabecera("SINCUPO");
  v->Botones->IdRS = QStringLiteral("C2");
  dialogos().answer(Answer::Ok, "Este cliente no tiene cupo de crédito asignado");
  cScriptSQL otro = Lote({{documento.arg("C2"), "NUMDOC|1"}});
  EXPECT_FALSE(Guardar(*v, otro));
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentossalida WHERE IdDocSal = 'C2'"), "0");
  EXPECT_EQ(Consecutivo(), "57");
}


// The user at every workstation at once: a lost transaction is run again,
// any other box is closed; the reruns are counted.
class EstacionesALaVez : public zbt::test::ScriptedDialogs {
 public:
  Answer message(const zbt::ui::MessageRequest&) override { return Answer::Ok; }
  int personal(const zbt::ui::PersonalRequest& q) override {
    std::lock_guard lock(m_);
    if (!q.buttons.contains(QStringLiteral("Repetir"))) return q.cancelIndex < 0 ? 0 : q.cancelIndex;
    ++reruns;
    return 1;
  }
  std::mutex m_;
  int reruns = 0;
};

// Seven workstations on connections of their own run the save the window
// runs (a number per NUMDOC drawn inside the transaction) while the window
// saves on this one. Each batch takes two shared rows in an order that
// depends on the workstation, one before and one after its number, so
// deadlocks happen and their victims run again; every fourth document is
// refused by the server at its last statement. Every saved document has its
// own number, the numbers run without a gap, the counter stands at the last
// one, and nothing of a refused or rerun batch stays.
TEST_F(GuardarDocumentoTest, OchoPuestosGuardandoALaVezNiRepitenNiPierdenNumeros) {
  constexpr int kPuestos = 8, kDocumentos = 12;
  Preparar({"CREATE TABLE prb_cuentas (id INT PRIMARY KEY, n INT) ENGINE=InnoDB",
            "INSERT INTO prb_cuentas VALUES (0, 0), (1, 0)",
            "CREATE TRIGGER niega BEFORE INSERT ON documentos FOR EACH ROW IF NEW.Tabla = 'falla' THEN "
            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'negado {X}; --'; END IF"});
  auto v = Abrir();
  ASSERT_TRUE(v);
  v->FUENTE->setID(QStringLiteral("FV"));
  const auto falla = [](int p, int i) { return (p + i) % 4 == 0; };
  const auto lote = [&](int p, int i) {
    const QString id = QStringLiteral("W%1-%2").arg(p).arg(i);
    return Lote({{QStringLiteral("UPDATE prb_cuentas SET n = n + 1 WHERE id = %1").arg(p % 2), ""},
                 {"DO SLEEP(0.003)", ""},
                 {QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, CodTercero, Nota) VALUES "
                                 "('%1', 'FV', {NUMDOC}, '800100200E', 'puesto ''%2''; -- [X]')").arg(id).arg(p),
                  "NUMDOC|1"},
                 {QStringLiteral("UPDATE prb_cuentas SET n = n + 1 WHERE id = %1").arg(1 - p % 2), ""},
                 {QStringLiteral("INSERT INTO documentos (IdDocumento, Tabla, Numero) VALUES ('%1', '%2', {NUMERO})")
                      .arg(id, falla(p, i) ? "falla" : "documentossalida"),
                  "NUMERO| 1"}});
  };
  EstacionesALaVez usuarios;
  zbt::ui::installDialogs(&usuarios);
  std::atomic<int> errores{0};
  std::mutex m;
  QStringList guardados;
  const auto anotar = [&](int p, int i, bool ok) {
    std::lock_guard lock(m);
    if (ok != !falla(p, i)) ++errores;
    if (ok) guardados << QStringLiteral("W%1-%2").arg(p).arg(i);
  };
  std::vector<std::thread> puestos;
  for (int p = 1; p < kPuestos; ++p)
    puestos.emplace_back([&, p] {
      zbt::ado::ZbtADO ed;
      if (!zbt::test::Conectar(ed, *server_, db_->name())) return void(++errores);
      const NumeroDocumento numero = NumeroComprobante(ed, QStringLiteral("FV"), 1, -1);
      OpcionesLote opciones;
      opciones.NumeroPorEntrada = true;
      for (int i = 0; i < kDocumentos; ++i) {
        cScriptSQL l = lote(p, i);
        FallaLote f;
        anotar(p, i, EjecutarLoteGuardar(ed, l, true, numero, true, &f, opciones));
      }
    });
  for (int i = 0; i < kDocumentos; ++i) {
    cScriptSQL l = lote(0, i);
    anotar(0, i, Guardar(*v, l));
  }
  for (auto& t : puestos) t.join();
  zbt::ui::installDialogs(&dialogos());

  EXPECT_EQ(errores.load(), 0);
  const int n = int(guardados.size());
  ASSERT_GT(n, 0);
  EXPECT_GT(usuarios.reruns, 0) << "no deadlock victim ran again";
  QStringList esperados;
  for (int k = 1; k <= n; ++k) esperados << QStringLiteral("A-%1").arg(56 + k, 4, 10, QLatin1Char('0'));
  EXPECT_EQ(Filas("SELECT NumeroDoc FROM documentossalida ORDER BY NumeroDoc"), esperados);
  EXPECT_EQ(QSet<QString>(guardados.begin(), guardados.end()),
            [&] {
              const QStringList ids = Filas("SELECT IdDocSal FROM documentossalida");
              return QSet<QString>(ids.begin(), ids.end());
            }());
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentos d JOIN documentossalida s ON s.IdDocSal = d.IdDocumento "
                "AND s.NumeroDoc = d.Numero AND d.Tabla = 'documentossalida'"),
            QString::number(n))
      << "each document's registry row carries its own number";
  EXPECT_EQ(Uno("SELECT COUNT(*) FROM documentos WHERE IdDocumento LIKE 'W%'"), QString::number(n));
  EXPECT_EQ(Consecutivo(), QString::number(56 + n));
  EXPECT_EQ(Uno("SELECT SUM(n) FROM prb_cuentas"), QString::number(2 * n)) << "a rerun batch counts once";
}

}  // namespace
