// The frame kinds the program can build: each kind's maker goes into the frame list's factory
// at start-up and out again at shut-down. A kind with no maker here is one the page reader and
// the insert commands cannot build.
#pragma once

// Registers the maker of every frame kind built into the program.
void RegisterFrameKinds();
// Takes every maker out of the factory again.
void UnregisterFrameKinds();
// Whether every kind built into the program has its maker in the factory.
bool FrameKindsRegistered();
