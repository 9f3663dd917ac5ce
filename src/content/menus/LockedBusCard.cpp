/*
 * Keeps a locked bus's card in step with the buy button every frame and fills it with the selected
 * bus's name and stats.
 */
#include "content/menus/LockedBusCard.h"

#include "content/prefabs/Bus.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/garage/GarageManager.h"
#include "game/state/SaveData.h"

namespace busway::content {

void LockedBusCard::LateUpdate() {
    bool locked = buyBtn && buyBtn->activeInHierarchy();
    if (card && card->activeSelf() != locked) card->SetActive(locked);
    if (!locked || !garage) return;
    int i = garage->currentBus;
    if (busName) busName->text = BusModelName(i);
    const auto& records = SaveData::Instance->busDatas;
    // The name is already set here; without a record the bars keep their last fill.
    if (i < 0 || i >= int(records.size())) return;
    const BusDataS& r = records[size_t(i)];
    // Same order as stats.
    const float values[4] = {r.engine, r.brakes, r.handling, r.accerlation};
    for (size_t k = 0; k < stats.size(); ++k)
        if (stats[k]) stats[k]->fillAmount = values[k];
}

}  // namespace busway::content
