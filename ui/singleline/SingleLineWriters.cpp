#include "ui/singleline/SingleLineWriters.h"

#include "common/SaveFile.h"
#include "singleline/SingleLineSplineDxf.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/cnc/CNCForm.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/CncHandOff.h"
#include "ui/frame/MainWindow.h"
#include "ui/frame/WindowSet.h"
#include "ui/singleline/SingleLineFonts.h"
#include "ui/singleline/SingleLinePage.h"
#include "ui/truetype/KreisForm.h"
#include "ui/writers/EssiForm.h"
#include "ui/writers/GCodeForm.h"
#include "ui/writers/WriterRun.h"

#include <QAction>
#include <QFileDialog>
#include <QPushButton>
#include <QSaveFile>

using namespace singleline;
using writers::ProgramResult;
using writers::RunProgress;
using writers::ScaleProblem;
using writers::TextBounds;

namespace {

// What a run hands from its worker back to the window.
struct Outcome {
    QByteArray data;
    TextBounds bounds;
    ProgramResult program;
    DxfStatus status;
};

} // namespace

SingleLineWriters::SingleLineWriters(AppContext& context, SingleLinePage& page, WindowSet& windows)
    : QObject(&page), context_(context), page_(page), windows_(windows)
{
    setObjectName(QStringLiteral("SingleLineWriters"));
    connect(page.SaveAsDXFtheMLF, &QPushButton::clicked, this, &SingleLineWriters::SaveAsDXFtheMLFClick);
    connect(page.SaveAsSplineDXF, &QPushButton::clicked, this, &SingleLineWriters::SaveAsSplineDXFClick);
    connect(page.SaveMidLineAsGCode, &QPushButton::clicked, this, &SingleLineWriters::SaveMidLineAsGCodeClick);
    connect(page.ESSICodeMidLineBtn, &QPushButton::clicked, this, &SingleLineWriters::ESSICodeMidLineBtnClick);
    for (QPushButton* button :
         {page.SaveAsDXFtheMLF, page.SaveAsSplineDXF, page.SaveMidLineAsGCode, page.ESSICodeMidLineBtn})
        button->setEnabled(true);
}

SingleLineWriters::~SingleLineWriters() = default;

SingleLineText SingleLineWriters::currentText(double outdivisor) const
{
    SingleLineText text;
    text.settings = page_.settings();
    text.lines = page_.textLines();
    if (KreisForm* circle = page_.circleDialog())
        text.circle = circle->arrangement(outdivisor);
    text.circle.enabled = text.circle.enabled && !context_.commandLine;
    return text;
}

bool SingleLineWriters::noClosedPolylines() const
{
    const QAction* option = windows_.mainWindow().noClosedPolylinesAction();
    return option && option->isChecked();
}

QString SingleLineWriters::chooseDxfFile()
{
    QFileDialog dialog(&page_);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(context_.texts.Translate(u"DXF-Dateien (*.dxf)"));
    dialog.setDefaultSuffix(QStringLiteral("DXF"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

int SingleLineWriters::execGCodeForm(GCodeForm& form) { return form.exec(); }

int SingleLineWriters::execEssiForm(EssiForm& form) { return form.exec(); }

// The file is tried before the work starts, so a name that cannot be
// written is reported at once; the file itself is replaced only when the
// whole drawing is there.
bool SingleLineWriters::checkCreatable(const QString& fileName)
{
    QSaveFile probe(fileName);
    if (!probe.open(QIODevice::WriteOnly)) {
        context_.ask().error(&page_, QString(), MainMessage(context_.texts, 8));
        return false;
    }
    probe.cancelWriting();
    return true;
}

void SingleLineWriters::showScaleProblem(ScaleProblem problem)
{
    const QString text =
        problem == ScaleProblem::NotFinite
            ? context_.texts.Translate(u"Mit dieser Höhe und Breite lässt sich der Text nicht skalieren. Es wurde nichts ausgegeben.")
            : context_.texts.Translate(u"Der Text hat die Höhe oder Breite 0 und kann nicht auf die angegebene Größe gebracht werden. Es wurde nichts ausgegeben.");
    context_.ask().error(&page_, QString(), text);
}

void SingleLineWriters::end()
{
    busy_ = false;
    font_.reset();
    emit runEnded();
}

void SingleLineWriters::SaveAsDXFtheMLFClick()
{
    if (busy_)
        return;
    const SingleLineSettings settings = page_.settings();
    outdivisor_ = singleLineDivisor(settings);
    const QString fileName = chooseDxfFile();
    if (fileName.isEmpty() || !checkCreatable(fileName))
        return;

    busy_ = true;
    font_ = std::make_shared<const FontStore>(page_.fonts().store());
    const SingleLineText text = currentText(outdivisor_);
    const bool single = noClosedPolylines();
    auto outcome = std::make_shared<Outcome>();
    auto font = font_;
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface&, RunProgress& progress) {
            outcome->data = savefileas4(*font, text, single, &progress);
        },
        [=, this](bool completed) {
            if (completed && !saveFileAtomically(fileName, outcome->data))
                context_.ask().error(&page_, QString(), MainMessage(context_.texts, 8));
            end();
        });
}

void SingleLineWriters::SaveAsSplineDXFClick()
{
    if (busy_)
        return;
    const SingleLineSettings settings = page_.settings();
    outdivisor_ = singleLineDivisor(settings);
    const QString fileName = chooseDxfFile();
    if (fileName.isEmpty() || !checkCreatable(fileName))
        return;

    busy_ = true;
    font_ = std::make_shared<const FontStore>(page_.fonts().store());
    const SingleLineText text = currentText(outdivisor_);
    const AppFolders folders = context_.folders;
    auto outcome = std::make_shared<Outcome>();
    auto font = font_;
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface&, RunProgress& progress) {
            outcome->status = savefileasSplineDXF(*font, text.settings, text.lines, folders, fileName, &progress);
        },
        [=, this](bool completed) {
            if (completed && !outcome->status.ok) {
                const QString message = outcome->status.message.isEmpty() ? MainMessage(context_.texts, 8)
                                                                          : outcome->status.text(context_.texts);
                context_.ask().error(&page_, QString(), message);
            }
            end();
        });
}

