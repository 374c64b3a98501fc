/*
 * Holds one font store and the list of offered fonts, and runs the font commands on them. Any
 * command that would replace the store first asks the leave guard, if one is set, and stops when
 * the guard says no. Loads go through chooseResult, which shows any message and emits fontChanged
 * only when the store changed. A successful save rescans the list if it was built and emits
 * fontListChanged. currentPath_ follows the .mlf file that was last loaded or saved.
 */
#include "ui/singleline/SingleLineFonts.h"

#include "singleline/FontMessages.h"
#include "texttable/MessageLists.h"
#include "texttable/TextTable.h"
#include "ui/singleline/FileDialogs.h"
#include "ui/widgets/AppContext.h"
#include "ui/widgets/StartFolders.h"

#include <QFileInfo>

using namespace singleline;

SingleLineFonts::SingleLineFonts(AppContext& context, QObject* parent)
    : QObject(parent), context_(context), defaultDialogs_(std::make_unique<FileDialogs>())
{
    setObjectName(QStringLiteral("SingleLineFonts"));
}

SingleLineFonts::~SingleLineFonts() = default;

// Dialogs set with setFileDialogs take priority; otherwise the owned default dialogs are used.
FileDialogs& SingleLineFonts::dialogs() { return dialogs_ ? *dialogs_ : *defaultDialogs_; }

QString SingleLineFonts::fontFilter() const
{
    return context_.texts.Translate(u"Mittellinien Schriftart (*.mlf)");
}

int SingleLineFonts::startUp()
{
    // A second call returns -1 and does nothing; SingleLinePage checks started before it calls.
    if (started_)
        return -1;
    started_ = true;
    listFonts();
    const QString arial = context_.folders.findReadable(QString::fromUtf16(kStartFontFile));
    // A missing Arial.mlf skips the load and leaves the store as it is; no parent widget is given
    // for the load's messages.
    const bool loaded = !arial.isEmpty() && openFontFile(arial, nullptr);
    // The list shows the font that is loaded.
    const int index = loaded ? findOffered(offered_, QFileInfo(arial).completeBaseName()) : -1;
    // Falls back to entry 0 when Arial was not found, did not load or is not in the list.
    return index >= 0 ? index : 0;
}

void SingleLineFonts::listFonts()
{
    if (listed_)
        return;
    listed_ = true;
    offered_ = scanFonts();
}

std::vector<OfferedFont> SingleLineFonts::scanFonts() const
{
    return buildFontList(context_.folders, FindAllFonts(vectorFontFolders(context_.folders.shippedFolders())));
}

int SingleLineFonts::refresh(const QString& name)
{
    // Unlike listFonts, this always scans again and also marks the list as built.
    listed_ = true;
    offered_ = scanFonts();
    return findOffered(offered_, name);
}

bool SingleLineFonts::openFontFile(const QString& path, QWidget* parent)
{
    const bool loaded = chooseResult(loadMlfFont(store_, path, unknownWidthFontName(context_.texts)), parent);
    if (loaded)
        currentPath_ = path;
    return loaded;
}

bool SingleLineFonts::chooseFont(int index, QWidget* parent)
{
    if (index < 0 || index >= int(offered_.size()))
        return false;
    // The index is checked before the guard, so an index out of range never makes the guard ask.
    if (leaveGuard_ && !leaveGuard_(parent))
        return false;
    const singleline::OfferedFont& entry = offered_[std::size_t(index)];
    const bool loaded = chooseResult(loadOfferedFont(store_, entry, unknownWidthFontName(context_.texts)), parent);
    if (loaded)
        currentPath_ = entry.kind == singleline::OfferedFont::Kind::File ? entry.path : QString();
    return loaded;
}

bool reportFontChoice(AppContext& context, QWidget* parent, const FontChoiceResult& result)
{
    if (const auto message = fontChoiceMessage(context.texts, result)) {
        if (message->icon == FontMessage::Icon::Error)
            context.ask().error(parent, QString(), message->text);
        else
            context.ask().information(parent, QString(), message->text);
    }
    // The return comes from the result itself and not from whether a message was shown.
    return result.changedStore();
}

bool SingleLineFonts::chooseResult(const FontChoiceResult& result, QWidget* parent)
{
    const bool changed = reportFontChoice(context_, parent, result);
    if (changed)
        emit fontChanged();
    return changed;
}

bool SingleLineFonts::OpenBtnClick(QWidget* parent)
{
    if (leaveGuard_ && !leaveGuard_(parent))
        return false;
    const QString path = dialogs().openFileName(
        parent, startfolders::folder(context_, startfolders::Kind::FontsToLoad), fontFilter());
    startfolders::remember(context_, startfolders::Kind::FontsToLoad, path);
    return !path.isEmpty() && openFontFile(path, parent);
}

bool SingleLineFonts::SaveBtnClick(QWidget* parent)
{
    const QString path = dialogs().saveFileName(
        parent, startfolders::folder(context_, startfolders::Kind::FontsToSave), fontFilter(), QStringLiteral("mlf"));
    // A cancelled save dialog writes nothing and leaves the remembered start folder unchanged.
    if (path.isEmpty())
        return false;
    startfolders::remember(context_, startfolders::Kind::FontsToSave, path);
    return saveTo(path, parent);
}

bool SingleLineFonts::saveTo(const QString& path, QWidget* parent)
{
    if (!SaveMLFontFile(path, store_)) {
        // When the write fails, the current path and the offered list stay as they were.
        context_.ask().error(parent, QString(), MainMessage(context_.texts, 8));
        return false;
    }
    currentPath_ = path;
    if (listed_) {
        // An empty name is used because the index is not needed here; listeners of fontListChanged
        // select their entry again themselves.
        refresh(QString());
        emit fontListChanged();
    }
    return true;
}

bool SingleLineFonts::ToolButton1Click(QWidget* parent)
{
    if (leaveGuard_ && !leaveGuard_(parent))
        return false;
    // The guard runs before the question, so a changed font can still be saved before the glyphs
    // are emptied.
    if (context_.ask().question(parent, QString(), MainMessage(context_.texts, 9),
                                QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    store_.clearGlyphs();
    emit fontChanged();
    return true;
}

bool SingleLineFonts::NewCharBtnClick(int code, QWidget* parent)
{
    // A code with no entry in the store is refused before any question is asked.
    if (!FontStore::hasEntry(code))
        return false;
    if (context_.ask().question(parent, QString(), MainMessage(context_.texts, 10),
                                QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return false;
    // Only the glyph of this code is emptied, but fontChanged is emitted just as for a whole font.
    store_.buchstaben(code).clear();
    emit fontChanged();
    return true;
}

QString SingleLineFonts::widthFontLabel() const { return singleline::widthFontLabel(context_.texts, store_); }
