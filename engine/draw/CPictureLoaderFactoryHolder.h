// Holds the global picture-loader factory for the life of the program.
#pragma once

#include <memory>
#include <string>

class CFileObject;
class CPictureLoader;
class CPictureLoaderFactory;

class CPictureLoaderFactoryHolder {
 public:
  CPictureLoaderFactoryHolder();
  ~CPictureLoaderFactoryHolder();
  CPictureLoaderFactoryHolder(const CPictureLoaderFactoryHolder&) = delete;
  CPictureLoaderFactoryHolder& operator=(const CPictureLoaderFactoryHolder&) = delete;

  CPictureLoaderFactory* Get() const { return m_pFactory; }

 private:
  bool m_bOwner;
  CPictureLoaderFactory* m_pFactory;
};

// The global factory (null only when its allocation failed).
CPictureLoaderFactory* GetPictureLoaderFactory();

// Reads a picture file into `file` (which keeps its bytes for the loader) and gives a loader
// of the global factory over it with the picture's size. 0; 1 when the file cannot be read
// or is no picture (the loader is not asked to make sense of an unreadable file); 2 when the
// picture has no size.
int OpenPictureFile(const std::string& name, CFileObject& file, std::unique_ptr<CPictureLoader>& loader, int* w,
                    int* h);
