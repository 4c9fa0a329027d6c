/*
 * Ties the main object to the application entry of the constructing thread for as long as the
 * object lives.
 */
#include "engine/foundation/CAppMainBase.h"

#include "engine/foundation/CAppManager.h"

CAppMainBase::CAppMainBase() { CAppManager::SetAppMain(this); }

CAppMainBase::~CAppMainBase() { CAppManager::ResetAppMain(this); }
