/*
 * Checks that a default-constructed drawing holds no entities.
 */
#include "dxf/DxfDrawing.h"
#include <gtest/gtest.h>
TEST(DxfSmoke, Empty) { DxfDrawing d; EXPECT_EQ(d.index().anzpoly(), 0); }
