#pragma once

#include <QRect>
#include <QSize>

// The choices of the picture print dialog "Bild drucken...".
struct PicturePrintOptions {
    bool fullPage = true;      // "Seite voll nutzen"; else "Benutzerdefiniert"
    int widthPercent = 50;     // "Breite in %:" 1…100
    int heightPercent = 50;    // "Höhe in %:" 1…100
    bool keepAspect = true;    // "Seitenverhältnis beibehalten"
    bool centred = false;      // "Zentrierte Ausgabe"
};

// Where on a page of pageSize device pixels the picture is stretched to.
// An empty picture or page gives an empty rectangle.
QRect picturePrintRect(QSize picture, QSize page, const PicturePrintOptions& options);
