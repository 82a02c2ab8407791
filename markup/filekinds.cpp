/*
 * Gives the file cache one factory per screen file kind, from which it can make the matching
 * document object.
 */
#include "markup/filekinds.h"

#include "markup/htmlobj.h"
#include "markup/krmobj.h"
#include "markup/scnobj.h"

void RegisterScreenFileKinds(FFileManagerC& cache) {
  cache.RegisterKind(kFileKindControl, [] { return std::make_unique<DScnObjC>(); });
  cache.RegisterKind(kFileKindPage, [] { return std::make_unique<DHtmlObjC>(); });
  cache.RegisterKind(kFileKindMessage, [] { return std::make_unique<DKrmObjC>(); });
}
