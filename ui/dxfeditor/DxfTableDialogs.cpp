/*
 * Builds the editor's dialogs for layers, new layers, line types and viewports, plus shared
 * helpers that name colours, format line weights and filter line types. The layer dialog keeps a
 * copy of the layers and shows one row per layer as text. Its buttons rewrite cells of the current
 * row, and rows() parses the cells back into numbers, taking the flags not shown from the copy.
 * The other dialogs fill their fields in prepare or setFields and hand the values back through
 * getters. The line-weight boxes share one mapping in which the first entry stands for -3.
 */
#include "ui/dxfeditor/DxfTableDialogs.h"

#include "texttable/TextTable.h"
#include "ui/widgets/DialogControls.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace {

// Column indices follow the order of the header labels set in the layer dialog; setColumn and
// rows() rely on that order.
enum Column { NameCol, ColourCol, VisibleCol, LockedCol, LineTypeCol, WeightCol };

QPushButton* button(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QComboBox* combo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

// Index 0 is the given first entry, so box index i maps to dxfLineWeights()[i - 1].
QStringList weightItems(const char* first)
{
    return QStringList{QString::fromUtf8(first)} + dxfeditor::lineWeightTexts();
}

} // namespace

namespace dxfeditor {

const QStringList& colourNames()
{
    // Position k holds the name of colour number k + 1; setLayers, rows() and
    // DxfNewLayerDialog::colour all depend on this order.
    static const QStringList kNames{QStringLiteral("Rot"),     QStringLiteral("Gelb"),    QStringLiteral("Grün"),
                                    QStringLiteral("Hellblau"), QStringLiteral("Blau"),   QStringLiteral("Rosa"),
                                    QStringLiteral("Schwarz"), QStringLiteral("Grau"),    QStringLiteral("Hellgrau")};
    return kNames;
}

QStringList lineWeightTexts()
{
    QStringList out;
    for (int w : dxfLineWeights())
        out << QString::asprintf("%d.%02d mm", w / 100, w % 100);
    return out;
}

QStringList layerLineTypes(const std::vector<TLineType>& types)
{
    QStringList out;
    for (const TLineType& t : types) {
        // The comparison ignores case and surrounding spaces, but the untrimmed name is what gets
        // listed.
        const QString n = t.name.trimmed();
        if (n.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) != 0 &&
            n.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) != 0)
            out << t.name;
    }
    return out;
}

} // namespace dxfeditor

