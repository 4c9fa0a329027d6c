#pragma once

#include "engine/draw/CPictureLoader.h"
#include "engine/draw/CPictureLoaderFactory.h"
#include "engine/draw/CPictureLoaderFactoryHolder.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CMissingFileLog.h"

#include <string>

// Reads a picture file through the picture loader into a plane made the picture's size.
// Steps that fail: 1 the file cannot be read, 2 no loader takes it, 3 it has no size,
// 4 no surface of that size, 5 no device context, 6 the loader cannot draw it, 7 the loader
// cannot let it go.
template <class Plane, class CreateSurface>
int RenderPictureFile(const std::string& name, Plane& plane, CreateSurface createSurface) {
  CFileObject file;
  if (file.Read(name) != 0) {
    // Silent here; a loader above that logs the file learns that it is missing.
    CMissingFileLog::Tell(name);
    return 1;
  }
  CPictureLoaderFactory* factory = GetPictureLoaderFactory();
  CPictureLoader* loader = factory ? factory->CreateInstance() : nullptr;
  int r = 0;
  int w = 0, h = 0;
  if (!loader || loader->Load(&file) != 0) {
    r = 2;
  } else if (loader->GetSize(&w, &h) != 0) {
    r = 3;
  } else if (createSurface(w, h) != 0) {
    r = 4;
  } else if (HDC dc = plane.BeginPaint(); !dc) {
    r = 5;
  } else {
    const int drawn = loader->Render(dc);
    plane.EndPaint();
    if (drawn != 0) r = 6;
    else if (loader->Release() != 0) r = 7;
  }
  delete loader;
  return r;
}
