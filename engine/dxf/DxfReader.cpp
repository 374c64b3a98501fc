#include "dxf/DxfReader.h"

#include "dxf/DxfEncoding.h"
#include "dxf/DxfGroups.h"
#include "dxf/DxfNumbers.h"
#include "dxf/DxfText.h"

#include <algorithm>
#include <new>

namespace {

bool is(QByteArrayView value, QByteArrayView literal) { return value == literal; }

// Line indexes of table and block texts, decoded once the pass knows the
// drawing's code page.
struct PendingNames {
    std::vector<int> layerName, layerLt, ltName, ltDesc, blockName, layoutName;
};

constexpr DxfPlacedIntGroup<TLayer> kLayerInts[] = {
    {70, &TLayer::flag, &TLayer::flaglinenr, &TLayer::flagpresent},
    {62, &TLayer::colornr, &TLayer::colorlinenr, &TLayer::colorpresent},
    {370, &TLayer::lineweight, &TLayer::lineweightlinenr, &TLayer::linweightpresent},
};

constexpr DxfRealGroup<tblock> kBlockReals[] = {
    {10, &tblock::basex}, {20, &tblock::basey}, {30, &tblock::basez}};

constexpr DxfRealGroup<Tlayout> kLayoutReals[] = {
    {10, &Tlayout::lminx}, {20, &Tlayout::lminy}, {30, &Tlayout::lminz},
    {11, &Tlayout::lmaxx}, {21, &Tlayout::lmaxy}, {31, &Tlayout::lmaxz},
    {14, &Tlayout::eminx}, {24, &Tlayout::eminy}, {34, &Tlayout::eminz},
    {15, &Tlayout::emaxx}, {25, &Tlayout::emaxy}, {35, &Tlayout::emaxz},
};

class Pass {
public:
    Pass(const DxfText& text, DxfIndex& index, int& cadver) : text_(text), ix_(index), cadver_(cadver), n_(text.size()) {}

    void run();

private:
    void readPair()
    {
        QByteArrayView c = dxfTrim(text_.line(readpos_));
        if (readpos_ == 0 && c.startsWith("\xEF\xBB\xBF"))
            c = dxfTrim(c.sliced(3));
        code_ = dxfGroupCode(c);
        value_ = dxfTrim(text_.line(readpos_ + 1));
        readpos_ += 2;
    }
    bool morePairs() const { return readpos_ + 1 < n_; }
    void raiseHandle()
    {
        qint64 h = 0;
        if (dxfParseHandle(value_, h))
            ix_.maxhandle = std::max(ix_.maxhandle, h);
    }
    void leaveSections()
    {
        inTables_ = inBlocks_ = inBlock_ = inEntities_ = inObjects_ = inHeader_ = false;
    }
    // Hands each group of the record to `group` up to the 0 group that ends
    // it, which is left for the main loop; handles are counted on the way.
    template <class Group>
    void readRecord(Group&& group)
    {
        while (morePairs()) {
            readPair();
            if (code_ == 0) {
                reuse_ = true;
                return;
            }
            if (code_ == 5 || code_ == 105)
                raiseHandle();
            else
                group();
        }
    }
    void tableLoop();
    void blockHeader();
    void layout();
    void entity(DxfKind kind);
    void finish();

    const DxfText& text_;
    DxfIndex& ix_;
    int& cadver_;
    const int n_;
    PendingNames names_;

    int readpos_ = 0;
    int code_ = kNoGroupCode;
    QByteArrayView value_;
    bool reuse_ = false;

