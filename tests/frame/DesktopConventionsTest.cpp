// What every window shares as a desktop program: dialogs centred on their
// window, Qt's own texts in the chosen language, file dialogs that start in
// the folder last used, colour choices shown as swatches.

#include "FrameFixture.h"

#include "frame/SettingsStore.h"
#include "ui/cnc/CncEditorWindow.h"
#include "ui/cnc/FileBrowserPage.h"
#include "ui/cnc/ViewSettingsDialog.h"
#include "ui/widgets/DesktopConventions.h"
#include "ui/widgets/QtTranslations.h"
#include "ui/widgets/StartFolders.h"
#include "ui/widgets/ThemeIcons.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QToolBar>
#include <QWidgetAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>

namespace {

// Installs the dialog placer for one test and deletes it at the end of the scope, so no other test
// sees it.
struct PlacerGuard {
    QObject* placer = desktopconventions::installDialogPlacer();
    ~PlacerGuard() { delete placer; }
};

struct Placement {
    const char* name;
    QRect window;
    QSize dialog;
    bool parented;
};

TEST(DialogPlacement, DialogsOpenCentredOnTheirWindowWithinTheScreen)
{
    PlacerGuard guard;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The last case puts a window in the screen's bottom-right corner and gives it a dialog larger
    // than the window, so centring alone would push the dialog off the screen.
    const Placement cases[] = {
        {"a window of its own", {screen.left() + 40, screen.top() + 30, 400, 300}, {200, 100}, false},
        {"a child dialog", {screen.left() + 60, screen.top() + 50, 420, 320}, {160, 120}, true},
        {"kept on the screen", {screen.right() - 200, screen.bottom() - 150, 200, 150}, {300, 200}, false},
    };
    for (const Placement& c : cases) {
        QMainWindow window;
        window.setGeometry(c.window);
        window.show();
        QDialog dialog(c.parented ? &window : nullptr);
        dialog.resize(c.dialog);
        // A stored or earlier position does not count.
        dialog.move(screen.topLeft());
        dialog.show();
        // The dialog is centred on the window's frame. A frame centred like the 400 x 300 window
        // of the first case, at left+240 and top+180, puts the 200 x 100 dialog at left+140 and
        // top+130.
        QPoint expected = window.frameGeometry().center() - QPoint(c.dialog.width() / 2, c.dialog.height() / 2);
        // qBound clamps the position. In the last case the centred x of about right-250 is clamped
        // to right-300, the last x at which the 300-wide dialog still fits.
        expected.setX(qBound(screen.left(), expected.x(), screen.right() - c.dialog.width()));
        expected.setY(qBound(screen.top(), expected.y(), screen.bottom() - c.dialog.height()));
        EXPECT_EQ(dialog.pos(), expected) << c.name;
        dialog.hide();
    }
}

TEST(QtTranslations, QtTextsFollowTheLanguage)
{
    // A button of every message box and the file dialog's save button; the
    // older Swedish catalogue has no "Look in:".
    for (int language : {0, 2, 3, 4, 5, 6, 7, 8, 9, 10}) {
        const std::string locale = qttranslations::localeName(language).toStdString();
        ASSERT_TRUE(qttranslations::apply(language)) << locale;
        EXPECT_NE(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel") << locale;
        EXPECT_NE(QCoreApplication::translate("QFileDialog", "&Save"), "&Save") << locale;
        // Language 3 is excused only from "Look in:".
        if (language != 3)
            EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:") << locale;
    }
    // With language 7 applied, "&Save" becomes "&Gravar".
    ASSERT_TRUE(qttranslations::apply(7));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Save"), "&Gravar") << "not the European catalogue first";
    // English needs no catalogue, and the one in force before is gone.
    EXPECT_FALSE(qttranslations::apply(1));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
    // A language number past the known ones is refused.
    EXPECT_FALSE(qttranslations::apply(11));
    // When the folder holds no catalogue, nothing is loaded and Qt's texts stay in English.
    EXPECT_FALSE(qttranslations::apply(0, QDir::tempPath() + "/no-such-folder"));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}

TEST(ThemeIcons, EveryIconHasOneOfOurOwnBehindIt)
{
    EXPECT_FALSE(themeicons::applicationIcon().isNull());
    // The application icon can only be drawn at 64 pixels when SVG support is present.
    EXPECT_FALSE(themeicons::applicationIcon().pixmap(64).isNull()) << "SVG icons cannot be drawn (libqt6svg6)";
    for (const char* name : {"document-open", "media-playback-start", "lettrax-view-iso", "lettrax-tool-hand"}) {
        EXPECT_TRUE(themeicons::hasFallback(name)) << name;
        EXPECT_FALSE(themeicons::icon(name).pixmap(24).isNull()) << name;
    }
    EXPECT_FALSE(themeicons::hasFallback("no-such-icon"));
}

class StartFolders : public FrameFixture {};

TEST_F(StartFolders, FirstTheDefaultThenTheFolderLastUsed)
{
    using startfolders::Kind;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const struct {
        Kind kind;
        QString first;
    } cases[] = {
        {Kind::FontsToLoad, QFileInfo(testsupport::shareDir() + "/Arial.mlf").absolutePath()},
        {Kind::FontsToSave, folders.dataFolder(false)},
        {Kind::Output, QFileInfo(documents).isDir() ? documents : QDir::homePath()},
    };
    QTemporaryDir used;
    ASSERT_TRUE(QDir(used.path()).mkpath("a/b"));
    for (const auto& c : cases) {
        // Each kind starts in its default folder.
        EXPECT_EQ(startfolders::folder(*context, c.kind), c.first);
        // An empty path, as from a cancelled dialog, leaves the folder unchanged.
        startfolders::remember(*context, c.kind, QString());
        EXPECT_EQ(startfolders::folder(*context, c.kind), c.first) << "a cancelled dialog changed the folder";
        // A remembered file path stores its folder, not the file.
        startfolders::remember(*context, c.kind, used.filePath("a/b/file.x"));
        EXPECT_EQ(startfolders::folder(*context, c.kind), used.filePath("a/b"));
    }
    // Kept for the next start; a folder that is gone gives the default.
    ASSERT_TRUE(settings->sync());
    SettingsStore reread(dataFile("settings.ini"));
    EXPECT_EQ(reread.value("FileDialogs", "Output").toString(), used.filePath("a/b"));
    // Removing "a" also removes "a/b", so the Output kind falls back to its default.
    ASSERT_TRUE(QDir(used.filePath("a")).removeRecursively());
    EXPECT_EQ(startfolders::folder(*context, Kind::Output), cases[2].first);
}

TEST_F(FrameFixture, ColourButtonsShowTheirColour)
{
    ViewSettingsDialog form(*context);
    BackplotColors colors;
    colors.background = 0x102030;
    colors.g1 = 0xFF0000;
    colors.axes = 0x00C000;
    form.setColors(colors);
    // Reads the pixel at the centre of a button's icon and masks off alpha, leaving only the RGB
    // value.
    auto centre = [&](int shape) {
        const QImage image = form.colorButton(shape)->icon().pixmap(form.colorButton(shape)->iconSize()).toImage();
        return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFFu;
    };
    EXPECT_EQ(centre(1), 0x102030u);
    EXPECT_EQ(centre(2), 0xFF0000u);
    EXPECT_EQ(centre(6), 0x00C000u);
    // The colour chooser is replaced so that a click picks blue with no dialog.
    form.chooseColor = [](const QColor&) { return QColor(0x0000FF); };
    form.colorButton(3)->click();
    EXPECT_EQ(centre(3), 0x0000FFu);
}

TEST_F(FrameFixture, CncEditorShowsItsToolsAsIconsAndListsEveryProgramType)
{
    CncEditorWindow form(*context);
    // The size the window opens with on a 1600 x 1000 screen.
    const int width = 1400;
    const QList<QToolBar*> bars = form.findChildren<QToolBar*>();
    ASSERT_EQ(bars.size(), 3);
    for (QToolBar* bar : bars) {
        EXPECT_EQ(bar->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // Each toolbar must fit within 1360 pixels of the 1400-wide window.
        EXPECT_LE(bar->sizeHint().width(), width - 40) << bar->objectName().toStdString() << " overflows";
        for (QAction* action : bar->actions()) {
            // Separators and embedded widgets carry no icon of their own.
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action))
                continue;
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
            EXPECT_FALSE(action->toolTip().isEmpty()) << action->text().toStdString();
        }
    }
    QFileSystemModel* files = form.cncFilesPage()->fileModel();
    // The model filters on each of the CNC program extensions listed here.
    for (const char* pattern : {"*.ngc", "*.gcode", "*.tap", "*.nc", "*.cnc"})
        EXPECT_TRUE(files->nameFilters().contains(pattern)) << pattern;
    ASSERT_NE(files->iconProvider(), nullptr);
    EXPECT_FALSE(files->iconProvider()->icon(QAbstractFileIconProvider::Folder).isNull());
    EXPECT_FALSE(files->iconProvider()->icon(QAbstractFileIconProvider::File).isNull());
}

} // namespace
