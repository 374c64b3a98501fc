/*
 * Links the TrueType page's engraving button to a background build of the engraving and shows the
 * result in the "3D Gravur" window, for which it also acts as host. A click copies the page's
 * settings and text lines, runs engraving::buildEngraving through WriterRun with a progress
 * dialog, and when the run ends either reports why the build failed or hands the engraving to the
 * window. busy_ blocks a second click while a build runs, and buildEnded is emitted on every way
 * out. absoluteArcCentres_ carries the choice made in the G-code dialog on to the later hand-off
 * to the CNC editor.
 */
#include "ui/app/EngravingLauncher.h"

#include "engraving/Engraving.h"
#include "texttable/TextTable.h"
#include "ui/engraving/EngravingView.h"
#include "ui/engraving/EngravingWindow.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/ProgramHandOff.h"
#include "ui/app/WindowSet.h"
#include "ui/truetype/TrueTypePage.h"
#include "ui/writers/GCodeDialog.h"
#include "ui/writers/WriterRun.h"

#include <QPushButton>
#include <QTimer>

EngravingLauncher::EngravingLauncher(AppContext& context, TrueTypePage& page, WindowSet& windows)
    : QObject(&page), context_(context), page_(page), windows_(windows)
{
    setObjectName(QStringLiteral("EngravingLauncher"));
    connect(page.engravingButton, &QPushButton::clicked, this, &EngravingLauncher::Save3DBtnClick);
    page.engravingButton->setEnabled(true);
    // The window learns its host only if it already exists when the launcher is built.
    if (auto* window = windows.get<EngravingWindow>(QStringLiteral("TGravur3DForm")))
        window->setHost(this);
}

void EngravingLauncher::Save3DBtnClick()
{
    auto* window = windows_.get<EngravingWindow>(QStringLiteral("TGravur3DForm"));
    if (busy_ || !window)
        return;
    // The text is copied into the worker lambda, so edits on the page during the build do not
    // reach it.
    writers::TrueTypeText text;
    text.settings = page_.settings();
    text.lines = page_.textLines();
    const double divisor = writers::dxfOutdivisor(text.settings.outputResolution, text.settings.fontHeight);
    busy_ = true;
    // Shared between the worker, which fills it, and the completion callback, which reads it after
    // the worker has finished.
    auto result = std::make_shared<engraving::Engraving>();
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        writers::characterCount(text),
        [text, result](outline::FontEngineInterface& fonts, writers::RunProgress& progress) {
            *result = engraving::buildEngraving(fonts, text, &progress);
        },
        [this, window, result, divisor](bool completed) {
            // Cleared first on every path, so a cancelled or failed build does not block the next
            // click.
            busy_ = false;
            if (!completed) {
                emit buildEnded();
                return;
            }
            // Two messages: ImageTooLarge gets the depth-image text, and any other problem gets
            // the too-many-lines text.
            if (!result->ok()) {
                context_.ask().error(
                    &page_, QString(),
                    context_.texts.Translate(
                        result->problem == engraving::EngravingProblem::ImageTooLarge
                            ? u"Das Tiefenbild eines Zeichens wäre zu groß. Bitte eine kleinere Ausgabe Schriftauflösung wählen."
                            : u"Der Text ergibt zu viele Gravurlinien. Bitte eine kleinere Ausgabe Schriftauflösung oder einen kürzeren Text wählen."));
                emit buildEnded();
                return;
            }
            // The result is moved out, since nothing reads it after this.
            window->setEngraving(std::move(*result), divisor);
            emit buildEnded();
            if (context_.commandLine)
                return;
            // The first engraving is brought into the window once it has its
            // size; later ones keep the view the user left.
            if (!fitted_) {
                QTimer::singleShot(0, window, [window] { window->view()->fitToWindow(); });
                fitted_ = true;
            }
            // exec blocks until the window is closed.
            window->exec();
        });
}

// Returns false, leaving settings untouched, when the G-code dialog is missing or not accepted.
bool EngravingLauncher::chooseGCodeSettings(const writers::TextBounds& bounds, writers::GCodeSettings& settings)
{
    GCodeDialog* form = windows_.get<GCodeDialog>(QStringLiteral("TGCodeForm"));
    if (!form)
        return false;
    form->setTextSize(bounds.width(), bounds.height());
    if (form->exec() != QDialog::Accepted)
        return false;
    settings = form->settings();
    // Remembered so showInCncEditor hands the program on with the same arc-centre mode.
    absoluteArcCentres_ = settings.absoluteArcCentres;
    return true;
}

void EngravingLauncher::showInCncEditor(const QStringList& lines, QWidget* parent)
{
    windows_.handOff().handProgram({lines, HandedDialect::Mill, absoluteArcCentres_}, parent);
}
