/*
 * Implements the --fon-text command: it parses the arguments, finds the vector font by file or by
 * face name, converts it into a fresh FontStore and writes the given text lines as single-line DXF
 * through saveFileAtomically. Argument errors return 2; a font that cannot be found, opened or
 * converted, or an output that cannot be written, returns 1 with a message on err. The height
 * range and the stored main-window option are the only settings it takes.
 */
#include "singleline/FonTextJob.h"

#include "common/Folders.h"
#include "common/SaveFile.h"
#include "frame/CommandLineJob.h"
#include "frame/SettingsStore.h"
#include "singleline/FonFile.h"
#include "singleline/SingleLineFiles.h"
#include "writers/StoredSettings.h"

#include <QFileInfo>
#include <cmath>

namespace singleline {

namespace {

// The range of "Schrifthöhe in der DXF Datei:".
constexpr double kMinHeight = 0.001;
constexpr double kMaxHeight = 32000;

// The positional words in order (font, output, text lines) and the DXF font height, which defaults
// to the height of a default SingleLineSettings.
struct FonTextArguments {
    QStringList positional;
    double height = SingleLineSettings{}.fontHeight;
};

bool parseArguments(const QStringList& args, FonTextArguments& out, QTextStream& err)
{
    QString error;
    // --height is the only option that takes a value; a parser error gets " for --fon-text"
    // appended so the user sees which command refused it.
    const auto parsed = parseCommandOptions(args, {}, {QStringLiteral("--height")}, error);
    if (!parsed) {
        err << "lettrax: " << error << " for --fon-text" << Qt::endl;
        return false;
    }
    out.positional = parsed->positional;
    if (parsed->values.contains(QStringLiteral("--height"))) {
        bool ok = false;
        const double h = parsed->values.value(QStringLiteral("--height")).toDouble(&ok);
        if (!ok || !std::isfinite(h) || h < kMinHeight || h > kMaxHeight) {
            err << "lettrax: --height needs a number from 0.001 to 32000" << Qt::endl;
            return false;
        }
        out.height = h;
    }
    // Needs the font, the output and at least one text word. A font name of blanks only or an
    // empty output path gives the usage text, while empty text words are kept as empty lines.
    if (out.positional.size() < 3 || out.positional[0].trimmed().isEmpty() || out.positional[1].isEmpty()) {
        err << "usage: lettrax --fon-text FONT OUT.dxf TEXT... [--height H]" << Qt::endl;
        return false;
    }
    return true;
}

QString offeredFaces(const std::vector<VectorFontEntry>& fonts)
{
    QStringList faces;
    for (const VectorFontEntry& font : fonts)
        faces << font.face;
    // For example "offered: Modern, Roman", in the sorted order of FindAllFonts.
    return faces.isEmpty() ? QStringLiteral("none is installed") : QStringLiteral("offered: ") + faces.join(", ");
}

} // namespace

std::optional<VectorFontEntry> findVectorFont(const QString& nameOrPath, const AppFolders& folders)
{
    const QFileInfo file(nameOrPath);
    // An existing file is returned even when it holds no vector font, so that runFonText reports
    // it as "not a vector font" with its path instead of "no vector font".
    if (file.isFile()) {
        // The converter says what is wrong with a file that holds no font.
        const auto font = vectorFontEntry(nameOrPath);
        return font ? *font : VectorFontEntry{file.completeBaseName(), file.absoluteFilePath()};
    }
    // The name is trimmed and compared ignoring case; FindAllFonts is sorted by face, so the first
    // face that matches is taken.
    for (const VectorFontEntry& font : FindAllFonts(vectorFontFolders(folders.shippedFolders()))) {
        if (font.face.compare(nameOrPath.trimmed(), Qt::CaseInsensitive) == 0)
            return font;
    }
    return std::nullopt;
}

int runFonText(const QStringList& args, const SettingsStore& store, const AppFolders& folders, QTextStream& err)
{
    FonTextArguments arguments;
    if (!parseArguments(args, arguments, err))
        return 2;
    const QString& fontName = arguments.positional[0];
    const QString& out = arguments.positional[1];
    const auto font = findVectorFont(fontName, folders);
    if (!font) {
        // The folders are searched again only to list the faces the user could have given.
        err << "lettrax: no vector font \"" << fontName << "\" (a .fon file or the face of one; "
            << offeredFaces(FindAllFonts(vectorFontFolders(folders.shippedFolders()))) << ")" << Qt::endl;
        return 1;
    }
    FontStore glyphs;
    switch (CreateMLFFromFon(glyphs, font->path)) {
    case FonStatus::Converted:
        break;
    case FonStatus::CannotOpen:
        err << "lettrax: cannot open the font file " << font->path << Qt::endl;
        return 1;
    case FonStatus::NotAVectorFont:
        err << "lettrax: " << font->path << " is not a vector font" << Qt::endl;
        return 1;
    }

    SingleLineText text;
    text.settings.fontHeight = arguments.height;
    // Every positional word from the third on becomes one text line.
    text.lines = arguments.positional.mid(2);
    text.circle.enabled = false;
    // Read from the "TMainForm" group; when no value is stored, isValid() is false and closed
    // polylines stay allowed.
    const QVariant noClosed =
        store.value(QStringLiteral("TMainForm"), QString::fromUtf16(writers::kNoClosedPolylinesProperty));
    QString error;
    // The DXF text is built in full before saveFileAtomically is called, and any error text it
    // reports is appended to the message.
    if (!saveFileAtomically(out, savefileas4(glyphs, text, noClosed.isValid() && noClosed.toBool()), &error)) {
        err << "lettrax: cannot create " << out << ": " << error << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace singleline
