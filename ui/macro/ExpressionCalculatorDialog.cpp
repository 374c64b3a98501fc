/*
 * A calculator dialog: key buttons insert text at the caret of the line edit, and calculate
 * evaluates the line, adding the expression and its result to the list. setVariables stores a
 * snapshot of the macro variables together with the comment-bracket choice. Each calculation loads
 * a fresh MacroVariables from that snapshot, so assignments made in one calculation do not carry
 * over to the next.
 */
#include "ui/macro/ExpressionCalculatorDialog.h"

#include "cnc/MacroExpression.h"
#include "cnc/MacroNumber.h"
#include "cnc/MacroVariables.h"
#include "cnc/ProgramText.h"
#include "common/Cp1252.h"
#include "texttable/TextTable.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TranslateAll.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

ExpressionCalculatorDialog::ExpressionCalculatorDialog(AppContext& context, QWidget* parent)
    : QDialog(parent), context_(context), edit_(new QLineEdit(this)), results_(new QListWidget(this))
{
    setObjectName(QStringLiteral("TAusdruckberechnenForm"));
    setWindowTitle(context_.texts.Translate(u"Ausdruck berechnen"));
    // Its texts are made in the current language here, and the calculator's
    // keys are the evaluator's own words.
    keepUntranslated(this);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* expressionLabel = new QLabel(context_.texts.Translate(u"Ausdruck:"), this);
    expressionLabel->setBuddy(edit_);
    layout->addWidget(expressionLabel);
    layout->addWidget(edit_);

    auto* keys = new QGridLayout;
    // The keys neither take focus nor act as default buttons, so clicking one keeps the caret in
    // the edit and Enter is not taken over.
    auto addKey = [&](const QString& caption, int row, int column, const QString& inserts) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, inserts] { insertText(inserts); });
        keys->addWidget(b, row, column);
        buttons_.push_back(b);
    };
    const QString symbols[] = {"[", "]", "#", "+", "-", "*", "/", "^"};
    for (int i = 0; i < 8; ++i)
        addKey(symbols[i], 0, i, symbols[i]);
    const QString pad[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "."};
    // The digits fill rows 1 to 4 in columns 0 to 2. For example, "0" (i = 9) lands at row 4,
    // column 0 and "." at row 4, column 1.
    for (int i = 0; i < 11; ++i)
        addKey(pad[i], 1 + i / 3, i % 3, pad[i]);
    const QString functions[] = {"ABS", "SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "LN", "EXP", "SQR", "RND", "FIX", "FUP"};
    // The functions fill columns 3 to 7 over rows 1 to 3. RND (i = 10) lands at row 3, column 3.
    for (int i = 0; i < 13; ++i)
        addKey(functions[i], 1 + i / 5, 3 + i % 5, functions[i]);
    // The PI key inserts the value of π in the evaluator's number format, not the word.
    addKey(QStringLiteral("PI"), 4, 3, QString::fromStdString(formatMacroNumber(3.14159265358979323846)));
    layout->addLayout(keys);

    auto* resultLabel = new QLabel(context_.texts.Translate(u"Ergebnis:"), this);
    resultLabel->setBuddy(results_);
    layout->addWidget(resultLabel);
    layout->addWidget(results_);

    auto* row = new QHBoxLayout;
    auto* calculateButton = new QPushButton(context_.texts.Translate(u"Berechnen"), this);
    // Enter runs calculate.
    calculateButton->setDefault(true);
    auto* equalsButton = new QPushButton(QStringLiteral("="), this);
    equalsButton->setAutoDefault(false);
    auto* cancelButton = new QPushButton(context_.texts.Translate(u"Abbrechen"), this);
    cancelButton->setAutoDefault(false);
    buttons_.push_back(calculateButton);
    buttons_.push_back(equalsButton);
    buttons_.push_back(cancelButton);
    connect(calculateButton, &QPushButton::clicked, this, &ExpressionCalculatorDialog::calculate);
    connect(equalsButton, &QPushButton::clicked, this, &ExpressionCalculatorDialog::calculate);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    row->addStretch();
    row->addWidget(calculateButton);
    row->addWidget(equalsButton);
    row->addWidget(cancelButton);
    layout->addLayout(row);
    resize(560, 420);
}

void ExpressionCalculatorDialog::setVariables(const MacroVariables& variables, bool squareBracketComments)
{
    values_ = variables.vaSnapshot();
    squareComments_ = squareBracketComments;
}

QPushButton* ExpressionCalculatorDialog::button(const QString& caption) const
{
    // Returns the first button with this exact caption, or null when none matches.
    for (QPushButton* b : buttons_) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

void ExpressionCalculatorDialog::insertText(const QString& text)
{
    edit_->insert(text); // at the caret, which then stands behind it
    edit_->setFocus();
}

void ExpressionCalculatorDialog::calculate()
{
    const QString expression = edit_->text();
    // The expression line is added before evaluation, so a failed calculation leaves it without a
    // result line.
    results_->addItem(expression + QStringLiteral(" ="));

    MacroVariables variables;
    variables.load(values_);
    ExpressionContext context(variables);
    context.setOtherBrackets(squareComments_);
    CommentStyle comments;
    // The comment brackets follow the setting that also switches the evaluator's bracket handling.
    comments.open = squareComments_ ? '[' : '(';
    comments.close = squareComments_ ? ']' : ')';
    // The text goes to the evaluator as CP1252 bytes, with comments removed by stripLine.
    const QByteArray bytes = toCp1252(expression);
    const std::string text = stripLine(std::string_view(bytes.constData(), std::size_t(bytes.size())), comments);
    const std::string result = HandleExpression(text, context);
    // On a math error no result is added. The message is only shown when the program is not
    // running a command-line job.
    if (context.mathError) {
        if (!context_.commandLine)
            context_.ask().error(this, windowTitle(), context_.texts.Translate(u"Ungültige Gleitkommaoperation."));
        return;
    }
    results_->addItem(QString::fromStdString(result));
    results_->scrollToBottom();
}
