#pragma once

#include "dxf/DxfModel.h"

class DxfCodec;
class DxfSplineCache;
class DxfText;

// How much of an entity's record is built: all of it, or what drawing needs.
// An outline has the points of arcs and circles as one computed run, without
// the radius grips among them (see OutlineData::arcRuns), and leaves the
// layer and line-type names undecoded: their value lines tell them.
enum class DxfRecord { Full, Outline };

// Builds the record of entity i of the index from its lines: the common
// groups, the groups of its type and the derived points (bulge arcs, arc and
// ellipse points, spline samples, dimension and viewport outlines). out is
// emptied first and keeps its capacity. The cache (may be null) keeps fitted
// splines between calls.
void readEntity(const DxfText& text, const DxfIndex& index, int i, const DxfCodec& codec, DxfSplineCache* cache,
                tpoly& out, DxfRecord what = DxfRecord::Full);

// Derived outlines, applied by readEntity once the groups are read.
void expandBulges(tpoly& p, bool closeAtEnd = true);
void dimensionOutline(tpoly& p);