    bool inTables_ = false, inBlocks_ = false, inBlock_ = false, inEntities_ = false, inObjects_ = false;
    bool inHeader_ = false;
    bool expectName_ = false;
    bool armSeed_ = false, armVersion_ = false, armCodepage_ = false;
};

void Pass::run()
{
    while (reuse_ || morePairs()) {
        if (!reuse_)
            readPair();
        reuse_ = false;

        const bool zero = code_ == 0;
        if (zero && is(value_, "ENDSEC")) {
            if (inEntities_ && ix_.insertlinepos == -1)
                ix_.insertlinepos = readpos_ - 2;
        }
        if (code_ == 9) {
            armSeed_ = is(value_, "$HANDSEED");
            armVersion_ = is(value_, "$ACADVER");
            armCodepage_ = is(value_, "$DWGCODEPAGE");
        } else if (armSeed_ && code_ == 5) {
            armSeed_ = false;
            ix_.handleseedpos = readpos_ - 1;
            qint64 seed = 0;
            if (dxfParseHandle(value_, seed))
                ix_.maxhandle = std::max(ix_.maxhandle, seed - 1);
        } else if (armVersion_ && code_ == 1) {
            armVersion_ = false;
            int v = 0;
            if (value_.size() > 2 && dxfParseInt(value_.sliced(2), v))
                cadver_ = v;
        } else if (armCodepage_ && code_ == 3) {
            armCodepage_ = false;
            ix_.codepage = value_.toByteArray();
        }
        if (zero && is(value_, "EOF"))
            ix_.eof = true;
        if (zero && (is(value_, "SECTION") || is(value_, "ENDSEC"))) {
            if (is(value_, "SECTION"))
                ++ix_.sections;
            leaveSections();
            expectName_ = is(value_, "SECTION");
            continue;
        }
        if (code_ == 2 && expectName_) {
            expectName_ = false;
            inEntities_ = is(value_, "ENTITIES");
            inBlocks_ = is(value_, "BLOCKS");
            inObjects_ = is(value_, "OBJECTS");
            inTables_ = is(value_, "TABLES");
            inHeader_ = is(value_, "HEADER");
            continue;
        }
        if (zero) {
            if (inObjects_ && is(value_, "LAYOUT")) {
                layout();
                continue;
            }
            if (inTables_ && is(value_, "TABLE")) {
                tableLoop();
                continue;
            }
            if (inBlocks_ && is(value_, "BLOCK")) {
                blockHeader();
                continue;
            }
            if (inBlocks_ && is(value_, "ENDBLK")) {
                if (!ix_.blocks.empty())
                    ix_.blocks.back().linetoinsert = readpos_ - 2;
                inBlock_ = false;
                continue;
            }
        }
        // Every handle outside the header counts, so new handles never
        // repeat one of the file's, even when its seed is too low.
        if ((code_ == 5 || code_ == 105) && !inHeader_)
            raiseHandle();
        if (!inEntities_ && !inBlock_)
            continue;
        DxfKind kind;
        if (zero && dxfKindFromName(value_, kind))
            entity(kind);
    }
    finish();
}

void Pass::tableLoop()
{
    enum { Other, LineTypes, Layers } table = Other;
    bool named = false;
    bool hadLineTypes = false, hadLayers = false;
    int layer = -1, lineType = -1;
    while (morePairs()) {
        readPair();
        if (code_ == 0) {
            reuse_ = true;
            if (is(value_, "ENDTAB")) {
                if (hadLineTypes)
                    ix_.ltypeinsetlinenr = readpos_ - 2;
                if (hadLayers)
                    ix_.layerinsertlinenr = readpos_ - 2;
                return;
            }
            // A table without ENDTAB ends with its section.
            if (is(value_, "ENDSEC") || is(value_, "SECTION") || is(value_, "EOF"))
                return;
            reuse_ = false;
            layer = lineType = -1;
            if (table == LineTypes && is(value_, "LTYPE")) {
                ix_.linetype.emplace_back();
                names_.ltName.push_back(-1);
                names_.ltDesc.push_back(-1);
                lineType = int(ix_.linetype.size()) - 1;
                hadLineTypes = true;
            } else if (table == Layers && is(value_, "LAYER")) {
                ix_.layers.emplace_back();
                names_.layerName.push_back(-1);
                names_.layerLt.push_back(-1);
                layer = int(ix_.layers.size()) - 1;
                hadLayers = true;
            }
            continue;
        }
        if (code_ == 2 && !named) {
            named = true;
            table = is(value_, "LTYPE") ? LineTypes : is(value_, "LAYER") ? Layers : Other;
            continue;
        }
        if (code_ == 5 || code_ == 105)
            raiseHandle();
        const int valueLine = readpos_ - 1;
        if (lineType >= 0) {
            TLineType& lt = ix_.linetype[std::size_t(lineType)];
            if (code_ == 2) {
                names_.ltName[std::size_t(lineType)] = valueLine;
            } else if (code_ == 3) {
                names_.ltDesc[std::size_t(lineType)] = valueLine;
            } else if (code_ == 49) {
                double v = 0;
                dxfParseReal(value_, v);
                lt.parts.push_back(float(v));
            }
        } else if (layer >= 0) {
            TLayer& l = ix_.layers[std::size_t(layer)];
            if (dxfReadGroup(kLayerInts, code_, value_, valueLine, l))
                continue;
            switch (code_) {
            case 2:
                names_.layerName[std::size_t(layer)] = valueLine;
                break;
            case 6:
                names_.layerLt[std::size_t(layer)] = valueLine;
                l.ltnamelinenr = valueLine;
                l.ltnamepresent = true;
                break;
            case 290:
                dxfParseInt(value_, l.plotflag);
                break;
            case 390:
                ix_.plotstylereaded = QString::fromLatin1(value_);
                break;
            default:
                break;
            }
        }
    }
}

void Pass::blockHeader()
{
    tblock b;
    b.linefrom = readpos_ - 2;
    int nameLine = -1;
    int name2Line = -1; // group 2 names the block too; used when 3 is missing
    readRecord([&] {
        if (code_ == 3)
            nameLine = readpos_ - 1;
        else if (code_ == 2)
            name2Line = readpos_ - 1;
        else if (code_ == 330)
            dxfParseHandle(value_, b.hand);
        else
            dxfReadGroup(kBlockReals, code_, value_, b);
    });
    ix_.blocks.push_back(b);
    names_.blockName.push_back(nameLine >= 0 ? nameLine : name2Line);
    inBlock_ = true;
}

void Pass::layout()
{
    Tlayout l;
    int nameLine = -1;
    readRecord([&] {
        if (code_ == 1)
            nameLine = readpos_ - 1;
        else if (code_ == 71)
            dxfParseInt(value_, l.order);
        else if (code_ == 330)
            dxfParseHandle(value_, l.layhan);
        else
            dxfReadGroup(kLayoutReals, code_, value_, l);
    });
    ix_.layouts.push_back(l);
    names_.layoutName.push_back(nameLine);
}

void Pass::entity(DxfKind kind)
{
    DxfEntity e;
    e.kind = kind;
    e.linefrom = readpos_ - 2;
    if (inBlock_ && !ix_.blocks.empty()) {
        e.block = int(ix_.blocks.size()) - 1;
        e.layhan = ix_.blocks.back().hand;
    }
    int last = readpos_ - 1;
    bool vertices = false; // the common groups belong to the POLYLINE header
    bool ownerRead = false;
    bool inGroup = false; // inside a "102" { … } application group
    while (morePairs()) {
        readPair();
        if (code_ == 0) {
            if (kind == DxfKind::Polyline && (is(value_, "VERTEX") || is(value_, "SEQEND"))) {
                vertices = true;
                last = readpos_ - 1;
                continue;
            }
            reuse_ = true;
            break;
        }
        last = readpos_ - 1;
        switch (code_) {
        case 5: {
            qint64 handle = 0;
            if (dxfParseHandle(value_, handle)) {
                if (!vertices)
                    e.han = handle;
                ix_.maxhandle = std::max(ix_.maxhandle, handle);
            }
            break;
        }
        case 105:
            raiseHandle();
            break;
        case 102:
            inGroup = value_.startsWith("{");
            break;
        case 330:
            if (!vertices && !inGroup && !ownerRead)
                ownerRead = dxfParseHandle(value_, e.layhan);
            break;
        case 67:
            if (!vertices)
                e.ispaperspace = is(value_, "1");
            break;
        case 8:
            if (!vertices)
                e.layerlinenr = readpos_ - 1;
            break;
        case 69: {
            int id = 0;
            if (kind == DxfKind::Viewport && dxfParseInt(value_, id))
                ix_.maxviewportid = std::max(ix_.maxviewportid, id);
            break;
        }
        default:
            break;
        }
    }
    e.linebis = last;
    ix_.polys.push_back(e);
}

void Pass::finish()
{
    const DxfCodec codec(cadver_, ix_.codepage);
    auto decode = [&](int line) { return line >= 0 ? codec.decode(dxfTrim(text_.line(line))) : QString(); };
    for (std::size_t i = 0; i < ix_.layers.size(); ++i) {
        TLayer& l = ix_.layers[i];
        if (names_.layerName[i] >= 0)
            l.rawname = dxfTrim(text_.line(names_.layerName[i])).toByteArray();
        l.name = codec.decode(l.rawname);
        l.ltname = decode(names_.layerLt[i]);
    }
    for (std::size_t i = 0; i < ix_.linetype.size(); ++i) {
        ix_.linetype[i].name = decode(names_.ltName[i]);
        ix_.linetype[i].desc = decode(names_.ltDesc[i]);
    }
    for (std::size_t i = 0; i < ix_.blocks.size(); ++i)
        ix_.blocks[i].blockname = decode(names_.blockName[i]);
    for (std::size_t i = 0; i < ix_.layouts.size(); ++i)
        ix_.layouts[i].name = decode(names_.layoutName[i]);
    sortLayouts(ix_);
}

} // namespace

