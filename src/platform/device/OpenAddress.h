// Opening a web address in the player's browser (the rate page, the privacy policy). On the
// desktop this starts xdg-open with the address as its single argument, with no shell in
// between. Tests set a hook that receives the address instead.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace device {

// Only http and https addresses with a host and no spaces or control characters are opened;
// anything else is refused with one line on stderr. True when the address was handed on.
bool OpenAddress(const std::string& url);

bool IsOpenableAddress(std::string_view url);

// Opens a local file or folder that exists with the desktop's own program for it (a saved video
// in the player, a folder in the file manager), as a file:// address through the same opener and
// hook. False, with a line, for a path that is not absolute or does not exist.
bool OpenLocalFile(const std::string& absolutePath);

// While set, accepted addresses go to the hook and no program is started. An empty hook
// restores the browser.
using OpenAddressHook = std::function<void(const std::string& url)>;
void SetOpenAddressHook(OpenAddressHook hook);

}  // namespace device
