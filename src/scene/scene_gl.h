// The scene's own GL state: what its build sets once, and the view and light that every frame
// sets before its pieces. Tests that draw one piece use these to stand in the scene's place.
#pragma once

// Where the camera stands: 2 units behind this, at z = -7, looking toward -z.
constexpr float kCameraZ = -5.0f;

// Scene initialisation's GL state: texturing, smooth shading, the clear values, the depth
// test, light 1 at full strength fixed in eye space, colour material, white, blending.
void SetUpSceneGl();
// Fog for the first frame only: every frame turns it off before its bubble pass.
void SetUpFirstFrameFog();
// One frame's view of a viewport of width x height pixels: the frustum (0.4 on the shorter
// side at the near plane 1, far plane 1000), the fixed camera, the viewport; then the clear.
void SetUpFrameView(int width, int height, float cameraZ = kCameraZ);
// The same view without the clear, for a frame that clears only parts of the buffer.
void SetUpFrameCamera(int width, int height, float cameraZ = kCameraZ);
// The frame's light level: light 1's ambient and diffuse at (100 - lightqiangdu) per cent,
// and lighting on.
void SetLightLevel(int lightqiangdu);
