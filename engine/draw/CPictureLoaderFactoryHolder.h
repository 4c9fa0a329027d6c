// Holds the global picture-loader factory for the life of the program.
#pragma once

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
