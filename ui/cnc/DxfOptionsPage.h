#pragma once

#include "cncoptions/DxfConversionOptions.h"

#include <QWidget>

class FormSettings;
class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
struct CncWindowOptions;

// The CNC window's page "Optionen für DXF Umwandlung": how a DXF drawing is
// turned into G-code. The page only holds the values; the import reads
// them through options().
class DxfOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit DxfOptionsPage(QWidget* parent = nullptr);

    // What the controls say. The menu item "Absolute Koordinaten für
    // Kreisbögen Mittelpunkte" lives in the window's menu; its check mark
    // is passed in.
    DxfConversionOptions options(bool mainformabsolutecheckchecked) const;
    // Puts every value on the controls (the menu item's value is not the
    // page's and is left out).
    void setOptions(const DxfConversionOptions& options);

    // Every control of the page in the window's stored properties.
    void addStoredControls(FormSettings& stored);

    // The start texts of the eight value fields: the lead-in lengths, safe
    // Z, depth, feed, start position and width. Call it before the stored
    // values are restored: afterwards it would throw away the user's start
    // position and width, which no other file keeps.
    void putStartTexts();

    // Exchange with the window's options file: its five values are
    // "Sicherer Z Abstand:", "Frästiefe:", "Vorschub:", "Länge Anschnitt:"
    // and "Länge Anschnitt Kreis:".
    void takeFileValues(const CncWindowOptions& file);
    void putFileValues(CncWindowOptions& file) const;

    // Controls, named as the program knows them.
    QCheckBox* SetStartPositionCheck = nullptr;
    QDoubleSpinBox* startXSpin = nullptr;
    QDoubleSpinBox* startYSpin = nullptr;
    QRadioButton* SetWidthCheck = nullptr;
    QDoubleSpinBox* widthSpin = nullptr;
    QRadioButton* OvertakeWidthCheck = nullptr;
    QDoubleSpinBox* scaleSpin = nullptr;
    QCheckBox* setDecimalsCheck = nullptr;
    QSpinBox* decimalsSpin = nullptr;
    QCheckBox* zOutputCheck = nullptr;
    QDoubleSpinBox* safeHeightSpin = nullptr;
    QDoubleSpinBox* depthSpin = nullptr;
    QDoubleSpinBox* feedSpin = nullptr;
    QCheckBox* relativeCoordinatesCheck = nullptr;
    QCheckBox* LatheCheck = nullptr;
    QCheckBox* CreateLaserCheck = nullptr;
    QLineEdit* LaserOnEd = nullptr;
    QLineEdit* LaserOffEd = nullptr;
    QCheckBox* DoNotCreateDoubleCoordCheck = nullptr;
    QCheckBox* leadInCheck = nullptr;
    QDoubleSpinBox* leadInLengthSpin = nullptr;
    QDoubleSpinBox* leadInArcLengthSpin = nullptr;
    QCheckBox* InvertXCoordinates = nullptr;
    QCheckBox* DoNotCreateArcs = nullptr;
    QCheckBox* IncludeWaitTimesCheck = nullptr;
    QDoubleSpinBox* waitEveryNthLineSpin = nullptr;
    QDoubleSpinBox* waitTimeSpin = nullptr;
    QPlainTextEdit* InsertBeginEd = nullptr;
    QPlainTextEdit* InsertEndEd = nullptr;

private:
    QWidget* buildPlacement(QWidget* parent);
    QWidget* buildCoordinates(QWidget* parent);
    QWidget* buildDepth(QWidget* parent);
    QWidget* buildLaser(QWidget* parent);
    QWidget* buildLeadIn(QWidget* parent);
    QWidget* buildWaits(QWidget* parent);
    QWidget* buildTexts(QWidget* parent);
};
