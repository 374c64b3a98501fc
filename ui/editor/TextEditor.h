#pragma once

#include "common/LineSource.h"
#include "editor/EditorDocument.h"
#include "editor/ScreenLayout.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStatusBar>

#include <array>
#include <functional>
#include <memory>

class EditorGotoDialog;
class EditorSearchDialog;
class LongRun;
class QMenu;
class QPrinter;
class QTimer;
class UserPrompts;

// What the search, replace and go-to dialogs hand to the control.
struct EditorSearchSettings {
    QString text;
    QString replacement;
    bool hex = false;
    bool caseSensitive = false;
    bool fromStart = false;
    bool backward = false;
    bool replaceAll = false;
};

// The byte-oriented text editor control of the CNC editor: edits documents
// of any size through a window of the store, paints its own character
// cells, and gives the interpreter and the text operations line access.
class TextEditor : public QAbstractScrollArea, public LineSource {
    Q_OBJECT
public:
    explicit TextEditor(QWidget* parent = nullptr, qint64 blockSize = BlockStore::kBlockSize);
    ~TextEditor() override;

    EditorDocument& document() { return doc_; }

    // --- Properties
    bool LeftBar() const { return leftbar0_; }
    void setLeftBar(bool on);
    bool WordWarp() const { return wordwarp0_; }
    void setWordWarp(bool on);
    QColor BackgroundColor() const { return bkcolor0_; }
    void setBackgroundColor(const QColor& color);
    QColor FontColor() const { return fontcolor0_; }
    void setFontColor(const QColor& color);
    bool DoNotSetCaption() const { return donotsetcaption0_; }
    // Setting it restores the owner's caption to what it was at first.
    void setDoNotSetCaption(bool on);
    bool doCNCHilight() const { return doCNCHilight_; }
    void setDoCNCHilight(bool on);
    void setCommentDelimiters(char left, char right);
    bool insertUppercase() const { return doc_.insertuppercase; }
    void setInsertUppercase(bool on) { doc_.insertuppercase = on; }
    bool overwriteMode() const { return doc_.overwrite; }
    void setOverwriteMode(bool on);
    QFont editorFont() const { return font0_; }
    void setEditorFont(const QFont& font);
    void setInfoStatusBar(QStatusBar* bar) { infostatusbar_ = bar; }
    // The owner's caption the control extends; taken from the owner window
    // on first use when not set.
    void setMainCaption(const QString& caption) { maincap_ = caption; }
    void setOnNeedTranslation(std::function<QString(const QString&)> translate);
    // Message boxes (tests answer them); null means real ones.
    void setPrompts(UserPrompts* prompts) { prompts_ = prompts; }
    double printbordermm = 25;

    // Text n (1…19) of the control's list in the owner's language.
    QString text(int n) const;
    QString translate(const QString& german) const;

    // --- Document
    void NewItNow();
    void FileNew();
    bool OpenFileWithName(const QString& name);
    bool SaveAsFile(const QString& name);
    bool FileOpened() const { return doc_.FileOpened(); }
    void SetChanged();
    void SetUnChanged();
    bool isChanged() const { return doc_.isChanged(); }
    QString fileName() const { return doc_.fileName(); }

    // --- Editing
    void insertchar(char c);
    void insertText(QByteArrayView bytes);
    void deletechar(bool backspace);
    void deleteRange(qint64 pos, qint64 len);
    void DeleteSelected();
    void SelectAll();
    bool Undo();
    bool ReDo();
    bool CanUndo() const { return doc_.CanUndo(); }
    bool CanRedo() const { return doc_.CanRedo(); }
    void setOnlyOneStep(bool one) { doc_.setOnlyOneStep(one); }
    bool IsSomethingSelected() const { return doc_.IsSomethingSelected(); }
    void setCaretPosition(qint64 pos, bool extend = false);

    // --- Clipboard
    void copytoclipboardasText();
    void copytoclipboard();
    void PasteFromClipBoard();
    void CutToClipBoard();
    bool CanPaste() const;
    // The MIME type of the binary clipboard block.
    static QString privateClipboardFormat();

    // --- Search, replace, go to
    void CreateTextEditorSearchForms();
    void Suchen();
    void Weitersuchen();
    void SuchenundErsetzen();
    void WeiterSuchenundErsetzen();
    void AnPositionspringen();
    // What the dialogs run; settings.fromStart is cleared when used.
    void runSearch(EditorSearchSettings& settings);
    void runReplace(EditorSearchSettings& settings);
    bool gotoPosition(const QString& number, bool hex);
    // A search or replace is still walking the document.
    bool isBusy() const;
    EditorSearchDialog* searchDialog() const { return searchDialog_; }
    EditorSearchDialog* replaceDialog() const { return replaceDialog_; }
    EditorGotoDialog* gotoDialog() const { return gotoDialog_; }

    // --- Display
    void RepaintAll();
    void UpdateCaretPos();
    // Prints on printer, or when none is given on the default printer (to
    // a PDF file chosen by the user when the system has no printer).
    bool Drucken(const QString& title, QPrinter* printer = nullptr);
    bool printDocument(QPrinter& printer, const QString& title);

