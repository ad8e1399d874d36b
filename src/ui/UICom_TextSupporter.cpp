/*
 * Looks up the string for the key and writes it to the text on the same object, logging an error
 * if there is none.
 */
#include "ui/UICom_TextSupporter.h"

#include "engine/base/Log.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"

void UICom_TextSupporter::Refresh() {
    if (_key == 0) return;
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::log::Error("text not found");
        return;
    }
    text->SetText(TableManager::GetString(_key));
}
