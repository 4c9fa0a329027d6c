// Tells the surface type of a DirectDraw surface from its pixel format.
#pragma once

struct IDirectDrawSurface;

class CDirectDrawSurfaceManager {
 public:
  // A SurfaceType 2 to 8; 1 for a format not recognised or a description that cannot be
  // read (logged); -1 for a null surface.
  static int GetSurfaceType(IDirectDrawSurface* surface);
};
