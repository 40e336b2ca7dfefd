#pragma once
// The HTML report writer: one page a browser opens straight from disk, with a
// head (logo, header and sub-header), one table whose first column shows a
// product thumbnail and whose other columns show the values, and a footer.
// Thumbnails and picture copies go to the folder "imagenes" beside the page,
// linked by relative paths. A caller creates one writer per export, sets the
// styling and OutputPath, calls ExportarHTML and opens the page with OpenFile.
//
// Texts, titles and values are written HTML-escaped; the inserted HTML pieces
// are written as given. The page is written one piece at a time and each
// thumbnail is saved before the next photo is read, so neither grows with the
// data set. At each export the writer deletes from "imagenes" only the files
// its previous export there wrote (listed in the folder's ".exportados"),
// never a file of the user's own.
#include <QMap>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <functional>

#include "platform/recordset/Recordset.h"

class QTreeWidget;
class QWidget;
namespace zbt::app {
class cCampos;
}

class clsHtml : public QObject {
  Q_OBJECT

 public:
  explicit clsHtml(QObject* parent = nullptr);

  QString TextHeader() const { return textHeader_; }
  void setTextHeader(const QString& v) { textHeader_ = v; }
  QString TextSubHeader() const { return textSubHeader_; }
  void setTextSubHeader(const QString& v) { textSubHeader_ = v; }
  QString TextFoother() const { return textFoother_; }
  void setTextFoother(const QString& v) { textFoother_ = v; }

  // The sizes take any value; one that does not read as a number shows
  // "El valor ingresado no es un número" and keeps the size it had.
  QString SizeBorderTable() const { return sizeBorderTable_; }
  void setSizeBorderTable(const QVariant& v) { numero(sizeBorderTable_, v); }
  QString FontSizeHeader() const { return fontSizeHeader_; }
  void setFontSizeHeader(const QVariant& v) { numero(fontSizeHeader_, v); }
  QString FontSizeSubHeader() const { return fontSizeSubHeader_; }
  void setFontSizeSubHeader(const QVariant& v) { numero(fontSizeSubHeader_, v); }
  QString FontSizeCell() const { return fontSizeCell_; }
  void setFontSizeCell(const QVariant& v) { numero(fontSizeCell_, v); }
  QString FontSizeColumnHeaders() const { return fontSizeColumnHeaders_; }
  void setFontSizeColumnHeaders(const QVariant& v) { numero(fontSizeColumnHeaders_, v); }
  QString FontSizeFoother() const { return fontSizeFoother_; }
  void setFontSizeFoother(const QVariant& v) { numero(fontSizeFoother_, v); }

  // 0 left, 1 centre, 2 right.
  int32_t AlignFontHeader() const { return alignFontHeader_; }
  void setAlignFontHeader(int32_t v) { alignFontHeader_ = v; }
  int32_t AlignFontColumnHeader() const { return alignFontColumnHeader_; }
  void setAlignFontColumnHeader(int32_t v) { alignFontColumnHeader_ = v; }
  int32_t AlignFontCell() const { return alignFontCell_; }
  void setAlignFontCell(int32_t v) { alignFontCell_ = v; }
  int32_t PictureLogoAlign() const { return pictureLogoAlign_; }
  void setPictureLogoAlign(int32_t v) { pictureLogoAlign_ = v; }

  QString FontNameHeader() const { return fontNameHeader_; }
  void setFontNameHeader(const QString& v) { fontNameHeader_ = v; }
  QString FontNameSubHeader() const { return fontNameSubHeader_; }
  void setFontNameSubHeader(const QString& v) { fontNameSubHeader_ = v; }
  QString FontNameCell() const { return fontNameCell_; }
  void setFontNameCell(const QString& v) { fontNameCell_ = v; }

  // Colours: a text holding "#" ("#92B6DA"), or a colour number whose lowest
  // byte is red (16777215 white, 255 red), kept as its digits.
  enum Color {
    BorderColorTable_, BackGroundColorTable_, BackGroundColorHeader_, FontColorColumnHeader_, BackGroundColorCell_,
    BackGroundColorPage_, FontColorHeader_, FontColorSubHeader_, FontColorCell_, kColores
  };
  QString BorderColorTable() const { return colores_[BorderColorTable_]; }
  void setBorderColorTable(const QVariant& v) { colores_[BorderColorTable_] = v.toString(); }
  QString BackGroundColorTable() const { return colores_[BackGroundColorTable_]; }
  void setBackGroundColorTable(const QVariant& v) { colores_[BackGroundColorTable_] = v.toString(); }
  QString BackGroundColorHeader() const { return colores_[BackGroundColorHeader_]; }
  void setBackGroundColorHeader(const QVariant& v) { colores_[BackGroundColorHeader_] = v.toString(); }
  QString FontColorColumnHeader() const { return colores_[FontColorColumnHeader_]; }
  void setFontColorColumnHeader(const QVariant& v) { colores_[FontColorColumnHeader_] = v.toString(); }
  QString BackGroundColorCell() const { return colores_[BackGroundColorCell_]; }
  void setBackGroundColorCell(const QVariant& v) { colores_[BackGroundColorCell_] = v.toString(); }
  QString BackGroundColorPage() const { return colores_[BackGroundColorPage_]; }
  void setBackGroundColorPage(const QVariant& v) { colores_[BackGroundColorPage_] = v.toString(); }
  QString FontColorHeader() const { return colores_[FontColorHeader_]; }
  void setFontColorHeader(const QVariant& v) { colores_[FontColorHeader_] = v.toString(); }
  QString FontColorSubHeader() const { return colores_[FontColorSubHeader_]; }
  void setFontColorSubHeader(const QVariant& v) { colores_[FontColorSubHeader_] = v.toString(); }
  QString FontColorCell() const { return colores_[FontColorCell_]; }
  void setFontColorCell(const QVariant& v) { colores_[FontColorCell_] = v.toString(); }

