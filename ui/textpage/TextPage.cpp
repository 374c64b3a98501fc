/*
 * Builds the frame every text page shares: a preview box inside a panning frame, a tool bar with
 * three exclusive alignment buttons and disabled writer buttons, and a layout that puts the page's
 * controls left of the preview. A subclass constructs this base with its object names, builds its
 * own controls, then calls buildToolBar and assemble. alignment() depends on the button group that
 * buildToolBar creates. Drawing goes from the preview box to the subclass's paintPreview, so
 * repaintPreview redraws through the subclass.
 */
#include "ui/textpage/TextPage.h"

#include "ui/textpage/PageControls.h"
#include "ui/widgets/PreviewFrame.h"
#include "ui/widgets/TrueTypePreviewBox.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

using outline::Alignment;

TextPage::TextPage(const char* name, const PreviewNames& preview, const PanSettings& pan, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));

    previewBox_ = new TrueTypePreviewBox(this);
    previewBox_->setObjectName(QString::fromLatin1(preview.box));
    // The painter sends the box's drawing to paintPreview, which each subclass supplies.
    previewBox_->setPainter([this](QImage& image) { paintPreview(image); });
    previewFrame_ = new PreviewFrame(previewBox_, pan, this);
    previewFrame_->setObjectName(QString::fromLatin1(preview.frame));
    previewFrame_->horizontalBar()->setObjectName(QString::fromLatin1(preview.horizontalBar));
    previewFrame_->verticalBar()->setObjectName(QString::fromLatin1(preview.verticalBar));
}

TextPage::~TextPage() = default;

QWidget* TextPage::buildToolBar(const char* name, const std::array<AlignmentButton, 3>& alignment,
                                std::initializer_list<WriterButton> writers)
{
    auto* bar = new QWidget(this);
    bar->setObjectName(QString::fromLatin1(name));
    // The order here must match the alignment array (index 0 left, 1 centre, 2 right). Each
    // Alignment value also becomes its button's group id, so checkedId converts straight back to
    // an Alignment.
    const std::pair<const char*, Alignment> sides[] = {
        {"Linksbündig", Alignment::Left}, {"Zentriert", Alignment::Centre}, {"Rechtsbündig", Alignment::Right}};
    for (std::size_t i = 0; i < alignment.size(); ++i)
        *alignment[i].button = textpage::alignmentButton(bar, alignment[i].name, sides[i].first, sides[i].second);
    alignment_ = new QButtonGroup(this);
    alignment_->setExclusive(true);
    for (std::size_t i = 0; i < alignment.size(); ++i)
        alignment_->addButton(*alignment[i].button, int(sides[i].second));
    (*alignment[0].button)->setChecked(true);
    // Switching buttons emits idToggled twice, once for the old button going off and once for the
    // new one going on. Acting only on checked == true repaints once.
    connect(alignment_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            repaintPreview();
    });

    for (const WriterButton& writer : writers) {
        *writer.button = textpage::pushButton(bar, writer.name, writer.caption);
        (*writer.button)->setEnabled(false);
    }

    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const AlignmentButton& button : alignment)
        layout->addWidget(*button.button);
    layout->addSpacing(12);
    for (const WriterButton& writer : writers)
        layout->addWidget(*writer.button);
    layout->addStretch();
    return bar;
}

void TextPage::assemble(QWidget* toolBar, QWidget* controls)
{
    auto* body = new QHBoxLayout;
    body->addWidget(controls);
    body->addWidget(previewFrame_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(toolBar);
    layout->addLayout(body, 1);
}

// checkedId is -1 when no button is checked. Clamping to 0 turns that case into the Alignment
// whose value is 0.
Alignment TextPage::alignment() const { return Alignment(std::max(alignment_->checkedId(), 0)); }

// text_ must have been set by the subclass before this is called.
QStringList TextPage::textLines() const { return outline::textLines(text_->toPlainText()); }

void TextPage::repaintPreview() { previewBox_->update(); }
