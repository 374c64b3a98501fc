#include "DxfTestUtil.h"
#include "dxf/DxfScene.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace dxftest;

namespace {

// Every piece and field the walk reads of each shape.
void expectSameShapes(const DxfScene& a, const DxfScene& b, const std::string& step)
{
    ASSERT_EQ(a.size(), b.size()) << step;
    for (int i = 0; i < a.size(); ++i) {
        const DxfShape &s = a.shape(i), &t = b.shape(i);
        ASSERT_EQ(s.segs.size(), t.segs.size()) << step << ", entity " << i;
        for (std::size_t k = 0; k < s.segs.size(); ++k) {
            const DxfSeg &g = s.segs[k], &h = t.segs[k];
            EXPECT_TRUE(g.x == h.x && g.y == h.y && g.cx == h.cx && g.cy == h.cy && g.radius == h.radius &&
                        g.start == h.start && g.sweep == h.sweep && g.width == h.width && g.move == h.move)
                << step << ", entity " << i << ", piece " << k;
        }
        EXPECT_TRUE(s.box.minx == t.box.minx && s.box.miny == t.box.miny && s.box.maxx == t.box.maxx &&
                    s.box.maxy == t.box.maxy)
            << step << ", entity " << i;
    }
}

// A closed four-vertex LWPOLYLINE at x whose vertices all have this bulge.
QByteArray polyline(int x, const char* bulge)
{
    QByteArray out = text({"  0", "LWPOLYLINE", "  8", "Kontur", " 90", "4", " 70", "1"});
    const int corners[4][2] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    for (const auto& c : corners) {
        out += text({" 10"}) + QByteArray::number(x + c[0]) + "\n" + text({" 20"}) + QByteArray::number(c[1]) + "\n";
        out += text({" 42", bulge});
    }
    return out;
}

// The value lines of entity i's group 42.
std::vector<int> bulgeLines(const DxfDrawing& d, int i)
{
    std::vector<int> out;
    const DxfEntity& e = d.index().polys[std::size_t(i)];
    for (int k = e.linefrom; k + 1 <= e.linebis; k += 2) {
        if (d.text().line(k) == QByteArrayView(" 42"))
            out.push_back(k + 1);
    }
    return out;
}

} // namespace

// Value edits refresh single shapes. Their pieces take the old ones' place
// when they fit there and go to the end of the scene's store when they are
// more; the store moves as it grows and is packed when refreshes left much
// behind. Every shape stays what a fresh scene builds.
TEST(DxfScene, RefreshedShapesEqualAFreshScene)
{
    constexpr int kPolylines = 6;
    QByteArray entities;
    for (int i = 0; i < kPolylines; ++i)
        entities += polyline(10 * i, "0");
    DxfDrawing d = load(drawing(entities));
    ASSERT_EQ(d.index().anzpoly(), kPolylines);
    DxfScene scene(d);
    std::mt19937 rng(3);
    std::vector<bool> bulged(kPolylines, false);
    for (int round = 0; round < 60; ++round) {
        std::vector<int> edited;
        for (int i = 0; i < kPolylines; ++i) {
            if (rng() % 3 != 0)
                continue;
            bulged[std::size_t(i)] = !bulged[std::size_t(i)];
            for (int line : bulgeLines(d, i))
                d.replaceLine(line, bulged[std::size_t(i)] ? "1" : "0");
            edited.push_back(i);
        }
        ASSERT_TRUE(scene.refresh(edited));
        expectSameShapes(scene, DxfScene(d), "round " + std::to_string(round));
    }
}

// Layers and line types are found by name as a user wrote it: case and
// surrounding blanks do not matter, "ByLayer" and "ByBlock" leave the line
// type to the layer, and a name the tables lack is told apart.
TEST(DxfScene, LayersAndLineTypesAreFoundByName)
{
    auto withNames = [](const char* layer, const char* lineType) {
        QByteArray out = text({"  0", "LINE"});
        if (layer)
            out += text({"  8", layer});
        if (lineType)
            out += text({"  6", lineType});
        return out + text({" 10", "0", " 20", "0", " 11", "1", " 21", "1"});
    };
    const struct {
        const char* layer;
        const char* lineType;
        int layerIndex;
        int lineTypeIndex;
    } cases[] = {
        {"Kontur", "CONTINUOUS", 0, -2}, {"KONTUR", "ByLayer", 0, -1}, {" kontur ", "BYBLOCK", 0, -1},
        {"Nirgends", "Strich", -1, -2},  {nullptr, nullptr, -1, -1},    {"Kontur", "Strich", 0, -2},
    };
    QByteArray entities;
    for (const auto& c : cases)
        entities += withNames(c.layer, c.lineType);
    const DxfDrawing d = load(drawing(entities));
    const DxfScene scene(d);
    ASSERT_EQ(scene.size(), int(std::size(cases)));
    for (int i = 0; i < scene.size(); ++i) {
        const auto& c = cases[i];
        EXPECT_EQ(scene.shape(i).layer, c.layerIndex) << (c.layer ? c.layer : "(none)");
        EXPECT_EQ(scene.shape(i).linetype, c.lineTypeIndex) << (c.lineType ? c.lineType : "(none)");
    }
}
