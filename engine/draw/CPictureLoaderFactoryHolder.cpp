#include "engine/draw/CPictureLoaderFactoryHolder.h"

#include "engine/draw/CPictureLoaderFactory.h"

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
