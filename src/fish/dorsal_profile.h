// The one thing besides the skin that tells the species apart in the mesh: the height
// profile of the dorsal fin's upper edge. The art generator draws the species picture
// from the same table.
#pragma once

// Per species, front to back, in model units above the fin's table position.
constexpr float kDorsalProfile[10][7] = {
    {0.10f, 0.13f, 0.14f, 0.15f, 0.20f, 0.34f, 0.40f},
    {0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f},
    {0.10f, 0.10f, 0.10f, 0.20f, 0.20f, 0.40f, 0.20f},
    {0.30f, 0.25f, 0.25f, 0.20f, 0.20f, 0.15f, 0.10f},
    {0.10f, 0.15f, 0.20f, 0.20f, 0.25f, 0.30f, 0.00f},
    {0.10f, 0.12f, 0.14f, 0.16f, 0.18f, 0.20f, 0.00f},
    {0.10f, 0.13f, 0.14f, 0.15f, 0.20f, 0.34f, 0.40f},
    {0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f, 0.10f},
    {0.10f, 0.10f, 0.10f, 0.20f, 0.20f, 0.40f, 0.20f},
    {0.30f, 0.25f, 0.25f, 0.20f, 0.20f, 0.15f, 0.10f},
};
