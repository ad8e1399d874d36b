#pragma once
// The exhibition panel: the list of every exhibition, or one exhibition with its slot views;
// and the dialog that buys an exhibition one more slot.
#include <cstdint>
#include <functional>

#include "core/Handler.h"
#include "progression/ExhibitionData.h"
#include "progression/exhibitions/UICom_Exhibitions.h"
#include "ui/UIPanel_Base.h"

class UIPanel_Exhibition : public UIPanel_Base, public ObserverSystem::Listener {
public:
    // No exhibition: the list; an open one: that exhibition alone; a closed one: a toast.
    void Init(ExhibitionData::ExhibitionInfo* exhibition);
    bool IsShowList() const;
    bool IsShowListDetail() const;
    void OnBtnClose(bool isSound);
    void OnBtnClose() { OnBtnClose(true); }
    void OnEvent(const ObserverSystem::Msg::Base& msg) override;
    bool Show() override;
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;

    engine::Ref<engine::Text> _textTitle;
    engine::Ref<UICom_Exhibitions_List> _list;
    engine::Ref<UICom_Exhibitions_One> _one;
    engine::Ref<UICom_Exhibitions_TakeAll> _takeAll;
    engine::Ref<UICom_Exhibitions_TakePercent> _takePercent;
    engine::Ref<UICom_Exhibitions_AppearPercent> _appearPercent;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowOne(ExhibitionData::ExhibitionInfo* exhibition);
    bool _isShowList = false;
};

class UIPanel_Exhibition_AskAddSlot : public UIPanel_Base {
public:
    void Init(ExhibitionData::ExhibitionInfo* exhibition, std::function<void()> onConfirm);
    void OnBtnConfirm();
    void OnBtnClose(bool isSound);
    bool Hide(bool immediately = false) override;
    bool HideByBackButton() override;

    engine::Ref<engine::Text> _textBefore, _textAfter, _textPrice;
    engine::Ref<engine::SceneObject> _gbjLast;

protected:
    void Awake() override;

private:
    ExhibitionData::ExhibitionInfo* _exhibition = nullptr;
    std::function<void()> _onConfirm;
};
