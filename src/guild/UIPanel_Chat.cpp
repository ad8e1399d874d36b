#include "guild/UIPanel_Chat.h"

#include "engine/resources/Template.h"
#include "ui/TemplateParts.h"

namespace {

template <EUIPanelType Type>
void Template(engine::SceneObject& root) {
    template_parts::Picture(&root, "Window", {0.1f, 0.1f, 0.15f, 0.9f}, {680, 900}, {0, 120});
    root.AddComponent<UIPanel_Chat>(Type);
}

const bool kRegistered =
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Chat),
                                        Template<EUIPanelType::Chat>) &&
    engine::resources::RegisterTemplate(ui_panel_type::TemplatePath(EUIPanelType::Chat_2),
                                        Template<EUIPanelType::Chat_2>);

}  // namespace

void UIPanel_Chat::Awake() {
    UIPanel_Base::Awake();
    _uipanel_type = _chatType;
}
