/*
 * Runs the page that writes text in Windows vector fonts, converting the chosen font into the
 * page's own store_. Listing is deferred until startUp, which runs on the first show or on the
 * first call to selectFont or openFonFile. From then on every change to the shared font list
 * rebuilds listed_. The list is made of the offered vector fonts, then the files loaded through
 * the button (loaded_), and it keeps the current font even after the font leaves the list.
 * current_ indexes listed_ and is -1 while no font is converted. currentPath_ ties the selection
 * to a path, so each rebuild can find it again.
 */
#include "ui/singleline/VectorFontPage.h"

#include "singleline/FontList.h"
#include "singleline/FontMessages.h"
#include "texttable/TextTable.h"
#include "ui/singleline/FileDialogs.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/textpage/PageControls.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/StartFolders.h"
#include "ui/widgets/TranslateAll.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>

using namespace singleline;
using namespace textpage;

namespace {

const SingleLineTextPage::Names kNames{
    "TabSheet5",
    {"PaintBox3", "ScrollBox5", "ScrollBar9", "ScrollBar10"},
    PanSettings{10, 40, 0, 0, true},
    "ToolBar5",
    {"LeftFon", "ZentrFon", "RightFon"},
    "SaveFonAsDxf",
    "SaveFonAsGCode",
    "SaveFonAsEssi",
    "SaveFonAsSplineDxf",
    "Panel5",
    "Memo3",
    "FonLineSpaceEd",
    "FonCharSpaceEd",
    "FonScreenResEd",
    "FonPenWidthEd",
    "FonOutputResEd",
    "FontHeight5Ed",
    "KreisBtn5",
    "FonPointsAsLinesCheck",
};

// Exact QString comparison, so paths that differ only in letter case count as different fonts.
bool samePath(const VectorFontEntry& a, const QString& path) { return a.path == path; }

} // namespace

VectorFontPage::VectorFontPage(AppContext& context, SingleLineFonts& fonts, QWidget* parent)
    : SingleLineTextPage(kNames, parent), context_(context), fonts_(fonts)
{
    // The page has font rows only; the empty second argument adds no option rows.
    build(
        [this](QWidget* panel, ControlGrid& grid) {
            fontCombo = new QComboBox(panel);
            fontCombo->setObjectName(QStringLiteral("VectorFontCombo"));
            // The combo shows font face names, which must not go through translation.
            keepUntranslated(fontCombo);
            openFontButton = pushButton(panel, "OpenFonFile", "Schriftart laden...");
            noFontsLabel = new QLabel(QStringLiteral("Keine Vektorschriften (.fon) gefunden."), panel);
            noFontsLabel->setObjectName(QStringLiteral("NoVectorFontsLabel"));
            noFontsLabel->setWordWrap(true);
            noFontsLabel->hide();
            grid.addCaptioned("Schriftart:", fontCombo);
            grid.addUncaptioned(noFontsLabel);
            grid.addUncaptioned(openFontButton);
        },
        {});

    connect(fontCombo, &QComboBox::currentIndexChanged, this, &VectorFontPage::chooseFont);
    connect(openFontButton, &QPushButton::clicked, this, &VectorFontPage::OpenFonFileClick);
    // Ignored before startUp, so the font list is neither read nor converted until the page is
    // first needed.
    connect(&fonts_, &SingleLineFonts::fontListChanged, this, [this] {
        if (started_)
            fillFontList();
    });
}

VectorFontPage::~VectorFontPage() = default;

void VectorFontPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs on every show, but started_ limits the work to the first one.
    startUp();
}

int VectorFontPage::previewBaseline() const
{
    // The first line's capitals stand inside the preview at the start.
    return screenResolutionSpin->value();
}

void VectorFontPage::startUp()
{
    if (started_)
        return;
    started_ = true;
    // Asks the shared font list to list its fonts before this page copies out the vector ones.
    fonts_.listFonts();
    fillFontList();
    // Only the first listed font is converted automatically, and only when nothing is current yet.
    // An empty list leaves hasFont false.
    if (current_ < 0 && !listed_.empty())
        chooseFont(0);
}

