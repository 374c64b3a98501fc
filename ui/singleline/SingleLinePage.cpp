#include "ui/singleline/SingleLinePage.h"

#include "singleline/SingleLineOutput.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/FormSettings.h"
#include "ui/frame/PreviewFrame.h"
#include "ui/frame/TranslateAll.h"
#include "ui/singleline/BuiltInFontPage.h"
#include "ui/singleline/SingleLineFonts.h"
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
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <limits>

using outline::Alignment;
using singleline::findOffered;

namespace {

constexpr const char* kSubdivisionItems[] = {"1", "2", "4", "8", "16", "32", "64", "128", "256", "512"};
constexpr int kDefaultSubdivision = 3;

// Four text lines, aligned as the button aligns the text.
QIcon alignmentIcon(Alignment alignment)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::black, 1));
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = alignment == Alignment::Left ? 2 : alignment == Alignment::Right ? 14 - w : 8 - w / 2;
        painter.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
    }
    return QIcon(pixmap);
}

QToolButton* alignmentButton(QWidget* parent, const char* name, const char* hint, Alignment alignment)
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

QLabel* label(QWidget* parent, const char* caption) { return new QLabel(QString::fromUtf8(caption), parent); }

} // namespace

SingleLinePage::SingleLinePage(AppContext& context, QWidget* parent)
    : QWidget(parent), context_(context), fonts_(new SingleLineFonts(context, this))
{
    setObjectName(QStringLiteral("TabSheet2"));

    PaintBox5 = new TrueTypePreviewBox(this);
    PaintBox5->setObjectName(QStringLiteral("PaintBox5"));
    PaintBox5->setPainter([this](QImage& image) { paintPreview(image); });
    previewFrame_ = new PreviewFrame(PaintBox5, PanSettings{10, 40, 0, -100, true}, this);
    previewFrame_->setObjectName(QStringLiteral("ScrollBox2"));
    previewFrame_->horizontalBar()->setObjectName(QStringLiteral("ScrollBar3"));
    previewFrame_->verticalBar()->setObjectName(QStringLiteral("ScrollBar4"));

    auto* body = new QHBoxLayout;
    body->addWidget(buildControls());
    body->addWidget(previewFrame_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildToolBar());
    layout->addLayout(body, 1);

    connectControls();

    // Put into its tab by the main window; until then a hidden child.
    builtInFontPage_ = new BuiltInFontPage(context_, this);
    builtInFontPage_->hide();
}

SingleLinePage::~SingleLinePage() = default;

BuiltInFontPage* SingleLinePage::builtInFontPage() const { return builtInFontPage_; }

QWidget* SingleLinePage::buildToolBar()
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar2"));
    LeftMidLine = alignmentButton(bar, "LeftMidLine", "Linksbündig", Alignment::Left);
    ZentrMidLine = alignmentButton(bar, "ZentrMidLine", "Zentriert", Alignment::Centre);
    RightMidLine = alignmentButton(bar, "RightMidLine", "Rechtsbündig", Alignment::Right);
    alignment_ = new QButtonGroup(this);
    alignment_->setExclusive(true);
    alignment_->addButton(LeftMidLine, int(Alignment::Left));
    alignment_->addButton(ZentrMidLine, int(Alignment::Centre));
    alignment_->addButton(RightMidLine, int(Alignment::Right));
    LeftMidLine->setChecked(true);

    SaveAsDXFtheMLF = pushButton(bar, "SaveAsDXFtheMLF", "Als DXF speichern...");
    SaveMidLineAsGCode = pushButton(bar, "SaveMidLineAsGCode", "G-Code und Backplot...");
    ESSICodeMidLineBtn = pushButton(bar, "ESSICodeMidLineBtn", "Als ESSI Code speichern...");
    SaveAsSplineDXF = pushButton(bar, "SaveAsSplineDXF", "Als DXF mit Splines speichern...");
    // The writers connect and enable their buttons.
    for (QPushButton* button : {SaveAsDXFtheMLF, SaveMidLineAsGCode, ESSICodeMidLineBtn, SaveAsSplineDXF})
        button->setEnabled(false);

    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{LeftMidLine, ZentrMidLine, RightMidLine})
        layout->addWidget(w);
    layout->addSpacing(12);
    for (QWidget* w :
         std::initializer_list<QWidget*>{SaveAsDXFtheMLF, SaveMidLineAsGCode, ESSICodeMidLineBtn, SaveAsSplineDXF})
        layout->addWidget(w);
    layout->addStretch();
    return bar;
}

