#pragma once
// A plain stand-in for what the mailbox opens that is not built yet: the skin
// presentation.
#include <cstddef>
#include <functional>
#include <vector>

class SkinData;

namespace MailStandIn {
// The skin presentation of new skins; `onClose` runs when it is closed (at once here).
void ShowSkinPresentation(const std::vector<SkinData>& records, std::function<void()> onClose);
// How often the presentation was started, and with how many skins the last time.
int SkinPresentationCount();
size_t SkinPresentationSize();
}  // namespace MailStandIn
