#pragma once

namespace quenda {

class CMainFrame;

// Gives the four docking panes their caption strips and their sizes: the stated defaults, or
// the values found in the settings under the profile "ZERIdez2.BarState".
void installPaneFurniture(CMainFrame& frame);

}  // namespace quenda
