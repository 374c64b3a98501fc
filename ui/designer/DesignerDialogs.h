#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
struct AppContext;

// "Text Objekt hinzufügen": text, TrueType face, style and height of a new
// TrueType object.
class AddTextDialog : public QDialog {
    Q_OBJECT
public:
    AddTextDialog(AppContext& context, const QStringList& faces, QWidget* parent = nullptr);

    QLineEdit* Edit1 = nullptr;
    QComboBox* fontCombo = nullptr;
    QCheckBox* boldCheck = nullptr;
    QCheckBox* italicCheck = nullptr;
    QDoubleSpinBox* fontHeightSpin = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// "Single Line Text Object hinzufügen": text, single-line font and height.
class SingleLineTextDialog : public QDialog {
    Q_OBJECT
public:
    SingleLineTextDialog(AppContext& context, QWidget* parent = nullptr);

    // Fills the font list, keeping the previous choice where it is still
    // offered (else the first entry).
    void setFonts(const QStringList& names);

    QLineEdit* Edit1 = nullptr;
    QComboBox* fontCombo = nullptr;
    QDoubleSpinBox* fontHeightSpin = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
