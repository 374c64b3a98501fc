#pragma once

#include "designer/DesignerObject.h"

// A designer object of a kind (0 TrueType, 1 single-line) with its baseline
// start at (x, y) in hundredths of a drawing unit, y down.
inline designer::DesignerObject placedObject(int kind, const char* font, const char* text, double height, double x,
                                             double y)
{
    designer::DesignerObject o;
    o.kind = kind;
    o.fontname = QString::fromUtf8(font);
    o.text = QString::fromUtf8(text);
    o.fontheight = height;
    o.x = x;
    o.y = y;
    return o;
}
