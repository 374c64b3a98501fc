#pragma once

#include "backplot/PicturePrint.h"

#include <QDialog>

struct AppContext;
class QCheckBox;
class QPrinter;
class QRadioButton;
class QSpinBox;

// "Bild drucken...": how a picture is placed on the page.
class PicturePrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit PicturePrintDialog(AppContext& context, QWidget* parent = nullptr);

    PicturePrintOptions options() const;
    void setOptions(const PicturePrintOptions& options);

    QRadioButton* fullPage() const { return full_; }
    QRadioButton* custom() const { return custom_; }
    QSpinBox* widthPercent() const { return width_; }
    QSpinBox* heightPercent() const { return height_; }
    QCheckBox* keepAspect() const { return aspect_; }
    QCheckBox* centred() const { return centred_; }

private:
    void enableSizes();

    QRadioButton* full_;
    QRadioButton* custom_;
    QSpinBox* width_;
    QSpinBox* height_;
    QCheckBox* aspect_;
    QCheckBox* centred_;
};

// Prints picture as one page job titled title, placed as options say. False
// when the printer could not start.
bool printPicture(const QImage& picture, QPrinter& printer, const PicturePrintOptions& options,
                  const QString& title);
