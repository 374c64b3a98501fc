/*
 * Writes one DXF or G-code file per data row from the designer objects, with each text's fields
 * filled from that row. planSerialOutput first checks the name pattern, the folder and every field
 * name, and fixes all file names, refusing two rows that would give the same name.
 * writeSerialFiles then fills and writes row by row, stopping at the first failure or a cancel.
 * The plan must come from the same job, since texts and file names are indexed by object and row.
 */
#include "designer/SerialOutput.h"

#include "designer/DesignerPrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

namespace designer {

QString serialSuffix(SerialFormat format)
{
    return format == SerialFormat::Dxf ? QStringLiteral(".dxf") : QStringLiteral(".nc");
}

bool planSerialOutput(const SerialJob& job, SerialPlan& plan, DataMessage* error)
{
    // Stores the message and its arguments when the caller asked for them, and returns false so
    // each check can end the plan at once.
    const auto fail = [error](const char16_t* text, QStringList args) {
        if (error)
            *error = {QString::fromUtf16(text), std::move(args)};
        return false;
    };
    if (job.namePattern.trimmed().isEmpty())
        return fail(SerialText::kNoNamePattern, {});
    if (!QFileInfo(job.folder).isDir())
        return fail(SerialText::kNoFolder, {job.folder});
    SerialPlan made;
    QString missing;
    for (const DesignerObject& object : job.objects) {
        // One template per object, in object order, so filled pairs texts[i] with objects[i].
        made.texts.emplace_back();
        if (!made.texts.back().parse(object.text, job.data.fields, &missing))
            return fail(SerialText::kUnknownField, {missing});
    }
    FieldTemplate pattern;
    if (!pattern.parse(job.namePattern, job.data.fields, &missing))
        return fail(SerialText::kUnknownField, {missing});

    const QString suffix = serialSuffix(job.format);
    QHash<QString, std::size_t> taken;
    taken.reserve(qsizetype(job.data.rows.size()));
    made.fileNames.reserve(qsizetype(job.data.rows.size()));
    for (std::size_t row = 0; row < job.data.rows.size(); ++row) {
        const QString name = safeFileName(pattern.fill(job.data.rows[row]), suffix);
        // Names are compared case-folded, so "A.nc" and "a.nc" collide; the message gives both
        // rows' line numbers and the name.
        const QString key = name.toCaseFolded();
        const auto at = taken.constFind(key);
        if (at != taken.constEnd())
            return fail(SerialText::kSameName, {QString::number(job.data.rowLines[at.value()]),
                                                QString::number(job.data.rowLines[row]), name});
        taken.insert(key, row);
        made.fileNames.append(name);
    }
    // The caller's plan changes only when every row has a distinct name.
    plan = std::move(made);
    return true;
}

namespace {

std::vector<DesignerObject> filled(const SerialJob& job, const SerialPlan& plan, std::size_t row)
{
    // Each row works on its own copy of the objects; only their texts change.
    std::vector<DesignerObject> objects = job.objects;
    for (std::size_t i = 0; i < objects.size(); ++i)
        objects[i].text = plan.texts[i].fill(job.data.rows[row]);
    return objects;
}

bool writeDxf(const std::vector<DesignerObject>& objects, outline::FontEngineInterface& trueTypeFonts,
              SingleLineFontSource& singleLineFonts, const DesignerSettings& settings, const QString& path,
              QString* error)
{
    // QSaveFile writes aside and replaces path only on commit, so a failed row leaves any earlier
    // file there as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    writers::DxfTextWriter writer(dxfOptions(settings));
    writer.setDevice(&file);
    writeDesignerDxf(writer, objects, trueTypeFonts, singleLineFonts, settings);
    // The writer's buffer must reach the file before commit, or the file would be incomplete.
    if (!writer.flush() || !file.commit()) {
        *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace

DataMessage serialWrittenMessage(qint64 written)
{
    // Exactly one file takes its own message with no number.
    if (written == 1)
        return {QString::fromUtf16(SerialText::kWrittenOne), {}};
    return {QString::fromUtf16(SerialText::kWritten), {QString::number(written)}};
}

SerialResult writeSerialFiles(const SerialJob& job, const SerialPlan& plan, outline::FontEngineInterface& trueTypeFonts,
                              SingleLineFontSource& singleLineFonts, writers::RunProgress* progress)
{
    SerialResult result;
    const QDir folder(job.folder);
    writers::TextBounds firstBounds;
    for (std::size_t row = 0; row < job.data.rows.size(); ++row) {
        // Cancel is checked before each row; files already written stay and are counted in
        // written.
        if (progress && progress->cancel.load(std::memory_order_relaxed))
            break;
        const std::vector<DesignerObject> objects = filled(job, plan, row);
        const QString path = folder.filePath(plan.fileNames[qsizetype(row)]);
        QString error;
        bool ok = false;
        if (job.format == SerialFormat::Dxf) {
            ok = writeDxf(objects, trueTypeFonts, singleLineFonts, job.settings, path, &error);
        } else {
            // The bounds of the first row scale every G-code file, so all rows share one scale
            // whatever their filled texts measure.
            if (row == 0)
                firstBounds = measureArrangement(objects, trueTypeFonts, singleLineFonts, job.settings);
            writers::ScaleProblem problem = writers::ScaleProblem::None;
            ok = saveArrangementGCode(objects, trueTypeFonts, singleLineFonts, job.settings, job.gcode, firstBounds,
                                      path, problem, &error);
            // A bounds that gives no scale ends the run with its own message; saveArrangementGCode
            // has written nothing for that row.
            if (problem != writers::ScaleProblem::None) {
                result.error = {QString::fromUtf16(writers::scaleProblemMessage(problem)), {}};
                return result;
            }
        }
        if (!ok) {
            result.error = {QString::fromUtf16(SerialText::kCannotWrite), {path + QStringLiteral(" (") + error + u')'}};
            return result;
        }
        ++result.written;
        // The progress counter here counts files, one per row, not characters.
        if (progress)
            progress->characters.fetch_add(1, std::memory_order_relaxed);
    }
    return result;
}

} // namespace designer
