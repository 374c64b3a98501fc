/*
 * Adds a font row (font list, load button, curve subdivision) and an arcs option to the
 * single-line text page, and connects them to the font commands of its own SingleLineFonts. The
 * font list is filled on the first show or the first selectFont call, not in the constructor.
 * currentFont_ holds the combo index of the font the store really holds, so a choice that is
 * refused or fails puts the combo back. settings adds the subdivision and the arcs choice to the
 * base page's values.
 */
#include "ui/singleline/SingleLinePage.h"

#include "ui/singleline/BuiltInFontPage.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/textpage/PageControls.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/FormSettings.h"
#include "ui/widgets/TranslateAll.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace textpage;
using singleline::findOffered;

namespace {

// The object names for the base page's controls and its pan settings, given to SingleLineTextPage
// as one aggregate.
const SingleLineTextPage::Names kNames{
    "TabSheet2",
    {"PaintBox5", "ScrollBox2", "ScrollBar3", "ScrollBar4"},
    PanSettings{10, 40, 0, -100, true},
    "ToolBar2",
    {"LeftMidLine", "ZentrMidLine", "RightMidLine"},
    "SaveAsDXFtheMLF",
    "SaveMidLineAsGCode",
    "ESSICodeMidLineBtn",
    "SaveAsSplineDXF",
    "Panel2",
    "Memo4",
    "zeilened",
    "CharSpace2Ed",
    "schirmres3",
    "starked",
    "ausgaberes2",
    "FontHeight2Ed",
    "KreisBtn2",
    "CreateLinesForPointsCheck",
};

} // namespace

SingleLinePage::SingleLinePage(AppContext& context, QWidget* parent)
    : SingleLineTextPage(kNames, parent), context_(context), fonts_(new SingleLineFonts(context, this))
{
    build(
        [this](QWidget* panel, ControlGrid& grid) {
            fontCombo = new QComboBox(panel);
            fontCombo->setObjectName(QStringLiteral("FontOpenCombo"));
            keepUntranslated(fontCombo);
            openFontButton = pushButton(panel, "OpenFontNow", "Schriftart laden...");
            // The same combo is also stored in subdivision_, which this class does not declare, so
            // both names refer to one widget.
            subdivision_ = curveLinesCombo = subdivisionChoice(panel, "Anzlinien2");
            grid.addCaptioned("Schriftart:", fontCombo);
            grid.addUncaptioned(openFontButton);
            grid.addSubdivision(curveLinesCombo);
        },
        [this](QWidget* panel, ControlGrid& grid) {
            arcsCheck = checkBox(panel, "arcscheck2", "Kreisbögen erzeugen", true);
            grid.addWide(arcsCheck);
        });
    connectControls();

    // Put into its tab by the main window; until then a hidden child.
    builtInFontPage_ = new BuiltInFontPage(context_, this);
    builtInFontPage_->hide();
}

SingleLinePage::~SingleLinePage() = default;

BuiltInFontPage* SingleLinePage::builtInFontPage() const { return builtInFontPage_; }

const singleline::FontStore& SingleLinePage::fontStore() const { return fonts_->store(); }

void SingleLinePage::connectControls()
{
    auto repaint = [this] { repaintPreview(); };
    connect(arcsCheck, &QCheckBox::toggled, this, repaint);
    connect(curveLinesCombo, &QComboBox::currentIndexChanged, this, repaint);
    // currentIndexChanged also fires while the list is being filled; fillFontCombo blocks it so
    // that filling does not load every entry.
    connect(fontCombo, &QComboBox::currentIndexChanged, this, &SingleLinePage::FontOpenComboChange);
    connect(openFontButton, &QPushButton::clicked, this, &SingleLinePage::OpenFontNowClick);
    connect(fonts_, &SingleLineFonts::fontChanged, this, repaint);
    // After a save rescans the list, the combo is filled again with the shown name kept; if that
    // name is gone, entry 0 is shown but not loaded, because fillFontCombo blocks signals.
    connect(fonts_, &SingleLineFonts::fontListChanged, this, [this] {
        fillFontCombo(std::max(findOffered(fonts_->offered(), fontCombo->currentText()), 0));
    });
}

void SingleLinePage::addStoredControls(FormSettings& mainFormSettings)
{
    mainFormSettings.add(QStringLiteral("CreateLinesForPointsCheck.Checked"), pointsAsLinesCheck);
    mainFormSettings.add(QStringLiteral("zeilened.Value"), lineSpacingSpin);
    mainFormSettings.add(QStringLiteral("arcscheck2.Checked"), arcsCheck);
    mainFormSettings.add(QStringLiteral("FontHeight2Ed.Value"), fontHeightSpin);
    // builtInFontPage_ is a QPointer, so this setting is skipped if that page has been deleted.
    if (builtInFontPage_)
        mainFormSettings.add(QStringLiteral("LineSpaceEd.Value"), builtInFontPage_->lineSpacingSpin);
}

void SingleLinePage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // After the first time, startUp returns at once, so later shows only check started.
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
    // With signals blocked, filling and selecting load nothing; the caller has already loaded the
    // font.
    const QSignalBlocker block(fontCombo);
    fontCombo->clear();
    for (const singleline::OfferedFont& font : fonts_->offered())
        fontCombo->addItem(font.name);
    fontCombo->setCurrentIndex(select);
    // Read back from the combo, so currentFont_ matches the entry the combo really shows.
    currentFont_ = fontCombo->currentIndex();
}

void SingleLinePage::FontOpenComboChange(int index)
{
    // -1 comes when the combo is cleared or empty; there is nothing to load.
    if (index < 0)
        return;
    if (fonts_->chooseFont(index, this)) {
        currentFont_ = index;
    } else {
        // The store keeps the font it had, and so does the list.
        const QSignalBlocker block(fontCombo);
        // Blocked so that putting the earlier entry back does not call this method again.
        fontCombo->setCurrentIndex(currentFont_);
    }
    repaintPreview();
}

bool SingleLinePage::selectFont(const QString& name)
{
    startUp();
    // The whole name must match exactly, including case: "arial" does not find "Arial".
    const int index = fontCombo->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    // Choosing the entry that is already current emits no change, so the load is called directly
    // and the font is loaded again.
    if (index == fontCombo->currentIndex())
        FontOpenComboChange(index);
    else
        fontCombo->setCurrentIndex(index);
    // currentFont_ is set to index only by a successful load in FontOpenComboChange.
    return currentFont_ == index;
}

void SingleLinePage::OpenFontNowClick()
{
    // Repaints whether or not a file was loaded; the combo is not touched here.
    fonts_->OpenBtnClick(this);
    repaintPreview();
}

singleline::SingleLineSettings SingleLinePage::settings() const
{
    singleline::SingleLineSettings s = SingleLineTextPage::settings();
    // currentIndex is -1 when nothing is selected; the value is raised to 0.
    s.subdivision = std::max(curveLinesCombo->currentIndex(), 0);
    s.arcs = arcsCheck->isChecked();
    return s;
}
