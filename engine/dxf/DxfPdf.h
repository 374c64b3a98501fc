#pragma once

#include "dxf/DxfView.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

class DxfScene;

struct DxfPdfJob {
    QString drawing;
    QString output;
    QString layout;        // tab name; empty: the model
    double scale = 0;      // mm per drawing unit; 0: fit the tab onto the page
    double margin = 0;     // mm
    QString paper = QStringLiteral("A4");
    bool landscape = false;
};

// Reads the arguments after --dxf-pdf; false with a message for bad usage.
bool parseDxfPdfArguments(const QStringList& args, DxfPdfJob& job, QString& error);

// The page setup that prints box (drawing units) whole and centred on the
// printable area of paper.
DxfPageSetup dxfFitPageSetup(const DxfBox& box, const DxfPaper& paper, double margin);

// Prints one tab of scene to a PDF file through the printing path of the
// editor window. False with a message when the file cannot be written.
bool dxfWritePdf(const DxfScene& scene, int tab, const DxfPdfJob& job, QString& error);

// lettrax --dxf-pdf DRAWING.dxf OUT.pdf [--layout NAME] [--scale MM_PER_UNIT]
// [--margin MM] [--paper A4|A3|…] [--landscape]. Needs a GUI application
// (fonts); 0 done, 1 failure, 2 bad usage.
int runDxfPdf(const QStringList& args, QTextStream& out, QTextStream& err);
