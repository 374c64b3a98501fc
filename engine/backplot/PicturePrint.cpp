/*
 * Computes where on a page a printed picture is stretched to. It either fills the page, optionally
 * keeping the picture's aspect, or takes a clamped percentage of each side, and then sits at the
 * top left or in the centre.
 */
#include "backplot/PicturePrint.h"

#include <algorithm>
#include <cmath>

QRect picturePrintRect(QSize picture, QSize page, const PicturePrintOptions& options)
{
    if (picture.isEmpty() || page.isEmpty())
        return {};
    int w = page.width(), h = page.height();
    if (options.fullPage) {
        if (options.keepAspect) {
            // Width-limited unless the scaled height does not fit.
            const double scaledHeight = double(picture.height()) * page.width() / picture.width();
            if (scaledHeight > page.height())
                w = int(std::lround(double(picture.width()) * page.height() / picture.height()));
            else
                h = int(std::lround(scaledHeight));
        }
    } else {
        const int wp = std::clamp(options.widthPercent, 1, 100);
        const int hp = std::clamp(options.heightPercent, 1, 100);
        w = int(std::lround(page.width() * wp / 100.0));
        h = int(std::lround(page.height() * hp / 100.0));
    }
    w = std::max(1, w);
    h = std::max(1, h);
    if (options.centred)
        return {(page.width() - w) / 2, (page.height() - h) / 2, w, h};
    return {0, 0, w, h};
}
