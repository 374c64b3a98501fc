/*
 * Builds the machine menu from two tables and answers queries by looking items up by object name.
 * Dialect items are checkable and joined in an exclusive QActionGroup with Mill checked at first;
 * option items are independent check items. Every item sends changed() when the user triggers it.
 * applyTo copies the checked dialect and each option flag into InterpreterOptions through member
 * pointers, and addStoredItems registers each item's checked state under "<objectName>.Checked".
 */
#include "ui/cnc/MachineMenu.h"

#include "ui/widgets/FormSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <array>

namespace {

struct DialectItem {
    const char* objectName;
    const char16_t* caption;
    Dialect dialect;
};

const std::array<DialectItem, 4> kDialects{{
    {"Mill", u"Fräsmachine/Mill", Dialect::Mill},
    {"Dreh1", u"Drehmaschine/Lathe (G-Codesystem  A)", Dialect::LatheA},
    {"Dreh2", u"Drehmaschine/Lathe (G-Codesystem  B)", Dialect::LatheB},
    {"ESSICode1", u"ESSI Code", Dialect::Essi},
}};

struct OptionItem {
    const char* objectName;
    const char16_t* caption;
    // A pointer to a bool member of InterpreterOptions, so applyTo can set every flag from one
    // loop.
    bool InterpreterOptions::*option;
};

const std::array<OptionItem, 9> kOptions{{
    {"DurchmesserstattRadiusModusfrLathe1", u"Durchmesser statt Radius Modus für Lathe", &InterpreterOptions::diameterMode},
    {"Haas", u"HAAS Fräsmaschine (Bohrungen entlang Kreis/Arc/Line G70/G71/G72 anstatt G34,G36,G35)",
     &InterpreterOptions::haas},
    {"absolutecheck", u"Absolute Koordinaten für Kreisbögen Mittelpunkte", &InterpreterOptions::absoluteArcCenters},
    {"IJKsindModal1", u"I, J, K sind Modal", &InterpreterOptions::ijkModal},
    {"IJKsindInkremental1", u"I, J, K sind Inkremental", &InterpreterOptions::ijkIncremental},
    {"G2undG3vertauschen1", u"G2 und G3 vertauschen", &InterpreterOptions::swapG2G3},
    {"otherbreakets", u"[] für Kommentare anstatt ()", &InterpreterOptions::squareBracketComments},
    {"frKommentarebenutzenFagorcontrol1", u"; für Kommentare benutzen (Fagor control)",
     &InterpreterOptions::semicolonComments},
    {"donotprocessdeletedlines", u"/Gelöschte Blöcke  nicht verarbeiten", &InterpreterOptions::skipDeletedBlocks},
}};

} // namespace

MachineMenu::MachineMenu(QMenu* menu) : QObject(menu)
{
    auto* group = new QActionGroup(this);
    for (const DialectItem& d : kDialects) {
        QAction* a = menu->addAction(QString::fromUtf16(d.caption));
        a->setObjectName(QString::fromLatin1(d.objectName));
        a->setCheckable(true);
        // Mill starts checked; the exclusive group keeps at most one dialect checked.
        a->setChecked(d.dialect == Dialect::Mill);
        group->addAction(a);
        items_.push_back(a);
        // triggered, not toggled: setChecked from setDialect or from restored settings does not
        // send changed().
        connect(a, &QAction::triggered, this, &MachineMenu::changed);
    }
    menu->addSeparator();
    for (const OptionItem& o : kOptions) {
        QAction* a = menu->addAction(QString::fromUtf16(o.caption));
        a->setObjectName(QString::fromLatin1(o.objectName));
        a->setCheckable(true);
        items_.push_back(a);
        connect(a, &QAction::triggered, this, &MachineMenu::changed);
    }
}

QAction* MachineMenu::item(const char* objectName) const
{
    const QString name = QString::fromLatin1(objectName);
    for (QAction* a : items_)
        if (a->objectName() == name)
            return a;
    return nullptr;
}

bool MachineMenu::checked(const char* objectName) const
{
    const QAction* a = item(objectName);
    return a && a->isChecked();
}

Dialect MachineMenu::dialect() const
{
    // The first checked dialect in table order; Mill when none is checked.
    for (const DialectItem& d : kDialects)
        if (checked(d.objectName))
            return d.dialect;
    return Dialect::Mill;
}

QString MachineMenu::dialectCaption() const
{
    for (const DialectItem& d : kDialects)
        if (checked(d.objectName))
            return QString::fromUtf16(d.caption);
    // Falls back to the first entry's caption, Mill's, when no dialect is checked.
    return QString::fromUtf16(kDialects.front().caption);
}

void MachineMenu::setDialect(Dialect dialect)
{
    // A dialect missing from kDialects matches nothing and leaves the menu as it is; item() never
    // returns null here because every table entry got an item in the constructor.
    for (const DialectItem& d : kDialects)
        if (d.dialect == dialect)
            item(d.objectName)->setChecked(true);
}

// These read single options by object name strings that have to match the names in kOptions.
bool MachineMenu::diameterMode() const { return checked("DurchmesserstattRadiusModusfrLathe1"); }
bool MachineMenu::squareBracketComments() const { return checked("otherbreakets"); }
bool MachineMenu::absoluteArcCenters() const { return checked("absolutecheck"); }

void MachineMenu::applyTo(InterpreterOptions& options) const
{
    options.dialect = dialect();
    for (const OptionItem& o : kOptions)
        options.*o.option = checked(o.objectName);
}

void MachineMenu::addStoredItems(FormSettings& stored) const
{
    for (QAction* a : items_)
        stored.add(a->objectName() + QStringLiteral(".Checked"), a);
}
