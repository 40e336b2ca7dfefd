// The remote requests a node's users leave, reviewed and carried out from the
// master on both databases: documents lose their items first, approvals
// change on both sides, and a request that names a table the master does not
// synchronise, a value that is no key or the containers changes nothing and
// stays open.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "ZerbatSQL/data/ReparacionesEsquema.h"
#include "ZerbatSQL/login/dlgAutorizar.h"
#include "ZerbatSQL/sesion/DialogoAutorizacion.h"

#include "tests/ZerbatSQL/sync/PruebaSincro.h"
#include "tests/support/VentanaModal.h"

namespace zbt::test {
namespace {

using ui::Answer;

class Solicitudes : public PruebaSincro {
 protected:
  void SetUp() override {
    PruebaSincro::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The same documents on both sides, as a synchronisation left them.
    const QStringList documentos = {
        QStringLiteral("SET FOREIGN_KEY_CHECKS = 0"),
        QStringLiteral("INSERT INTO documentossalida (IdDocSal, TipoDocumento, NumeroDoc, Fecha, CodTercero, Aprobado) "
                       "VALUES ('S-1', 'FV', '101', '2026-03-04 10:00:00', '900123', -1), "
                       "('S-2', 'FV', '102', '2026-03-05 11:00:00', '900124', -1)"),
        QStringLiteral("INSERT INTO itemssalidas (IdSalida, DocRelacionado, Item) VALUES ('S-1-1', 'S-1', 1), "
                       "('S-1-2', 'S-1', 2), ('S-2-1', 'S-2', 1)"),
        QStringLiteral("INSERT INTO documentosentrada (IdDocEnt, TipoDocumento, NumeroDoc, Fecha, CodTercero, Aprobado) "
                       "VALUES ('E-1', 'EC', '201', '2026-03-06 09:00:00', '800100', -1), "
                       "('E-2', 'EC', '202', '2026-03-07 09:00:00', '800100', 0)"),
        QStringLiteral("INSERT INTO itemsentradas (IdEntrada, DocRelacionado) VALUES ('E-1-1', 'E-1'), ('E-2-1', 'E-2')"),
        QStringLiteral("INSERT INTO contenedores (Salida) VALUES ('C-9')"),
        QStringLiteral("INSERT INTO terceros (IdTercero) VALUES ('900123')"),
        QStringLiteral("INSERT INTO sincrobd (Orden, NomTabla, NomLlave, Origen, Destino) VALUES "
                       "(10, 'documentossalida', 'IdDocSal', 'NODO', 'MASTER'), "
                       "(11, 'DocumentosEntrada', 'IdDocEnt', 'NODO', 'MASTER'), "
                       "(12, 'contenedores', 'Salida', 'NODO', 'MASTER')"),
    };
    for (const QString& s : documentos) {
      ASSERT_TRUE(sql_->exec(s)) << s.toStdString() << sql_->error().toStdString();
      if (!s.startsWith(QLatin1String("INSERT INTO sincrobd")))
        ASSERT_TRUE(nodoSql_->exec(s)) << s.toStdString() << nodoSql_->error().toStdString();
    }
    ASSERT_TRUE(nodoSql_->exec(QStringLiteral(
        "INSERT INTO sincronizar_re (Tabla, vCampoLlave, AliasCampoLlave, ValorLlave, UsuarioLocal, Explicacion, "
        "DesActivadoPor, Accion, Estado) VALUES "
        "('documentossalida', 'IdDocSal', 'IdDocSal', 'S-1', 'CAJERO', 'Factura repetida; la otra -- vale', '', "
        "'ELIMINAR', ''), "
        "('documentosentrada', 'IdDocEnt', 'IdDocEnt', 'E-1', 'SUPERVISOR', 'Costo errado', '', 'DESAPROBAR', ''), "
        "('terceros', 'IdTercero', 'IdTercero', '900123', 'CAJERO', 'Fuera de la lista', '', 'ELIMINAR', ''), "
        "('documentossalida', 'IdDocSal', 'IdDocSal', ''' OR ''1''=''1', 'CAJERO', 'Inyectada', '', 'ELIMINAR', ''), "
        "('documentossalida', 'Aprobado', 'Aprobado', '-1', 'CAJERO', 'No es llave', '', 'DESAPROBAR', ''), "
        "('contenedores', 'Salida', 'Salida', 'C-9', 'CAJERO', 'Contenedor', '', 'ELIMINAR', ''), "
        "('documentosentrada', 'IdDocEnt', 'IdDocEnt', 'E-2', 'SUPERVISOR', 'Ya revisado', '', 'APROBAR', 'PENDIENTE'), "
        "('documentossalida', 'IdDocSal', 'IdDocSal', 'S-2', 'CAJERO', 'Retirada', 'CAJERO', 'ELIMINAR', 'DESACTIVADO'), "
        "('documentosentrada', 'IdDocEnt', 'IdDocEnt', 'E-9', 'CAJERO', 'Hecha', '', 'ELIMINAR', 'APROBADO')")));
  }

