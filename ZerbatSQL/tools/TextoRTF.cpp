#include "TextoRTF.h"

#include <QList>
#include <QSet>
#include <cctype>

#include "platform/text/Windows1252.h"

namespace {

// Destinations whose content is never text of the document.
const QSet<QByteArray> kDestinosOcultos = {"fonttbl", "colortbl", "stylesheet", "info",     "pict",
                                           "header",  "footer",   "object",     "themedata", "listtable",
                                           "listoverridetable", "generator", "xmlnstbl", "rsidtbl", "latentstyles"};

struct Grupo {
  bool oculto = false;
  int saltoUnicode = 1;  // characters of fallback after each \uN
};

class LectorRTF {
 public:
  explicit LectorRTF(const QByteArray& rtf) : rtf_(rtf) {}

  QString leer() {
    pila_.append(Grupo{});
    while (i_ < rtf_.size()) {
      const char c = rtf_[i_++];
      if (c == '{') {
        pila_.append(pila_.last());
        inicioGrupo_ = true;
        continue;
      }
      if (c == '}') {
        volcar();
        // The base entry stays even when closing braces outnumber opening ones, since the other
        // methods call pila_.last() without a check.
        if (pila_.size() > 1) pila_.removeLast();
      } else if (c == '\\') {
        controlar();
      } else if (c != '\r' && c != '\n') {
        byte(c);
      }
      inicioGrupo_ = false;
    }
    volcar();
    return texto_;
  }

 private:
  void controlar() {
    if (i_ >= rtf_.size()) return;
    const char c = rtf_[i_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++i_;
      simbolo(c);
      return;
    }
    QByteArray palabra;
    while (i_ < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[i_]))) palabra += rtf_[i_++];
    QByteArray numero;
    if (i_ < rtf_.size() && (rtf_[i_] == '-' || std::isdigit(static_cast<unsigned char>(rtf_[i_])))) numero += rtf_[i_++];
    while (i_ < rtf_.size() && std::isdigit(static_cast<unsigned char>(rtf_[i_]))) numero += rtf_[i_++];
    if (i_ < rtf_.size() && rtf_[i_] == ' ') ++i_;  // the blank that ends a control word is part of it
    palabraDeControl(palabra, numero);
    inicioGrupo_ = false;
  }

  void simbolo(char c) {
    switch (c) {
      case '\'': {
        const bool ok = i_ + 2 <= rtf_.size();
        const int b = ok ? rtf_.mid(i_, 2).toInt(nullptr, 16) : 0;
        i_ += ok ? 2 : 0;
        if (saltando_ > 0) {
          --saltando_;
        } else {
          byte(char(b));
        }
        break;
      }
      case '*':  // a destination a reader may pass over
        if (inicioGrupo_) pila_.last().oculto = true;
        break;
      case '~': texto(QChar(0x00A0)); break;
      case '_': texto(QChar(0x2011)); break;
      // Before a CR LF pair only the CR is consumed here; leer drops the LF, so the pair gives one
      // line end.
      case '\n':
      case '\r': texto(QStringLiteral("\n")); break;
      default: byte(c); break;  // \\, \{ and \}
    }
    inicioGrupo_ = false;
  }

  void palabraDeControl(const QByteArray& palabra, const QByteArray& numero) {
    if (inicioGrupo_ && kDestinosOcultos.contains(palabra)) pila_.last().oculto = true;
    if (palabra == "par" || palabra == "line") {
      texto(QStringLiteral("\n"));
    } else if (palabra == "tab") {
      texto(QStringLiteral("\t"));
    } else if (palabra == "uc") {
      pila_.last().saltoUnicode = numero.toInt();
    } else if (palabra == "u") {
      int n = numero.toInt();
      if (n < 0) n += 65536;
      texto(QChar(char16_t(n)));
      saltando_ = pila_.last().saltoUnicode;
    }
  }

  void byte(char c) {
    if (saltando_ > 0) {
      --saltando_;
      return;
    }
    if (!pila_.last().oculto) bytes_ += c;
  }

  void texto(const QString& t) {
    saltando_ = 0;
    if (pila_.last().oculto) return;
    volcar();
    texto_ += t;
  }

  // Bytes wait here until a character of another kind comes, so a run of
  // "\'hh" escapes is read as one piece of the code page.
  void volcar() {
    if (bytes_.isEmpty()) return;
    texto_ += zbt::text::fromWindows1252(bytes_);
    bytes_.clear();
  }

  // Held by reference: the array must outlive the reader.
  const QByteArray& rtf_;
  qsizetype i_ = 0;
  QList<Grupo> pila_;
  bool inicioGrupo_ = false;
  int saltando_ = 0;
  QByteArray bytes_;
  QString texto_;
};

}  // namespace

bool EsRTF(const QByteArray& bytes) { return bytes.startsWith("{\\rtf"); }

QString TextoDeRTF(const QByteArray& rtf) { return LectorRTF(rtf).leer(); }