DxfLayerDialog::DxfLayerDialog(TextTable& texts, QWidget* parent) : QDialog(parent), texts_(texts)
{
    setObjectName(QStringLiteral("TLayerForm"));
    setWindowTitle(QStringLiteral("Ebenen"));
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("ListView1"));
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Farbe"), QStringLiteral("Sichtbar"),
                           QStringLiteral("Gesperrt"), QStringLiteral("Linienstil"), QStringLiteral("Linienbreite")});
    list->setRootIsDecorated(false);
    // Cells change only through the buttons, which write the texts that rows() knows how to parse.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setMinimumSize(560, 220);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    colourBox = combo(this, "ColorBox", dxfeditor::colourNames());
    lineTypeBox = combo(this, "LineTypeBox", {});
    weightBox = combo(this, "LineWeightBox", weightItems("Standard"));

    auto* lock = button(this, "LockBtn", "Sperren");
    auto* unlock = button(this, "UnlockBtn", "Entsperren");
    auto* show = button(this, "ShowBtn", "Sichtbar machen");
    auto* hide = button(this, "HideBtn", "Unsichtbar machen");
    auto* colour = button(this, "ColorBtn", "Farbe setzen");
    auto* lineType = button(this, "LineTypeBtn", "Linienstil setzen");
    auto* weight = button(this, "LineWeightBtn", "Linienbreite setzen");
    auto* newLayer = button(this, "NewLayerBtn", "Neue Ebene...");
    auto* ok = button(this, "OkBtn", "OK");
    ok->setDefault(true);

    // Lock and visibility cells hold translated words, and rows() compares them against the same
    // translations.
    connect(lock, &QPushButton::clicked, this, [this] { setColumn(LockedCol, texts_.Translate(u"Gesperrt")); });
    connect(unlock, &QPushButton::clicked, this, [this] { setColumn(LockedCol, texts_.Translate(u"Entsperrt")); });
    connect(show, &QPushButton::clicked, this, [this] { setColumn(VisibleCol, texts_.Translate(u"Sichtbar")); });
    connect(hide, &QPushButton::clicked, this, [this] { setColumn(VisibleCol, texts_.Translate(u"Unsichtbar")); });
    connect(colour, &QPushButton::clicked, this, [this] { setColumn(ColourCol, colourBox->currentText()); });
    connect(lineType, &QPushButton::clicked, this, [this] { setColumn(LineTypeCol, lineTypeBox->currentText()); });
    connect(weight, &QPushButton::clicked, this, [this] {
        const int i = weightBox->currentIndex();
        // Index 0 ("Standard") writes -3, shown as "-0.03", which rows() multiplies by 100 and
        // rounds back to -3. Other indices write the matching weight, so 211 becomes "2.11".
        const int value = i <= 0 ? -3 : dxfLineWeights()[std::size_t(i - 1)];
        setColumn(WeightCol, QString::number(value / 100.0));
    });
    connect(newLayer, &QPushButton::clicked, this, [this] {
        // The flag is set before accept so the caller can tell this close from OK; setLayers
        // clears it again.
        newLayer_ = true;
        accept();
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* side = new QGridLayout;
    side->addWidget(lock, 0, 0);
    side->addWidget(unlock, 0, 1);
    side->addWidget(show, 1, 0);
    side->addWidget(hide, 1, 1);
    side->addWidget(colourBox, 2, 0);
    side->addWidget(colour, 2, 1);
    side->addWidget(lineTypeBox, 3, 0);
    side->addWidget(lineType, 3, 1);
    side->addWidget(weightBox, 4, 0);
    side->addWidget(weight, 4, 1);
    side->setRowStretch(5, 1);
    side->addWidget(newLayer, 6, 0);
    side->addWidget(ok, 6, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list, 1);
    layout->addLayout(side);
}

void DxfLayerDialog::setLayers(const std::vector<TLayer>& layers, const std::vector<TLineType>& types)
{
    // The copy lets rows() pair row i with layer i and keep the flag bits the dialog does not
    // show.
    layers_ = layers;
    newLayer_ = false;
    list->clear();
    const QStringList& names = dxfeditor::colourNames();
    for (const TLayer& l : layers) {
        // The sign of colornr carries visibility, so the colour is looked up by magnitude. Numbers
        // outside 1 … 9, such as 0 or 256, are shown as digits.
        const int c = std::abs(l.colornr);
        QStringList row;
        row << l.name;
        row << (c >= 1 && c <= 9 ? texts_.Translate(names[c - 1]) : QString::number(c));
        row << texts_.Translate(l.colornr < 0 ? u"Unsichtbar" : u"Sichtbar");
        row << texts_.Translate((l.flag & 4) ? u"Gesperrt" : u"Entsperrt");
        row << l.ltname;
        // Line weights are shown in millimetres, so 50 becomes "0.5".
        row << QString::number(l.lineweight / 100.0);
        list->addTopLevelItem(new QTreeWidgetItem(row));
    }
    // Selecting the first row lets the buttons act at once; with no layers there is no current
    // row, and setColumn does nothing.
    if (list->topLevelItemCount() > 0)
        list->setCurrentItem(list->topLevelItem(0));
    lineTypeBox->clear();
    lineTypeBox->addItems(dxfeditor::layerLineTypes(types));
    colourBox->setCurrentIndex(0);
    weightBox->setCurrentIndex(0);
}

void DxfLayerDialog::setColumn(int column, const QString& text)
{
    if (QTreeWidgetItem* item = list->currentItem())
        item->setText(column, text);
}

std::vector<DxfLayerRow> DxfLayerDialog::rows() const
{
    std::vector<DxfLayerRow> out;
    const QStringList& names = dxfeditor::colourNames();
    // Both bounds stop the loop at the shorter of the row list and the layer copy.
    for (int i = 0; i < list->topLevelItemCount() && i < int(layers_.size()); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        const TLayer& l = layers_[std::size_t(i)];
        DxfLayerRow r;
        const QString colour = item->text(ColourCol);
        // 7 is the fallback when the cell holds neither a known colour name nor a number.
        r.colornr = 7;
        bool numeric = false;
        const int number = colour.toInt(&numeric);
        for (int k = 0; k < names.size(); ++k) {
            if (colour == texts_.Translate(names[k]))
                r.colornr = k + 1;
        }
        // A numeric cell wins over a name match: the loop runs first, and this assignment
        // overrides it.
        if (numeric)
            r.colornr = number;
        // Invisibility is stored as a negative colour number; std::abs keeps an already negative
        // value from flipping back to positive.
        if (item->text(VisibleCol) == texts_.Translate(u"Unsichtbar"))
            r.colornr = -std::abs(r.colornr);
        // Only bit 4 follows the cell; every other flag bit comes from the stored layer.
        r.flag = item->text(LockedCol) == texts_.Translate(u"Gesperrt") ? (l.flag | 4) : (l.flag & ~4);
        r.ltname = item->text(LineTypeCol);
        // Rounding undoes the division by 100 from setLayers, so "0.35" returns 35 instead of a
        // truncated 34 caused by floating-point error.
        r.lineweight = int(std::lround(item->text(WeightCol).toDouble() * 100));
        out.push_back(r);
    }
    return out;
}

DxfNewLayerDialog::DxfNewLayerDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAddNewLayerForm"));
    setWindowTitle(QStringLiteral("Neue Ebene hinzufügen"));
    nameEd = dialogcontrols::dataEdit(this, "NameEd", {});
    lineTypeBox = combo(this, "LineTypeBox", {});
    colourBox = combo(this, "ColorBox", dxfeditor::colourNames());
    weightBox = combo(this, "LineWeightBox", weightItems("Standard"));
    auto* grid = new QGridLayout;
    dialogcontrols::addRow(grid, this, u"Name:", nameEd);
    dialogcontrols::addRow(grid, this, u"Linienstil:", lineTypeBox);
    dialogcontrols::addRow(grid, this, u"Linienfarbe:", colourBox);
    dialogcontrols::addRow(grid, this, u"Linienbreite:", weightBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(dialogcontrols::okCancelButtons(this));
}

void DxfNewLayerDialog::prepare(const std::vector<TLineType>& types)
{
    nameEd->clear();
    lineTypeBox->clear();
    lineTypeBox->addItems(dxfeditor::layerLineTypes(types));
    colourBox->setCurrentIndex(0);
    weightBox->setCurrentIndex(0);
    nameEd->setFocus();
}

QString DxfNewLayerDialog::name() const { return nameEd->text(); }
QString DxfNewLayerDialog::lineType() const { return lineTypeBox->currentText(); }
// Combo index 0 is "Rot", so the result is the colour number 1 … 9.
int DxfNewLayerDialog::colour() const { return colourBox->currentIndex() + 1; }
int DxfNewLayerDialog::lineWeight() const
{
    const int i = weightBox->currentIndex();
    // This uses the same mapping as the layer dialog's weight button.
    return i <= 0 ? -3 : dxfLineWeights()[std::size_t(i - 1)];
}

DxfLineTypeDialog::DxfLineTypeDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TLinienstilForm"));
    setWindowTitle(QStringLiteral("Linienstil hinzufügen"));
    nameEd = dialogcontrols::dataEdit(this, "NameEd", {});
    descriptionEd = dialogcontrols::dataEdit(this, "DescEd", {});
    patternMemo = dialogcontrols::programText(this, "Memo1", 140);
    auto* explanation = new QLabel(
        QStringLiteral("Muster (je eine Zeile für einen Strich oder eine Lücke, negative Zahlen sind Lücken, positive "
                       "Zahlen Striche. Vom Betrag her große Zahlen sind lange Striche oder Lücken, kleine Zahlen "
                       "entstsprechend kleine Lücken)."),
        this);
    explanation->setWordWrap(true);
    auto* grid = new QGridLayout;
    dialogcontrols::addRow(grid, this, u"Name:", nameEd);
    dialogcontrols::addRow(grid, this, u"Beschreibung:", descriptionEd);
    auto* presets = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
        const char* lines;
    } kPresets[] = {{"DotsBtn", "Punkte", "0.0\n-0.635"},
                    {"DashesBtn", "Striche", "1.27\n-0.635"},
                    {"CenterBtn", "Center", "6.4\n-1.27\n1.27\n-1.27"},
                    {"Center2Btn", "Center 2x", "12.7\n-2.54\n2.54\n-2.54"},
                    {"PhantomBtn", "Phantom", "6.4\n-1.27\n1.27\n-1.27\n1.27\n-1.27"}};
    // Each preset holds one dash or gap per line, in the format the explanation describes;
    // clicking it replaces the whole memo.
    for (const auto& p : kPresets) {
        auto* b = button(this, p.name, p.caption);
        const QString lines = QString::fromLatin1(p.lines);
        // The lambda captures the converted text by value, because the preset table is local to
        // the constructor.
        connect(b, &QPushButton::clicked, this, [this, lines] { patternMemo->setPlainText(lines); });
        presets->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(explanation);
    layout->addWidget(patternMemo);
    layout->addLayout(presets);
    layout->addWidget(dialogcontrols::okCancelButtons(this));
    // prepare fills in the defaults, so the dialog is usable without a separate call.
    prepare();
}