  QString PictureLogoPath() const { return pictureLogoPath_; }
  void setPictureLogoPath(const QString& v) { pictureLogoPath_ = v; }
  QString PictureBackGroundTable() const { return pictureBackGroundTable_; }
  void setPictureBackGroundTable(const QString& v) { pictureBackGroundTable_ = v; }
  // Kept and given back; no export uses it.
  QString PictureCellItem() const { return pictureCellItem_; }
  void setPictureCellItem(const QString& v) { pictureCellItem_ = v; }
  QString BackGroundPicturePage() const { return backGroundPicturePage_; }
  void setBackGroundPicturePage(const QString& v) { backGroundPicturePage_ = v; }
  // The full path of the page; its folder is created when missing (one level).
  QString OutputPath() const { return outputPath_; }
  void setOutputPath(const QString& v) { outputPath_ = v; }

  // Writes the data set (a clone of it: the caller's row stays) with a
  // thumbnail of ImgWidth × ImgHeight per record made from ImagePath's photo
  // code + SufijoFoto + ".jpg" (any letter case). With cmps, the definitions
  // give the columns after the first, their titles, formats and alignment;
  // without, every field but "CostoVal" (the first always shows) is a column.
  // True when the page was written whole; failures are told here. No data set
  // raises zbt::vb::VbError to the caller.
  bool ExportarHTML(const zbt::recordset::RecordsetPtr& Rs, const QString& ImagePath, QWidget* frm,
                    const QVariant& intJPG_Quality, int32_t ImgWidth, int32_t ImgHeight, const QString& SufijoFoto,
                    const zbt::app::cCampos* cmps);
  // Writes a list view in the same page form: its column titles, one row per
  // item. With Imagenes set, each item's icon is saved at that size as
  // "imagenes/" + its key (the item's Qt::UserRole data of the first column,
  // else its number from 1) + ".jpg". Raises Progress after each row.
  bool ExportHtml(QTreeWidget* ListView, const QSize& Imagenes, const QVariant& intJPG_Quality);

  // Adds or replaces the HTML written at a place of the page: 0 before the
  // header, 1 before the sub-header, 3 before the table, 4 after it, 5 at
  // the end. Other places are kept and never written.
  void InsertHtml(const QString& sValueHtml, int32_t OpTionInsert) { insertado_[OpTionInsert] = sValueHtml; }
  static QString GetHexadecimalFromRgb(int32_t Color);
  void resagos() {}

  // "" when cancelled; no final separator but for the root.
  QString BrowseForFolder(QWidget* lHwndOwner, const QString& sTitle);
  // Opens the file with the program the desktop gives its type.
  bool OpenFile(const QString& SpathFile);
  // The chosen colour number (lowest byte red), -1 when cancelled.
  int32_t ShowCommonDialogoColor(int32_t OptionDialog);
  // Filters as pairs separated by "|" or NUL characters; blank gives every file.
  QString ShowOpenFileDialog(const QString& sfilter, const QString& sTitle, const QString& sInitialDir);
  // The extension of the chosen pair is added when the name lacks it.
  QString ShowSaveFileDialog(const QString& sExtensiones, const QString& sTitle, int32_t FilterIndex);

 signals:
  void Progress(int16_t ValueProgress);
  void EndExport();
  void StartExport();

 private:
  struct Exportacion;
  struct Celdas;
  void numero(QString& destino, const QVariant& valor);
  bool exportar(const std::function<void(Exportacion&)>& cuerpo);
  void prepararColores();
  void prepararAlineacion();
  QString copiarImagen(Exportacion& e, const QString& ruta, const QString& nombre);
  void escribirCabeza(Exportacion& e);
  void escribirInicioTabla(Exportacion& e, const QStringList& titulos);
  void escribirPie(Exportacion& e);

  QString textHeader_, textSubHeader_, textFoother_;
  QString sizeBorderTable_, fontSizeHeader_, fontSizeSubHeader_, fontSizeCell_, fontSizeColumnHeaders_,
      fontSizeFoother_;
  int32_t alignFontHeader_ = 0, alignFontColumnHeader_ = 0, alignFontCell_ = 0, pictureLogoAlign_ = 0;
  QString fontNameHeader_, fontNameSubHeader_, fontNameCell_;
  QString colores_[kColores];
  QString pictureLogoPath_, pictureBackGroundTable_, pictureCellItem_, backGroundPicturePage_, outputPath_;
  QMap<int32_t, QString> insertado_;

  // Worked out at each export and kept until the next one.
  QString color_[kColores];
  QString alinHeader_, alinColumnHeader_, alinCell_, alinLogo_;
  QString fondoTabla_, fondoPagina_;
};
