#pragma once
// The find-and-replace editor: a text, its search and replacement, a
// match-case option, and "Abrir archivo" to load a rich-text file as its
// text. The caption tells how the last command went. It never saves and
// touches no database; nothing of the program opens it.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

class frmCartas : public QWidget {
  Q_OBJECT
 public:
  explicit frmCartas(QWidget* parent = nullptr);

  // Selects the first occurrence of the search text at or after the offset.
  // Offsets are plain ints: texts of any length are searched whole.
  void BuscarTexto(QTextEdit* editor, int inicio);

  QLineEdit* txt_buscar = nullptr;
  QLineEdit* txt_reemplazar = nullptr;
  QCheckBox* Check1 = nullptr;
  QPushButton* cmd_buscar = nullptr;
  QPushButton* cmd_buscar_siguiente = nullptr;
  QPushButton* cmd_remplazar = nullptr;
  QPushButton* cmd_Abrir = nullptr;
  QTextEdit* RichTextBox1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  // The offset of the occurrence, selected; -1 (and the caption) when none.
  int buscar(QTextEdit* editor, int inicio);
  void ReemplazarTexto(QTextEdit* editor, int inicio);
  void AbrirArchivo();
};
