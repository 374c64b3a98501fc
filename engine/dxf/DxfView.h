#pragma once

#include "dxf/DxfScene.h"

// The editor's view of the drawing: zoom in percent (pixels per 100 drawing
// units) and the two scroll positions H and V in 1/100 pixel.
struct DxfView {
    static constexpr double kMinZoom = 5;
    static constexpr double kMaxZoom = 1000000;
    static constexpr int kScrollRange = 100000000;
    static constexpr int kSmallStep = 2000;
    static constexpr int kLargeStep = 10000;
    static constexpr double kZoomStep = 1.2;

    double zoom = 100;
    int h = -2000;  // horizontal scroll
    int v = 2000;   // vertical scroll
    int width = 1;  // paint box in pixels
    int height = 1;

    double toScreenX(double x) const { return zoom * x / 100 - h / 100.0; }
    double toScreenY(double y) const { return (height - 1) - zoom * y / 100 - v / 100.0; }
    // The same map with its divisions taken out, for the many points of a
    // repaint; it may differ from the above in the last bit.
    struct ScreenMap {
        double scale, left, top;
        double x(double drawingX) const { return scale * drawingX - left; }
        double y(double drawingY) const { return top - scale * drawingY; }
    };
    ScreenMap screenMap() const { return {zoom / 100, h / 100.0, (height - 1) - v / 100.0}; }
    double toDrawingX(double sx) const { return (h / 100.0 + sx) * 100 / zoom; }
    double toDrawingY(double sy) const { return (height - 1 - (v / 100.0 + sy)) * 100 / zoom; }

    static double clampZoom(double z);
    static int clampScroll(double s);
    // Sets the zoom and keeps the drawing point under screen point (sx, sy).
    void zoomAbout(double newZoom, double sx, double sy);
    void zoomInAtCentre() { zoomAbout(zoom * kZoomStep, width / 2.0, height / 2.0); }
    void zoomOutAtCentre() { zoomAbout(zoom / kZoomStep, width / 2.0, height / 2.0); }
    // Fits box (drawing units; coordinates rounded to whole units; an empty
    // box counts as (0, 0)–(10, 10)) into the paint box.
    void fit(DxfBox box);
};

// Page setup of the printed sheet.
struct DxfPageSetup {
    double mm = 1;       // paper millimetres …
    double units = 1;    // … for this many drawing units
    double xoffset = 0;  // mm, origin from the printable area's corner
    double yoffset = 0;
    double margin = 0;   // mm, on all four sides
    double scale() const { return units > 0 ? mm / units : 1; } // mm per drawing unit
};

// The printer's page: size in device pixels and resolution.
struct DxfPaper {
    double width = 0, height = 0; // pixels
    double dpi = 600;
    double widthMm() const;
    double heightMm() const;
};

// The sheet and its printable area in drawing coordinates.
struct DxfPageRects {
    DxfBox sheet;
    DxfBox printable;
};
DxfPageRects dxfPageRects(const DxfPageSetup& setup, const DxfPaper& paper);
// Zoom to fit on a layout tab: the box widened to hold the printable page.
DxfBox dxfWidenToPage(DxfBox box, const DxfPageSetup& setup, const DxfPaper& paper);

// The view that prints the drawing on paper: one drawing unit is
// setup.scale() millimetres, the origin margin + offset from the page's
// lower left corner.
DxfView dxfPrintView(const DxfPageSetup& setup, const DxfPaper& paper);
