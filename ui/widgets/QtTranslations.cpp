#include "ui/widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <array>
#include <memory>
#include <vector>

namespace qttranslations {

namespace {

// In the order of the text table's columns. Portuguese is the European
// form, as the language is named in the menu ("Português").
constexpr std::array<const char*, 11> kLocales{"de", "", "it", "sv", "fr", "es", "ru", "pt_PT", "nl", "pl", "cs"};

// Swedish and European Portuguese have older catalogues only: they name
// the message box buttons under the button box, where Qt 6 asks the
// platform theme; Portuguese fills what its catalogue lacks from the
// Brazilian one.
class Catalogue : public QTranslator {
public:
    explicit Catalogue(QObject* parent) : QTranslator(parent) {}

    bool loadFirst(const QString& locale, const QString& folder)
    {
        for (const QString& name : {locale, locale == QLatin1String("pt_PT") ? QStringLiteral("pt_BR") : QString()}) {
            if (name.isEmpty())
                continue;
            auto part = std::make_unique<QTranslator>();
            if (part->load(QStringLiteral("qt_") + name, folder) && !part->isEmpty())
                parts_.push_back(std::move(part));
        }
        return !parts_.empty();
    }

    QString translate(const char* context, const char* source, const char* disambiguation, int n) const override
    {
        for (const auto& part : parts_) {
            QString text = part->translate(context, source, disambiguation, n);
            if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
                text = part->translate("QDialogButtonBox", source, disambiguation, n);
            if (!text.isEmpty())
                return text;
        }
        return {};
    }

    bool isEmpty() const override { return parts_.empty(); }

private:
    std::vector<std::unique_ptr<QTranslator>> parts_;
};

QPointer<Catalogue>& installed()
{
    static QPointer<Catalogue> catalogue;
    return catalogue;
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
    if (Catalogue* old = installed()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    const QString locale = localeName(language);
    if (locale.isEmpty())
        return false;
    auto* catalogue = new Catalogue(app);
    if (!catalogue->loadFirst(locale, folder.isEmpty() ? defaultFolder() : folder)) {
        delete catalogue;
        return false;
    }
    QCoreApplication::installTranslator(catalogue);
    installed() = catalogue;
    return true;
}

} // namespace qttranslations
