/*
 * Gives the tutorial states their shared tools, above all the routine that stores a track's step
 * on the server. StartStore lets one store run at a time and hands it to CoRequestTutorial, which
 * sends, waits for the answer and, after a failure, asks the player and sends again. The local
 * counter changes only once the server has accepted the value, so the two do not drift apart on a
 * failed try.
 */
#include "tutorial/TutorialState.h"

#include <memory>
#include <string>

#include "net/WebClient.h"
#include "state/GameData.h"
#include "tutorial/TutorialData.h"
#include "tutorial/UIPanel_Tutorial.h"
#include "ui/UIManager.h"

// Returns a pointer into `data`, so the caller writes the counter in place; an unknown type gives
// null and has to be checked.
int32_t* TutorialState::CounterOf(TutorialData& data, int32_t type) {
    switch (type) {
        case 0:
            return &data._step_Main;
        case 1:
            return &data._step_Ego;
        case 2:
            return &data._step_Exhibition;
        case 3:
            return &data._step_Mine;
        case 4:
            return &data._step_Maze;
        case 5:
            return &data._step_Relic;
        default:
            return nullptr;
    }
}

void TutorialState::OnInited() {
    _tutorialData = &GameData::Instance().pTutorialData();
}

// The previous state is tested for null before its id is read; a machine without one counts as a
// continuation, 2.
int32_t TutorialState::EntryKind() const {
    return pFsm()->GetPreviousState() != nullptr && pFsm()->GetPreviousStateID() == ETutorialState::Idle ? 1
                                                                                                         : 2;
}

void TutorialState::ChangeTo(ETutorialState id, const FSMParams& parameters) {
    pFsm()->ChangeState(id, true, parameters);
}

// Null also comes back when the Tutorial panel is missing or of another class, so callers must
// check.
UIPanel_Tutorial* TutorialState::ShowOverlay() {
    UIManager* ui = UIManager::Instance();
    if (ui == nullptr) return nullptr;
    auto* panel = dynamic_cast<UIPanel_Tutorial*>(ui->GetPanel(EUIPanelType::Tutorial));
    if (panel != nullptr && !panel->IsShow()) panel->Show();
    return panel;
}

// Drops the storing mark, so a later visit to this state does not begin with StartStore refusing.
void TutorialState::Exit() {
    _storing = false;
    FSMState::Exit();
}

void TutorialState::StartStore(int32_t type, int32_t value, std::vector<int32_t> unlockContents,
                               bool waitFrame, std::function<void()> onStored) {
    // Set before the routine starts, so a second call in the same frame is already refused.
    if (_storing) return;
    _storing = true;
    StartRoutine(CoRequestTutorial(type, value, std::move(unlockContents), waitFrame, std::move(onStored)),
                 {.name = "CoRequestTutorial"});
}

engine::Routine TutorialState::CoRequestTutorial(int32_t type, int32_t value,
                                                 std::vector<int32_t> unlockContents, bool waitFrame,
                                                 std::function<void()> onStored) {
    struct Try {
        bool done = false;
        bool success = false;
        std::string message;
    };
    bool first = true;
    while (true) {
        // Shown anew on each try, because the failure path hides the lock to let the player reach
        // the message box.
        if (UIManager* ui = UIManager::Instance()) ui->ShowPanel(EUIPanelType::TouchLock);
        // Only the first try waits the extra frame, with the lock already up.
        if (first && waitFrame) co_await engine::NextFrame();
        first = false;
        // A record per try: a late answer to an earlier try changes nothing.
        auto attempt = std::make_shared<Try>();
        if (WebClient* client = WebClient::Instance())
            client->SetTutorial(type, value, unlockContents,
                                [attempt](bool success, const std::string& message) {
                                    // The callback shares ownership of the record, so it stays
                                    // valid however late the answer comes.
                                    attempt->done = true;
                                    attempt->success = success;
                                    attempt->message = message;
                                });
        else
            *attempt = {true, false, "no connection"};
        while (!attempt->done) co_await engine::NextFrame();
        if (attempt->success) {
            if (int32_t* counter = CounterOf(*_tutorialData, type)) *counter = value;
            if (UIManager* ui = UIManager::Instance()) ui->HidePanel(EUIPanelType::TouchLock);
            // Cleared before `onStored`, so that callback may start the next store at once.
            _storing = false;
            if (onStored) onStored();
            co_return;
        }
        // Any answer sends again; the server accepts a value it holds already.
        auto answered = std::make_shared<bool>(false);
        if (UIManager* ui = UIManager::Instance()) {
            ui->HidePanel(EUIPanelType::TouchLock);
            // Confirm and cancel both set the flag: the box offers no way out of the retry.
            ui->ShowMessageBox(
                attempt->message, EMessageBoxType::ConfirmCancel, [answered](bool) { *answered = true; },
                std::nullopt, std::nullopt, engine::TextAnchor::MiddleCenter, 1.0f,
                UIPanel_MessageBox::MessageBoxPosition::Middle);
        } else {
            *answered = true;
        }
        while (!*answered) co_await engine::NextFrame();
    }
}
