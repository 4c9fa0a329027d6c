#include "engine/draw/CPictureLoaderFactoryHolder.h"

#include "engine/draw/CPictureLoader.h"
#include "engine/draw/CPictureLoaderFactory.h"
#include "engine/foundation/CFileObject.h"
#include "engine/foundation/CMissingFileLog.h"

#include <new>

CPictureLoaderFactoryHolder::CPictureLoaderFactoryHolder()
    : m_pFactory(new (std::nothrow) CPictureLoaderFactory()) {
  m_bOwner = m_pFactory != nullptr;
}

CPictureLoaderFactoryHolder::~CPictureLoaderFactoryHolder() {
  if (m_bOwner) delete m_pFactory;
}

CPictureLoaderFactory* GetPictureLoaderFactory() {
  // Made on first use so that planes built during static start-up find it too.
  static CPictureLoaderFactoryHolder holder;
  return holder.Get();
}

int OpenPictureFile(const std::string& name, CFileObject& file, std::unique_ptr<CPictureLoader>& loader, int* w,
                    int* h) {
  if (file.Read(name) != 0) {
    // Silent here; a loader above that logs the file learns that it is missing.
    CMissingFileLog::Tell(name);
    return 1;
  }
  CPictureLoaderFactory* factory = GetPictureLoaderFactory();
  loader.reset(factory ? factory->CreateInstance() : nullptr);
  if (!loader || loader->Load(&file) != 0) return 1;
  if (loader->GetSize(w, h) != 0) return 2;
  return 0;
}
