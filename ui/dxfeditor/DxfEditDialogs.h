#pragma once

#include "dxfedit/DxfEditOps.h"

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

// "Rotationswinkel eingeben": the clockwise rotation in degrees.
class DxfRotationDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfRotationDialog(QWidget* parent = nullptr);
    QDoubleSpinBox* angle = nullptr;
};

// "Skalierungsfaktor eingeben": the scale in percent.
class DxfScaleDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfScaleDialog(QWidget* parent = nullptr);
    QDoubleSpinBox* percent = nullptr;
};

// "Array erstellen".
class DxfArrayDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfArrayDialog(QWidget* parent = nullptr);
    DxfArraySpec grid() const;
    QSpinBox* columns = nullptr;
    QSpinBox* rows = nullptr;
    QDoubleSpinBox* columnSpacing = nullptr;
    QDoubleSpinBox* rowSpacing = nullptr;
    QDoubleSpinBox* rotation = nullptr;
};

// "Vieleck": the corner count of the polygon tool.
class DxfPolygonDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfPolygonDialog(QWidget* parent = nullptr);
    QSpinBox* corners = nullptr;
};

// "Text hinzufügen": the text of the text and dimension tools and of a
// text being changed.
class DxfTextDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfTextDialog(QWidget* parent = nullptr);
    void setText(const QStringList& lines, double height);
    QStringList lines() const;
    QPlainTextEdit* memo = nullptr;
    QDoubleSpinBox* height = nullptr;
    QLineEdit* angle = nullptr;
};
