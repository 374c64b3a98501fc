#pragma once

#include "../frame/FrameFixture.h"
#include "ui/dxfeditor/DxfEditorWindow.h"

#include <QApplication>

#include <memory>

// The DXF editor window shown with the shipped texts, its settings and
// prompts in a folder of its own.
class DxfEditorWindowFixture : public FrameFixture {
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        // The window's questions are cancelled unless a test answers them.
        prompts.answer = QMessageBox::Cancel;
        window = std::make_unique<DxfEditorWindow>(*context);
        window->resize(900, 700);
        window->show();
        QApplication::processEvents();
    }
    QString corpus(const char* name) const
    {
        return testsupport::corpusDir() + QStringLiteral("/dxf/") + QLatin1String(name);
    }

    std::unique_ptr<DxfEditorWindow> window;
};
