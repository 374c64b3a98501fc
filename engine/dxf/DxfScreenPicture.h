#pragma once

#include "dxf/DxfPainter.h"

#include <QImage>
#include <QRect>

#include <vector>

// Square tiles of the screen marked for drawing again.
class DxfDirtyTiles {
public:
    static constexpr int kTile = 8; // pixels

    // An empty mark over a screen of width × height pixels.
    void reset(int width, int height);
    void mark(const QRect& pixels);
    bool any() const { return marked_ > 0; }
    // The share of the screen marked, 0 … 1.
    double share() const;
    bool touches(const QRect& pixels) const;
    // The marked tiles as rectangles, runs of a row joined, clipped to the screen.
    std::vector<QRect> rects() const;

private:
    int width_ = 0, height_ = 0, cols_ = 0, rows_ = 0;
    std::vector<char> tiles_;
    int marked_ = 0;
    // Marked tiles above and left of each corner, for touches().
    mutable std::vector<int> sums_;
    mutable bool summed_ = false;
};

// The paint box's picture, kept between repaints. Drawn whole when the view,
// the size or the scene changed otherwise; after entities changed only their
// values (DxfScene::refresh) or their selection, only the tiles they covered
// before and cover now are drawn again — with everything that reaches into
// them, in the walk's order, so the picture is the one a whole repaint gives.
class DxfScreenPicture {
public:
    const QImage& paint(const DxfScene& scene, const DxfView& view, const DxfScreenOptions& options,
                        qreal ratio = 1);
    // The next paint draws everything.
    void invalidate() { valid_ = false; }
    // Tells of entities refreshed or (de)selected since the last paint.
    void changed(const DxfScene& scene, const std::vector<int>& entities);

    const QImage& image() const { return image_; }
    const DxfWalkReport& report() const { return report_; }
    DxfScreenCache& cache() { return cache_; }
    // Whether the last paint drew only the changed tiles.
    bool lastWasPartial() const { return lastPartial_; }

    // Above this share of the screen a whole repaint is as quick.
    static constexpr double kWholeShare = 0.6;

private:
    // What a shape draws beyond its item box, apart from the view: pen
    // widths and arrowheads in its own units, and its texts, whose pixel
    // size the zoom decides.
    struct Reach {
        float units = 0;
        float textHeight = 0; // own units; dimension texts: 0
        float textReach = 0;  // own units the item box reaches around the text's point
        int textChars = 0;    // the longest line
        int textLines = 0;
        bool dimensionText = false;
    };
    static Reach reachOf(const DxfShape& shape);
    void computeReach(const DxfScene& scene);
    // The pixels an item of box (the list's space) with shape's reach and
    // placement may touch.
    QRect pixels(const DxfBox& box, const Reach& reach, const DxfWalkList& list, int placement) const;
    void paintWhole(const DxfScene& scene, const DxfView& view, const DxfScreenOptions& options, qreal ratio);
    void paintTiles(const DxfScene& scene);
    void syncPlacements(const DxfWalkList& list);

    QImage image_;
    QImage scratch_;
    DxfScreenCache cache_;
    DxfWalkReport report_;
    bool valid_ = false;
    bool lastPartial_ = false;
    // What the picture shows.
    const DxfScene* scene_ = nullptr;
    quint64 generation_ = 0; // of the scene as the picture shows it
    DxfView view_;
    DxfScreenOptions options_;
    qreal ratio_ = 1;
    DxfDirtyTiles dirty_;
    std::vector<Reach> reach_; // per shape of scene_
    quint64 reachGeneration_ = 0;
    // The items a partial repaint draws; placements and clips copied from
    // the list of collection listCollection_.
    DxfWalkList part_;
    // Per placement: its largest and smallest stretch of a length.
    std::vector<double> stretch_, squeeze_;
    quint64 listCollection_ = 0;
    std::vector<int> items_;
    std::vector<DxfBox> before_;
};
