/*
 * Makes plain CPictureLoader objects, answering null instead of throwing when allocation fails.
 */
#include "engine/draw/CPictureLoaderFactory.h"

#include "engine/draw/CPictureLoader.h"

#include <new>

CPictureLoaderFactory::~CPictureLoaderFactory() = default;

CPictureLoader* CPictureLoaderFactory::CreateInstance() { return new (std::nothrow) CPictureLoader(); }
