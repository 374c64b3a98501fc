/*
 * Builds the "Info" dialog: the main caption in a bold font one and a half times the default size,
 * the program name with its version, a one-line description and an OK button that accepts the
 * dialog. Only the version label is marked to stay untranslated, so its name and number are never
 * passed through the text table.
 */
#include "ui/app/AboutBox.h"

#include "ui/widgets/ProgramInfo.h"
#include "ui/widgets/TranslateAll.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(QStringLiteral("Info"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QString::fromUtf16(kMainCaption), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);
    auto* version = new QLabel(QStringLiteral("Lettrax %1").arg(QString::fromLatin1(kProgramVersion)), this);
    keepUntranslated(version);
    auto* what = new QLabel(QStringLiteral("Schriften für Gravur, Fräsen und Schneiden: DXF, G-Code und ESSI."), this);
    what->setWordWrap(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addWidget(what);
    layout->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
