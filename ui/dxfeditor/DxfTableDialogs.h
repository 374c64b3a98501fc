#pragma once

#include "dxf/DxfModel.h"
#include "dxf/DxfTables.h"
#include "dxf/DxfViewports.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class TextTable;

namespace dxfeditor {
// "Rot" … "Hellgrau": colour numbers 1 … 9.
const QStringList& colourNames();
// "0.00 mm" … "2.11 mm" after the first entry of a line-weight box.
QStringList lineWeightTexts();
// The line-type names a layer can take (all but "ByLayer" and "ByBlock").
QStringList layerLineTypes(const std::vector<TLineType>& types);
} // namespace dxfeditor

// "Ebenen": the layers with colour, visibility, lock, line type and weight;
// the buttons change the selected row, closing writes the rows back.
class DxfLayerDialog : public QDialog {
    Q_OBJECT
public:
    DxfLayerDialog(TextTable& texts, QWidget* parent = nullptr);

    void setLayers(const std::vector<TLayer>& layers, const std::vector<TLineType>& types);
    // Each row as the dialog leaves it.
    std::vector<DxfLayerRow> rows() const;
    // "Neue Ebene..." was pressed.
    bool newLayerRequested() const { return newLayer_; }

    QTreeWidget* list = nullptr;
    QComboBox* colourBox = nullptr;
    QComboBox* lineTypeBox = nullptr;
    QComboBox* weightBox = nullptr;

private:
    void setColumn(int column, const QString& text);

    TextTable& texts_;
    std::vector<TLayer> layers_;
    bool newLayer_ = false;
};

// "Neue Ebene hinzufügen".
class DxfNewLayerDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfNewLayerDialog(QWidget* parent = nullptr);
    void prepare(const std::vector<TLineType>& types);

    QString name() const;
    QString lineType() const;
    int colour() const;     // 1 … 9
    int lineWeight() const; // −3 for "Standard"

    QLineEdit* nameEd = nullptr;
    QComboBox* lineTypeBox = nullptr;
    QComboBox* colourBox = nullptr;
    QComboBox* weightBox = nullptr;
};

// "Linienstil hinzufügen".
class DxfLineTypeDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfLineTypeDialog(QWidget* parent = nullptr);
    void prepare();

    QString name() const;
    QString description() const;
    QStringList pattern() const;

    QLineEdit* nameEd = nullptr;
    QLineEdit* descriptionEd = nullptr;
    QPlainTextEdit* patternMemo = nullptr;
};

// "Viewport konfigurieren".
class DxfViewportDialog : public QDialog {
    Q_OBJECT
public:
    explicit DxfViewportDialog(QWidget* parent = nullptr);
    void setFields(const DxfViewportFields& f);
    DxfViewportFields fields() const;

    QDoubleSpinBox* widthSpin = nullptr;
    QDoubleSpinBox* heightSpin = nullptr;
    QDoubleSpinBox* centreXSpin = nullptr;
    QDoubleSpinBox* centreYSpin = nullptr;
    QDoubleSpinBox* contentXSpin = nullptr;
    QDoubleSpinBox* contentYSpin = nullptr;
    QDoubleSpinBox* contentHeightSpin = nullptr;
};
