/*
 * Builds Hershey glyph tables: readJhf parses the 95 records of a JHF file into codes 32 to 126,
 * each glyph being an advance from left to right plus polyline strokes with y growing upward.
 * addCyrillic copies glyphs of a Cyrillic JHF font to their Unicode codes, and addComposedGlyphs
 * derives accented Latin letters, ligatures and signs from glyphs already present. Both rely on
 * composeAccented, which sets a diacritic from mark at the font's own x-height or cap height. Ink
 * bounds of HersheyGlyph steer every placement, so base letters must be in the map before either
 * builder is called.
 */
#include "HersheyGlyphs.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Stroke = std::vector<QPointF>;

constexpr double kXHeight = 14;
constexpr double kCapHeight = 21;

// Columns 5 to 7 hold the value-pair count, which includes the left/right pair. Each value is a
// character measured from 'R', so 'R' is 0 and 'P' is -2. A " R" pair lifts the pen. y is flipped
// to grow upward by 9 - v, so 'R' gives y 9 and 'I' (v = -9) gives y 18.
HersheyGlyph parseRecord(const QByteArray& record)
{
    HersheyGlyph g;
    const int count = record.mid(5, 3).trimmed().toInt();
    const QByteArray data = record.mid(8, 2 * count);
    // The first pair holds the advance's left and right edges, not a point.
    g.left = data[0] - 'R';
    g.right = data[1] - 'R';
    Stroke stroke;
    for (int i = 2; i + 1 < data.size(); i += 2) {
        if (data[i] == ' ' && data[i + 1] == 'R') {
            // Pen-ups with nothing drawn since the last one add no empty stroke.
            if (!stroke.empty())
                g.strokes.push_back(stroke);
            stroke.clear();
            continue;
        }
        stroke.push_back(QPointF(data[i] - 'R', 9 - (data[i + 1] - 'R')));
    }
    if (!stroke.empty())
        g.strokes.push_back(stroke);
    return g;
}

Stroke line(double x1, double y1, double x2, double y2) { return {QPointF(x1, y1), QPointF(x2, y2)}; }

// A dot drawn the way the Hershey simplex period is: a small diamond.
Stroke dot(double x, double y)
{
    return {QPointF(x, y + 1), QPointF(x - 1, y), QPointF(x, y - 1), QPointF(x + 1, y), QPointF(x, y + 1)};
}

