#pragma once

#include "common/Folders.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "texttable/TextTableLoad.h"
#include "ui/frame/AppContext.h"
#include "ui/frame/UserPrompts.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// Answers message boxes for widget tests and remembers what was asked.
class RecordingPrompts : public UserPrompts {
public:
    struct Shown {
        QString caption;
        QString text;
    };
    std::vector<Shown> shown;
    std::vector<QMessageBox::StandardButton> answers; // taken front to back; Yes when empty

    void information(QWidget*, const QString& caption, const QString& text) override
    {
        shown.push_back({caption, text});
    }
    void error(QWidget*, const QString& caption, const QString& text) override { shown.push_back({caption, text}); }
    QMessageBox::StandardButton question(QWidget*, const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons) override
    {
        shown.push_back({caption, text});
        if (answers.empty())
            return QMessageBox::Yes;
        const auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

// A program context over the shipped text table and an empty data folder.
class FrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.isValid());
        folders = AppFolders{testsupport::shareDir(), data.path()};
        LoadTable(texts, folders);
        settings = std::make_unique<SettingsStore>(data.filePath("settings.ini"));
        context = std::make_unique<AppContext>(AppContext{folders, texts, *settings});
        context->prompts = &prompts;
    }

    QString dataFile(const QString& name) const { return data.filePath(name); }

    QTemporaryDir data;
    AppFolders folders;
    TextTable texts;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<AppContext> context;
    RecordingPrompts prompts;
};
