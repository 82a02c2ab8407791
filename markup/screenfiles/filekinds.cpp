/*
 * Gives the file cache a factory for each of three file kinds, so that it can create those objects
 * without knowing their classes.
 */
#include "markup/screenfiles/filekinds.h"

#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/krmobj.h"
#include "markup/screenfiles/scnobj.h"

void RegisterScreenFileKinds(FFileManagerC& cache) {
  cache.RegisterKind(kFileKindControl, [] { return std::make_unique<DScnObjC>(); });
  cache.RegisterKind(kFileKindPage, [] { return std::make_unique<DHtmlObjC>(); });
  cache.RegisterKind(kFileKindMessage, [] { return std::make_unique<DKrmObjC>(); });
}
