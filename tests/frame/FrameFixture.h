/*
 * Test fixture that gives each test a fresh program context. The folders pair the shipped share
 * folder with an empty temporary data folder. The text table is loaded from them, and a settings
 * store sits on settings.ini in that folder. Recording prompts answer Yes unless a test changes
 * prompts.answer.
 */
#pragma once

#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "ui/widgets/AppContext.h"

#include "RecordingPrompts.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// A program context over the shipped text table and an empty data folder.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a usable temporary folder every later path would be meaningless, so SetUp stops
        // here.
        ASSERT_TRUE(data.isValid());
        folders = AppFolders{testsupport::shareDir(), data.path()};
        LoadTable(texts, folders);
        settings = std::make_unique<SettingsStore>(data.filePath("settings.ini"));
        context = std::make_unique<AppContext>(AppContext{folders, texts, *settings});
        context->prompts = &prompts;
        prompts.answer = QMessageBox::Yes;
    }

    QString dataFile(const QString& name) const { return data.filePath(name); }

    QTemporaryDir data;
    AppFolders folders;
    TextTable texts;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppContext> context;
    RecordingPrompts prompts;
};
