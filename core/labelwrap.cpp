/*
 * Holds one program-wide wrapper pointer; whoever installs a wrapper keeps it alive until it is
 * replaced.
 */
#include "core/labelwrap.h"

namespace {

const LabelWrapperI* g_wrapper = nullptr;

}  // namespace

const LabelWrapperI* SetLabelWrapper(const LabelWrapperI* wrapper) {
  const LabelWrapperI* previous = g_wrapper;
  g_wrapper = wrapper;
  return previous;
}

const LabelWrapperI* GetLabelWrapper() { return g_wrapper; }
