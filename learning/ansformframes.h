// The screen's frames as the answer-area sheet's rules see them (AnsformFrameI): the answer-column
// frames with their columns, choices, sizes, writing direction and arrangement, and the frames
// whose click areas send answers.
#pragma once

#include <memory>
#include <vector>

#include "learning/ansformsheetmodel.h"

class DScnFrameC;

// One port per frame, in the given order; the frames are not owned and must outlive the ports.
std::vector<std::unique_ptr<AnsformFrameI>> MakeScreenFramePorts(const std::vector<DScnFrameC*>& frames);
