#pragma once

#include "RecordingPrompts.h"
#include "TestSupport.h"
#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "ui/dxfeditor/DxfEditorWindow.h"
#include "ui/widgets/AppContext.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// The DXF editor window shown with the shipped texts, its settings and
// prompts in a folder of its own.
class DxfEditorWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = AppFolders{testsupport::shareDir(), data.path()};
        LoadTable(texts, folders);
        settings = std::make_unique<SettingsStore>(data.filePath(QStringLiteral("settings.ini")));
        context = std::make_unique<AppContext>(AppContext{folders, texts, *settings});
        context->prompts = &prompts;
        window = std::make_unique<DxfEditorWindow>(*context);
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    QString corpus(const char* name) const
    {
        return testsupport::corpusDir() + QStringLiteral("/dxf/") + QLatin1String(name);
    }

    QTemporaryDir data;
    AppFolders folders;
    TextTable texts;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppContext> context;
    RecordingPrompts prompts;
    std::unique_ptr<DxfEditorWindow> window;
};
