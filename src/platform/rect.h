// Points, sizes and rectangles for drawing: one definition, kept in geometry.h.
#pragma once
#include "platform/geometry.h"
