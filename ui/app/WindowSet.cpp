/*
 * Creates and owns the program's top-level windows from the kWindows table, one per row in table
 * order. Each window comes from the row's factory or, when the row has none, is a placeholder
 * dialog bearing the row's caption. Every window is named after its row's class name, which is how
 * find locates it later. Once all exist, the main window and the CNC editor are linked back to the
 * set, and destruction frees the windows in reverse creation order.
 */
#include "ui/app/WindowSet.h"

#include "ui/app/AboutBox.h"
#include "ui/app/CncHandOff.h"
#include "ui/app/DxfImportLink.h"
#include "ui/app/MainWindow.h"
#include "ui/app/PlaceholderWindow.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/cnc/ViewSettingsDialog.h"
#include "ui/cnc/SubprogramFolderDialog.h"
#include "ui/cnc/PicturePrintDialog.h"
#include "ui/app/AboutBox.h"
#include "ui/dxfeditor/DxfEditorWindow.h"
#include "ui/macro/ExpressionCalculatorDialog.h"
#include "ui/engraving/EngravingWindow.h"
#include "ui/macro/VariablesWindow.h"
#include "ui/stencil/StencilDialogs.h"
#include "ui/stencil/StencilPrintDialog.h"
#include "ui/textpage/CircleLayoutDialog.h"
#include "ui/texttable/TranslationEditor.h"
#include "ui/widgets/AppContext.h"
#include "ui/writers/EssiDialog.h"
#include "ui/writers/GCodeDialog.h"
#include "ui/writers/TextWriters.h"

#include <array>

namespace {

using Factory = QWidget* (*)(AppContext&);

// className becomes the window's object name and the key find searches by, and no two rows share
// one. caption is used only for rows without a factory. Row 0 must stay TMainForm because
// mainWindow() casts the first window without a check.
struct WindowRow {
    const char* className;
    const char16_t* caption;
    Factory create; // nullptr: the window's content comes later
};

// The order windows are created in; the main window first.
const std::array<WindowRow, 35> kWindows{{
    {"TMainForm", u"Veltrop Lettrax und G-Code 3.5", [](AppContext& c) -> QWidget* { return new MainWindow(c); }},
    {"TAboutBox", u"Info", [](AppContext&) -> QWidget* { return new AboutBox; }},
    {"TAddNewLayerForm", u"Neue Ebene hinzufügen", nullptr},
    {"TAddTextForm", u"Text Objekt hinzufügen", nullptr},
    {"TArrayForm", u"Array erstellen", nullptr},
    {"TAusdruckberechnenForm", u"Ausdruck berechnen",
     [](AppContext& c) -> QWidget* { return new ExpressionCalculatorDialog(c); }},
    {"TCNCAddTextForm", u"Text hinzufügen", nullptr},
    {"TCNCForm", u"Veltrop Pathwright 1.0", [](AppContext& c) -> QWidget* { return new CncEditorWindow(c); }},
    {"TCreateFontForm", u"Schriftart neu erzeugen", nullptr},
    {"TDruckenForm", u"Drucken/Seite einrichten", nullptr},
    {"TDXFImportForm", u"DXF Datei importieren", nullptr},
    {"TDXFMainForm", u"DXF Editor", [](AppContext& c) -> QWidget* { return new DxfEditorWindow(c); }},
    {"TESSIForm", u"Als ESSI Code ausgeben", [](AppContext& c) -> QWidget* { return new EssiDialog(c); }},
    {"TGravur2Form", u"Gravur 3D", nullptr},
    {"TGCodeForm", u"Als G-Code ausgeben", [](AppContext& c) -> QWidget* { return new GCodeDialog(c); }},
    {"TGravur3DForm", u"3D Gravur", [](AppContext& c) -> QWidget* { return new EngravingWindow(c); }},
    {"TKreisForm", u"Kreisförmig anordnern", [](AppContext& c) -> QWidget* { return new CircleLayoutDialog(c); }},
    {"TLayerForm", u"Ebenen", nullptr},
    {"TLinienstilForm", u"Linienstil hinzufügen", nullptr},
    {"TNummerBlocksForm", u"Blöcke neu nummerieren", nullptr},
    {"TOptionenForm", u"Optionen", [](AppContext& c) -> QWidget* { return new ViewSettingsDialog(c); }},
    {"TOrdnerForm", u"Ordner für Unterprogramme", [](AppContext& c) -> QWidget* { return new SubprogramFolderDialog(c); }},
    {"TPolygonForm", u"Vieleck", nullptr},
    {"TPortConfigForm", u"Port Einstellungen", nullptr},
    {"TPrintForm", u"Bild drucken...", [](AppContext& c) -> QWidget* { return new PicturePrintDialog(c); }},
    {"TRotationsForm", u"Rotationswinkel eingeben", nullptr},
    {"TSchabloneDruckenForm", u"Schablone Drucken",
     [](AppContext& c) -> QWidget* { return new StencilPrintDialog(c); }},
    {"TShowVariablesForm", u"Variablen anzeigen", [](AppContext& c) -> QWidget* { return new VariablesWindow(c); }},
    {"TSingleTextForm", u"Single Line Text Object hinzufügen", nullptr},
    {"TSkalierungForm", u"Skalierungsfaktor eingeben", nullptr},
    {"TTranslateForm", u"Übersetzen", [](AppContext& c) -> QWidget* { return new TranslationEditor(c); }},
    {"TViewPortForm", u"Viewport konfigurieren", nullptr},
    {"TZeilennummerForm", u"Zur Zeilennummer springen", nullptr},
    {"TUmrandungForm", u"Umrandung", [](AppContext& c) -> QWidget* { return new BorderDialog(c); }},
    {"TStegVerschiebenForm", u"Steg individuell verschieben...",
     [](AppContext& c) -> QWidget* { return new BridgeShiftDialog(c); }},
}};

} // namespace

