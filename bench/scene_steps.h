// The parts of a frame that the scene benchmark times on their own, each the scene's own step
// or drawing rather than a copy of it.
#pragma once

class CAquariumView;

// Sets the ten species counts so that `fish` fish (0..50) are spread over the species.
void SpreadFishCounts(int fish);

// The floor: what no frame of this scene can leave out. The scene's drawing of its full-screen
// layers alone (projection, camera, viewport and clear, the light level, the background quad
// and the backdrop sheet, with the scene's own state and textures), then glFinish and the swap.
// With `blackLayer` the full-screen background quad that the scene leaves out while it is
// black is drawn as well, as it used to be: the floor as it was, measured in the same run.
// The view's next frame is then drawn whole.
void DrawFloorFrame(CAquariumView& view, bool blackLayer = false);

// One frame's simulation without GL: the scene's own step, as the view's frame takes it.
void SimulateFrame(CAquariumView& view);
