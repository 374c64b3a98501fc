/*
 * Puts a TextEditor as the central widget of a shown main window of fixed size, with recording
 * prompts attached and a temporary directory for the files it opens. Tests load bytes through a
 * real file, so the editor's own opening path runs, then read the document bytes and the caret
 * offset back. window is declared before editor and therefore already constructed when the
 * initializer passes &window as the parent.
 */
#pragma once

#include "ui/editor/TextEditor.h"
#include "RecordingPrompts.h"

#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QStringList>

using EditorPrompts = RecordingPrompts;

// An editor control in a shown window of a fixed size.
struct EditorWindow {
    explicit EditorWindow(qint64 blockSize = BlockStore::kBlockSize, QSize size = QSize(500, 300))
        : editor(new TextEditor(&window, blockSize))
    {
        window.setWindowTitle(QStringLiteral("Main"));
        window.setCentralWidget(editor);
        window.resize(size);
        // Prompts record what the editor would ask, so no dialog blocks a test.
        editor->setPrompts(&prompts);
        window.show();
        // Keyboard input from tests then reaches the editor.
        editor->setFocus();
    }

    // Opens a file holding bytes as the document.
    QString load(const QByteArray& bytes, const QString& name = QStringLiteral("prog.nc"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        // A file that cannot be written in full is never opened, and an empty path is returned.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        file.close();
        editor->OpenFileWithName(path);
        return path;
    }

    // All bytes of the document, from offset 0 to its size.
    QByteArray text() { return editor->document().mem().getdata(0, editor->document().size()); }
    qint64 caret() const { return editor->document().curx(); }

    QTemporaryDir dir;
    QMainWindow window;
    TextEditor* editor;
    EditorPrompts prompts;
};