void SingleLineWriters::SaveMidLineAsGCodeClick() { measureThen(false); }

void SingleLineWriters::ESSICodeMidLineBtnClick() { measureThen(true); }

void SingleLineWriters::measureThen(bool essi)
{
    if (busy_)
        return;
    busy_ = true;
    font_ = std::make_shared<const FontStore>(page_.fonts().store());
    const SingleLineText text = currentText(outdivisor_);
    auto outcome = std::make_shared<Outcome>();
    auto font = font_;
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface&, RunProgress& progress) {
            outcome->bounds = measureSingleLine(*font, text, &progress);
        },
        [=, this](bool completed) {
            if (!completed) {
                end();
                return;
            }
            if (essi) {
                EssiForm* form = windows_.get<EssiForm>(QStringLiteral("TESSIForm"));
                if (!form || execEssiForm(*form) != QDialog::Accepted) {
                    end();
                    return;
                }
            } else {
                GCodeForm* form = windows_.get<GCodeForm>(QStringLiteral("TGCodeForm"));
                if (!form) {
                    end();
                    return;
                }
                form->setTextSize(outcome->bounds.width(), outcome->bounds.height());
                if (execGCodeForm(*form) != QDialog::Accepted) {
                    end();
                    return;
                }
            }
            writeProgram(text, outcome->bounds, essi);
        });
}

void SingleLineWriters::writeProgram(const SingleLineText& text, const TextBounds& bounds, bool essi)
{
    writers::ProgramScale scale;
    writers::GCodeSettings gcode;
    writers::EssiSettings essiSettings;
    ScaleProblem problem = ScaleProblem::None;
    if (essi) {
        essiSettings = windows_.get<EssiForm>(QStringLiteral("TESSIForm"))->settings();
        problem = writers::essiScale(essiSettings, bounds, scale);
    } else {
        gcode = windows_.get<GCodeForm>(QStringLiteral("TGCodeForm"))->settings();
        problem = writers::gcodeScale(gcode, bounds, scale);
    }
    if (problem != ScaleProblem::None) {
        showScaleProblem(problem);
        end();
        return;
    }
    auto outcome = std::make_shared<Outcome>();
    auto font = font_;
    WriterRun::start(
        &page_, context_.texts.Translate(u"Ausgabe wird erzeugt..."), context_.texts.Translate(u"Abbrechen"),
        characterCount(text),
        [=](outline::FontEngineInterface&, RunProgress& progress) {
            outcome->program = essi ? singleLineEssi(*font, text, essiSettings, bounds, &progress)
                                    : singleLineGCode(*font, text, gcode, bounds, &progress);
        },
        [=, this](bool completed) {
            if (completed && outcome->program.ok()) {
                if (CNCForm* cnc = windows_.get<CNCForm>(QStringLiteral("TCNCForm")))
                    handProgramToCncEditor(context_, *cnc,
                                           {outcome->program.lines, essi ? HandedDialect::Essi : HandedDialect::Mill,
                                            !essi && gcode.absoluteArcCentres},
                                           &page_);
            } else if (completed) {
                showScaleProblem(outcome->program.problem);
            }
            end();
        });
}
