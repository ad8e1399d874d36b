#pragma once
// The shop window's pages and what their parts share.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/Format.h"
#include "engine/base/Math.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "shop/UICom_Shop_Asset.h"
#include "shop/UICom_Shop_Functional.h"  // the functional page
#include "shop/UICom_Shop_Pakage.h"      // the package page

#include "shop/exchange/UICom_Shop_Exchange.h"  // the exchange page

namespace shop_pages {
void PlayButtonSound();

// What the pages' own parts share.
std::string Text(int32_t key);
// The format filled in; the format itself when it does not fit the arguments.
template <class... T>
std::string Fill(const std::string& format, const T&... args) {
    auto text = engine::text::Format(format, args...);
    return text ? *text : format;
}
void SetShown(engine::SceneObject* o, bool shown);
// A small coloured tag with a line of text, taking no touches.
void Badge(engine::SceneObject* root, const char* name, engine::Color colour, engine::Vec2 size,
           engine::Vec2 at);
// The page's title at the top left, and one of its asset displays beside it.
void PageTitle(engine::SceneObject& root);
void AssetHeader(engine::SceneObject& root, const std::string& name, float x);
}  // namespace shop_pages
