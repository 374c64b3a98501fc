// ESSI code of cutting machines: relative integer moves and arcs.

#include "cnc/Interpreter.h"

#include "common/LineSource.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Parses an optionally signed decimal integer into a double; false for an empty token, a bare
// sign, or any other character. For example "-120" gives -120. The isfinite check rejects digit
// strings long enough to overflow to infinity.
bool integerToken(const std::string& token, double& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-'))
        negative = token[i++] == '-';
    if (i == token.size())
        return false;
    double v = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        v = v * 10 + (token[i] - '0');
    }
    value = negative ? -v : v;
    return std::isfinite(value);
}

} // namespace

// Each call handles one ESSI line. A single number switches to rapid moves (5) or back (6). Two
// numbers are a relative straight move. Five tokens are a relative arc. Any other shape, or a
// non-integer value, leaves the position unchanged.
void GcodeInterpreter::essiLine()
{
    const std::string_view text = withoutByteOrderMark(
        std::string_view(src_->line().constData(), std::size_t(src_->line().size())), src_->olpos());
    const QByteArray raw = QByteArray(text.data(), qsizetype(text.size())).trimmed();
    std::vector<std::string> tokens;
    for (char c : raw) {
        if (c == ' ' || c == '\t')
            continue;
        // A sign starts a new token, so "+100-200" splits into "+100" and "-200" with no spaces
        // needed.
        if (c == '+' || c == '-' || tokens.empty())
            tokens.emplace_back();
        tokens.back() += c;
    }
    double v[4] = {};
    if (tokens.size() == 1) {
        if (integerToken(tokens[0], v[0])) {
            if (v[0] == 5)
                essiRapid_ = true;
            else if (v[0] == 6)
                essiRapid_ = false;
        }
        return;
    }
    if (tokens.size() != 2 && tokens.size() != 5)
        return;
    // Only four values are numeric; the fifth arc token is the direction sign, compared as text
    // below.
    for (std::size_t i = 0; i < tokens.size() && i < 4; ++i) {
        if (!integerToken(tokens[i], v[i]))
            return;
    }
    double from[9] = {};
    from[X] = essiPos_[0];
    from[Y] = essiPos_[1];
    double to[9] = {};
    to[X] = essiPos_[0] + v[0];
    to[Y] = essiPos_[1] + v[1];
    // A straight move uses a dotted pen for rapid moves and a solid pen otherwise.
    if (tokens.size() == 2) {
        if (essiRapid_)
            setPen(0x00ACFF, PenStyle::Dotted);
        else
            setPen(0xFFFFFF, PenStyle::Solid);
        lineTo(to);
    } else {
        const bool counterclockwise = tokens[4] == "+";
        setPen(counterclockwise ? 0xFF0000 : 0x00FF00, PenStyle::Solid);
        const double cx = essiPos_[0] + v[2];
        const double cy = essiPos_[1] + v[3];
        // The centre offset is relative to the start. For example, from (0,0) the line
        // "+100+0+50+0-" ends at (100,0) with centre (50,0) and radius hypot(50,0) = 50, drawn
        // clockwise.
        arcTo(17, cx, cy, std::hypot(v[2], v[3]), !counterclockwise, from, to, false);
    }
    // The end point becomes the next line's start because ESSI moves are relative.
    essiPos_[0] = to[X];
    essiPos_[1] = to[Y];
}
