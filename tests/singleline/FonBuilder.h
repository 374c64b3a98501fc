#pragma once

#include "singleline/HersheySimplex.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <vector>

// Builds small Windows vector font files (.fon): an MZ stub, an NE header,
// a resource table with one font resource, and the font resource with its
// header, character table and stroke data.
struct FonGlyph {
    std::vector<unsigned char> strokes;
    int width = 0;
};

struct FonLayout {
    int version = 0x100;
    int type = 1; // bit 0: vector
    int first = 'A';
    int last = 'B';
    int defaultChar = 1; // relative to first
    int shift = 4;
    QByteArray face = "Test Vector";
    std::vector<FonGlyph> glyphs; // last − first + 1 glyphs
};

inline void put16(QByteArray& data, int at, int v)
{
    if (data.size() < at + 2)
        data.resize(at + 2, '\0');
    qToLittleEndian<quint16>(quint16(v), data.data() + at);
}

inline void put32(QByteArray& data, int at, qint64 v)
{
    if (data.size() < at + 4)
        data.resize(at + 4, '\0');
    qToLittleEndian<quint32>(quint32(v), data.data() + at);
}

inline QByteArray buildFon(const FonLayout& layout)
{
    QByteArray file(64, '\0');
    file[0] = 'M';
    file[1] = 'Z';
    const int ne = 64;
    put32(file, 60, ne);
    file.resize(ne + 64, '\0');
    file[ne] = 'N';
    file[ne + 1] = 'E';
    const int table = ne + 64;
    put16(file, ne + 36, table - ne);
    // One resource type record of a font entry, then the end mark.
    const int resource = 512;
    put16(file, table, layout.shift);
    put16(file, table + 2, 0x8008);
    put16(file, table + 4, 1);
    put16(file, table + 10, resource >> layout.shift);
    put16(file, table + 22, 0);
    file.resize(resource, '\0');

    QByteArray font(layout.version == 0x200 ? 118 : 117, '\0');
    put16(font, 0, layout.version);
    put16(font, 66, layout.type);
    font[95] = char(layout.first);
    font[96] = char(layout.last);
    font[97] = char(layout.defaultChar);
    const int tableAt = font.size();
    const int entries = int(layout.glyphs.size());
    const int bitsAt = tableAt + 4 * (entries + 1);
    QByteArray bits;
    for (int i = 0; i < entries; ++i) {
        put16(font, tableAt + 4 * i, bits.size());
        put16(font, tableAt + 4 * i + 2, layout.glyphs[i].width);
        for (unsigned char b : layout.glyphs[i].strokes)
            bits.append(char(b));
    }
    put16(font, tableAt + 4 * entries, bits.size());
    put16(font, tableAt + 4 * entries + 2, 0);
    put32(font, 113, bitsAt);
    font += bits;
    put32(font, 105, font.size());
    font += layout.face + '\0';
    return file + font;
}

// Two glyphs: "A" a pen-up move to (0, 24) and two lines up and down;
// "B" a point at (5, 12), a line to (8, 12), then the end mark (a (0, 0)
// pair followed by 0) and a pair that must not be read.
inline FonLayout twoGlyphFont()
{
    FonLayout layout;
    layout.glyphs = {
        {{0x80, 0, 24, 10, 0xE8, 10, 24}, 20},
        {{0x80, 5, 12, 0, 0, 3, 0, 0, 0, 0, 7, 7}, 15},
    };
    return layout;
}

// The built-in Hershey simplex table as a vector font of the codes 32…126
// ("?" the default character): each stroke starts with a pen-up move, y
// turned down from the cell top 24 units above the baseline. Converted, it
// gives the built-in font's own segments and widths.
inline FonLayout hersheyFont()
{
    FonLayout layout;
    layout.first = singleline::kHersheyFirstCode;
    layout.last = singleline::kHersheyLastCode;
    layout.defaultChar = '?' - layout.first;
    layout.face = "Hershey Vector";
    for (int code = layout.first; code <= layout.last; ++code) {
        const std::int32_t* row = singleline::hersheyRow(code);
        FonGlyph glyph;
        glyph.width = row[1];
        int penX = 0;
        int penY = 0;
        bool penDown = false;
        for (int i = 0; i < row[0]; ++i) {
            const int x = row[2 + 2 * i];
            const int y = row[3 + 2 * i];
            if (x == -1 && y == -1) {
                penDown = false;
                continue;
            }
            if (!penDown)
                glyph.strokes.push_back(0x80);
            glyph.strokes.push_back(static_cast<unsigned char>(x - penX));
            glyph.strokes.push_back(static_cast<unsigned char>((24 - y) - penY));
            penX = x;
            penY = 24 - y;
            penDown = true;
        }
        layout.glyphs.push_back(glyph);
    }
    return layout;
}