WindowSet::WindowSet(AppContext& context)
    : handOff_(std::make_unique<CncEditorHandOff>(context, *this)),
      drawings_(std::make_unique<DxfEditorConfirmation>(*this))
{
    // The object name is set after creation, overriding any name a factory gave, so every window
    // can be found by its table class name.
    for (const WindowRow& row : kWindows) {
        const QString className = QString::fromLatin1(row.className);
        QWidget* window = row.create ? row.create(context)
                                     : new PlaceholderWindow(className, QString::fromUtf16(row.caption));
        window->setObjectName(className);
        // owned_ holds ownership, while order_ keeps the same pointers in creation order for
        // lookups and mainWindow().
        owned_.emplace_back(window);
        order_.push_back(window);
    }
    // Linking waits until the loop ends because the pages connect to windows created after the
    // main window, such as the circle, G-code and ESSI dialogs and the CNC editor.
    mainWindow().setWindowSet(this);
    // The CNC editor gets the set and the drawing confirmation only if the lookup by TCNCForm
    // returns it.
    if (auto* cnc = get<CncEditorWindow>(QStringLiteral("TCNCForm"))) {
        cnc->setWindowSet(*this);
        cnc->setDrawingConfirmation(drawings_.get());
    }
}

WindowSet::~WindowSet()
{
    // Later windows may refer to earlier ones; free in reverse order.
    while (!owned_.empty())
        owned_.pop_back();
}

ProgramHandOff& WindowSet::handOff() const { return *handOff_; }

// Bundles the set, the CNC hand-off and the main window's no-closed-polylines action into one
// WriterLinks value.
WriterLinks WindowSet::writerLinks() const
{
    return {*this, *handOff_, mainWindow().noClosedPolylinesAction()};
}

// Valid only after the constructor's loop, and only because row 0 of kWindows creates the
// MainWindow.
MainWindow& WindowSet::mainWindow() const { return *static_cast<MainWindow*>(order_.front()); }

// Searches linearly in creation order and compares names case-sensitively; a name not in kWindows
// gives nullptr.
QWidget* WindowSet::find(const QString& className) const
{
    for (QWidget* window : order_) {
        if (window->objectName() == className)
            return window;
    }
    return nullptr;
}
