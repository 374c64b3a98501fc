#include "ui/frame/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <array>

namespace qttranslations {

namespace {

// In the order of the text table's columns. Portuguese is the European
// form, as the language is named in the menu ("Português").
constexpr std::array<const char*, 11> kLocales{"de", "", "it", "sv", "fr", "es", "ru", "pt_PT", "nl", "pl", "cs"};

QPointer<QTranslator>& installed()
{
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

QString localeName(int language)
{
    if (language < 0 || language >= int(kLocales.size()))
        return {};
    return QString::fromLatin1(kLocales[std::size_t(language)]);
}

QString defaultFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

bool apply(int language, const QString& folder)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (QTranslator* old = installed()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const QString locale = localeName(language);
    if (locale.isEmpty())
        return false;
    auto* translator = new QTranslator(app);
    // "qt_<locale>" names every module's catalogue; the loader falls back
    // from "pt_PT" to "pt" by itself.
    if (!translator->load(QStringLiteral("qt_") + locale, folder.isEmpty() ? defaultFolder() : folder)
        || translator->isEmpty()) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed() = translator;
    return true;
}

} // namespace qttranslations