void DxfLineTypeDialog::prepare()
{
    nameEd->clear();
    descriptionEd->clear();
    // The default pattern is the same as the Center preset.
    patternMemo->setPlainText(QStringLiteral("6.4\n-1.27\n1.27\n-1.27"));
}

QString DxfLineTypeDialog::name() const { return nameEd->text(); }
QString DxfLineTypeDialog::description() const { return descriptionEd->text(); }
// Each line becomes one entry as typed, without number parsing; a trailing newline yields an empty
// last entry.
QStringList DxfLineTypeDialog::pattern() const { return patternMemo->toPlainText().split(QLatin1Char('\n')); }

DxfViewportDialog::DxfViewportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TViewPortForm"));
    setWindowTitle(QStringLiteral("Viewport konfigurieren"));
    const double big = std::numeric_limits<double>::max();
    auto edit = [&](const char* name) { return dialogcontrols::realEdit(this, name, 0, -big, big, 4); };
    widthSpin = edit("breiteEd");
    heightSpin = edit("HoeheEd");
    centreXSpin = edit("MitteXEd");
    centreYSpin = edit("MitteYEd");
    contentXSpin = edit("InhaltX");
    contentYSpin = edit("InhaltY");
    contentHeightSpin = edit("HeiContEd");
    auto* grid = new QGridLayout;
    dialogcontrols::addRow(grid, this, u"Breite:", widthSpin);
    dialogcontrols::addRow(grid, this, u"Höhe:", heightSpin);
    dialogcontrols::addRow(grid, this, u"Mitte X:", centreXSpin);
    dialogcontrols::addRow(grid, this, u"Mitte Y:", centreYSpin);
    dialogcontrols::addRow(grid, this, u"Inhalt X:", contentXSpin);
    dialogcontrols::addRow(grid, this, u"Inhalt Y:", contentYSpin);
    dialogcontrols::addRow(grid, this, u"Höhe Inhalt:", contentHeightSpin);
    auto* ok = button(this, "OkBtn", "OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(ok, 0, Qt::AlignRight);
}

void DxfViewportDialog::setFields(const DxfViewportFields& f)
{
    widthSpin->setValue(f.width);
    heightSpin->setValue(f.height);
    centreXSpin->setValue(f.centerx);
    centreYSpin->setValue(f.centery);
    contentXSpin->setValue(f.viewx);
    contentYSpin->setValue(f.viewy);
    contentHeightSpin->setValue(f.viewheight);
}

DxfViewportFields DxfViewportDialog::fields() const
{
    // The values go in the same member order that setFields reads: width, height, centre x and y,
    // then content x, y and height.
    return {widthSpin->value(), heightSpin->value(), centreXSpin->value(), centreYSpin->value(),
            contentXSpin->value(),  contentYSpin->value(), contentHeightSpin->value()};
}
