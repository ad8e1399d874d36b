#pragma once
// The two data assets of the localization tooling: texts and string keys for the
// people who write the screens. The game only constructs them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ResourceManageHelper.h"
#include "engine/scene/Ref.h"

class UICom_TextSupporter;

// The screen-text asset.
struct ScreenTextAsset {
    std::string _Search;
    std::vector<std::string> texstrings;
    std::vector<engine::Ref<UICom_TextSupporter>> supporters;
    std::vector<int32_t> texkeys;
};

// The script-text asset.
struct ScriptTextAsset {
    std::string _name = "Name";
    std::vector<KoreanAndKey> KrAndKeyList;
};
