// Quitting the application: a request the front end's loop sees and ends on after the
// current frame, so the frame's saves and clean-up still run.
#pragma once

namespace device {

// Safe from any thread and from a signal handler (SIGTERM, SIGINT).
void RequestQuit();
bool QuitRequested();
// For a front end that runs again in the same process, and for tests.
void ClearQuitRequest();

}  // namespace device
