/*
 * Builds the server list from code as two registered templates, one for a row and one for the
 * popup, and runs it. Show stores the caller's callback and calls Refresh, which hides all the
 * rows and then takes one for each open server in the global channel data. Each row gets its own
 * copy of the callback, so a press goes from the row straight to the caller with the server id,
 * without passing through the list. Rows are pooled: being inactive is what marks one as free.
 */
#include "ui/UICom_Logo_Channel.h"

#include <string>

#include "core/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Preferences.h"
#include "engine/resources/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "state/GlobalData.h"
#include "tables/TableManager.h"
#include "ui/TemplateParts.h"

using engine::SceneObject;
using engine::Vec2;

namespace tp = template_parts;

namespace {

constexpr int32_t kTitleText = 99102902;
constexpr const char* kSelectedServerKey = "SELECTED_SERVER_ID";

constexpr std::string_view kAtlas = "Atlas/Logo";

// ---- templates

void Item(SceneObject& root) {
    auto* rt = engine::RectTransform::Ensure(&root);
    rt->SetSizeDelta({560, 100});
    auto* image = root.AddComponent<engine::Image>();
    image->SetSprite(tp::LoadSprite({kAtlas, "Logo_Channel_Item"}));
    tp::AddButton(image);
    tp::Label(&root, "Name", {400, 80});
    tp::Picture(&root, "Current", {kAtlas, "Logo_Mark_Current"}, {120, 44}, {200, 0});
    tp::Picture(&root, "New", {kAtlas, "Logo_Mark_New"}, {120, 44}, {200, 0});
    tp::Picture(&root, "CurrentNew", {kAtlas, "Logo_Mark_CurrentNew"}, {120, 44}, {200, 0});
    // Added after the children, because the component's Awake looks them up by the names given
    // above.
    root.AddComponent<UICom_Logo_Channel_Item>();
}

void Channel(SceneObject& root) {
    tp::Stretch(engine::RectTransform::Ensure(&root));
    // Takes every touch around the box while the list is open.
    tp::Cover(tp::Picture(&root, "Dim", {kAtlas, "Logo_Dim"}, {0, 0})->rectTransform());
    auto* box = tp::Picture(&root, "Box", {kAtlas, "Logo_Channel_Box"}, {640, 720})->gameObject();
    tp::Label(box, "Title", {480, 80}, {0, 300});
    tp::AddButton(tp::Picture(box, "BtnClose", {kAtlas, "Logo_Btn_Close"}, {80, 80}, {270, 300}));

    auto* viewport = tp::Picture(box, "Viewport", {kAtlas, "Logo_Channel_Viewport"}, {600, 560}, {0, -40});
    viewport->gameObject()->AddComponent<engine::Mask>();
    // The height of 330 holds three rows: 3 x 100 plus two gaps of 10 is 320.
    auto* container = tp::Rect(viewport->gameObject(), "Container", {560, 330});
    // Anchored and pivoted at the top centre, so added height extends downwards and the first row
    // stays at the top of the viewport.
    container->SetAnchors({0.5f, 1}, {0.5f, 1});
    container->SetPivot({0.5f, 1});
    container->SetAnchoredPosition({0, 0});
    auto* layout = container->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(10);
    // With control and expansion off, the layout only places the rows; each keeps the 560 x 100
    // set in its own template.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto* fitter = container->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetEnabled(false);  // a short list keeps the box's own height
    auto* scroll = viewport->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetViewport(viewport->rectTransform());
    scroll->SetContent(container);
    scroll->SetHorizontal(false);

    // One row is there from the start. The list's Awake adopts the container's first child as the
    // first entry of its pool.
    engine::resources::Instantiate(UICom_Logo_Channel_Item::kTemplatePath, container->gameObject());
    root.AddComponent<UICom_Logo_Channel>();
}

// Registered at start-up, before the panel manager fills the remaining paths with placeholders.
const bool kRegistered = [] {
    // The list template instantiates a row through this path, so the row has to be registered by
    // the time a list is built.
    engine::resources::RegisterTemplate(UICom_Logo_Channel_Item::kTemplatePath, Item);
    engine::resources::RegisterTemplate(UICom_Logo_Channel::kTemplatePath, Channel);
    return true;
}();

}  // namespace

// ---- item

void UICom_Logo_Channel_Item::Awake() {
    auto* root = gameObject();
    _gbj = root;
    _rt = engine::RectTransform::Ensure(root);
    // References that are already set are kept; only empty ones are looked up by name.
    if (!_textName) _textName = tp::FindComponent<engine::Text>(root, "Name");
    if (!_gbjCurrent) _gbjCurrent = root->Find("Current");
    if (!_gbjNew) _gbjNew = root->Find("New");
    if (!_gbjCurrentNew) _gbjCurrentNew = root->Find("CurrentNew");
    tp::BindClick(root, [this] { OnBtn(); });
}

