// The parts of a frame that the scene benchmark times on their own, each built from the
// scene's own functions and state rather than from copies of them.
#pragma once

class CAquariumView;

// Sets the ten species counts so that `fish` fish (0..50) are spread over the species.
void SpreadFishCounts(int fish);

// The floor: what no frame of this scene can leave out. Projection, camera, viewport and
// clear as the frame sets them, the light level, the background quad and the backdrop sheet
// with the scene's own state and textures, then glFinish and the swap. With `blackLayer`
// the full-screen black background quad that the scene now leaves out is drawn as well, as
// it used to be: the floor as it was, measured in the same run.
void DrawFloorFrame(CAquariumView& view, bool blackLayer = false);

// One frame's simulation without GL: every fish in play animates, eases, wanders, moves and
// updates its boxes, the separation pass runs after each, and the bubbles advance.
void SimulateFrame(CAquariumView& view);
