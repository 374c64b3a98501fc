/*
 * Implements the dump command and the file loading shared by command-line commands.
 * loadDxfForCommand reads the whole file within the drawing text's size limit, refuses binary and
 * section-less input, and hands the bytes to the drawing, which builds its index from them.
 * runDxfInfo loads through it, then prints the version, one count per entity type, the layers, and
 * the model-space extents that modelSpaceExtents takes from a scene over the drawing. The report
 * goes to out and the errors and warnings to err; the exit code is 2 for usage, 1 for a failed
 * load and 0 otherwise.
 */
#include "dxf/DxfInfo.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfNumbers.h"
#include "common/ReadFile.h"
#include "dxf/DxfScene.h"
#include "dxf/DxfWalk.h"

#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Maps the drawing's version number to a release label. An unlisted number gives an empty string,
// and the caller then prints the number alone.
QString releaseName(int cadver)
{
    switch (cadver) {
    case 1009: return QStringLiteral("R12");
    case 1012: return QStringLiteral("R13");
    case 1014: return QStringLiteral("R14");
    case 1015: return QStringLiteral("2000");
    case 1018: return QStringLiteral("2004");
    case 1021: return QStringLiteral("2007");
    case 1024: return QStringLiteral("2010");
    case 1027: return QStringLiteral("2013");
    case 1032: return QStringLiteral("2018");
    default: return {};
    }
}

// Uses the editor's real formatter, so the extents print without an exponent and independently of
// the locale, in the same form as values written into drawings.
QString number(double v) { return QString::fromLatin1(dxfReal(v)); }

} // namespace

DxfExtents modelSpaceExtents(const DxfDrawing& drawing)
{
    // Tab 0 is taken as model space. The scene's box for it is copied field by field, including
    // the flag for points that were left out as non-finite.
    const DxfScene scene(drawing);
    const DxfBox box = dxfTabExtents(scene, 0);
    DxfExtents x;
    x.valid = box.valid;
    x.nonFinite = box.nonFinite;
    x.minx = box.minx;
    x.miny = box.miny;
    x.maxx = box.maxx;
    x.maxy = box.maxy;
    return x;
}

bool loadDxfForCommand(const QString& file, const QString& command, DxfDrawing& drawing, QTextStream& err)
{
    const QString who = QStringLiteral("lettrax ") + command + QStringLiteral(": ");
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        err << who << "cannot open " << file << ": " << f.errorString() << "\n";
        return false;
    }
    // Devices and pipes report no size: read them in pieces up to the same limit.
    LargeBytes bytes;
    // Reading stops at DxfText::kMaxFileSize. Each of the three outcomes gets its own message, and
    // a failed read reports the file's own error string.
    switch (readWholeFile(f, DxfText::kMaxFileSize, bytes)) {
    case ReadStatus::Read:
        break;
    case ReadStatus::TooLarge:
        // The limit is shown in MiB by shifting out twenty bits; for example, a limit of
        // 1073741824 bytes prints as 1024.
        err << who << file << " is too large (more than " << (DxfText::kMaxFileSize >> 20) << " MiB)\n";
        return false;
    case ReadStatus::Failed:
        err << who << "cannot read " << file << ": " << f.errorString() << "\n";
        return false;
    }
    // Binary input is refused before setText, so the index is only ever built over text input.
    if (isBinaryDxf(QByteArrayView(bytes.data(), qsizetype(bytes.size())))) {
        err << who << file << " is a binary DXF file; only ASCII DXF files can be read\n";
        return false;
    }
    // setText takes the bytes over and indexes them. Text with no SECTION pair is rejected, while
    // a missing EOF only warns and the drawing is still used.
    drawing.setText(std::move(bytes));
    if (drawing.index().sections == 0) {
        err << who << file << " is not a DXF file (it has no sections)\n";
        return false;
    }
    if (!drawing.index().eof)
        err << who << "warning: " << file << " ends without EOF; it may be truncated\n";
    return true;
}

int runDxfInfo(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList args = arguments;
    // The option name is dropped whether or not the caller already removed it, so exactly one
    // argument, the file, must remain.
    if (!args.isEmpty() && args.front() == QLatin1String("--dxf-info"))
        args.removeFirst();
    if (args.size() != 1) {
        err << "usage: lettrax --dxf-info FILE\n";
        return 2;
    }
    const QString file = args.front();
    DxfDrawing drawing;
    if (!loadDxfForCommand(file, QStringLiteral("--dxf-info"), drawing, err))
        return 1;
    const DxfIndex& ix = drawing.index();

    // A version of zero or less means the header gave none.
    if (drawing.cadver() > 0) {
        out << "VERSION AC" << drawing.cadver();
        const QString release = releaseName(drawing.cadver());
        if (!release.isEmpty())
            out << " (" << release << ")";
        out << "\n";
    } else {
        out << "VERSION unknown (read as R12)\n";
    }
    // std::map keeps the type names sorted, so each type gets one line in alphabetical order,
    // whatever order the entities are in.
    std::map<std::string, int> counts;
    for (const DxfEntity& e : ix.polys)
        ++counts[dxfKindName(e.kind)];
    for (const auto& [type, count] : counts)
        out << QString::fromStdString(type) << " " << count << "\n";
    out << "LAYERS " << ix.anzlayer() << "\n";
    for (const TLayer& l : ix.layers)
        out << "LAYER " << l.name << "\n";
    const DxfExtents x = modelSpaceExtents(drawing);
    // Non-finite points only cause a warning on err; the bounds printed are those of the finite
    // points.
    if (x.nonFinite)
        err << "lettrax --dxf-info: warning: " << file
            << " has points too far out to be numbers (a bulge or a scale too large); they are left out\n";
    // With no finite drawn point the extents are invalid, and a single EXTENTS none line replaces
    // the two bound lines.
    if (x.valid) {
        out << "EXTMIN " << number(x.minx) << " " << number(x.miny) << "\n";
        out << "EXTMAX " << number(x.maxx) << " " << number(x.maxy) << "\n";
    } else {
        out << "EXTENTS none\n";
    }
    out.flush();
    return 0;
}
