// Drives the editor document with arbitrary edits, undo/redo, searches and
// line walks on tiny blocks, and checks the store against a plain buffer.
#include "editor/EditorDocument.h"
#include "editor/ScreenLayout.h"
#include "editor/TextSearch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    int next() { return at < size ? data[at++] : -1; }
    QByteArray bytes(int n)
    {
        QByteArray out;
        for (int i = 0; i < n && at < size; ++i)
            out.append(char(data[at++]));
        return out;
    }
};

void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in{data, size};
    EditorDocument doc(1 + (in.next() & 7));
    QByteArray model;
    int op;
    // Replacements can double the text each time; stay small.
    while ((op = in.next()) >= 0 && doc.size() < 20000) {
        const int arg = std::max(0, in.next());
        const qint64 pos = model.isEmpty() ? 0 : arg * model.size() / 255;
        switch (op % 12) {
        case 0:
        case 1: {
            const QByteArray b = in.bytes(arg % 5 + 1);
            doc.setCaret(pos);
            doc.insertText(b);
            model.insert(pos, b);
            check(doc.mem().getdata(0, doc.size()) == model);
            break;
        }
        case 2:
            doc.setCaret(pos);
            doc.deletechar(arg & 1);
            break;
        case 3:
            doc.setSelection(pos, pos + arg % 9);
            doc.DeleteSelected();
            break;
        case 4:
            doc.overwrite = arg & 1;
            doc.setCaret(pos);
            doc.insertchar(char(in.next()));
            break;
        case 5: {
            // Undo, redo and undo again: redo restores exactly.
            const QByteArray before = doc.mem().getdata(0, doc.size());
            if (doc.Undo()) {
                doc.ReDo();
                check(doc.mem().getdata(0, doc.size()) == before);
                doc.Undo();
            }
            break;
        }
        case 6:
            doc.ReDo();
            break;
        case 7:
            doc.setCaret(pos);
            doc.replaceAll(in.bytes(arg % 3 + 1), in.bytes(arg % 4), arg & 1);
            break;
        case 8: {
            doc.FirstLine();
            int guard = 0;
            while (doc.NextLine() && ++guard < 10000) {
                if (arg & 1)
                    doc.ReplaceLine(doc.line());
            }
            break;
        }
        case 9:
            doc.moveBytes(pos, arg % 7, arg * 3 % (model.size() + 1), arg & 1);
            break;
        case 10: {
            ScreenLayout layout;
            layout.build(doc.mem(), ScreenLayout::rowStartOf(doc.mem(), pos, 1 + arg % 9), 1 + arg % 9, 1 + arg % 5);
            ScreenLayout::rowsBack(doc.mem(), pos, arg % 4, 1 + arg % 9);
            break;
        }
        default:
            searchBackward(doc.mem(), in.bytes(2), pos, arg & 1);
            break;
        }
        // The store is the reference after operations whose effect the
        // model does not replay.
        model = doc.mem().getdata(0, doc.size());
        check(model.size() == doc.size());
        check(doc.curx() <= doc.size() && doc.markx() <= doc.size() && doc.posy() <= doc.size());
    }
    // Undoing everything leads back to the empty start.
    while (doc.Undo()) {
    }
    check(doc.size() == 0);
    return 0;
}
