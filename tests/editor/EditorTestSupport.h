#pragma once

#include "ui/editor/TextEditorLF.h"
#include "ui/frame/UserPrompts.h"

#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QStringList>

// Message boxes recorded instead of shown.
class EditorPrompts : public UserPrompts {
public:
    void information(QWidget*, const QString& caption, const QString& text) override
    {
        shown << caption + QStringLiteral("|") + text;
    }
    void error(QWidget*, const QString& caption, const QString& text) override
    {
        shown << caption + QStringLiteral("|") + text;
    }
    QMessageBox::StandardButton question(QWidget*, const QString& caption, const QString& text,
                                         QMessageBox::StandardButtons) override
    {
        shown << caption + QStringLiteral("|") + text;
        return answer;
    }

    QStringList shown;
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
};

// An editor control in a shown window of a fixed size.
struct EditorWindow {
    explicit EditorWindow(qint64 blockSize = TMemory::kBlockSize, QSize size = QSize(500, 300))
        : editor(new TTextEditorLF(&window, blockSize))
    {
        window.setWindowTitle(QStringLiteral("Main"));
        window.setCentralWidget(editor);
        window.resize(size);
        editor->setPrompts(&prompts);
        window.show();
        editor->setFocus();
    }

    // Opens a file holding bytes as the document.
    QString load(const QByteArray& bytes, const QString& name = QStringLiteral("prog.nc"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        file.close();
        editor->OpenFileWithName(path);
        return path;
    }

    QByteArray text() { return editor->document().mem().getdata(0, editor->document().size()); }
    qint64 caret() const { return editor->document().curx(); }

    QTemporaryDir dir;
    QMainWindow window;
    TTextEditorLF* editor;
    EditorPrompts prompts;
};
