// Mail on the demo company: the mail window sends with the user's profile as
// it was loaded (to python3-aiosmtpd, read back with Python's parser), a user
// without a profile or whose profile cannot be read sends nothing, and the
// session mail of the login window tells its outcome in the status bar.
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "PruebaIngreso.h"
#include "ServidorSMTP.h"
#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/login/frmMail.h"
#include "platform/ui/StatusBar.h"

using zbt::ui::Answer;

namespace {

class PruebaCorreo : public PruebaIngreso {
 protected:
  void SetUp() override {
    PruebaIngreso::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_GT(smtp_.puerto(), 0);
    Preparar({QStringLiteral("INSERT INTO perfiles_correo (IdPerfil, Servidor, Puerto, Usuario, Clave, RequiereAut, `SSL`) "
                             "VALUES ('GERENTE', '127.0.0.1', %1, 'gerencia@zerbat-demo.co', '', 0, 0)")
                 .arg(smtp_.puerto())});
  }
  void Entrar(const char* usuario) {
    Ingresar(usuario, QString::fromLatin1(usuario).toLower());
    ASSERT_TRUE(ventana_->Ok) << Textos().join(" | ").toStdString();
  }
  std::unique_ptr<frmMail> Abrir() {
    auto m = std::make_unique<frmMail>();
    m->RecibirContexto(ContextoDeSesion());
    m->show();
    return m;
  }

  zbt::test::ServidorSMTP smtp_;
};

TEST_F(PruebaCorreo, LaVentanaEnviaConElPerfilCargadoYSinPerfilNoEnviaNada) {
  Entrar("GERENTE");
  auto m = Abrir();
  EXPECT_EQ(m->txtServidor->text(), "127.0.0.1");
  EXPECT_EQ(m->txtCuenta->text(), "gerencia@zerbat-demo.co");
  // What the user types into the account boxes does not change where it goes.
  m->txtServidor->setText("smtp.invalid");
  m->txtPuerto->setText("1");
  QTest::keyClicks(m->TxtDestinatario, "cliente@example.com");
  const QString asunto = "Cotización O'Brien; -- {X} [X]";
  m->txtAsunto->setText(asunto);
  m->txtMensaje->setPlainText("<p>Linea 1</p>\r\n<p>Linea 2; -- {X}</p>");
  const QString adjunto = carpeta_.filePath("cotizacion [X].txt");
  QFile f(adjunto);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("uno\r\ndos");
  f.close();
  dialogos().openPath(adjunto);
  m->CmdExaminar_Click();
  EXPECT_EQ(m->TxtAdjunto->text(), adjunto);
  EXPECT_EQ(dialogos().prompts().last().title, "Adjuntar archivo");
  // Cancelling the choice keeps the attachment.
  dialogos().cancelFile();
  m->CmdExaminar_Click();
  EXPECT_EQ(m->TxtAdjunto->text(), adjunto);

  dialogos().answer(Answer::Ok, "Mensaje enviado");
  QTest::mouseClick(m->CmdEnviar, Qt::LeftButton);
  EXPECT_FALSE(dialogos().pending());
  ASSERT_TRUE(smtp_.recibido(1));
  const QStringList leido = smtp_.leido(1);
  EXPECT_TRUE(leido.contains("Subject:" + QString::fromLatin1(asunto.toUtf8().toBase64()))) << leido.join("\n").toStdString();
  EXPECT_TRUE(leido.contains("From:gerencia@zerbat-demo.co")) << leido.join("\n").toStdString();
  EXPECT_TRUE(leido.contains("To:cliente@example.com")) << leido.join("\n").toStdString();
  EXPECT_TRUE(leido.contains("Adjunto:cotizacion [X].txt:" + QString::fromLatin1(QByteArray("uno\r\ndos").toBase64())))
      << leido.join("\n").toStdString();
  EXPECT_TRUE(m->isVisible());

  // A user without a profile writes, but "Enviar" sends nothing.
  m.reset();
  Entrar("CAJERO");
  m = Abrir();
  EXPECT_FALSE(m->PerfilCargado());
  QTest::keyClicks(m->TxtDestinatario, "cliente@example.com");
  QTest::mouseClick(m->CmdEnviar, Qt::LeftButton);
  EXPECT_FALSE(smtp_.recibido(2));

  // A profile that cannot be read is told; nothing takes its place.
  m.reset();
  Entrar("GERENTE");
  Preparar({"RENAME TABLE perfiles_correo TO perfiles_correo_x"});
  dialogos().answer(Answer::Ok, "No se pudo leer su Perfil de Correo");
  m = Abrir();
  EXPECT_FALSE(m->PerfilCargado());
  QTest::keyClicks(m->TxtDestinatario, "cliente@example.com");
  QTest::mouseClick(m->CmdEnviar, Qt::LeftButton);
  EXPECT_FALSE(smtp_.recibido(2));
  Preparar({"RENAME TABLE perfiles_correo_x TO perfiles_correo"});
}

TEST_F(PruebaCorreo, ElCorreoDeLaSesionDiceComoFueEnLaBarraDeEstado) {
  QStringList estado;
  zbt::ui::setStatusSink([&](const QString& t, int panel) {
    if (panel == 1) estado << t;
  });
  Entrar("GERENTE");
  ventana_->EnviarMail("ana@cliente.co", "Saldo", "<b>Hola</b>", QString());
  ASSERT_FALSE(estado.isEmpty());
  EXPECT_EQ(estado.last(), "Mensaje enviado");
  EXPECT_TRUE(smtp_.recibido(1));
  // A recipient holding a line break is refused by the sender.
  ventana_->EnviarMail("ana@cliente.co\r\nBcc: otro@x.co", "Saldo", "x", QString());
  EXPECT_TRUE(estado.last().contains("  Error: ")) << estado.last().toStdString();
  EXPECT_FALSE(smtp_.recibido(2));
  Entrar("CAJERO");
  dialogos().answer(Answer::Ok, "No ha configurado un Perfil de Correo");
  ventana_->EnviarMail("ana@cliente.co", "Saldo", "x", QString());
  zbt::ui::setStatusSink({});
  EXPECT_FALSE(smtp_.recibido(2));
}

}  // namespace