QWidget* SingleLinePage::buildControls()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel2"));
    constexpr int kUnbounded = std::numeric_limits<int>::max();

    Memo4 = new QPlainTextEdit(panel);
    Memo4->setObjectName(QStringLiteral("Memo4"));
    Memo4->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo4->setMinimumHeight(90);
    keepUntranslated(Memo4);

    FontOpenCombo = new QComboBox(panel);
    FontOpenCombo->setObjectName(QStringLiteral("FontOpenCombo"));
    keepUntranslated(FontOpenCombo);
    OpenFontNow = pushButton(panel, "OpenFontNow", "Schriftart laden...");

    Anzlinien2 = new QComboBox(panel);
    Anzlinien2->setObjectName(QStringLiteral("Anzlinien2"));
    for (const char* item : kSubdivisionItems)
        Anzlinien2->addItem(QString::fromLatin1(item));
    Anzlinien2->setCurrentIndex(kDefaultSubdivision);
    keepUntranslated(Anzlinien2);

    zeilened = spinEdit(panel, "zeilened", -kUnbounded, kUnbounded, 10, 90);
    CharSpace2Ed = spinEdit(panel, "CharSpace2Ed", -kUnbounded, kUnbounded, 1, 0);
    schirmres3 = spinEdit(panel, "schirmres3", 10, 10000, 50, 100);
    starked = spinEdit(panel, "starked", 1, 100, 1, 1);
    ausgaberes2 = spinEdit(panel, "ausgaberes2", 100, 32000, 100, 1000);
    KreisBtn2 = pushButton(panel, "KreisBtn2", "Kreisförmig...");
    FontHeight2Ed = new QDoubleSpinBox(panel);
    FontHeight2Ed->setObjectName(QStringLiteral("FontHeight2Ed"));
    FontHeight2Ed->setDecimals(3);
    FontHeight2Ed->setRange(0.001, 32000);
    FontHeight2Ed->setValue(2);
    FontHeight2Ed->setLocale(QLocale::c());
    arcscheck2 = checkBox(panel, "arcscheck2", "Kreisbögen erzeugen", true);
    CreateLinesForPointsCheck = checkBox(panel, "CreateLinesForPointsCheck",
                                         "Punkte als kurze Linie ausgeben, anstatt Linie ohne Länge", false);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    grid->addWidget(label(panel, "Schriftzug:"), row++, 0, 1, 3);
    grid->addWidget(Memo4, row++, 0, 1, 3);
    grid->addWidget(label(panel, "Schriftart:"), row, 0);
    grid->addWidget(FontOpenCombo, row++, 1, 1, 2);
    grid->addWidget(OpenFontNow, row++, 1, 1, 2);
    grid->addWidget(label(panel, "Spline Kurven teilen in"), row, 0);
    grid->addWidget(Anzlinien2, row, 1);
    grid->addWidget(label(panel, "Linien/Kreisbögen"), row++, 2);
    const std::pair<const char*, QWidget*> numbers[] = {
        {"Zeilenabstand:", zeilened},
        {"Zeichenabstand:", CharSpace2Ed},
        {"Bildschirm Schriftauflösung:", schirmres3},
        {"Strichstärke Bildschirm:", starked},
        {"Ausgabe Schriftauflösung:", ausgaberes2},
        {"Schrifthöhe in der DXF Datei:", FontHeight2Ed},
    };
    for (const auto& [caption, edit] : numbers) {
        grid->addWidget(label(panel, caption), row, 0);
        grid->addWidget(edit, row++, 1, 1, 2);
    }
    grid->addWidget(KreisBtn2, row++, 0, 1, 3);
    grid->addWidget(arcscheck2, row++, 0, 1, 3);
    grid->addWidget(CreateLinesForPointsCheck, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    panel->setMaximumWidth(420);
    return panel;
}