  // Both sides' state of the documents: the document rows with their
  // approval and their items.
  static QStringList Documentos(TestConnection& c) {
    return c.rows(QStringLiteral(
        "SELECT CONCAT(IdDocSal, ':', Aprobado, ':', (SELECT COUNT(*) FROM itemssalidas WHERE DocRelacionado = IdDocSal)) "
        "FROM documentossalida UNION ALL SELECT CONCAT(IdDocEnt, ':', Aprobado, ':', "
        "(SELECT COUNT(*) FROM itemsentradas WHERE DocRelacionado = IdDocEnt)) FROM documentosentrada ORDER BY 1"));
  }
  QStringList Estados() {
    return nodoSql_->rows(QStringLiteral("SELECT CONCAT(Tabla, ' ', ValorLlave, ' ', Estado, ' ', UsuarioRemoto) "
                                         "FROM sincronizar_re ORDER BY Id"));
  }
};

TEST_F(Solicitudes, SeEjecutanEnAmbosLadosYLasIndebidasQuedanAbiertas) {
  auto s = Sincro();
  QPlainTextEdit texto;
  int movidas = 0;
  QObject::connect(s.get(), &cSincro::MovRsVS, [&] { ++movidas; });
  ASSERT_TRUE(s->AbrirRV(0));
  ASSERT_TRUE(s->rss());
  QStringList abiertas;
  for (qint64 i = 0; i < s->rss()->recordCount(); ++i) abiertas << s->rss()->valueAt(i, 1).toString() + QLatin1Char(' ') +
                                                                      s->rss()->valueAt(i, 3).toString();
  EXPECT_EQ(abiertas, (QStringList{QStringLiteral("documentossalida S-1"), QStringLiteral("documentosentrada E-1"),
                                   QStringLiteral("terceros 900123"), QStringLiteral("documentossalida ' OR '1'='1"),
                                   QStringLiteral("documentossalida -1"), QStringLiteral("contenedores C-9"),
                                   QStringLiteral("documentosentrada E-2")}));
  // The first request as the window shows it; moving back from the first moves nothing.
  s->mRsVS(1, &texto);
  EXPECT_EQ(movidas, 0);
  EXPECT_EQ(texto.toPlainText(),
            QStringLiteral("El Usuario: CAJERO Solicita ELIMINAR El siguiente Documento\n\nTabla: documentossalida\n"
                           "IdDocSal: S-1\nDocumento: FV 101\nFecha: 04/03/2026\nTercero: 900123\n\n"
                           "El motivo de la Solicitud es: \nFactura repetida; la otra -- vale"));

  // ELIMINAR of a document: items first, on the node and on the master; the
  // next request comes into view.
  s->EjecutarSolicitud(&texto);
  EXPECT_TRUE(texto.toPlainText().startsWith(QStringLiteral("El Usuario: SUPERVISOR Solicita DESAPROBAR")));
  // DESAPROBAR.
  s->EjecutarSolicitud(&texto);
  // A table outside sincrobd, a value that is no key, a column that is no
  // key, and the containers: each told, nothing changed, still open.
  const char* refusals[] = {"<< terceros >> no se sincroniza", "no existe en el NODO", "no es la llave de la tabla",
                            "Eliminar un Contenedor despues de Sincronizar es una Operacion muy ariesgada"};
  for (const char* aviso : refusals) {
    SCOPED_TRACE(aviso);
    dialogos().answer(Answer::Ok, QString::fromUtf8(aviso));
    s->EjecutarSolicitud(&texto);
    s->mRsVS(2, &texto);
  }
  // APROBAR, the last of the list: the text box empties.
  s->EjecutarSolicitud(&texto);
  EXPECT_TRUE(texto.toPlainText().isEmpty());

  const QStringList esperados = {QStringLiteral("E-1:0:1"), QStringLiteral("E-2:-1:1"), QStringLiteral("S-2:-1:1")};
  EXPECT_EQ(Documentos(*nodoSql_), esperados);
  EXPECT_EQ(Documentos(*sql_), esperados);
  for (TestConnection* c : {sql_.get(), nodoSql_.get()})
    EXPECT_EQ(c->rows(QStringLiteral("SELECT IdTercero FROM terceros WHERE IdTercero = '900123'")),
              QStringList{QStringLiteral("900123")});
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT Salida FROM contenedores")), QStringList{QStringLiteral("C-9")});
  EXPECT_EQ(Estados(), (QStringList{QStringLiteral("documentossalida S-1 APROBADO GERENTE"),
                                    QStringLiteral("documentosentrada E-1 APROBADO GERENTE"),
                                    QStringLiteral("terceros 900123  "),
                                    QStringLiteral("documentossalida ' OR '1'='1  "),
                                    QStringLiteral("documentossalida -1  "), QStringLiteral("contenedores C-9  "),
                                    QStringLiteral("documentosentrada E-2 APROBADO GERENTE"),
                                    QStringLiteral("documentossalida S-2 DESACTIVADO "),
                                    QStringLiteral("documentosentrada E-9 APROBADO ")}));
}

// A request whose master side fails (the master's row is locked by a trigger
// that refuses the delete) changes nothing on either side and stays open.
TEST_F(Solicitudes, UnLadoQueFallaDejaLaSolicitudAbierta) {
  Preparar({QStringLiteral("CREATE TRIGGER tri_prueba_bd BEFORE DELETE ON documentossalida FOR EACH ROW "
                           "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'documento bloqueado'")});
  auto s = Sincro();
  ASSERT_TRUE(s->AbrirRV(0));
  s->mRsVS(0);
  dialogos().answer(Answer::Ok, QStringLiteral("documento bloqueado"));
  s->EjecutarSolicitud();
  EXPECT_EQ(Documentos(*nodoSql_), Documentos(*sql_));
  EXPECT_TRUE(Documentos(*nodoSql_).contains(QStringLiteral("S-1:-1:2")));
  EXPECT_EQ(Estados().value(0), QStringLiteral("documentossalida S-1  "));
  EXPECT_EQ(s->rss()->value(QStringLiteral("ValorLlave")).toString(), QStringLiteral("S-1"));
}

// A node and a master made before requests were numbered and sincrobd named
// its columns: the login's repair brings both to the form the requests need.
TEST_F(Solicitudes, BasesAnterioresSeReparanAlIngresar) {
  Preparar({QStringLiteral("DROP TABLE sincrobd"),
            QStringLiteral("CREATE TABLE sincrobd (Orden int(10) NOT NULL DEFAULT 0, Tabla varchar(64) NOT NULL DEFAULT "
                           "'', CampoLlave varchar(64) DEFAULT '', Incluir tinyint(1) DEFAULT -1, PRIMARY KEY (Orden))"),
            QStringLiteral("INSERT INTO sincrobd VALUES (1, 'documentossalida', 'IdDocSal', -1)")});
  ASSERT_TRUE(nodoSql_->exec(QStringLiteral("ALTER TABLE sincronizar_re DROP COLUMN Id")));
  EXPECT_EQ(RepararEsquema(ed_), QStringList{QStringLiteral("sincrobd.NomTabla")});
  auto nodo = std::make_unique<ado::ZbtADO>();
  ASSERT_TRUE(Conectar(*nodo, *otro_, nodo_->name()));
  EXPECT_EQ(RepararEsquema(*nodo), QStringList{QStringLiteral("sincronizar_re.Id")});
  EXPECT_EQ(sql_->rows(QStringLiteral("SELECT NomTabla, NomLlave FROM sincrobd")),
            QStringList{QStringLiteral("documentossalida|IdDocSal")});

  auto s = Sincro();
  QPlainTextEdit texto;
  ASSERT_TRUE(s->AbrirRV(0));
  ASSERT_TRUE(s->rss()->find(QStringLiteral("ValorLlave = 'S-1'")));
  s->EjecutarSolicitud(&texto);
  EXPECT_EQ(nodoSql_->rows(QStringLiteral("SELECT CONCAT(Estado, ' ', UsuarioRemoto) FROM sincronizar_re WHERE "
                                          "ValorLlave = 'S-1'")),
            QStringList{QStringLiteral("APROBADO GERENTE")});
  EXPECT_FALSE(Documentos(*sql_).contains(QStringLiteral("S-1:-1:2")));
}

// A user below the level a request needs has a supervisor authorise it in
// the dialog: cancelled, nothing changes and the request stays open;
// authorised, the request is carried out on both sides and marked with the
// name of the supervisor who authorised it, not the session's user.
TEST_F(Solicitudes, UnSupervisorAutorizaLaSolicitudEnElDialogo) {
  Preparar({QStringLiteral("INSERT INTO usuarios (IdUsuario, Nombre, Password, Nivel, Puesto, Activo) VALUES "
                           "('JEFE', 'Jefe', PASSWORD('je''fe;--{X}'), 5, 0, -1)")});
  auto& sesion = SesionActual();
  sesion.UsuarioActivo = QStringLiteral("SUPERVISOR");
  sesion.NivelUsuario = 3;
  InstalarVentanaAutorizar();
  auto s = Sincro();
  ASSERT_TRUE(s->AbrirRV(0));
  s->mRsVS(0);
  const QStringList antes = Documentos(*sql_);
  for (const bool autoriza : {false, true}) {
    SCOPED_TRACE(autoriza);
    AlMostrarse<dlgAutorizar> dialogo([&](dlgAutorizar& d) {
      EXPECT_EQ(d.txtUserName->text(), QStringLiteral("SUPERVISOR"));
      if (!autoriza) return QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
      d.txtUserName->setText(QStringLiteral("JEFE"));
      d.txtPassword->setText(QStringLiteral("je'fe;--{X}"));
      QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    s->EjecutarSolicitud();
    EXPECT_TRUE(dialogo.mostrada());
    if (!autoriza) {
      EXPECT_EQ(Estados().value(0), QStringLiteral("documentossalida S-1  "));
      EXPECT_EQ(Documentos(*sql_), antes);
      EXPECT_EQ(Documentos(*nodoSql_), antes);
    }
  }
  EXPECT_EQ(Estados().value(0), QStringLiteral("documentossalida S-1 APROBADO JEFE"));
  for (TestConnection* c : {sql_.get(), nodoSql_.get()})
    EXPECT_FALSE(Documentos(*c).contains(QStringLiteral("S-1:-1:2")));
  InstalarDialogoAutorizar({});
}

}  // namespace
}  // namespace zbt::test
