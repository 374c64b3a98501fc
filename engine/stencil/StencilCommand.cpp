/*
 * Handles the stencil command line. It checks the argument count and HEIGHT, fills a StencilText
 * from the stored stencil settings with the font, height and text lines taken from the arguments,
 * and writes it through saveStencilDxf with a fresh glyph cache.
 */
#include "stencil/StencilCommand.h"

#include "stencil/StencilStore.h"
#include "stencil/StencilText.h"

#include <cmath>

namespace stencil {

int runStencilCommand(const QStringList& args, outline::FontEngineInterface& fonts, const SettingsStore& store,
                      const AppFolders& folders, QTextStream& err)
{
    if (args.size() < 4) {
        err << "lettrax: usage: --stencil FONT HEIGHT OUT.dxf TEXT..." << Qt::endl;
        return 2;
    }
    bool ok = false;
    const double height = args[1].toDouble(&ok);
    // The accepted range is the one clampedSettings keeps fontHeight in. The height is set after
    // the stored settings were clamped, so this check alone bounds it.
    if (!ok || !std::isfinite(height) || height < 0.001 || height > 32000) {
        err << "lettrax: HEIGHT must be a number from 0.001 to 32000, not " << args[1] << Qt::endl;
        return 2;
    }
    StencilText text;
    text.settings = readStoredStencilSettings(store, folders);
    text.settings.fontName = args[0];
    text.settings.fontHeight = height;
    // Every argument after OUT.dxf becomes one text line.
    text.lines = args.mid(3);
    StencilGlyphCache cache(fonts);
    QString error;
    if (!saveStencilDxf(cache, text, args[2], &error)) {
        err << "lettrax: cannot create " << args[2] << ": " << error << Qt::endl;
        return 1;
    }
    return 0;
}

} // namespace stencil
