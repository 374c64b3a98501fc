// The "Formatieren" and "DNC" menus of the CNC editor window.

#include "ui/cnc/CncEditorWindow.h"

#include "ui/cnc/BackplotPage.h"
#include "ui/cnc/BackplotRun.h"
#include "ui/cnc/DncMenu.h"
#include "ui/cnc/FormatMenu.h"
#include "ui/cnc/MachineMenu.h"
#include "ui/widgets/AppContext.h"

#include <QMenu>
#include <QMenuBar>

// With dnc false, adds the Formatieren menu, puts its jump item into the edit menu and returns;
// with dnc true, adds only the DNC menu, wired to this window through a DncHost.
void CncEditorWindow::buildFormatAndDncMenus(bool dnc)
{
    if (!dnc) {
        format_ = new FormatMenu(menuBar()->addMenu(QStringLiteral("Formatieren")), editor_, context_.texts,
                                 [this] {
                                     // The style is asked for at each use, so a later change of
                                     // the machine's bracket setting takes effect; without a
                                     // machine the default style is used.
                                     return machine_ && machine_->squareBracketComments() ? CommentStyle{'[', ']', false}
                                                                                          : CommentStyle{};
                                 },
                                 this);
        // Stays null when no edit item carries that caption, and insertAction then appends at the
        // end; with several matches the last one wins.
        QAction* before = nullptr;
        for (QAction* a : editMenu_->actions())
            if (a->data().toString() == QStringLiteral("An Position in Datei springen..."))
                before = a;
        editMenu_->insertAction(before, format_->jumpItem());
        // A drawing made while the command rewrote the text is out of date.
        connect(format_, &FormatMenu::changed, this, [this] {
            if (page_->run()->running())
                page_->run()->stop();
            if (autoRefresh_->isChecked())
                page_->refreshSoon(false);
        });
        return;
    }
    DncHost host;
    host.texts = &context_.texts;
    host.settings = &context_.settings;
    host.prompts = &context_.ask();
    host.portIndexes = &portIndexes_;
    host.saveOptions = [this] { saveOptions(); };
    // Receiving starts a new program: if the save question is refused, the receive is cancelled.
    host.newProgram = [this] {
        if (!askToSave())
            return false;
        NewAll();
        return true;
    };
    dnc_ = new DncMenu(menuBar()->addMenu(QStringLiteral("DNC")), editor_, host, this);
}
