#pragma once
// The default backend: frames run, nothing is drawn and no device input comes in
// (tests queue theirs through the UI test API).
#include "engine/render/Backend.h"

namespace engine::render {

class HeadlessBackend final : public Backend {
public:
    std::string_view name() const override { return "headless"; }
    Status SaveScreenshot(const std::filesystem::path& file) override;
};

}  // namespace engine::render
