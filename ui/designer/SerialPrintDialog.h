#pragma once

#include "designer/SerialOutput.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct AppContext;

// "Seriendruck": the data file whose rows fill the objects' fields, the
// folder the files go to, how they are named and whether they are DXF
// drawings or G-code programs. Shows the fields of the chosen file.
class SerialPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit SerialPrintDialog(AppContext& context, QWidget* parent = nullptr);

    QString dataFile() const;
    QString folder() const;
    QString namePattern() const;
    designer::SerialFormat format() const;

    QLineEdit* dataEdit = nullptr;
    QPushButton* dataBrowseButton = nullptr;
    QLineEdit* folderEdit = nullptr;
    QPushButton* folderBrowseButton = nullptr;
    QLineEdit* namesEdit = nullptr;
    QRadioButton* dxfRadio = nullptr;
    QRadioButton* gcodeRadio = nullptr;
    QLabel* fieldsLabel = nullptr;

protected:
    // The file dialogs; tests answer them.
    virtual QString chooseDataFile();
    virtual QString chooseFolder();

private:
    void showFields();
    void formatChanged();

    AppContext& context_;
};
