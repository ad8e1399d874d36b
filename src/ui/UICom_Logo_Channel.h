#pragma once
// The server list of the title screen, also opened by the options to change servers.
// It only reports the chosen server id; whoever opened it decides and closes it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ContentSizeFitter;
class RectTransform;
class SceneObject;
class Text;
}  // namespace engine

struct ChannelAPIServer;

class UICom_Logo_Channel_Item : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Logo/Com_Logo_Channel_Item";
    // Server names of this form show the string-table text of the key after it.
    static constexpr const char* kTextMarker = "#text=";

    void Init(const ChannelAPIServer& server, bool isCurrent, std::function<void(int32_t)> onSelect);
    void OnBtn();

    int32_t pID() const { return _id; }

    engine::Ref<engine::Text> _textName;
    engine::Ref<engine::SceneObject> _gbjCurrent;
    engine::Ref<engine::SceneObject> _gbjNew;
    engine::Ref<engine::SceneObject> _gbjCurrentNew;
    engine::Ref<engine::SceneObject> _gbj;
    engine::Ref<engine::RectTransform> _rt;
    int32_t _id = 0;
    std::function<void(int32_t)> _onSelect;

protected:
    void Awake() override;
};

class UICom_Logo_Channel : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "UIs/Logo/Com_Logo_Channel";
    // More active items than this and the list grows with its content and scrolls.
    static constexpr size_t kFixedRows = 3;

    void Show(std::function<void(int32_t)> onSelect);
    void Refresh();
    void Hide();
    void OnBtnClose();

    engine::Ref<engine::Text> _textTitle;
    engine::Ref<UICom_Logo_Channel_Item> _itemTemplate;
    engine::Ref<engine::RectTransform> _itemContainer;
    engine::Ref<engine::ContentSizeFitter> _contentSizeFitter;
    std::vector<engine::Ref<UICom_Logo_Channel_Item>> _items;
    std::function<void(int32_t)> _onSelect;

protected:
    void Awake() override;

private:
    UICom_Logo_Channel_Item* TakeItem();
};
