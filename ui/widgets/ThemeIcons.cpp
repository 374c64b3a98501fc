#include "ui/widgets/ThemeIcons.h"

#include <QFile>

namespace themeicons {

namespace {

QString fallbackPath(const QString& name) { return QStringLiteral(":/lettrax/icons/") + name + QStringLiteral(".svg"); }

} // namespace

bool hasFallback(const QString& name) { return QFile::exists(fallbackPath(name)); }

QIcon icon(const QString& name)
{
    const QIcon fallback = hasFallback(name) ? QIcon(fallbackPath(name)) : QIcon();
    return QIcon::fromTheme(name, fallback);
}

QIcon applicationIcon()
{
    // Our own drawing first: a theme may carry an older "lettrax" icon.
    return QIcon(fallbackPath(QStringLiteral("lettrax")));
}

} // namespace themeicons