void sortLayouts(DxfIndex& index)
{
    auto isModel = [](const Tlayout& l) { return l.name == QLatin1String("Model"); };
    std::stable_sort(index.layouts.begin(), index.layouts.end(), [&](const Tlayout& a, const Tlayout& b) {
        const bool am = isModel(a), bm = isModel(b);
        if (am != bm)
            return am;
        return a.order < b.order;
    });
    index.tabs.clear();
    if (index.layouts.empty()) {
        index.tabs << QStringLiteral("Model") << QStringLiteral("Layout1");
        return;
    }
    for (const Tlayout& l : index.layouts)
        index.tabs << l.name;
}

void processdxf(const DxfText& text, DxfIndex& index, int& cadver)
{
    // Lists are emptied but keep their capacity for the next pass.
    index.polys.clear();
    // An entity takes at least one pair: with room for as many entities as
    // pairs the list never grows by copying, and only the part filled takes
    // memory. Room to spare keeps re-reads after edits from moving it.
    const std::size_t pairs = std::size_t(text.size()) / 2;
    if (index.polys.capacity() < pairs) {
        try {
            index.polys.reserve(pairs + pairs / 4);
        } catch (const std::bad_alloc&) {
            // No room that large: the list grows as it is filled.
        }
    }
    index.layers.clear();
    index.linetype.clear();
    index.layouts.clear();
    index.blocks.clear();
    index.tabs.clear();
    index.ltypeinsetlinenr = -1;
    index.layerinsertlinenr = -1;
    index.insertlinepos = -1;
    index.handleseedpos = -1;
    index.maxviewportid = 2;
    index.maxhandle = 0;
    index.plotstylereaded.clear();
    index.codepage.clear();
    index.sections = 0;
    index.eof = false;
    Pass(text, index, cadver).run();
}
