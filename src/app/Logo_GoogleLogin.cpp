/*
 * Signs the user in through the platform's service and gives the caller a plain yes or no. Init
 * keeps the callback and either answers at once or starts the interactive sign-in, whose result
 * comes back through AuthenticateCallback. A failure goes on to ShowFailureMessage, which
 * Logo_GameCenterLogin uses too.
 */
#include "app/Logo_GoogleLogin.h"

#include "engine/base/Log.h"
#include "engine/platform/SignIn.h"
#include "engine/scene/Ref.h"
#include "ui/UIManager.h"

void Logo_GoogleLogin::Init(std::function<void(bool)> onConfirm) {
    _onConfirm = std::move(onConfirm);
    if (engine::services::SignIn::IsSignedIn()) {
        // Here the callback runs before Init returns, so the caller must be ready for it by then.
        if (_onConfirm) _onConfirm(true);
        return;
    }
    engine::Ref<Logo_GoogleLogin> self(this);
    engine::services::SignIn::SignInInteractive([self](const engine::services::SignInResult& result) {
        // The adapter may be gone with its scene by the time the service answers.
        if (self)
            self->AuthenticateCallback(result.outcome == engine::services::Outcome::Success, result.message);
    });
}

void Logo_GoogleLogin::AuthenticateCallback(bool success, const std::string& message) {
    // The caller hears the result first; the failure box opens after that.
    if (_onConfirm) _onConfirm(success);
    if (!success) ShowFailureMessage(message);
}

std::string Logo_GoogleLogin::OkLabel(engine::SystemLanguage language) {
    switch (language) {
        case engine::SystemLanguage::Japanese:
            return "確認";
        case engine::SystemLanguage::Korean:
            return "확인";
        case engine::SystemLanguage::ChineseSimplified:
            return "确认";
        case engine::SystemLanguage::ChineseTraditional:
            return "確定";
        default:
            // Any other language gets this label, French for example.
            return "OK";
    }
}

void Logo_GoogleLogin::ShowFailureMessage(const std::string& message) {
    UIManager* ui = UIManager::Instance();
    // Without a UI manager the message goes to the log instead of a box.
    if (!ui) {
        engine::log::Warning("Logo_GoogleLogin: sign-in failed without a screen to tell: " + message);
        return;
    }
    ui->ShowMessageBox(message, EMessageBoxType::OK, {}, OkLabel(engine::Device::Language()), std::nullopt,
                       engine::TextAnchor::MiddleCenter, 1.0f,
                       UIPanel_MessageBox::MessageBoxPosition::Middle);
}
