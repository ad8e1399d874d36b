/*
 * Keeps each open message, with its texts, layout and callback, as one entry of a vector, so a new
 * question does not overwrite the one under it. Callers add entries through PushMessage and take a
 * single one out by its uid with RemoveMessage. The button handlers report the answer as a bool:
 * true for confirm, false for cancel.
 */
#pragma once
// The modal message box. Messages stack: the last one is shown, and answering it
// uncovers the one below. Its callback runs after the message is gone.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "ui/UIPanel_Base.h"

enum class EMessageBoxType : int32_t { OK = 0, ConfirmCancel = 1 };

class UIPanel_MessageBox : public UIPanel_Base {
public:
    enum class MessageBoxPosition : int32_t { Top = 0, Middle = 1, Bottom = 2 };

    // The string-table texts of the two answer buttons when the caller gives none.
    static constexpr int32_t kStringOk = 99101407;
    static constexpr int32_t kStringCancel = 99101408;

    // Holds its own copies of the texts, so the strings the caller passed may go away while the
    // message waits under others.
    struct Message {
        int32_t _uid = 0;
        EMessageBoxType _type = EMessageBoxType::OK;
        std::string _msg;
        std::string _ok_text;
        std::string _cancel_text;
        engine::TextAnchor _text_anchor = engine::TextAnchor::UpperLeft;
        float _lineSpacing = 1.0f;
        MessageBoxPosition _box_position = MessageBoxPosition::Middle;
        std::function<void(bool)> _resultAction;
    };

    // The captions are optional so that leaving one out can be told apart from passing an empty
    // text.
    int32_t PushMessage(EMessageBoxType type, const std::string& msg,
                        std::function<void(bool)> resultAction = {},
                        std::optional<std::string> ok_text = std::nullopt,
                        std::optional<std::string> cancel_text = std::nullopt,
                        engine::TextAnchor text_anchor = engine::TextAnchor::UpperLeft,
                        float lineSpacing = 1.0f, MessageBoxPosition position = MessageBoxPosition::Middle);
    // The forms without arguments ask for the click sound; pass false to answer silently.
    void OnBtnConfirm() { OnBtnConfirm(true); }
    void OnBtnCancel() { OnBtnCancel(true); }
    void OnBtnConfirm(bool isSound);
    void OnBtnCancel(bool isSound);
    void PopMessage();
    void RemoveMessage(int32_t uid);
    void RefreshControls();
    bool HideByBackButton() override;

    const std::vector<Message>& Messages() const { return _msgs; }

    engine::Ref<engine::Text> _label;
    engine::Ref<engine::SceneObject> _btnOK;
    engine::Ref<engine::SceneObject> _btnConfirm;
    engine::Ref<engine::SceneObject> _btnCancel;
    engine::Ref<engine::RectTransform> _container_rt;

protected:
    void Awake() override;

private:
    void Answer(bool result, bool isSound);

    std::vector<Message> _msgs;
    // Starts at 1, so the first key differs from the 0 an unfilled Message carries.
    int32_t _uniqueKey = 1;
};
