#pragma once
// The program's own mark, drawn rather than shipped as a picture file.
#include <QPixmap>

QPixmap LogoPrograma(int lado);