void SingleLinePage::connectControls()
{
    auto repaint = [this] { repaintPreview(); };
    connect(Memo4, &QPlainTextEdit::textChanged, this, repaint);
    connect(arcscheck2, &QCheckBox::toggled, this, repaint);
    connect(alignment_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            repaintPreview();
    });
    for (QSpinBox* edit : {zeilened, CharSpace2Ed, schirmres3, starked})
        connect(edit, &QSpinBox::valueChanged, this, repaint);
    connect(Anzlinien2, &QComboBox::currentIndexChanged, this, repaint);
    connect(FontOpenCombo, &QComboBox::currentIndexChanged, this, &SingleLinePage::FontOpenComboChange);
    connect(OpenFontNow, &QPushButton::clicked, this, &SingleLinePage::OpenFontNowClick);
    connect(KreisBtn2, &QPushButton::clicked, this, &SingleLinePage::openCircleDialog);
    connect(fonts_, &SingleLineFonts::fontChanged, this, repaint);
    connect(fonts_, &SingleLineFonts::fontListChanged, this, [this] {
        fillFontCombo(std::max(findOffered(fonts_->offered(), FontOpenCombo->currentText()), 0));
    });
}

void SingleLinePage::addStoredControls(FormSettings& mainFormSettings)
{
    mainFormSettings.add(QStringLiteral("CreateLinesForPointsCheck.Checked"), CreateLinesForPointsCheck);
    mainFormSettings.add(QStringLiteral("zeilened.Value"), zeilened);
    mainFormSettings.add(QStringLiteral("arcscheck2.Checked"), arcscheck2);
    mainFormSettings.add(QStringLiteral("FontHeight2Ed.Value"), FontHeight2Ed);
    if (builtInFontPage_)
        mainFormSettings.add(QStringLiteral("LineSpaceEd.Value"), builtInFontPage_->LineSpaceEd);
}

void SingleLinePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startUp();
}

void SingleLinePage::startUp()
{
    if (fonts_->started())
        return;
    fillFontCombo(fonts_->startUp());
    repaintPreview();
}

void SingleLinePage::fillFontCombo(int select)
{
    const QSignalBlocker block(FontOpenCombo);
    FontOpenCombo->clear();
    for (const singleline::OfferedFont& font : fonts_->offered())
        FontOpenCombo->addItem(font.name);
    FontOpenCombo->setCurrentIndex(select);
    currentFont_ = FontOpenCombo->currentIndex();
}

void SingleLinePage::FontOpenComboChange(int index)
{
    if (index < 0)
        return;
    if (fonts_->chooseFont(index, this)) {
        currentFont_ = index;
    } else {
        // The store keeps the font it had, and so does the list.
        const QSignalBlocker block(FontOpenCombo);
        FontOpenCombo->setCurrentIndex(currentFont_);
    }
    repaintPreview();
}

bool SingleLinePage::selectFont(const QString& name)
{
    startUp();
    const int index = FontOpenCombo->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    if (index == FontOpenCombo->currentIndex())
        FontOpenComboChange(index);
    else
        FontOpenCombo->setCurrentIndex(index);
    return currentFont_ == index;
}

void SingleLinePage::OpenFontNowClick()
{
    fonts_->OpenBtnClick(this);
    repaintPreview();
}

singleline::SingleLineSettings SingleLinePage::settings() const
{
    singleline::SingleLineSettings s;
    s.alignment = Alignment(std::max(alignment_->checkedId(), 0));
    s.lineSpacing = zeilened->value();
    s.charSpacing = CharSpace2Ed->value();
    s.screenResolution = schirmres3->value();
    s.penWidth = starked->value();
    s.subdivision = std::max(Anzlinien2->currentIndex(), 0);
    s.outputResolution = ausgaberes2->value();
    s.arcs = arcscheck2->isChecked();
    s.linesForPoints = CreateLinesForPointsCheck->isChecked();
    s.fontHeight = FontHeight2Ed->value();
    return s;
}

QStringList SingleLinePage::textLines() const { return outline::textLines(Memo4->toPlainText()); }

void SingleLinePage::appendTextLines(const QStringList& lines)
{
    for (const QString& line : lines)
        Memo4->appendPlainText(line);
}

void SingleLinePage::repaintPreview() { PaintBox5->update(); }

void SingleLinePage::paintPreview(QImage& image)
{
    PreviewPanner& panner = previewFrame_->panner();
    singleline::paintSingleLinePreview(fonts_->store(), settings(), textLines(), image, panner.scrollX(),
                                       panner.scrollY());
}

void SingleLinePage::openCircleDialog()
{
    if (!circleDialog_)
        return;
    circleDialog_->exec();
    repaintPreview();
}
