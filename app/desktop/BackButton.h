#pragma once
// What Escape (or a gamepad's Back) does: close the panel on top, or, with none open on
// the start or end-of-run screen, ask to quit.
namespace brinewick {

class Session;

// True when the key was used (a panel closed, or a run is on); false means quit.
bool HandleBack(Session& session);

}  // namespace brinewick