Stroke circle(double cx, double cy, double r)
{
    Stroke s;
    // Thirteen points every 30 degrees, the last repeating the first so the outline closes.
    for (int i = 0; i <= 12; ++i) {
        const double a = i * M_PI / 6;
        s.push_back(QPointF(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    return s;
}

void add(HersheyGlyph& g, const std::vector<Stroke>& strokes)
{
    for (const Stroke& s : strokes)
        g.strokes.push_back(s);
}

HersheyGlyph shifted(const HersheyGlyph& g, double dx, double dy)
{
    // Moves both the strokes and the advance edges, so spacing moves with the ink.
    HersheyGlyph out = g;
    for (Stroke& s : out.strokes) {
        for (QPointF& p : s)
            p += QPointF(dx, dy);
    }
    out.left += dx;
    out.right += dx;
    return out;
}

HersheyGlyph rotated180(const HersheyGlyph& g, double cy)
{
    // Turns the strokes about the advance's centre x and the height cy, leaving the advance
    // unchanged. With cy 7, a point at y 21 lands at y -7.
    HersheyGlyph out = g;
    const double cx = (g.left + g.right) / 2;
    for (Stroke& s : out.strokes) {
        for (QPointF& p : s)
            p = QPointF(2 * cx - p.x(), 2 * cy - p.y());
    }
    return out;
}

// Lowercase i and j without their dots, for accents above them.
HersheyGlyph dotless(const HersheyGlyph& g, double xHeight)
{
    HersheyGlyph out = g;
    out.strokes.clear();
    for (const Stroke& s : g.strokes) {
        // A stroke is dropped only if every point lies above xHeight + 0.5, so a stem that reaches
        // the baseline stays.
        const bool above =
            std::all_of(s.begin(), s.end(), [xHeight](const QPointF& p) { return p.y() > xHeight + 0.5; });
        if (!above)
            out.strokes.push_back(s);
    }
    return out;
}

// The strokes of a diacritic mark, anchored at (x, y): above a letter y is
// the bottom of the mark, below a letter its top.
std::vector<Stroke> mark(char16_t combining, double x, double y)
{
    // Unknown marks give no strokes, which composeAccented uses as its test for a supported mark.
    switch (combining) {
    case 0x0300: // grave
        return {line(x + 1, y, x - 2, y + 3)};
    case 0x0301: // acute
        return {line(x - 1, y, x + 2, y + 3)};
    case 0x0302: // circumflex
        return {{QPointF(x - 3, y), QPointF(x, y + 3), QPointF(x + 3, y)}};
    case 0x0303: // tilde
        return {{QPointF(x - 3, y + 0.5), QPointF(x - 2, y + 1.5), QPointF(x - 1, y + 1.5), QPointF(x + 1, y + 0.5),
                 QPointF(x + 2, y + 0.5), QPointF(x + 3, y + 1.5)}};
    case 0x0304: // macron
        return {line(x - 3, y + 1, x + 3, y + 1)};
    case 0x0306: // breve
        return {{QPointF(x - 3, y + 3), QPointF(x - 2, y + 1), QPointF(x, y), QPointF(x + 2, y + 1),
                 QPointF(x + 3, y + 3)}};
    case 0x0307: // dot above
        return {dot(x, y + 1)};
    case 0x0308: // diaeresis
        return {dot(x - 3, y + 1), dot(x + 3, y + 1)};
    case 0x030A: // ring above
        return {circle(x, y + 1.5, 1.5)};
    case 0x030B: // double acute
        return {line(x - 3, y, x - 1, y + 3), line(x + 1, y, x + 3, y + 3)};
    case 0x030C: // caron
        return {{QPointF(x - 3, y + 3), QPointF(x, y), QPointF(x + 3, y + 3)}};
    case 0x0327: // cedilla
        return {{QPointF(x, y), QPointF(x, y - 2), QPointF(x + 2, y - 3), QPointF(x + 2, y - 4),
                 QPointF(x, y - 5), QPointF(x - 1, y - 5)}};
    case 0x0328: // ogonek
        return {{QPointF(x, y), QPointF(x - 2, y - 2), QPointF(x - 2, y - 4), QPointF(x, y - 5),
                 QPointF(x + 1, y - 5)}};
    default:
        return {};
    }
}

bool composeAccented(HersheyFont& font, int code)
{
    // Only a canonical decomposition into one base and one mark with strokes is composed, and only
    // if the base glyph exists; 0xE9, for example, is 'e' plus 0x0301. The result replaces any
    // glyph the code already had.
    const QChar ch{char16_t(code)};
    if (ch.decompositionTag() != QChar::Canonical)
        return false;
    const QString parts = ch.decomposition();
    if (parts.size() != 2)
        return false;
    const char16_t combining = parts[1].unicode();
    auto base = font.find(parts[0].unicode());
    if (base == font.end() || mark(combining, 0, 0).empty())
        return false;
    // Cedilla and ogonek hang below the baseline: they are anchored at y 0, where the mark's y is
    // its top.
    const bool below = combining == 0x0327 || combining == 0x0328;
    // The font's own heights: script and gothic letters are not as tall as
    // roman ones.
    const double xHeight = font.count('x') ? font.at('x').inkTop() : kXHeight;
    const double capHeight = font.count('H') ? font.at('H').inkTop() : kCapHeight;
    HersheyGlyph g = base->second;
    const QChar baseChar = parts[0];
    // A mark above i or j takes the place of the dot, so the dot's strokes are removed first.
    if (!below && (baseChar == QLatin1Char('i') || baseChar == QLatin1Char('j')))
        g = dotless(g, xHeight);
    const bool lower = baseChar.isLower();
    // Lowercase letters with an ascender take a caron as an apostrophe.
    const bool ascender = lower && g.inkTop() > xHeight + 2;
    // The apostrophe runs from 2 units right of the ink at its top down by 3, and the advance
    // grows by 1 to hold it.
    if (combining == 0x030C && ascender) {
        add(g, {line(g.inkRight() + 2, g.inkTop(), g.inkRight() + 1, g.inkTop() - 3)});
        g.right += 1;
    } else if (below) {
        // The ogonek sits one unit in from the right ink edge; the cedilla sits under the ink's
        // centre.
        const double x = combining == 0x0328 ? g.inkRight() - 1 : (g.inkLeft() + g.inkRight()) / 2;
        add(g, mark(combining, x, 0));
    } else {
        // Short lowercase letters put the mark 2 units above the greater of their ink top and the
        // x-height; all other letters use the cap height. With an x-height of 14, a short letter
        // whose ink stops at 14 gets its mark from y 16.
        const double top = lower && !ascender ? std::max(g.inkTop(), xHeight) : std::max(g.inkTop(), capHeight);
        add(g, mark(combining, (g.inkLeft() + g.inkRight()) / 2, top + 2));
    }
    font[code] = g;
    return true;
}

// Two glyphs side by side, the second overlapping the first by overlap units.
HersheyGlyph ligature(const HersheyGlyph& a, const HersheyGlyph& b, double overlap)
{
    HersheyGlyph out = a;
    // dx puts b's left edge overlap units before a's right edge: a.right 10, b.left -9 and overlap
    // 6 give dx 13, so b's left edge lands at 4. The joined advance ends at b's shifted right
    // edge.
    const double dx = a.right - b.left - overlap;
    const HersheyGlyph second = shifted(b, dx, 0);
    add(out, second.strokes);
    out.right = second.right;
    return out;
}

void setIf(HersheyFont& font, int code, const HersheyGlyph& g)
{
    // An existing glyph is kept, so codes the font already had, or that composition filled in, are
    // never replaced.
    if (!font.count(code))
        font[code] = g;
}

} // namespace

double HersheyGlyph::inkLeft() const
{
    // Each ink bound scans every point. Without strokes it returns the advance's centre for x, or
    // 0 for y, rather than the sentinel extremes.
    double v = std::numeric_limits<double>::max();
    for (const auto& s : strokes)
        for (const QPointF& p : s)
            v = std::min(v, p.x());
    return hasInk() ? v : (left + right) / 2;
}

double HersheyGlyph::inkRight() const
{
    double v = std::numeric_limits<double>::lowest();
    for (const auto& s : strokes)
        for (const QPointF& p : s)
            v = std::max(v, p.x());
    return hasInk() ? v : (left + right) / 2;
}

double HersheyGlyph::inkTop() const
{
    double v = std::numeric_limits<double>::lowest();
    for (const auto& s : strokes)
        for (const QPointF& p : s)
            v = std::max(v, p.y());
    return hasInk() ? v : 0;
}

double HersheyGlyph::inkBottom() const
{
    double v = std::numeric_limits<double>::max();
    for (const auto& s : strokes)
        for (const QPointF& p : s)
            v = std::min(v, p.y());
    return hasInk() ? v : 0;
}

bool HersheyGlyph::hasInk() const { return !strokes.empty(); }

HersheyFont readJhf(const QString& path)
{
    HersheyFont font;
    QFile file(path);
    // An unreadable file gives an empty font.
    if (!file.open(QIODevice::ReadOnly))
        return font;
    QByteArray pending;
    // Codes are assigned in file order, starting at 32.
    int code = 32;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (QByteArray raw : lines) {
        while (raw.endsWith('\r'))
            raw.chop(1);
        // Blank lines between records are skipped; inside a pending record a blank line adds
        // nothing.
        if (raw.isEmpty() && pending.isEmpty())
            continue;
        pending += raw;
        // The count field is only readable once 8 characters are pending.
        if (pending.size() < 8)
            continue;
        const int count = pending.mid(5, 3).trimmed().toInt();
        if (pending.size() < 8 + 2 * count)
            continue; // the record goes on in the next line
        // Records beyond the 95th are read but not stored.
        if (code <= 126)
            font[code++] = parseRecord(pending);
        pending.clear();
    }
    // A file with fewer than 95 records gives an empty font rather than one with gaps.
    if (code != 127)
        font.clear();
    return font;
}

void addCyrillic(HersheyFont& font, const HersheyFont& cyrillic)
{
    // The place of each letter in the Cyrillic font, then its code.
    static constexpr std::pair<char, char16_t> kPlaces[] = {
        {'A', u'А'}, {'B', u'Б'}, {'V', u'В'}, {'G', u'Г'}, {'D', u'Д'}, {'[', u'Е'}, {'H', u'Ж'}, {'Z', u'З'},
        {'I', u'И'}, {'K', u'К'}, {'L', u'Л'}, {'M', u'М'}, {'N', u'Н'}, {'O', u'О'}, {'P', u'П'}, {'R', u'Р'},
        {'S', u'С'}, {'T', u'Т'}, {'Y', u'У'}, {'F', u'Ф'}, {'X', u'Х'}, {'`', u'Ц'}, {'J', u'Ч'}, {'Q', u'Ш'},
        {'W', u'Щ'}, {']', u'Ъ'}, {'$', u'Ы'}, {'_', u'Ь'}, {'C', u'Э'}, {'U', u'Ю'}, {'^', u'Я'},
        {'a', u'а'}, {'b', u'б'}, {'v', u'в'}, {'g', u'г'}, {'d', u'д'}, {'{', u'е'}, {'h', u'ж'}, {'z', u'з'},
        {'i', u'и'}, {'e', u'й'}, {'k', u'к'}, {'l', u'л'}, {'m', u'м'}, {'n', u'н'}, {'o', u'о'}, {'p', u'п'},
        {'r', u'р'}, {'s', u'с'}, {'t', u'т'}, {'y', u'у'}, {'f', u'ф'}, {'x', u'х'}, {'%', u'ц'}, {'j', u'ч'},
        {'q', u'ш'}, {'w', u'щ'}, {'|', u'ъ'}, {'&', u'ы'}, {'~', u'ь'}, {'u', u'ю'}, {'}', u'я'},
    };
    // Places missing from the Cyrillic font are skipped, and their codes stay unset.
    for (const auto& [place, code] : kPlaces) {
        const auto glyph = cyrillic.find(place);
        if (glyph != cyrillic.end())
            font[code] = glyph->second;
    }
    // The Cyrillic font draws э as large as Э: the small one is Э scaled
    // to the x-height.
    const auto capitalE = font.find(u'Э');
    if (capitalE != font.end() && font.count('x') && font.count('H')) {
        // sy is x-height over cap height and scales y about the baseline, while x narrows to 85%
        // about the advance's centre, edges included. With heights 14 and 21, sy is 2/3 and a
        // point at y 21 goes to 14.
        const double sy = font.at('x').inkTop() / font.at('H').inkTop();
        const double sx = 0.85;
        HersheyGlyph small = capitalE->second;
        const double cx = (small.left + small.right) / 2;
        for (Stroke& stroke : small.strokes) {
            for (QPointF& p : stroke)
                p = QPointF(cx + (p.x() - cx) * sx, p.y() * sy);
        }
        small.left = cx + (small.left - cx) * sx;
        small.right = cx + (small.right - cx) * sx;
        font[u'э'] = small;
    }
    // These come after the mapping because composition needs their Cyrillic base letters in the
    // map.
    for (int code : {0x401, 0x419, 0x451})
        composeAccented(font, code);
}

void addComposedGlyphs(HersheyFont& font)
{
    // Every code in this range tries composition; codes without a two-part canonical
    // decomposition, a known mark or a present base are skipped.
    for (int code = 0xC0; code <= 0x17F; ++code)
        composeAccented(font, code);

    auto has = [&](std::initializer_list<int> codes) {
        return std::all_of(codes.begin(), codes.end(), [&](int c) { return font.count(c) != 0; });
    };
    // Everything below is built only when every base it borrows is present, so the font[...] reads
    // never create empty entries.
    if (has({'L', 'l', 'O', 'o', 'D', 'd', 'A', 'E', 'a', 'e', '!', '?', 'C', '<', '>', '+', '-', '.'})) {
        // Ł ł: a slash through the stem.
        HersheyGlyph l = font['L'];
        add(l, {line(l.inkLeft() - 3, 8, l.inkLeft() + 4, 13)});
        setIf(font, 0x141, l);
        HersheyGlyph ll = font['l'];
        const double stem = (ll.inkLeft() + ll.inkRight()) / 2;
        add(ll, {line(stem - 3, 9, stem + 3, 14)});
        setIf(font, 0x142, ll);
        // Ø ø: a diagonal across the bowl.
        for (auto [base, code] : {std::pair{int('O'), 0xD8}, std::pair{int('o'), 0xF8}}) {
            HersheyGlyph g = font[base];
            // The diagonal reaches one unit past the ink box at both ends.
            add(g, {line(g.inkLeft() - 1, g.inkBottom() - 1, g.inkRight() + 1, g.inkTop() + 1)});
            setIf(font, code, g);
        }
        // Đ đ: a bar across the stem.
        HersheyGlyph d = font['D'];
        add(d, {line(d.inkLeft() - 3, 11, d.inkLeft() + 4, 11)});
        setIf(font, 0x110, d);
        HersheyGlyph dd = font['d'];
        add(dd, {line(dd.inkRight() - 5, 18, dd.inkRight() + 2, 18)});
        setIf(font, 0x111, dd);
        // Æ æ Œ œ as overlapping pairs.
        setIf(font, 0xC6, ligature(font['A'], font['E'], 6));
        setIf(font, 0xE6, ligature(font['a'], font['e'], 5));
        setIf(font, 0x152, ligature(font['O'], font['E'], 6));
        setIf(font, 0x153, ligature(font['o'], font['e'], 5));
        // ¡ ¿ turned about half the x-height.
        setIf(font, 0xA1, rotated180(font['!'], kXHeight / 2));
        setIf(font, 0xBF, rotated180(font['?'], kXHeight / 2));
        // ß: a long s running into a z-like bowl, in simplex proportions.
        HersheyGlyph sz;
        sz.left = -10;
        sz.right = 10;
        sz.strokes = {{QPointF(-6, 0), QPointF(-6, 15), QPointF(-5, 19), QPointF(-3, 21), QPointF(0, 21),
                       QPointF(2, 20), QPointF(3, 18), QPointF(3, 16), QPointF(2, 14), QPointF(-1, 13)},
                      {QPointF(-1, 13), QPointF(2, 12), QPointF(4, 10), QPointF(5, 7), QPointF(5, 4),
                       QPointF(4, 2), QPointF(2, 0.5), QPointF(0, 0), QPointF(-2, 0.5)}};
        setIf(font, 0xDF, sz);
        // ° · « » ± × ÷ €
        HersheyGlyph degree;
        degree.left = -7;
        degree.right = 7;
        // A circle of radius 3 centred at y 18.
        degree.strokes = {circle(0, 18, 3)};
        setIf(font, 0xB0, degree);
        HersheyGlyph middle = font['.'];
        middle = shifted(middle, 0, 8);
        setIf(font, 0xB7, middle);
        HersheyGlyph lt = font['<'];
        HersheyGlyph gt = font['>'];
        // Halves a glyph about its ink centre, recentres it vertically at y 7 and shifts it by dx;
        // two copies 5 units apart make the double angle.
        auto small = [](const HersheyGlyph& g, double dx) {
            HersheyGlyph out = g;
            const double cx = (g.inkLeft() + g.inkRight()) / 2;
            const double cy = (g.inkTop() + g.inkBottom()) / 2;
            out.strokes.clear();
            for (const Stroke& s : g.strokes) {
                Stroke t;
                for (const QPointF& p : s)
                    t.push_back(QPointF(cx + (p.x() - cx) * 0.5 + dx, 7 + (p.y() - cy) * 0.5));
                out.strokes.push_back(t);
            }
            return out;
        };
        HersheyGlyph guillemetLeft = small(lt, -2);
        add(guillemetLeft, small(lt, 3).strokes);
        setIf(font, 0xAB, guillemetLeft);
        HersheyGlyph guillemetRight = small(gt, -3);
        add(guillemetRight, small(gt, 2).strokes);
        setIf(font, 0xBB, guillemetRight);
        HersheyGlyph plusMinus = shifted(font['+'], 0, 2);
        // The plus is raised by 2, and the bar lies on the baseline across its ink width.
        add(plusMinus, {line(plusMinus.inkLeft(), 0, plusMinus.inkRight(), 0)});
        setIf(font, 0xB1, plusMinus);
        HersheyGlyph times;
        times.left = -13;
        times.right = 13;
        times.strokes = {line(-6, 3, 6, 15), line(-6, 15, 6, 3)};
        setIf(font, 0xD7, times);
        HersheyGlyph divide = font['-'];
        // One dot 4 units above the dash's top and one 4 units below it.
        add(divide, {dot((divide.inkLeft() + divide.inkRight()) / 2, divide.inkTop() + 4),
                     dot((divide.inkLeft() + divide.inkRight()) / 2, divide.inkTop() - 4)});
        setIf(font, 0xF7, divide);
        HersheyGlyph euro = font['C'];
        const double ex = euro.inkLeft();
        // Two bars across the C at heights 12 and 8 start 3 units left of its ink, and the left
        // edge moves out by 2 to make room for them.
        add(euro, {line(ex - 3, 12, ex + 9, 12), line(ex - 3, 8, ex + 8, 8)});
        euro.left -= 2;
        setIf(font, 0x20AC, euro);
    }
}
