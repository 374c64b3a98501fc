/*
 * Draws text in the built-in stroke font into a scrollable preview and writes the same text as
 * DXF. Editing the text or changing the line spacing only schedules a repaint of the preview box.
 * Each repaint calls paintPreview, which builds the polylines again from the current lines and
 * spacing. The save button asks for a file name through an injected or a local default
 * FileDialogs, remembers the output folder and calls savefileas2 with the page's outdivisor.
 */
#include "ui/singleline/BuiltInFontPage.h"

#include "outline/TrueTypeText.h"
#include "singleline/BuiltInFontDxf.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/singleline/FileDialogs.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/StartFolders.h"
#include "ui/widgets/TranslateAll.h"
#include "ui/widgets/TrueTypePreviewBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <limits>

namespace {

// Preview pixels per table unit (30 units to the em at 100 pixels).
constexpr double kPreviewScale = 100.0 / 30.0;

} // namespace

BuiltInFontPage::BuiltInFontPage(AppContext& context, QWidget* parent) : QWidget(parent), context_(context)
{
    setObjectName(QStringLiteral("TabSheet4"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel4"));
    textBox = new QPlainTextEdit(panel);
    textBox->setObjectName(QStringLiteral("Memo1"));
    textBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    keepUntranslated(textBox);
    lineSpacingSpin = new QSpinBox(panel);
    lineSpacingSpin->setObjectName(QStringLiteral("LineSpaceEd"));
    // The spin box accepts the whole int range, negative values included, so only the font code
    // limits the line step.
    lineSpacingSpin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    lineSpacingSpin->setValue(singleline::kBuiltInLineStep);
    saveDxfButton = new QPushButton(QStringLiteral("Als DXF speichern..."), panel);
    saveDxfButton->setObjectName(QStringLiteral("SaveBuiltInAsDxf"));

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Schriftzug:"), panel), 0, 0, 1, 2);
    grid->addWidget(textBox, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Zeilenabstand:"), panel), 2, 0);
    grid->addWidget(lineSpacingSpin, 2, 1);
    grid->addWidget(saveDxfButton, 3, 0, 1, 2);
    grid->setRowStretch(4, 1);
    panel->setMaximumWidth(360);

    previewPaintBox = new TrueTypePreviewBox(this);
    previewPaintBox->setObjectName(QStringLiteral("PaintBox2"));
    // The preview box calls back into paintPreview whenever it repaints, and the image is drawn
    // again in full each time.
    previewPaintBox->setPainter([this](QImage& image) { paintPreview(image); });
    previewFrame_ = new PreviewFrame(previewPaintBox, PanSettings{10, 40, 0, 0, true}, this);
    previewFrame_->horizontalBar()->setObjectName(QStringLiteral("ScrollBar7"));
    previewFrame_->verticalBar()->setObjectName(QStringLiteral("ScrollBar8"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(panel);
    layout->addWidget(previewFrame_, 1);

    // qOverload<> picks the no-argument update(), because QWidget::update is overloaded.
    connect(textBox, &QPlainTextEdit::textChanged, previewPaintBox, qOverload<>(&QWidget::update));
    connect(lineSpacingSpin, &QSpinBox::valueChanged, previewPaintBox, qOverload<>(&QWidget::update));
    connect(saveDxfButton, &QPushButton::clicked, this, &BuiltInFontPage::SaveAsDxfClick);
}

BuiltInFontPage::~BuiltInFontPage() = default;

QStringList BuiltInFontPage::textLines() const { return outline::textLines(textBox->toPlainText()); }

bool BuiltInFontPage::savefileas2(const QString& fileName)
{
    // The user is told about the failure here, so callers only need the returned bool.
    if (!singleline::savefileas2(fileName, textLines(), lineSpacingSpin->value(), outdivisor_)) {
        context_.ask().error(this, QString(), MainMessage(context_.texts, 8));
        return false;
    }
    return true;
}

void BuiltInFontPage::SaveAsDxfClick()
{
    FileDialogs standard;
    // Uses the injected dialogs when they are set; otherwise it uses a FileDialogs that lives only
    // for this call.
    FileDialogs& dialogs = dialogs_ ? *dialogs_ : standard;
    const QString fileName = dialogs.saveFileName(this, startfolders::folder(context_, startfolders::Kind::Output),
                                                  context_.texts.Translate(u"DXF-Dateien (*.dxf)"),
                                                  QStringLiteral("DXF"));
    // An empty name means the dialog was cancelled: no folder is remembered and nothing is
    // written.
    if (fileName.isEmpty())
        return;
    // The folder is remembered before writing, so it is kept even when the write fails.
    startfolders::remember(context_, startfolders::Kind::Output, fileName);
    savefileas2(fileName);
}

void BuiltInFontPage::paintPreview(QImage& image)
{
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QPen(Qt::black, 1));
    const PreviewPanner& panner = previewFrame_->panner();
    // The first baseline one em below the top; y up in the table.
    const double x0 = -panner.scrollX();
    const double y0 = 100.0 - panner.scrollY();
    // The image plus a 10-pixel margin on each side; a segment is drawn when at least one of its
    // ends falls inside.
    const QRectF area(-10, -10, image.width() + 20, image.height() + 20);
    for (const auto& polyline : singleline::builtInFontPolylines(textLines(), lineSpacingSpin->value())) {
        // Each segment joins point i-1 and point i, so a polyline with fewer than two points draws
        // nothing.
        for (std::size_t i = 1; i < polyline.size(); ++i) {
            // With no scrolling, table point (30, 0) lands at pixel (100, 100) and table point (0,
            // 30) at (0, 0): x is 0 + 30 * 100/30, and y is 100 - 30 * 100/30.
            const QPointF a(x0 + polyline[i - 1].x * kPreviewScale, y0 - polyline[i - 1].y * kPreviewScale);
            const QPointF b(x0 + polyline[i].x * kPreviewScale, y0 - polyline[i].y * kPreviewScale);
            if (area.contains(a) || area.contains(b))
                painter.drawLine(a, b);
        }
    }
}
