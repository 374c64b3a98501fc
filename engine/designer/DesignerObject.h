#pragma once

#include <QString>
#include <cstdint>

namespace designer {

enum class ObjectKind : std::int32_t { TrueType = 0, SingleLine = 1 };

// One text object of the designer sheet. The position is the baseline start
// in hundredths of a drawing unit (pixels at 100 % zoom), y growing
// downward; width and res are what the last painting measured, kept for
// the hit test and stored in project files as they are.
struct DesignerObject {
    double width = 0;      // laid-out width on the screen, pixels
    double res = 0;        // character height in pixels of the last painting
    double fontheight = 2; // character height in drawing units
    double x = 0;
    double y = 0;
    std::int32_t kind = 0; // ObjectKind as stored
    bool selected = false;
    bool bold = false;
    bool italic = false;
    QString fontname;
    QString text;

    ObjectKind objectKind() const { return kind == 1 ? ObjectKind::SingleLine : ObjectKind::TrueType; }
    bool operator==(const DesignerObject&) const = default;
};

} // namespace designer
