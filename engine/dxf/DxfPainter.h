#pragma once

#include "dxf/DxfThinLines.h"
#include "dxf/DxfView.h"
#include "dxf/DxfWalk.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QStaticText>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

// Laid-out texts kept between repaints: a drawing repeats its texts, and
// laying one out costs more than drawing it.
class DxfTextCache {
public:
    const QStaticText& get(const QString& text, const QFont& font);
    void clear() { texts_.clear(); }

private:
    static constexpr int kMaxEntries = 4096;
    struct Key {
        int pixels;
        QString text; // shares the caller's text
        bool operator==(const Key& o) const { return pixels == o.pixels && text == o.text; }
    };
    friend size_t qHash(const Key& key, size_t seed) { return qHashMulti(seed, key.pixels, key.text); }
    QHash<Key, QStaticText> texts_;
};

// A text's laid-out width, remembered for the text asked last: a drawing
// often repeats one text many times over, and comparing it costs less than
// looking it up.
class DxfTextWidths {
public:
    double get(DxfTextCache& cache, const QString& text, const QFont& font)
    {
        if (font.pixelSize() != pixels_ || text != text_) {
            width_ = cache.get(text, font).size().width();
            text_ = text;
            pixels_ = font.pixelSize();
        }
        return width_;
    }

private:
    QString text_;
    int pixels_ = -1;
    double width_ = 0;
};

// What a paint box keeps between repaints: the laid-out texts and the
// walk's list of the tab it shows, collected again only when the scene was
// rebuilt or another tab is shown.
class DxfScreenCache {
public:
    DxfTextCache texts;
    DxfThinLines::Store thinLines;
    // The list of scene's tab, null when the drawing is too large for one.
    const DxfWalkList* list(const DxfScene& scene, int tab);
    void clear();
    // Counts the lists collected, so that what is kept about one can be told stale.
    quint64 collections() const { return collections_; }
    // Takes a refresh of these entities' values (DxfScene::refresh), or a
    // change of their selection only, into the kept list of scene's tab
    // without collecting it again: each has at most one item, drawn
    // unplaced. items gets each one's item index, -1 for none. False, with
    // the list left to be collected again, when that does not hold.
    // before gets the boxes the items had.
    bool follow(const DxfScene& scene, int tab, const std::vector<int>& entities, std::vector<int>& items,
                std::vector<DxfBox>& before);

private:
    DxfWalkList list_;
    quint64 collections_ = 0;
    // Per shape: its one unplaced item, kNoItem or kManyItems; built when
    // first followed.
    static constexpr int kNoItem = -1;
    static constexpr int kManyItems = -2;
    std::vector<int> itemOf_;
    const DxfScene* scene_ = nullptr;
    quint64 generation_ = 0;
    int tab_ = -1;
    bool usable_ = false;
};

// Draws the walk with a QPainter: the screen, the print preview and the
// printer share it.
class DxfPainterSink : public DxfSink {
public:
    DxfPainterSink(QPainter& painter, const DxfView& view, DxfTextCache* texts = nullptr,
                   DxfThinLines::Store* thinLines = nullptr);
    ~DxfPainterSink() override;

    bool visible(const DxfBox& box) const override;
    void drawPath(const DxfPolyPath& path, const DxfPen& pen, DxfFill fill, QRgb fillColor) override;
    void drawPoint(double x, double y, QRgb color) override;
    void drawText(const DxfTextRun& text) override;
    void pushClip(const DxfPolyPath& polygon) override;
    void popClip() override;

    // Texts are drawn at most this many pixels high.
    static constexpr int kMaxTextPixels = 20000;
    // Glyphs one pixel high are a faint smudge as long as the text: with
    // this on, such texts are drawn as that smudge, a line of the text's
    // length at the ink its glyphs leave, and cost a line instead of glyphs.
    // Texts up to maxPixels high are drawn so; 0 draws every glyph.
    void setFaintTexts(double maxPixels) { faintTexts_ = maxPixels; }
    static constexpr double kFaintTextInk = 0.3;

private:
    QPointF map(const DxfXY& p) const { return {view_.toScreenX(p.x), view_.toScreenY(p.y)}; }
    const QPen& qpen(const DxfPen& pen);
    // Thin solid lines are collected and drawn together until the pen
    // changes, anything else is drawn or a batch is full.
    void flush();
    void drawBatch(std::vector<QLineF>& lines, const QPen& pen);
    static constexpr std::size_t kLineBatch = 4096;
    static constexpr double kThinStep = 0.5; // pixels
    bool faintText(const DxfTextRun& run);
    // Thin solid lines straight into the image, when the painter allows.
    bool thinDirect() const { return thin_ && complexClips_ == 0; }
    void thinPath(const DxfPolyPath& path, const DxfPen& pen);
    void pushThinClip(); // points_ holds the frame on the device

    QPainter& painter_;
    DxfTextCache* texts_;
    DxfTextCache ownTexts_;
    DxfTextWidths widths_;
    std::vector<QLineF> lines_;
    QPen linesPen_;
    double faintTexts_ = 0;
    std::vector<QLineF> faint_; // faint texts, drawn with the thin lines
    QColor faintColor_;
    int faintWidth_ = 1;
    const DxfView& view_;
    DxfBox shown_; // the device in drawing units, with a border for wide pens
    DxfPen lastPen_;
    QPen lastQPen_;
    bool havePen_ = false;
    std::vector<DxfBox> clips_; // drawing-space boxes that limit what is seen
    std::optional<DxfThinLines> thin_;
    struct ThinClip {
        QRect before;  // the thin lines' clip before the pushClip
        bool complex;  // a frame the thin lines cannot follow: the painter draws them
    };
    std::vector<ThinClip> thinClips_;
    int complexClips_ = 0;
    std::vector<QPointF> points_;
    QFont font_;
    int fontPixels_ = 0;
    std::unique_ptr<QFontMetricsF> metrics_;
};

// What the editor's paint box shows.
struct DxfScreenOptions {
    int tab = 0;
    bool preview = false;    // "Druckvorschau"
    bool showWeight = false; // "Linienbreite zeigen"
    double dpi = 96;
    double dotPixels = 1; // see DxfWalkOptions::dotPixels
    DxfPageSetup page;
    DxfPaper paper;
};

// A full repaint of the paint box: background, sheet and printable area on
// layout tabs and in the preview, origin marker, the tab's entities (from
// the cache's list when one is given, or from only, a part of that list).
// What the painter clips away is left as it was.
DxfWalkReport dxfPaintScreen(QPainter& painter, const DxfScene& scene, const DxfView& view,
                             const DxfScreenOptions& options, DxfScreenCache* cache = nullptr,
                             const DxfWalkList* only = nullptr);

// Prints the tab on one page of painter's device (page size and dpi in
// paper, device pixels from the page's top left corner).
DxfWalkReport dxfPrintPage(QPainter& painter, const DxfScene& scene, int tab, const DxfPageSetup& setup,
                           const DxfPaper& paper, bool showWeight);
