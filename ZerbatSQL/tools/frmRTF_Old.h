#pragma once
// The SQL text file editor: opens and saves a script as plain text, and
// "Convertir" writes the database's table and procedure names in lower case
// in the text and in the stored texts of the older definition tables (vistas,
// campos). Only the user ROOT changes names. Nothing of the program opens it.
#include <QWidget>

#include "ZerbatSQL/contexto/ContextoVentana.h"

class QPlainTextEdit;
class QPushButton;

class frmRTF_Old : public QWidget, public VentanaDeSesion {
  Q_OBJECT
 public:
  explicit frmRTF_Old(QWidget* parent = nullptr);
  void RecibirContexto(const ContextoVentana& contexto) override;

  QPushButton* cmdAbrir = nullptr;
  QPushButton* cmdGuardar = nullptr;
  QPushButton* cmdConvertir = nullptr;
  QPlainTextEdit* rtf = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void Abrir();
  void Guardar();
  void Convertir();

  ContextoVentana contexto_;
};
