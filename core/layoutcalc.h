// Small layout arithmetic shared by the rich-text layout, the drawing shapes, the selection
// objects, the in-place editor and the frames: line spacing, grid snapping and the test on answer
// kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

class VCoordC;

// The label of a line-spacing choice 0-4 (extra space of 0, 1/4, 1/2, 3/4 or 1 font height):
// " 0", "1/4", "1/2", "3/4", " 1"; "" for any other value.
std::string GetLineSpaceText(int choice);

// The extra space between lines of font height h for a line-spacing choice: h/4, h/2, 3h/4 or h
// for choices 1-4 (integer division), 0 otherwise.
int GetLineSpaceExtra(int choice, int height);

// The line-spacing choice that a line pitch of a font of height h stands for: the smallest k of
// 0-3 whose extra space h*k/4 (rounded to nearest) reaches pitch - h, else 4.
int GetLineSpaceKind(int height, int pitch);

// The line pitch of a font of height h with a line-spacing choice. The coordinate system takes no
// part: the height is already in the units wanted.
int GetLinePitch(const VCoordC* coord, int choice, int height);

// Snaps a point to the editor's grid when the grid is on: each coordinate v with grid width g
// (below 1 taken as 1) becomes g * ((v + g/2) / g), the division truncating toward zero as in the
// selection objects' snapping, so negative coordinates move toward 0. A result beyond the int
// range steps back one grid width.
VPoint SnapToGrid(VPoint point, bool grid_on, int grid_x, int grid_y);

// False for the answer-form kinds that do not size themselves from their font (0, 1, 8, 9, 10),
// true for every other kind.
bool IsFontSizedAnswerKind(int answer_kind);

