#include "ui/truetype/TrueTypePage.h"

#include "platform/font/FontEngine.h"
#include "platform/font/FontResolver.h"
#include "ui/textpage/KreisForm.h"
#include "ui/textpage/PageControls.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/TranslateAll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace textpage;

TrueTypePage::TrueTypePage(AppContext& context, QWidget* parent)
    : TextPage("TabSheet1", {"PaintBox1", "ScrollBox1", "ScrollBar5", "ScrollBar6"}, PanSettings{10, 40, 0, 0, true},
               parent),
      context_(context), fonts_(std::make_unique<platform::FontEngine>())
{
    PaintBox1 = previewBox();
    QWidget* controls = buildControls();
    assemble(buildToolBar(), controls);

    connectRepaints();
}

TrueTypePage::~TrueTypePage() = default;

QWidget* TrueTypePage::buildToolBar()
{
    return TextPage::buildToolBar("ToolBar1",
                                  {{{&LinksBtn, "LinksBtn"}, {&ZentrBtn, "ZentrBtn"}, {&RightBtn, "RightBtn"}}},
                                  {{&SaveASDXF, "SaveASDXF", "Als DXF speichern..."},
                                   {&SaveAsGCodeBtn, "SaveAsGCodeBtn", "G-Code und Backplot..."},
                                   {&SaveOutlineAsDXFWithSplines, "SaveOutlineAsDXFWithSplines",
                                    "Als DXF mit Splines speichern..."},
                                   {&ESSI1Btn, "ESSI1Btn", "Als ESSI Code speichern..."},
                                   {&Save3DBtn, "Save3DBtn", "3D Gravur 45°..."}});
}

QWidget* TrueTypePage::buildControls()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));

    fettcheck = checkBox(panel, "fettcheck", "Fett", false);
    kursivcheck = checkBox(panel, "kursivcheck", "Kursiv", false);
    text_ = Memo2 = textEdit(panel, "Memo2");

    FontBox = fontChoice(panel, "FontBox");
    subdivision_ = Anzlinien = subdivisionChoice(panel, "Anzlinien");
    LineSpEd = spacingEdit(panel, "LineSpEd", 10, 100);
    CharSpaceEd = spacingEdit(panel, "CharSpaceEd", 1, 0);
    schirmres = spinEdit(panel, "schirmres", 10, 10000, 50, 100);
    ausgaberes = spinEdit(panel, "ausgaberes", 100, 32000, 100, 1000);
    KreisBtn = pushButton(panel, "KreisBtn", "Kreisförmig...");
    FilleveryxthlineEd = spinEdit(panel, "FilleveryxthlineEd", 1, 1000, 1, 1);
    FontHeight1Ed = fontHeightEdit(panel, "FontHeight1Ed");
    arcscheck = checkBox(panel, "arcscheck", "Kreisbögen erzeugen", true);
    AusfraesenCheck = checkBox(panel, "AusfraesenCheck", "Buchstaben mit Linien füllen (komplett ausfräsen)", false);
    WriteRightToLeftCheck = checkBox(panel, "WriteRightToLeftCheck", "Von Rechts nach Links schreiben", false);

    ControlGrid grid(panel);
    auto* style = new QHBoxLayout;
    style->addWidget(fettcheck);
    style->addWidget(kursivcheck);
    style->addStretch();
    grid.addWide(style);
    grid.addCaption("Schriftzug:");
    grid.addWide(Memo2);
    grid.addCaptioned("Schriftart:", FontBox);
    grid.addSubdivision(Anzlinien);
    grid.addCaptioned("Zeilenabstand:", LineSpEd);
    grid.addCaptioned("Zeichenabstand:", CharSpaceEd);
    grid.addCaptioned("Bildschirm Schriftauflösung:", schirmres);
    grid.addCaptioned("Ausgabe Schriftauflösung:", ausgaberes);
    grid.addWide(KreisBtn);
    grid.addCaptioned("Fülle nur jede x. Zeile:", FilleveryxthlineEd);
    grid.addCaptioned("Schrifthöhe in der DXF Datei:", FontHeight1Ed);
    grid.addWide(arcscheck);
    grid.addWide(AusfraesenCheck);
    grid.addWide(WriteRightToLeftCheck);
    grid.finish();
    return panel;
}

void TrueTypePage::connectRepaints()
{
    auto repaint = [this] { repaintPreview(); };
    connect(Memo2, &QPlainTextEdit::textChanged, this, repaint);
    connect(FontBox, &QComboBox::currentTextChanged, this, repaint);
    for (QCheckBox* box : {fettcheck, kursivcheck, arcscheck, AusfraesenCheck, WriteRightToLeftCheck})
        connect(box, &QCheckBox::toggled, this, repaint);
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
    s.alignment = alignment();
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

void TrueTypePage::paintPreview(QImage& image)
{
    PreviewPanner& panner = previewFrame()->panner();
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
