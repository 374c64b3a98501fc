#pragma once

#include "TestSupport.h"
#include "frame/SettingsStore.h"
#include "texttable/TextTable.h"
#include "ui/singleline/FileDialogs.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/TrueTypePreviewBox.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <vector>

// Message boxes answered by the test; every box is recorded.
class AnsweringPrompts : public UserPrompts {
public:
    struct Shown {
        QString kind;
        QString text;
    };
    std::vector<Shown> shown;
    // Every question returns this value; tests switch it between Yes and No.
    QMessageBox::StandardButton answer = QMessageBox::Yes;

    void information(QWidget*, const QString&, const QString& text) override { shown.push_back({"information", text}); }
    void error(QWidget*, const QString&, const QString& text) override { shown.push_back({"error", text}); }
    QMessageBox::StandardButton question(QWidget*, const QString&, const QString& text,
                                         QMessageBox::StandardButtons) override
    {
        shown.push_back({"question", text});
        return answer;
    }
};

// File dialogs answered from a queue of names ("" = cancelled).
class QueuedDialogs : public FileDialogs {
public:
    // Names are handed out front first, and an empty queue also answers as cancelled.
    std::deque<QString> answers;
    std::vector<QString> filters;
    std::vector<QString> suffixes;
    std::vector<QString> folders; // where each dialog started

    QString openFileName(QWidget*, const QString& folder, const QString& filter) override
    {
        folders.push_back(folder);
        filters.push_back(filter);
        return next();
    }
    QString saveFileName(QWidget*, const QString& folder, const QString& filter, const QString& suffix) override
    {
        folders.push_back(folder);
        filters.push_back(filter);
        suffixes.push_back(suffix);
        return next();
    }

private:
    QString next()
    {
        if (answers.empty())
            return {};
        QString a = answers.front();
        answers.pop_front();
        return a;
    }
};

// A program folder holding the shipped fonts and a data folder beside it.
struct FolderRig {
    // Declared before program and data, whose initialisers call dir.filePath, so the order of
    // these members matters.
    QTemporaryDir dir;
    QString program = dir.filePath("program");
    QString data = dir.filePath("data");

    FolderRig()
    {
        QDir().mkpath(program);
        QDir().mkpath(data);
        const QDir shipped(testsupport::sourceDir() + "/data/fonts");
        // Copies every shipped .mlf into the program folder, so the fonts are found as if
        // installed beside the program.
        for (const QString& name : shipped.entryList({"*.mlf"}, QDir::Files))
            QFile::copy(shipped.filePath(name), program + "/" + name);
        QFile::copy(testsupport::sourceDir() + "/data/dxf/template1.dat", program + "/template1.dat");
    }
    AppFolders folders() const { return AppFolders{program, data}; }
};

// Counts pixels that are not pure white, as a measure of how much was drawn.
inline int inkPixels(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ink += image.pixel(x, y) != qRgb(255, 255, 255);
    }
    return ink;
}

// The texts of a list's entries, in order.
inline QStringList comboItems(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// Whether change makes the preview paint again.
inline bool repaints(const TrueTypePreviewBox& preview, const std::function<void()>& change)
{
    // Pending events run first, so a paint already queued is not counted as caused by change.
    QApplication::processEvents();
    const int before = preview.paintCount();
    change();
    // The repaint that change requests only happens once events are processed.
    QApplication::processEvents();
    return preview.paintCount() > before;
}
