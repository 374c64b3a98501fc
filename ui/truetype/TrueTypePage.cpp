#include "ui/truetype/TrueTypePage.h"

#include "platform/font/FontEngine.h"
#include "platform/font/FontResolver.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/FormSettings.h"
#include "ui/frame/PreviewFrame.h"
#include "ui/frame/TranslateAll.h"
#include "ui/truetype/KreisForm.h"
#include "ui/truetype/TrueTypePreviewBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

namespace {

constexpr const char* kSubdivisionItems[] = {"1", "2", "4", "8", "16", "32", "64", "128", "256", "512"};
constexpr int kDefaultSubdivision = 3;

// Four text lines, aligned as the button aligns the text.
QIcon alignmentIcon(outline::Alignment alignment)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = alignment == outline::Alignment::Left    ? 2
                      : alignment == outline::Alignment::Right ? 14 - w
                                                               : 8 - w / 2;
        painter.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
    }
    return QIcon(pixmap);
}

QToolButton* alignmentButton(QWidget* parent, const char* name, const char* hint, outline::Alignment alignment)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(QString::fromUtf8(hint));
    button->setIcon(alignmentIcon(alignment));
    button->setCheckable(true);
    button->setAutoRaise(true);
    return button;
}

QPushButton* pushButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QSpinBox* spinEdit(QWidget* parent, const char* name, int minimum, int maximum, int step, int value)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(minimum, maximum);
    edit->setSingleStep(step);
    edit->setValue(value);
    return edit;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, bool checked)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(checked);
    return box;
}

QLabel* label(QWidget* parent, const char* caption)
{
    return new QLabel(QString::fromUtf8(caption), parent);
}

} // namespace

TrueTypePage::TrueTypePage(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), fonts_(std::make_unique<platform::FontEngine>())
{
    setObjectName(QStringLiteral("TabSheet1"));

    PaintBox1 = new TrueTypePreviewBox(this);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setPainter([this](QImage& image) { paintPreview(image); });
    previewFrame_ = new PreviewFrame(PaintBox1, PanSettings{10, 40, 0, 0, true}, this);
    previewFrame_->setObjectName(QStringLiteral("ScrollBox1"));
    previewFrame_->horizontalBar()->setObjectName(QStringLiteral("ScrollBar5"));
    previewFrame_->verticalBar()->setObjectName(QStringLiteral("ScrollBar6"));

    auto* body = new QHBoxLayout;
    body->addWidget(buildControls());
    body->addWidget(previewFrame_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildToolBar());
    layout->addLayout(body, 1);

    connectRepaints();
}

TrueTypePage::~TrueTypePage() = default;

QWidget* TrueTypePage::buildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    LinksBtn = alignmentButton(bar, "LinksBtn", "Linksbündig", outline::Alignment::Left);
    ZentrBtn = alignmentButton(bar, "ZentrBtn", "Zentriert", outline::Alignment::Centre);
    RightBtn = alignmentButton(bar, "RightBtn", "Rechtsbündig", outline::Alignment::Right);
    alignment_ = new QButtonGroup(this);
    alignment_->setExclusive(true);
    alignment_->addButton(LinksBtn, int(outline::Alignment::Left));
    alignment_->addButton(ZentrBtn, int(outline::Alignment::Centre));
    alignment_->addButton(RightBtn, int(outline::Alignment::Right));
    LinksBtn->setChecked(true);

    SaveASDXF = pushButton(bar, "SaveASDXF", "Als DXF speichern...");
    SaveAsGCodeBtn = pushButton(bar, "SaveAsGCodeBtn", "G-Code und Backplot...");
    SaveOutlineAsDXFWithSplines = pushButton(bar, "SaveOutlineAsDXFWithSplines", "Als DXF mit Splines speichern...");
    ESSI1Btn = pushButton(bar, "ESSI1Btn", "Als ESSI Code speichern...");
    Save3DBtn = pushButton(bar, "Save3DBtn", "3D Gravur 45°...");
    // The writers connect and enable their buttons.
    for (QPushButton* button : {SaveASDXF, SaveAsGCodeBtn, SaveOutlineAsDXFWithSplines, ESSI1Btn, Save3DBtn})
        button->setEnabled(false);

    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{LinksBtn, ZentrBtn, RightBtn})
        layout->addWidget(w);
    layout->addSpacing(12);
    for (QWidget* w : std::initializer_list<QWidget*>{SaveASDXF, SaveAsGCodeBtn, SaveOutlineAsDXFWithSplines, ESSI1Btn,
                                                      Save3DBtn})
        layout->addWidget(w);
    layout->addStretch();
    return bar;
}

