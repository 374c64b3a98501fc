#pragma once

#include "dxf/DxfModel.h"

class DxfCodec;
class DxfSplineCache;
class DxfText;

// Builds the complete record of entity i of the index from its lines: the
// common groups, the groups of its type and the derived points (bulge arcs,
// arc and ellipse points, spline samples, dimension and viewport outlines).
// out is emptied first and keeps its capacity. The cache (may be null)
// keeps fitted splines between calls. With arcRuns the points of arcs and
// circles are one computed run (see OutlineData::arcRuns).
void readEntity(const DxfText& text, const DxfIndex& index, int i, const DxfCodec& codec, DxfSplineCache* cache,
                tpoly& out, bool arcRuns = false);

// Derived outlines, applied by readEntity once the groups are read.
void expandBulges(tpoly& p, bool closeAtEnd = true);
void dimensionOutline(tpoly& p);
