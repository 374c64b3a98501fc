/*
 * Sums the advances of a line's characters from code 32 up, the same characters that layoutLines
 * places.
 */
#include "singleline/SingleLineLayout.h"

namespace singleline {

double lineWidth(const FontStore& font, QStringView line)
{
    double w = 0;
    for (const QChar ch : line) {
        if (ch.unicode() >= FontStore::kFirstCode)
            w += font.advance(ch.unicode());
    }
    return w;
}

} // namespace singleline