QWidget* TrueTypePage::buildControls()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    constexpr int kUnbounded = std::numeric_limits<int>::max();

    fettcheck = checkBox(panel, "fettcheck", "Fett", false);
    kursivcheck = checkBox(panel, "kursivcheck", "Kursiv", false);

    Memo2 = new QPlainTextEdit(panel);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setMinimumHeight(90);
    keepUntranslated(Memo2);

    FontBox = new QComboBox(panel);
    FontBox->setObjectName(QStringLiteral("FontBox"));
    FontBox->setEditable(true);
    FontBox->setInsertPolicy(QComboBox::NoInsert);
    FontBox->addItems(platform::scalableFontFamilies());
    keepUntranslated(FontBox);
    // "Arial" even where no face of that name is installed: the font engine
    // finds its metric-compatible stand-in.
    const int arial = FontBox->findText(QStringLiteral("Arial"));
    if (arial >= 0)
        FontBox->setCurrentIndex(arial);
    else
        FontBox->setEditText(QStringLiteral("Arial"));

    Anzlinien = new QComboBox(panel);
    Anzlinien->setObjectName(QStringLiteral("Anzlinien"));
    for (const char* item : kSubdivisionItems)
        Anzlinien->addItem(QString::fromLatin1(item));
    Anzlinien->setCurrentIndex(kDefaultSubdivision);
    keepUntranslated(Anzlinien);

    LineSpEd = spinEdit(panel, "LineSpEd", -kUnbounded, kUnbounded, 10, 100);
    CharSpaceEd = spinEdit(panel, "CharSpaceEd", -kUnbounded, kUnbounded, 1, 0);
    schirmres = spinEdit(panel, "schirmres", 10, 10000, 50, 100);
    ausgaberes = spinEdit(panel, "ausgaberes", 100, 32000, 100, 1000);
    KreisBtn = pushButton(panel, "KreisBtn", "Kreisförmig...");
    FilleveryxthlineEd = spinEdit(panel, "FilleveryxthlineEd", 1, 1000, 1, 1);
    FontHeight1Ed = new QDoubleSpinBox(panel);
    FontHeight1Ed->setObjectName(QStringLiteral("FontHeight1Ed"));
    FontHeight1Ed->setDecimals(3);
    FontHeight1Ed->setRange(0.001, 32000);
    FontHeight1Ed->setValue(2);
    FontHeight1Ed->setLocale(QLocale::c());
    arcscheck = checkBox(panel, "arcscheck", "Kreisbögen erzeugen", true);
    AusfraesenCheck = checkBox(panel, "AusfraesenCheck", "Buchstaben mit Linien füllen (komplett ausfräsen)", false);
    WriteRightToLeftCheck = checkBox(panel, "WriteRightToLeftCheck", "Von Rechts nach Links schreiben", false);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    auto* style = new QHBoxLayout;
    style->addWidget(fettcheck);
    style->addWidget(kursivcheck);
    style->addStretch();
    grid->addLayout(style, row++, 0, 1, 3);
    grid->addWidget(label(panel, "Schriftzug:"), row++, 0, 1, 3);
    grid->addWidget(Memo2, row++, 0, 1, 3);
    grid->addWidget(label(panel, "Schriftart:"), row, 0);
    grid->addWidget(FontBox, row++, 1, 1, 2);
    grid->addWidget(label(panel, "Spline Kurven teilen in"), row, 0);
    grid->addWidget(Anzlinien, row, 1);
    grid->addWidget(label(panel, "Linien/Kreisbögen"), row++, 2);
    const std::pair<const char*, QWidget*> numbers[] = {
        {"Zeilenabstand:", LineSpEd},
        {"Zeichenabstand:", CharSpaceEd},
        {"Bildschirm Schriftauflösung:", schirmres},
        {"Ausgabe Schriftauflösung:", ausgaberes},
    };
    for (const auto& [caption, edit] : numbers) {
        grid->addWidget(label(panel, caption), row, 0);
        grid->addWidget(edit, row++, 1, 1, 2);
    }
    grid->addWidget(KreisBtn, row++, 0, 1, 3);
    grid->addWidget(label(panel, "Fülle nur jede x. Zeile:"), row, 0);
    grid->addWidget(FilleveryxthlineEd, row++, 1, 1, 2);
    grid->addWidget(label(panel, "Schrifthöhe in der DXF Datei:"), row, 0);
    grid->addWidget(FontHeight1Ed, row++, 1, 1, 2);
    grid->addWidget(arcscheck, row++, 0, 1, 3);
    grid->addWidget(AusfraesenCheck, row++, 0, 1, 3);
    grid->addWidget(WriteRightToLeftCheck, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    panel->setMaximumWidth(420);
    return panel;
}

