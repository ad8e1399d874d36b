/*
 * Counts each presentation, remembers only the size of the latest record list for the two getters,
 * and runs `onClose` before returning.
 */
#include "standins/MailPanels.h"

#include "skins/SkinRecords.h"

namespace {

int gSkinShows = 0;
size_t gSkinSize = 0;

}  // namespace

namespace MailStandIn {

void ShowSkinPresentation(const std::vector<SkinData>& records, std::function<void()> onClose) {
    ++gSkinShows;
    gSkinSize = records.size();
    if (onClose) onClose();
}
int SkinPresentationCount() {
    return gSkinShows;
}
size_t SkinPresentationSize() {
    return gSkinSize;
}

}  // namespace MailStandIn
