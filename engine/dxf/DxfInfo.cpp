#include "dxf/DxfInfo.h"

#include "dxf/DxfDrawing.h"
#include "dxf/DxfNumbers.h"
#include "common/ReadFile.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct Box {
    bool valid = false;
    bool nonFinite = false;
    double minx = 0, miny = 0, maxx = 0, maxy = 0;

    void add(double x, double y)
    {
        if (!std::isfinite(x) || !std::isfinite(y)) {
            nonFinite = true;
            return;
        }
        if (!valid) {
            minx = maxx = x;
            miny = maxy = y;
            valid = true;
            return;
        }
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
    }
    void add(const Box& b, double dx, double dy)
    {
        nonFinite = nonFinite || b.nonFinite;
        if (!b.valid)
            return;
        add(b.minx + dx, b.miny + dy);
        add(b.maxx + dx, b.maxy + dy);
    }
};

// Deeper nesting than this is not followed (and a block that inserts itself
// ends the recursion anyway).
constexpr int kMaxBlockDepth = 64;

class ExtentsWalk {
public:
    explicit ExtentsWalk(const DxfDrawing& d) : d_(d)
    {
        const auto& blocks = d.index().blocks;
        for (int i = int(blocks.size()) - 1; i >= 0; --i)
            byName_.insert(blocks[std::size_t(i)].blockname.toUpper(), i);
        members_.resize(blocks.size());
        const auto& polys = d.index().polys;
        for (int i = 0; i < int(polys.size()); ++i) {
            if (polys[std::size_t(i)].block >= 0)
                members_[std::size_t(polys[std::size_t(i)].block)].push_back(i);
        }
        state_.assign(blocks.size(), 0);
        boxes_.resize(blocks.size());
    }

    // Points of entity i, offset so that the owning block's base point is 0.
    void addEntity(int i, Box& box, int depth)
    {
        d_.poly(i, p_);
        if (p_.ray || p_.xline)
            return;
        box.nonFinite = box.nonFinite || p_.nonFinitePoints;
        const double bx = p_.blockbasex, by = p_.blockbasey;
        if (p_.kind == DxfKind::Insert) {
            if (p_.ps.empty())
                return;
            const Tmypoi at = p_.ps.front();
            const int block = byName_.value(p_.insertstr.toUpper(), -1);
            box.add(at.x - bx, at.y - by);
            if (block >= 0)
                box.add(blockBox(block, depth + 1), at.x - bx, at.y - by);
            return;
        }
        p_.ps.forEach([&](int, const Tmypoi& q) {
            if (!q.donotdraw)
                box.add(q.x - bx, q.y - by);
        });
    }

    const Box& blockBox(int block, int depth)
    {
        static const Box kEmpty;
        if (state_[std::size_t(block)] == 2)
            return boxes_[std::size_t(block)];
        if (state_[std::size_t(block)] == 1 || depth > kMaxBlockDepth)
            return kEmpty;
        state_[std::size_t(block)] = 1;
        Box box;
        for (int i : members_[std::size_t(block)])
            addEntity(i, box, depth);
        boxes_[std::size_t(block)] = box;
        state_[std::size_t(block)] = 2;
        return boxes_[std::size_t(block)];
    }

private:
    const DxfDrawing& d_;
    QHash<QString, int> byName_;
    std::vector<std::vector<int>> members_;
    std::vector<int> state_; // 0 not yet, 1 in progress, 2 done
    std::vector<Box> boxes_;
    tpoly p_;
};

QString releaseName(int cadver)
{
    switch (cadver) {
    case 1009: return QStringLiteral("R12");
    case 1012: return QStringLiteral("R13");
    case 1014: return QStringLiteral("R14");
    case 1015: return QStringLiteral("2000");
    case 1018: return QStringLiteral("2004");
    case 1021: return QStringLiteral("2007");
    case 1024: return QStringLiteral("2010");
    case 1027: return QStringLiteral("2013");
    case 1032: return QStringLiteral("2018");
    default: return {};
    }
}

QString number(double v) { return QString::fromLatin1(dxfReal(v)); }

} // namespace

DxfExtents modelSpaceExtents(const DxfDrawing& drawing)
{
    ExtentsWalk walk(drawing);
    Box box;
    const auto& polys = drawing.index().polys;
    for (int i = 0; i < int(polys.size()); ++i) {
        const DxfEntity& e = polys[std::size_t(i)];
        if (e.block < 0 && !e.ispaperspace)
            walk.addEntity(i, box, 0);
    }
    DxfExtents x;
    x.valid = box.valid;
    x.nonFinite = box.nonFinite;
    x.minx = box.minx;
    x.miny = box.miny;
    x.maxx = box.maxx;
    x.maxy = box.maxy;
    return x;
}

int runDxfInfo(const QStringList& arguments, QTextStream& out, QTextStream& err)
{
    QStringList args = arguments;
    if (!args.isEmpty() && args.front() == QLatin1String("--dxf-info"))
        args.removeFirst();
    if (args.size() != 1) {
        err << "usage: lettrax --dxf-info FILE\n";
        return 2;
    }
    const QString file = args.front();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        err << "lettrax --dxf-info: cannot open " << file << ": " << f.errorString() << "\n";
        return 1;
    }
    QByteArray bytes;
    switch (readWholeFile(f, DxfText::kMaxFileSize, bytes)) {
    case ReadStatus::Read:
        break;
    case ReadStatus::TooLarge:
        err << "lettrax --dxf-info: " << file << " is too large (more than "
            << (DxfText::kMaxFileSize >> 20) << " MiB)\n";
        return 1;
    case ReadStatus::Failed:
        err << "lettrax --dxf-info: cannot read " << file << ": " << f.errorString() << "\n";
        return 1;
    }
    if (isBinaryDxf(bytes)) {
        err << "lettrax --dxf-info: " << file << " is a binary DXF file; only ASCII DXF files can be read\n";
        return 1;
    }
    DxfDrawing drawing;
    drawing.setText(std::move(bytes));
    const DxfIndex& ix = drawing.index();
    if (ix.sections == 0) {
        err << "lettrax --dxf-info: " << file << " is not a DXF file (it has no sections)\n";
        return 1;
    }
    if (!ix.eof)
        err << "lettrax --dxf-info: warning: " << file << " ends without EOF; it may be truncated\n";

    if (drawing.cadver() > 0) {
        out << "VERSION AC" << drawing.cadver();
        const QString release = releaseName(drawing.cadver());
        if (!release.isEmpty())
            out << " (" << release << ")";
        out << "\n";
    } else {
        out << "VERSION unknown (read as R12)\n";
    }
    std::map<std::string, int> counts;
    for (const DxfEntity& e : ix.polys)
        ++counts[dxfKindName(e.kind)];
    for (const auto& [type, count] : counts)
        out << QString::fromStdString(type) << " " << count << "\n";
    out << "LAYERS " << ix.anzlayer() << "\n";
    for (const TLayer& l : ix.layers)
        out << "LAYER " << l.name << "\n";
    const DxfExtents x = modelSpaceExtents(drawing);
    if (x.nonFinite)
        err << "lettrax --dxf-info: warning: " << file
            << " has points too far out to be numbers (a bulge or a scale too large); they are left out\n";
    if (x.valid) {
        out << "EXTMIN " << number(x.minx) << " " << number(x.miny) << "\n";
        out << "EXTMAX " << number(x.maxx) << " " << number(x.maxy) << "\n";
    } else {
        out << "EXTENTS none\n";
    }
    out.flush();
    return 0;
}
