#include "ui/app/DxfImportLink.h"

#include "ui/app/ModalShow.h"
#include "ui/dxfeditor/DxfEditorWindow.h"
#include "ui/widgets/WindowOpener.h"

bool DxfEditorConfirmation::confirmDrawing(const QString& path, QWidget*, Confirmed confirmed)
{
    DxfEditorWindow* editor = windows_.get<DxfEditorWindow>(QStringLiteral("TDXFMainForm"));
    // The drawing the editor holds may have unsaved changes of its own.
    if (!editor || !editor->askToSave() || !editor->openfilewithname(path))
        return false;
    // After the editor has closed, so the conversion's messages are not
    // hidden behind it.
    QObject::connect(
        editor, &DxfEditorWindow::finished, editor,
        [editor, confirmed = std::move(confirmed)](int result) {
            if (result == 1)
                confirmed(editor->scene(), editor->drawing().tab);
        },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    showModally(*editor);
    return true;
}
