// CFish: construction, Render and the swimming steps.
#include "fish/fish.h"

CFish::CFish() {}
CFish::~CFish() {}
void CFish::Render(int) {}
void CFish::SetLimits(float, float, float, float, float, float) {}
