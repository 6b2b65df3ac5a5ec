#pragma once

namespace qx::app {

// Qt expects the session's runtime folder in XDG_RUNTIME_DIR and warns when it is not set, as
// when the game runs as root on a server, under su or from a service. Then the game gives Qt a
// folder of the user's own instead: qx-runtime-<uid> in the temporary folder, made with mode
// 0700. A folder of that name that is not the user's (another owner, a link, not a folder) is
// left alone, and Qt says what is wrong. To be called before the application object is made.
void ProvideRuntimeFolder();

} // namespace qx::app