void TrueTypePage::connectRepaints()
{
    auto repaint = [this] { repaintPreview(); };
    connect(Memo2, &QPlainTextEdit::textChanged, this, repaint);
    connect(FontBox, &QComboBox::currentTextChanged, this, repaint);
    for (QCheckBox* box : {fettcheck, kursivcheck, arcscheck, AusfraesenCheck, WriteRightToLeftCheck})
        connect(box, &QCheckBox::toggled, this, repaint);
    connect(alignment_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            repaintPreview();
    });
    for (QSpinBox* edit : {LineSpEd, CharSpaceEd, schirmres, FilleveryxthlineEd})
        connect(edit, &QSpinBox::valueChanged, this, repaint);
    connect(Anzlinien, &QComboBox::currentIndexChanged, this, repaint);
    // The two options exclude each other.
    connect(arcscheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            AusfraesenCheck->setChecked(false);
    });
    connect(AusfraesenCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            arcscheck->setChecked(false);
    });
    connect(KreisBtn, &QPushButton::clicked, this, &TrueTypePage::openCircleDialog);
}

void TrueTypePage::addStoredControls(FormSettings& mainFormSettings)
{
    mainFormSettings.add(QStringLiteral("arcscheck.Checked"), arcscheck);
    mainFormSettings.add(QStringLiteral("FontHeight1Ed.Value"), FontHeight1Ed);
}

outline::TrueTypeSettings TrueTypePage::settings() const
{
    outline::TrueTypeSettings s;
    s.fontName = FontBox->currentText();
    s.bold = fettcheck->isChecked();
    s.italic = kursivcheck->isChecked();
    s.alignment = outline::Alignment(std::max(alignment_->checkedId(), 0));
    s.subdivision = std::max(Anzlinien->currentIndex(), 0);
    s.lineSpacing = LineSpEd->value();
    s.charSpacing = CharSpaceEd->value();
    s.screenResolution = schirmres->value();
    s.outputResolution = ausgaberes->value();
    s.fillStep = FilleveryxthlineEd->value();
    s.fontHeight = FontHeight1Ed->value();
    s.arcs = arcscheck->isChecked();
    s.fill = AusfraesenCheck->isChecked();
    s.rightToLeft = WriteRightToLeftCheck->isChecked();
    return s;
}

QStringList TrueTypePage::textLines() const { return outline::textLines(Memo2->toPlainText()); }

void TrueTypePage::repaintPreview() { PaintBox1->update(); }

void TrueTypePage::paintPreview(QImage& image)
{
    PreviewPanner& panner = previewFrame_->panner();
    outline::paintTrueTypePreview(*fonts_, settings(), textLines(), image, panner.scrollX(), panner.scrollY());
}

void TrueTypePage::setCircleDialog(KreisForm* dialog)
{
    if (circleDialog_)
        disconnect(circleDialog_, nullptr, this, nullptr);
    circleDialog_ = dialog;
    if (dialog)
        connect(dialog, &QDialog::finished, this, &TrueTypePage::repaintPreview);
}

void TrueTypePage::openCircleDialog()
{
    if (circleDialog_)
        circleDialog_->exec();
}
