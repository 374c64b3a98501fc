/*
 * Builds the start-up state in a fixed order: the folders from the executable's directory first,
 * then the text table read through those folders, then a settings store on the settings file in
 * the data folder.
 */
#include "AppSetup.h"

#include "texttable/TextTableLoad.h"

#include <QCoreApplication>

std::unique_ptr<AppSetup> AppSetup::load()
{
    auto setup = std::make_unique<AppSetup>();
    setup->folders = AppFolders::forExecutable(QCoreApplication::applicationDirPath());
    LoadTable(setup->texts, setup->folders);
    setup->settings = std::make_unique<SettingsStore>(
        setup->folders.dataFolder(false) + QLatin1Char('/') + QString::fromUtf16(kSettingsFileName));
    return setup;
}
