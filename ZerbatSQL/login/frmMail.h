#pragma once
// "ZerbatSQL Email": the user writes one message, with an optional
// attachment, and sends it with the SMTP settings of his mail profile. The
// account boxes only show the profile: what is sent uses the profile as it
// was loaded. Without a profile (or when it cannot be read, which is told)
// "Enviar" sends nothing; the program carries no mail account of its own.
#include <QDialog>

#include "ZerbatSQL/contexto/ContextoVentana.h"
#include "ZerbatSQL/login/PerfilCorreo.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmMail : public QDialog, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit frmMail(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;

  void CmdExaminar_Click();
  void CmdEnviar_Click();
  bool PerfilCargado() const { return perfil_.HayPerfil; }

  QLineEdit* txtServidor = nullptr;
  QLineEdit* txtPuerto = nullptr;
  QLineEdit* txtCuenta = nullptr;
  QCheckBox* ChkAut = nullptr;
  QCheckBox* ChkSSL = nullptr;
  QLineEdit* txtEnviadoPor = nullptr;
  QLineEdit* TxtDestinatario = nullptr;
  QLineEdit* txtAsunto = nullptr;
  QPlainTextEdit* txtMensaje = nullptr;
  QLineEdit* TxtAdjunto = nullptr;
  QPushButton* CmdExaminar = nullptr;
  QPushButton* CmdEnviar = nullptr;
  QPushButton* cmdCerrar = nullptr;

 private:
  ContextoVentana contexto_;
  PerfilCorreoSesion perfil_;
};
