/*
 * Maps German captions to icon names through a fixed table and applies them to a tool bar.
 * decorate switches the bar to icon-only display, reads each action's data as a caption and looks
 * it up in the table. On a match it sets the theme icon and clears any tooltip that only repeats
 * the caption. Actions whose data matches no entry keep their icon and tooltip.
 */
#include "ui/cnc/ToolBarIcons.h"

#include "ui/widgets/ThemeIcons.h"

#include <QAction>
#include <QToolBar>

#include <array>

namespace toolbaricons {

namespace {

// One table row: the German caption stored in an action's data, and the icon name passed to
// themeicons::icon.
struct ButtonIcon {
    const char16_t* german;
    const char* name; // freedesktop name, or one of ours ("lettrax-…")
};

// Captions are compared character for character, including ellipses and parentheses, so an entry
// must repeat the action's data exactly.
constexpr std::array<ButtonIcon, 38> kIcons{{
    {u"Neu", "document-new"},
    {u"Öffnen...", "document-open"},
    {u"Speichern", "document-save"},
    {u"Drucken", "document-print"},
    {u"Ausschneiden", "edit-cut"},
    {u"Kopieren", "edit-copy"},
    {u"Einfügen", "edit-paste"},
    {u"Rückgängig (Gruppe)", "edit-undo"},
    {u"Wiederholen (Gruppe)", "edit-redo"},
    {u"Suchen...", "edit-find"},
    {u"Darstellung aktuallisieren", "view-refresh"},
    {u"Berechnung unterbrechen", "process-stop"},
    {u"Zum Anfang des Programms", "media-skip-backward"},
    {u"Animieren", "media-playback-start"},
    {u"Pause", "media-playback-pause"},
    {u"Eine Zeile weiter", "go-next"},
    {u"Plot bis zum Cursor", "lettrax-plot-to-cursor"},
    {u"Plot ab dem Cursor", "lettrax-plot-from-cursor"},
    {u"Auswahl bzw aktuelle Zeile plotten", "lettrax-plot-selection"},
    {u"Oben", "lettrax-view-top"},
    {u"Unten", "lettrax-view-bottom"},
    {u"Von vorne", "lettrax-view-front"},
    {u"Von hinten", "lettrax-view-back"},
    {u"Von rechts", "lettrax-view-right"},
    {u"Von links", "lettrax-view-left"},
    {u"Isometische 3D Darstellung", "lettrax-view-iso"},
    {u"Drehmaschine Radius", "lettrax-lathe-radius"},
    {u"Drehmaschine Durchmesser", "lettrax-lathe-diameter"},
    {u"Vergrößern", "zoom-in"},
    {u"Verkleinern", "zoom-out"},
    {u"Nach links rotieren", "object-rotate-left"},
    {u"Nach rechts rotieren", "object-rotate-right"},
    {u"Nach oben rotieren", "lettrax-rotate-up"},
    {u"Nach unten rotieren", "lettrax-rotate-down"},
    {u"Zoom so dass alles ins Fenster passt", "zoom-fit-best"},
    {u"Zeiger: Linien anklicken und auswählen", "lettrax-tool-pointer"},
    {u"Rotieren: rotieren, auswählen; rechte Maustaste: verschieben", "lettrax-tool-rotate"},
    {u"Hand: verschieben", "lettrax-tool-hand"},
}};

// Converts each stored caption to a QString on every comparison and returns the first match;
// nullptr means no entry matched.
const char* iconName(const QString& german)
{
    for (const ButtonIcon& b : kIcons)
        if (german == QString::fromUtf16(b.german))
            return b.name;
    return nullptr;
}

} // namespace

void decorate(QToolBar* bar)
{
    // The style applies to the whole bar, including actions whose data matches no entry.
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (QAction* action : bar->actions()) {
        const char* name = iconName(action->data().toString());
        if (!name)
            continue;
        action->setIcon(themeicons::icon(QString::fromLatin1(name)));
        // A tooltip that only repeats the caption would keep the German
        // text; without one Qt shows the caption, translated with it.
        QString caption = action->text();
        // Ampersands mark mnemonics in the text, so they are removed before the comparison; for
        // example, "&Neu" is compared as "Neu".
        caption.remove(QLatin1Char('&'));
        if (action->toolTip() == caption)
            action->setToolTip(QString());
    }
}

} // namespace toolbaricons