void UICom_Logo_Channel_Item::Init(const ChannelAPIServer& server, bool isCurrent,
                                   std::function<void(int32_t)> onSelect) {
    _id = server.server_id;
    _onSelect = std::move(onSelect);

    std::string name = server.server_name;
    // "#text=1200" is cut to "1200" and shows string 1200. The marker counts wherever it stands in
    // the name: "EU#text=12" becomes "EU12", which is no number, so it is logged and shown as it
    // is.
    if (engine::text::Contains(name, kTextMarker)) {
        const std::string raw = engine::text::Replace(engine::text::Trim(name), kTextMarker, "");
        int32_t key = 0;
        if (engine::text::TryParse(raw, key)) {
            name = TableManager::GetString(key);
        } else {
            engine::log::Error("UICom_Logo_Channel_Item : server name key is not a number: " + raw);
            name = raw;
        }
    }
    if (auto* text = _textName.Get()) text->SetText(name);

    // A reused row may still show the mark of the server it held before, so all three go off
    // first. They share one position, and at most one is turned on again.
    for (auto* mark : {_gbjCurrent.Get(), _gbjNew.Get(), _gbjCurrentNew.Get()})
        if (mark) mark->SetActive(false);
    const bool isNew = server.is_new == 1;
    SceneObject* shown = nullptr;
    // The double case has to be tested first; after either single test, a new server that is also
    // the current one would get only half its mark.
    if (isNew && isCurrent)
        shown = _gbjCurrentNew.Get();
    else if (isNew)
        shown = _gbjNew.Get();
    else if (isCurrent)
        shown = _gbjCurrent.Get();
    if (shown) shown->SetActive(true);
}

void UICom_Logo_Channel_Item::OnBtn() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    // A copy: the caller may close the list or refill it from inside.
    if (auto onSelect = _onSelect) onSelect(_id);
}

// ---- list

void UICom_Logo_Channel::Awake() {
    auto* root = gameObject();
    if (!_textTitle) _textTitle = tp::FindComponent<engine::Text>(root, "Box/Title");
    if (!_itemContainer) _itemContainer = engine::RectTransform::Of(root->Find("Box/Viewport/Container"));
    if (!_contentSizeFitter)
        if (auto* container = _itemContainer.Get())
            _contentSizeFitter = container->gameObject()->GetComponent<engine::ContentSizeFitter>();
    // Takes the row built into the template as the first pool entry, so that Refresh reuses it
    // instead of leaving it in the container as an extra.
    if (!_itemTemplate)
        if (auto* container = _itemContainer.Get())
            if (container->gameObject()->childCount() > 0)
                _itemTemplate = container->gameObject()->GetChild(0)->GetComponent<UICom_Logo_Channel_Item>();
    if (_items.empty() && _itemTemplate) _items.emplace_back(_itemTemplate.Get());
    tp::BindClick(root->Find("Box/BtnClose"), [this] { OnBtnClose(); });
}

// The callback has to be stored before Refresh, which copies it into every row it fills.
void UICom_Logo_Channel::Show(std::function<void(int32_t)> onSelect) {
    gameObject()->SetActive(true);
    _onSelect = std::move(onSelect);
    Refresh();
}

// Returns the first inactive row, already activated so that the next call passes over it, or adds
// a new one to the pool. This relies on Refresh having hidden all rows first. The result is null
// when there is no container or no usable row could be made; an object without the row component
// is destroyed at once.
UICom_Logo_Channel_Item* UICom_Logo_Channel::TakeItem() {
    for (auto& ref : _items)
        if (auto* item = ref.Get(); item && !item->gameObject()->activeSelf()) {
            item->gameObject()->SetActive(true);
            return item;
        }
    auto* container = _itemContainer.Get();
    if (!container) return nullptr;
    SceneObject* o =
        engine::resources::Instantiate(UICom_Logo_Channel_Item::kTemplatePath, container->gameObject());
    auto* item = o ? o->GetComponent<UICom_Logo_Channel_Item>() : nullptr;
    if (!item) {
        if (o) engine::DestroyImmediate(o);
        return nullptr;
    }
    o->SetActive(true);
    _items.emplace_back(item);
    o->SetLocalPosition({0, 0, 0});
    o->SetLocalRotation(engine::Quaternion::identity());
    o->SetLocalScale({1, 1, 1});
    return item;
}

void UICom_Logo_Channel::Refresh() {
    if (auto* text = _textTitle.Get()) text->SetText(TableManager::GetString(kTitleText));
    // Falls back to 0 when no server has been saved, so then only a server with id 0 could be
    // marked as current.
    const int32_t selected = engine::Preferences::GetInt(kSelectedServerKey, 0);
    for (auto& ref : _items)
        if (auto* item = ref.Get()) item->gameObject()->SetActive(false);

    size_t active = 0;
    // Without channel data the list just stays empty, since the rows were hidden above.
    if (const auto& channel = GlobalData::Instance()._channel_data) {
        for (const ChannelAPIServer& server : channel->api_servers) {
            if (server.is_open == 0) continue;
            UICom_Logo_Channel_Item* item = TakeItem();
            if (!item) break;
            ++active;
            // Reused items keep the place of their last use; list order starts again from here.
            item->gameObject()->SetAsLastSibling();
            // Replaces everything the row kept from its last use: id, callback, name and marks.
            item->Init(server, server.server_id == selected, _onSelect);
            // New servers move to the front, each ahead of the new ones before it: A, B (new), C,
            // D (new) ends up as D, B, A, C.
            if (server.is_new == 1) item->gameObject()->SetAsFirstSibling();
        }
    }
    // Four rows need 430, more than the container's fixed 330, so the fitter takes over its
    // height. Five rows (540) still fit the viewport's 560; from six (650) on there is something
    // to scroll.
    if (active > kFixedRows)
        if (auto* fitter = _contentSizeFitter.Get()) fitter->SetEnabled(true);
}

void UICom_Logo_Channel::Hide() {
    gameObject()->SetActive(false);
}

void UICom_Logo_Channel::OnBtnClose() {
    SoundManager::Instance()->PlaySFX(SoundManager::ESFX::BtnCommon);
    Hide();
}
