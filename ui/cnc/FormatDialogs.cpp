/*
 * Builds the two small modal dialogs of the format menu and turns their controls into plain values
 * for the caller. RenumberDialog offers three renumbering modes as radio buttons, a start and a
 * step field and a space check box, and settings() packs them into RenumberSettings.
 * LineNumberDialog holds one number and a choice between reading it as a block number or as an
 * editor line. Each control gets a fixed object name beside its German caption.
 */
#include "ui/cnc/FormatDialogs.h"

#include "ui/widgets/DialogControls.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace dialogcontrols;

RenumberDialog::RenumberDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TNummerBlocksForm"));
    setWindowTitle(QStringLiteral("Blöcke neu nummerieren"));
    auto* layout = new QVBoxLayout(this);
    all_ = radioButton(this, "alle", u"Alle Blöcke neu nummerieren", true);
    skip_ = radioButton(this, "keineleeren", u"Leerzeilen und Kommentarblöcke nicht nummerieren", false);
    targets_ = radioButton(this, "nurgoto", u"Nur GOTO referenzierte Blöcke nummerieren", false);
    for (QWidget* w : {static_cast<QWidget*>(all_), static_cast<QWidget*>(skip_), static_cast<QWidget*>(targets_)})
        layout->addWidget(w);
    auto* grid = new QGridLayout;
    start_ = integerEdit(this, "startnumed", 1, 1, 1000000);
    step_ = integerEdit(this, "inced", 2, 1, 1000000);
    addRow(grid, this, u"Startnummer:", start_);
    addRow(grid, this, u"Pro Zeile Blocknummer erhöhen um:", step_);
    layout->addLayout(grid);
    space_ = checkBox(this, "addspacecheck", u"Leerzeichen einfügen", false);
    layout->addWidget(space_);
    layout->addWidget(okCancelButtons(this));
}

RenumberSettings RenumberDialog::settings() const
{
    RenumberSettings s;
    // The modes are tested in a fixed order: the jump-target button first, then the skip button,
    // and All is the fallback. So a dialog where neither of the first two is checked always yields
    // All.
    s.mode = targets_->isChecked() ? RenumberSettings::OnlyJumpTargets
             : skip_->isChecked()  ? RenumberSettings::SkipEmptyAndComments
                                   : RenumberSettings::All;
    s.start = start_->value();
    s.increment = step_->value();
    s.addSpace = space_->isChecked();
    return s;
}

LineNumberDialog::LineNumberDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TZeilennummerForm"));
    setWindowTitle(QStringLiteral("Zur Zeilennummer springen"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    number_ = integerEdit(this, "nummer", 1, 0, std::numeric_limits<int>::max());
    addRow(grid, this, u"Zeilennummer:", number_);
    layout->addLayout(grid);
    blocks_ = radioButton(this, "nbloecke", u"Zeilennummern aus N Blöcken suchen", true);
    lines_ = radioButton(this, "editorzeilen", u"Zeilennummern im Editor", false);
    layout->addWidget(blocks_);
    layout->addWidget(lines_);
    layout->addWidget(okCancelButtons(this));
}

// Widens the spin box's int to qint64, the type FormatMenu::jumpTo takes.
qint64 LineNumberDialog::number() const
{
    return number_->value();
}

// True means searching for an "N…" block number; false means counting the editor's own lines.
bool LineNumberDialog::searchBlockNumbers() const
{
    return blocks_->isChecked();
}
