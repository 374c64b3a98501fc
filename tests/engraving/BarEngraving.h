#pragma once

#include "engraving/Engraving.h"

// A bar 100 pixels wide and 400 high as its engraving: V profiles 50 deep.
inline engraving::Engraving barEngraving()
{
    engraving::Engraving e;
    const engraving::EdgeContour bar = {{0, 0, 0, 400}, {0, 400, 100, 400}, {100, 400, 100, 0}, {100, 0, 0, 0}};
    engraving::engraveCharacter({bar}, e.pieces);
    e.bounds.extend({0, 0});
    e.bounds.extend({100, 400});
    return e;
}
