// Every plane kind gets its picture loader from the one global factory.
#pragma once

class CPictureLoader;

class CPictureLoaderFactory {
 public:
  virtual ~CPictureLoaderFactory();
  // A new loader owned by the caller, or null.
  virtual CPictureLoader* CreateInstance();
};
