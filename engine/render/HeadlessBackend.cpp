/*
 * Only refuses screenshots: with nothing drawn, the call returns a failure naming the file.
 */
#include "engine/render/HeadlessBackend.h"

namespace engine::render {

Status HeadlessBackend::SaveScreenshot(const std::filesystem::path& file) {
    return Status::Fail("headless: nothing is drawn, so there is no screenshot for " + file.string());
}

}  // namespace engine::render
