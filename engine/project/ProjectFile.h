#pragma once

#include "designer/DesignerObject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace project {

// The working state of the main window's text pages as a project file
// (".spr") holds it: a headerless little-endian stream of texts (int32
// length in UTF-16 units, then UTF-16LE), flags (one byte), ints (int32)
// and reals (IEEE double), in this order. Member order = file order.
struct ProjectState {
    QString trueTypeText;   // multi-line boxes: every line ends with CR LF
    QString singleLineText;
    QString stencilText;
    bool trueTypeBold = false;
    bool trueTypeItalic = false;
    bool trueTypeLeft = true;
    bool trueTypeCentre = false;
    bool trueTypeRight = false;
    QString trueTypeFont;
    std::int32_t trueTypeSubdivision = 0;
    std::int32_t trueTypeLineSpacing = 0;
    std::int32_t fillEveryNthLine = 0;
    std::int32_t trueTypeCharSpacing = 0;
    std::int32_t trueTypeScreenResolution = 0;
    double trueTypeDxfHeight = 0;
    std::int32_t trueTypeOutputResolution = 0;
    bool trueTypeArcs = false;
    bool fillWithLines = false;
    // one reserved flag follows here in the file: written as 0, skipped
    bool rightToLeft = false;
    bool circular = false;
    double circleRadius = 0;
    double circleXScale = 0;
    double circleXShift = 0;
    bool singleLineLeft = true;
    bool singleLineCentre = false;
    bool singleLineRight = false;
    QString singleLineFont;
    std::int32_t singleLineSubdivision = 0;
    std::int32_t singleLineLineSpacing = 0;
    std::int32_t singleLineStrokeWidth = 0;
    std::int32_t singleLineCharSpacing = 0;
    std::int32_t singleLineScreenResolution = 0;
    std::int32_t singleLineOutputResolution = 0;
    double singleLineDxfHeight = 0;
    bool singleLineArcs = false;
    bool pointsAsShortLines = false;
    bool stencilLeft = true;
    bool stencilCentre = false;
    bool stencilRight = false;
    bool stencilBold = false;
    bool stencilItalic = false;
    QString stencilFont;
    std::int32_t stencilSubdivision = 0;
    std::int32_t stencilLineSpacing = 0;
    std::int32_t stencilBridgeShift = 0;
    std::int32_t stencilCharSpacing = 0;
    std::int32_t stencilScreenResolution = 0;
    std::int32_t stencilOutputResolution = 0;
    std::int32_t stencilBridgeWidth = 0;
    QString stencilNoBridgesAt;
    bool stencilBridgesOnlyWhereNeeded = false;
    double stencilDxfHeight = 0;
    std::vector<designer::DesignerObject> objects;

    bool operator==(const ProjectState&) const = default;
};

// Why a file was refused (German UI texts; the window translates them).
namespace ProjectError {
inline constexpr const char* kEmpty = "Die Projektdatei ist leer.";
inline constexpr const char* kTruncated = "Die Projektdatei ist unvollständig: sie endet vor ihrem letzten Feld.";
inline constexpr const char* kForeign = "Die Datei ist keine Lettrax Projektdatei.";
inline constexpr const char* kObjectCount = "Die Projektdatei nennt eine Anzahl von Designer Objekten, die sie nicht enthält.";
} // namespace ProjectError

// The bytes of a project file.
QByteArray encodeProject(const ProjectState& state);

// Reads and checks the whole file before anything is handed out: a file
// that ends early, goes on after the last object or holds a value no
// project file can hold gives false and a message (state is then left
// untouched).
bool decodeProject(const QByteArray& bytes, ProjectState& state, QString* error);

// File-level wrappers: the save is atomic (a failed save leaves the old
// file); both give a message on failure.
bool saveProject(const QString& path, const ProjectState& state, QString* error);
bool loadProject(const QString& path, ProjectState& state, QString* error);

// Multi-line text boxes are stored as one text, CR LF after every line.
QString joinLines(const QStringList& lines);
QStringList splitLines(const QString& text);

} // namespace project