    // The cell map of the current screen, and where a byte's cell is.
    const ScreenLayout& screen();
    QPoint cellCenter(qint64 pos);
    int caretColumn() const { return px_; }
    int caretRow() const { return py_; }
    int firstColumn() const { return posx_; }
    QMenu* createPopupMenu(QWidget* parent);
    QString statusText() const { return statusText_; }

    // --- Line access
    void FirstLine() override { doc_.FirstLine(); }
    bool NextLine() override { return doc_.NextLine(); }
    bool PrevLine() override { return doc_.PrevLine(); }
    bool GetLinenr(qint64 n) override { return doc_.GetLinenr(n); }
    void resumeAt(qint64 pos, qint64 line) override { doc_.resumeAt(pos, line); }
    const QByteArray& line() const override { return doc_.line(); }
    qint64 alinenr() const override { return doc_.alinenr(); }
    qint64 olpos() const override { return doc_.olpos(); }
    qint64 lpos() const override { return doc_.lpos(); }
    void ReplaceLine(const QByteArray& text) override { doc_.ReplaceLine(text); }
    void DeleteLine() override { doc_.DeleteLine(); }
    void MarkLine() override;
    void BeginUpdate() override { doc_.BeginUpdate(); }
    void EndUpdate() override { doc_.EndUpdate(); }

signals:
    void OnChange();
    void OnLineChange();
    // The caret moved, by whatever means: keys, mouse, search, go to, edits.
    void caretMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum Colour { kPlain, kComment, kSign, kLetter, kDigit, kColourCount };

    void documentEdited();
    void updateCaption();
    void updateMetrics();
    void ensureLayout();
    void setTop(qint64 top);
    void ensureCaretVisible();
    void showRowOf(qint64 pos);
    void updateScrollBars();
    void updateStatusBar();
    void scrollRows(int rows);
    void onVerticalAction(int action);
    void drawText(QPainter& p);
    void drawSelection(QPainter& p);
    void drawCaret(QPainter& p);
    void drawDropMark(QPainter& p);
    QRect cellRect(int row, int col) const;
    void reportReadError();
    void showError(const QString& caption, const QString& message);
    UserPrompts& prompts();

    // Keys and mouse.
    void moveCaret(qint64 pos, bool extend);
    qint64 stepRight(qint64 pos) ;
    qint64 stepLeft(qint64 pos);
    void lineUp(bool extend);
    void lineDown(bool extend);
    void pageUp(bool extend);
    void pageDown(bool extend);
    void typeText(const QString& text);
    qint64 hitPosition(const QPoint& point);
    void selectWordAt(qint64 pos);
    bool handleControlKey(int key);

    // Search helpers.
    bool patternBytes(const QString& text, bool hex, QByteArray* out);
    bool searchPattern(EditorSearchSettings& settings, QByteArray* pattern);
    void findThen(const QString& title, const QByteArray& pattern, qint64 from, bool caseSensitive, bool backward,
                  std::function<void(qint64)> found);
    void startRun(const QString& title, std::function<bool()> step, std::function<int()> progress,
                  std::function<void(bool)> finish);
    void notFound();
    void showMatch(qint64 start, qint64 end);

    EditorDocument doc_;
    ScreenLayout layout_;
    bool layoutDirty_ = true;

    bool leftbar0_ = false;
    bool wordwarp0_ = false;
    bool donotsetcaption0_ = false;
    bool doCNCHilight_ = false;
    char commleft_ = '(';
    char commright_ = ')';
    QColor bkcolor0_ = Qt::white;
    QColor fontcolor0_ = Qt::black;
    QFont font0_;
    QString maincap_;
    QPointer<QStatusBar> infostatusbar_;
    std::function<QString(const QString&)> onNeedTranslation_;
    UserPrompts* prompts_ = nullptr;
    std::unique_ptr<UserPrompts> ownPrompts_;

    // Geometry: margins, cell size, columns and rows.
    int sx_ = 5;
    int sy_ = 5;
    int wid_ = 8;
    int hei_ = 16;
    int ascent_ = 12;
    int pw_ = 1024;
    int pwreal_ = 80;
    int rph_ = 25;
    int posx_ = 0;
    int px_ = 0;
    int py_ = 0;
    bool caretVisible_ = false;
    bool caretOn_ = true;
    QTimer* blink_;
    QImage image_;
    std::array<quint32, 256> glyphs_{};
    bool glyphsValid_ = false;

    // Mouse state.
    bool insetpos_ = false;
    bool dragPending_ = false;
    bool dragging_ = false;
    QPoint pressPoint_;
    qint64 dropPos_ = -1;
    int wheelRest_ = 0;

    QString statusText_;
    bool readErrorShown_ = false;

    EditorSearchDialog* searchDialog_ = nullptr;
    EditorSearchDialog* replaceDialog_ = nullptr;
    EditorGotoDialog* gotoDialog_ = nullptr;
    EditorSearchSettings lastSearch_;
    EditorSearchSettings lastReplace_;
    bool hasLastSearch_ = false;
    bool hasLastReplace_ = false;
    QPointer<LongRun> run_;
};
