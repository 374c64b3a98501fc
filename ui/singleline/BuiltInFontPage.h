#pragma once

#include <QWidget>

class FileDialogs;
class PreviewFrame;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class TrueTypePreviewBox;
struct AppContext;

// Page 3 of the main window, "Eingebaute Vektorschriftart" (its tab is
// hidden): text in the built-in stroke font, shown in a preview and written
// straight from the font table as DXF (savefileas2).
class BuiltInFontPage : public QWidget {
    Q_OBJECT
public:
    BuiltInFontPage(AppContext& context, QWidget* parent = nullptr);
    ~BuiltInFontPage() override;

    // The divisor of the DXF (the one in force; 72 until a DXF writer set
    // another).
    void setOutdivisor(double divisor) { outdivisor_ = divisor; }
    double outdivisor() const { return outdivisor_; }
    // The save dialog used; the default shows a real one. Not owned.
    void setFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }

    QStringList textLines() const;
    // savefileas2 with the page's text and line step; tells the user when
    // the file cannot be written.
    bool savefileas2(const QString& fileName);
    void SaveAsDxfClick();

    QPlainTextEdit* textBox = nullptr;
    QSpinBox* lineSpacingSpin = nullptr;
    QPushButton* saveDxfButton = nullptr;
    TrueTypePreviewBox* previewPaintBox = nullptr;

private:
    void paintPreview(QImage& image);

    AppContext& context_;
    PreviewFrame* previewFrame_ = nullptr;
    FileDialogs* dialogs_ = nullptr;
    double outdivisor_ = 72;
};
