/*
 * Builds the search, search-and-replace and go-to dialogs from form rows and check boxes, with an
 * Ok/Cancel box that closes them through accept and reject. The widgets start without text.
 * retranslate fills in the German texts, passing each through an optional translator, and each
 * constructor calls it once with none. settings() gathers the search form's state into an
 * EditorSearchSettings for the editor.
 */
#include "ui/editor/EditorDialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Ok is wired to accept and Cancel to reject, and the box is added last so it sits below every
// other widget in the layout.
QDialogButtonBox* addButtons(QDialog* dialog, QVBoxLayout* layout)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

} // namespace

EditorSearchDialog::EditorSearchDialog(bool replace, QWidget* parent)
    : QDialog(parent), replace_(replace), textLabel_(new QLabel(this)), text_(new QLineEdit(this)),
      hex_(new QCheckBox(this)), case_(new QCheckBox(this)), fromStart_(new QCheckBox(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    fields->addRow(textLabel_, text_);
    // The buddy lets the label's mnemonic move keyboard focus to the search field.
    textLabel_->setBuddy(text_);
    // replace_ decides which optional widgets exist. The replace form gets a replacement row and
    // an "Alles ersetzen" box, and the search form gets a "search upward" box. The pointers for
    // the other form stay null.
    if (replace_) {
        replacementLabel_ = new QLabel(this);
        replacement_ = new QLineEdit(this);
        replacementLabel_->setBuddy(replacement_);
        fields->addRow(replacementLabel_, replacement_);
    }
    layout->addLayout(fields);
    layout->addWidget(hex_);
    layout->addWidget(case_);
    if (replace_) {
        replaceAll_ = new QCheckBox(this);
        layout->addWidget(replaceAll_);
    }
    layout->addWidget(fromStart_);
    if (!replace_) {
        backward_ = new QCheckBox(this);
        layout->addWidget(backward_);
    }
    addButtons(this, layout);
    // An empty translator leaves the German texts, so the dialog is usable before the owner
    // translates it.
    retranslate({});
}

void EditorSearchDialog::retranslate(const Translator& translate)
{
    // Each German text goes through the translator when one is set and is shown unchanged
    // otherwise.
    const auto tr = [&](const char16_t* german) {
        const QString text = QString::fromUtf16(german);
        return translate ? translate(text) : text;
    };
    setWindowTitle(replace_ ? tr(u"Suchen und Ersetzen") : tr(u"Suchen"));
    textLabel_->setText(tr(u"Suchtext:"));
    // The optional widgets are null in the other form, so each is checked before its text is set.
    if (replacementLabel_)
        replacementLabel_->setText(tr(u"Ersetzen durch:"));
    hex_->setText(tr(u"HEX Modus"));
    case_->setText(tr(u"Groß- und Kleinbuchstaben unterscheien"));
    fromStart_->setText(tr(u"Vom Anfang der Datei anfangen statt am Cursor"));
    if (backward_)
        backward_->setText(tr(u"Suchen von unten nach oben"));
    if (replaceAll_)
        replaceAll_->setText(tr(u"Alles ersetzen"));
}

EditorSearchSettings EditorSearchDialog::settings() const
{
    EditorSearchSettings s;
    s.text = text_->text();
    // Widgets missing from this form report an empty replacement or false. For example, backward
    // is always false in the replace form and replaceAll in the search form.
    s.replacement = replacement_ ? replacement_->text() : QString();
    s.hex = hex_->isChecked();
    s.caseSensitive = case_->isChecked();
    s.fromStart = fromStart_->isChecked();
    s.backward = backward_ && backward_->isChecked();
    s.replaceAll = replaceAll_ && replaceAll_->isChecked();
    return s;
}

void EditorSearchDialog::setFromStart(bool on)
{
    fromStart_->setChecked(on);
}

EditorGotoDialog::EditorGotoDialog(QWidget* parent)
    : QDialog(parent), label_(new QLabel(this)), position_(new QLineEdit(this)), hex_(new QCheckBox(this))
{
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    // This is the same pattern as the search form: one position row with its buddy, a hex box,
    // Ok/Cancel, then the German texts.
    fields->addRow(label_, position_);
    label_->setBuddy(position_);
    layout->addLayout(fields);
    layout->addWidget(hex_);
    addButtons(this, layout);
    retranslate({});
}

void EditorGotoDialog::retranslate(const Translator& translate)
{
    const auto tr = [&](const char16_t* german) {
        const QString text = QString::fromUtf16(german);
        return translate ? translate(text) : text;
    };
    setWindowTitle(tr(u"An Position springen"));
    label_->setText(tr(u"Offset-Position:"));
    hex_->setText(tr(u"HEX Modus"));
}
