#pragma once

#include <cmath>
#include <vector>

// A point of an entity's outline or one of its grips.
struct Tmypoi {
    double x = 0, y = 0, z = 0;
    double bulge = 0;  // of the segment starting here
    int anzpunkte0 = 0; // points of the arc this point belongs to
    int botharrows = 0;
    int mode = 0; // grip kind: 0 position, 1 radius, 2 ellipse ratio, 3 angle
    int linex = 0, liney = 0, linez = 0; // value lines of x, y, z (0 = none)
    bool isg2 = false;
    bool createarcs = false;
    bool setwid = false;
    bool doadddimtexthere = false;
    bool moveonly = false;
    bool donotdraw = false;
    double centerx = 0, centery = 0;
    double winkel1 = 0, winkel2 = 0;
    double wid = 0;
};

// The points of one entity. Explicit points are stored; the points of a
// bulge arc (50 per bulged segment) are kept as one run and computed when
// asked for, so a long bulged polyline costs little memory. Indexes count
// every point, explicit or computed, in outline order.
class DxfPointList {
public:
    int size() const { return int(points_.size()) + computed_; }
    bool empty() const { return size() == 0; }

    Tmypoi operator[](int index) const;
    Tmypoi front() const { return (*this)[0]; }
    Tmypoi back() const { return (*this)[size() - 1]; }

    // Calls f(index, point) for every point in order.
    template <class F>
    void forEach(F&& f) const
    {
        int index = 0;
        std::size_t run = 0;
        for (std::size_t e = 0; e < points_.size(); ++e) {
            f(index++, points_[e]);
            for (; run < runs_.size() && runs_[run].after == int(e); ++run) {
                for (int k = 0; k < runs_[run].count; ++k)
                    f(index++, runPoint(runs_[run], k));
            }
        }
    }

    // Calls point(p) for every explicit point and arc(proto, radius, count)
    // for every computed run, in outline order, without computing a run's
    // points.
    template <class Point, class Arc>
    void forEachPiece(Point&& point, Arc&& arc) const
    {
        std::size_t run = 0;
        for (std::size_t e = 0; e < points_.size(); ++e) {
            point(points_[e]);
            for (; run < runs_.size() && runs_[run].after == int(e); ++run)
                arc(runs_[run].proto, runs_[run].radius, runs_[run].count);
        }
    }
    // Point k of a run of count points.
    static Tmypoi arcPoint(const Tmypoi& proto, double radius, int count, int k)
    {
        Tmypoi p = proto;
        const double a = proto.winkel1 + k * (proto.winkel2 - proto.winkel1) / (count - 1);
        p.x = proto.centerx + radius * std::cos(a);
        p.y = proto.centery + radius * std::sin(a);
        return p;
    }

    // Building, used by the reader.
    void clear()
    {
        points_.clear();
        runs_.clear();
        computed_ = 0;
    }
    void append(const Tmypoi& p) { points_.push_back(p); }
    int explicitCount() const { return int(points_.size()); }
    Tmypoi& explicitPoint(int e) { return points_[std::size_t(e)]; }
    const Tmypoi& explicitPoint(int e) const { return points_[std::size_t(e)]; }
    std::vector<Tmypoi>& explicitPoints() { return points_; }

    // count points on the circle (centerx, centery, radius) from angle
    // winkel1 to winkel2 of proto (radians), inserted after explicit point
    // after; every other field is taken from proto. Runs must be added with
    // after descending or ascending, not mixed.
    void insertArc(int after, const Tmypoi& proto, double radius, int count);
    // Orders the runs; called once when building is done.
    void finish();
    // Leaves out points that are no finite numbers (a huge bulge, radius or
    // scale) and arcs that would compute such points; true when any went.
    // Called before finish().
    bool dropNonFinite();

private:
    struct Run {
        int after = 0; // explicit point the run follows
        int first = 0; // index of its first point
        int count = 0;
        double radius = 0;
        Tmypoi proto;
    };
    static Tmypoi runPoint(const Run& run, int k) { return arcPoint(run.proto, run.radius, run.count, k); }

    std::vector<Tmypoi> points_;
    std::vector<Run> runs_;
    int computed_ = 0;
};