void VectorFontPage::fillFontList()
{
    listed_.clear();
    for (const OfferedFont& font : fonts_.offered()) {
        if (font.kind == OfferedFont::Kind::Vector)
            listed_.push_back({font.name, font.path});
    }
    for (const VectorFontEntry& font : loaded_) {
        // A loaded file that the shared list now offers as well is listed only once, under the
        // shared list's entry.
        if (std::none_of(listed_.begin(), listed_.end(), [&](const auto& f) { return samePath(f, font.path); }))
            listed_.push_back(font);
    }
    const auto current = std::find_if(listed_.begin(), listed_.end(),
                                      [this](const auto& f) { return samePath(f, currentPath_); });
    // The current font has dropped out of the new list. It is appended under the face name the
    // combo still shows, so the selection and store_ stay in step. Otherwise current_ is moved to
    // the font's new position: if B was at index 1 and the list becomes B, C, current_ becomes 0.
    if (current_ >= 0 && current == listed_.end()) {
        // The converted font stays on the page while it is shown.
        listed_.push_back({fontCombo->currentText(), currentPath_});
        current_ = int(listed_.size()) - 1;
    } else if (current_ >= 0) {
        current_ = int(current - listed_.begin());
    }
    showCurrent();
}

void VectorFontPage::showCurrent()
{
    // Without the blocker, clearing and refilling would emit currentIndexChanged and call
    // chooseFont, converting fonts again.
    const QSignalBlocker block(fontCombo);
    fontCombo->clear();
    for (const VectorFontEntry& font : listed_)
        fontCombo->addItem(font.face);
    // With no current font this is index -1, which leaves the combo with no selection.
    fontCombo->setCurrentIndex(current_);
    fontCombo->setEnabled(!listed_.empty());
    noFontsLabel->setVisible(listed_.empty());
}

bool VectorFontPage::convert(const VectorFontEntry& font)
{
    const FontChoiceResult result =
        loadOfferedFont(store_, OfferedFont{OfferedFont::Kind::Vector, font.face, font.path},
                        unknownWidthFontName(context_.texts));
    // Whatever message the result carries is shown to the user, and the returned flag decides
    // whether the selection moves.
    return reportFontChoice(context_, this, result);
}

void VectorFontPage::chooseFont(int index)
{
    // Guards against the -1 the combo reports when it empties, and against stale indexes.
    if (index < 0 || index >= int(listed_.size()))
        return;
    // Kept so that fontAvailabilityChanged is emitted only on a real change, not on every switch
    // between fonts.
    const bool hadFont = hasFont();
    if (convert(listed_[std::size_t(index)])) {
        current_ = index;
        currentPath_ = listed_[std::size_t(index)].path;
    }
    // A font that cannot be converted leaves the one shown before.
    showCurrent();
    if (hadFont != hasFont())
        emit fontAvailabilityChanged(hasFont());
    repaintPreview();
}

bool VectorFontPage::selectFont(const QString& face)
{
    startUp();
    const auto it = std::find_if(listed_.begin(), listed_.end(), [&](const auto& f) { return f.face == face; });
    if (it == listed_.end())
        return false;
    const int index = int(it - listed_.begin());
    chooseFont(index);
    // Reports success by checking whether the conversion actually moved current_ to this font.
    return current_ == index;
}

bool VectorFontPage::openFonFile(const QString& path)
{
    startUp();
    // A file that holds no vector font is named by the conversion's message.
    const QFileInfo file(path);
    const VectorFontEntry font =
        vectorFontEntry(path).value_or(VectorFontEntry{file.completeBaseName(), file.absoluteFilePath()});
    const auto listedAt = std::find_if(listed_.begin(), listed_.end(),
                                       [&](const auto& f) { return samePath(f, font.path); });
    // A file that is already listed is selected rather than added a second time.
    if (listedAt != listed_.end()) {
        const int index = int(listedAt - listed_.begin());
        chooseFont(index);
        return current_ == index;
    }
    const bool hadFont = hasFont();
    // A file that fails to convert is added to neither list.
    if (!convert(font))
        return false;
    // Recorded in loaded_ as well, so the next rebuild from the shared font list keeps it.
    loaded_.push_back(font);
    listed_.push_back(font);
    current_ = int(listed_.size()) - 1;
    currentPath_ = font.path;
    showCurrent();
    if (!hadFont)
        emit fontAvailabilityChanged(true);
    repaintPreview();
    return true;
}

void VectorFontPage::OpenFonFileClick()
{
    FileDialogs standard;
    // Falls back to a standard dialog on the stack when no FileDialogs has been set.
    FileDialogs& dialogs = dialogs_ ? *dialogs_ : standard;
    const QString path = dialogs.openFileName(this, startfolders::folder(context_, startfolders::Kind::FontsToLoad),
                                              context_.texts.Translate(u"Vektorschriftart (*.fon *.FON)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The folder is remembered before the file is opened, whether or not the file turns out to
    // hold a vector font.
    startfolders::remember(context_, startfolders::Kind::FontsToLoad, path);
    openFonFile(path);
}
